// What the cost pages and the cost charts show of what they hold: a long text from its start and
// within the window, every figure readable.
#include <QAbstractButton>
#include <QChartView>
#include <QGraphicsSimpleTextItem>
#include <QGraphicsTextItem>
#include <QHeaderView>
#include <QLabel>
#include <QRegularExpression>
#include <cmath>

#include "calc/cost_model.h"
#include "lcca/cost_lists.h"
#include "lcca/lcca_texts.h"
#include "lcca/result_windows.h"
#include "lcca_fixture.h"
#include "shell/tab_form.h"
#include "shell/window_catalog.h"
#include "support/waits.h"

namespace {

using kv::lcca::CostPage;
using kv::vb::Variant;

class CostPageLooksTest : public kvtest::CostPagesTest {
  protected:
    CostPage* page(const char* name, int alt = 1) {
        CostPage* p = open(name);
        p->setAlternative(alt);
        QApplication::processEvents();
        return p;
    }
    static void click(kv::screens::Form* form, const char* name) {
        auto* b = qobject_cast<QAbstractButton*>(form->controlByName(name));
        ASSERT_NE(b, nullptr) << name;
        QTest::mouseClick(b, Qt::LeftButton, {}, QPoint(6, b->height() / 2));
        QApplication::processEvents();
    }
    // The project window on its Life Cycle Costing tab: interest 6 %, inflation 2 %, periods
    // 20 and 25 years, and one initial cost item per alternative of quantity 1 at the unit
    // costs given.
    kv::screens::Form* costBoth(const char* unitCostA, const char* unitCostB) {
        kv::shell::RegisterProjectWindow();
        auto* tab = qobject_cast<kv::shell::TabForm*>(
            kv::screens::WindowRegistry::instance().show("TabForm"));
        tab->selectTab(kv::shell::TabForm::LifeCycleCosting);
        QApplication::processEvents();
        enterAll(tab, {{"InterestRate", "6"},
                       {"InflationRate", "2"},
                       {"AnalysisPeriodA", "20"},
                       {"AnalysisPeriodB", "25"}});
        for (int alt : {1, 2}) {
            put("InitialQuantity", 1, alt, "1");
            put("InitialUnitCost", 1, alt, alt == 1 ? unitCostA : unitCostB);
            kv::lcca::RecalcCostRow(kv::lcca::kInitialList, 1, alt);
            kv::lcca::RecalcCostTotals(kv::lcca::kInitialList, alt);
        }
        return tab;
    }
    template <typename Window>
    static Window* find(const char* name) {
        return qobject_cast<Window*>(kv::screens::WindowRegistry::instance().find(name));
    }
};

// The contrast ratio of two colours (1 to 21), by their relative luminance.
double Contrast(const QColor& a, const QColor& b) {
    const auto luminance = [](const QColor& c) {
        const auto channel = [](double v) {
            return v <= 0.03928 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4);
        };
        return 0.2126 * channel(c.redF()) + 0.7152 * channel(c.greenF()) +
               0.0722 * channel(c.blueF());
    };
    const double la = luminance(a), lb = luminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

// The pavement description in the grey box of a cost page reads from its start when it is
// longer than the box, as the description box of the pavement page shows it.
TEST_F(CostPageLooksTest, TheGreyPavementDescriptionShowsItsStart) {
    const QString description =
        "Flexible: 150 mm AC on 300 mm crushed stone base on 200 mm granular subbase over a "
        "lime-stabilised clay subgrade, two 3.6 m lanes and 2.4 m shoulders, widened at ramps";
    put("PavDesc", 1, 1, description.toStdString());
    for (const char* name : {kv::lcca::kInitialPageName, kv::lcca::kRehabPageName}) {
        SCOPED_TRACE(name);
        CostPage* p = page(name);
        QLineEdit* desc = box(p, "PavDesc");
        ASSERT_NE(desc, nullptr);
        ASSERT_TRUE(desc->isReadOnly()) << "the grey box";
        ASSERT_TRUE(
            QTest::qWaitFor([&] { return desc->text() == description; }, kvtest::kEventTimeoutMs));
        ASSERT_GT(desc->fontMetrics().horizontalAdvance(description), desc->width())
            << "the text is longer than the box";
        EXPECT_LE(desc->cursorPositionAt(QPoint(4, desc->height() / 2)), 1)
            << "the box's left edge shows the text from character "
            << desc->cursorPositionAt(QPoint(4, desc->height() / 2)) << ", the cursor at "
            << desc->cursorPosition();
    }
}

// A text of 100,000 characters in a text column of a cost page (an item, a unit) widens its
// column only as far as the grid has room: every heading stays in the window, and the whole text
// shows in the cell's tooltip. The columns are every text column of the three pages.
TEST_F(CostPageLooksTest, ALongTextKeepsTheColumnsWithinTheWindow) {
    const std::string stored = "Item " + std::string(100000, 'x');
    for (const char* name :
         {kv::lcca::kPavementPageName, kv::lcca::kInitialPageName, kv::lcca::kRehabPageName}) {
        CostPage* p = page(name);
        kv::screens::Grid* grid = p->grid();
        std::vector<int> textColumns;
        for (int c = 0; c < grid->model()->columnCount(); ++c)
            if (kv::store::IsTextVariable(grid->dataField(c).toStdString()))
                textColumns.push_back(c);
        ASSERT_FALSE(textColumns.empty()) << name;
        for (int c : textColumns) {
            SCOPED_TRACE(std::string(name) + " " + grid->dataField(c).toStdString());
            raw(grid->dataField(c).toUtf8().constData(), 2, 1, Variant(), Variant(stored));
            ASSERT_TRUE(kv::screens::WindowRegistry::instance().close(name));
            QApplication::processEvents();
            p = page(name);
            grid = p->grid();
            for (int i = 0; i < 3; ++i) {
                grid->viewport()->repaint();  // the cells shown ask their columns for room
                QApplication::processEvents();
            }
            QHeaderView* header = grid->horizontalHeader();
            for (int h = 0; h < header->count(); ++h) {
                if (header->isSectionHidden(h)) continue;
                EXPECT_LE(header->sectionViewportPosition(h) + header->sectionSize(h),
                          header->viewport()->width())
                    << "column " << h << " of width " << header->sectionSize(h);
            }
            EXPECT_TRUE(
                grid->model()->data(grid->model()->index(1, c), Qt::ToolTipRole).toString() ==
                QString::fromStdString(stored))
                << "the tooltip holds the whole text";
            raw(grid->dataField(c).toUtf8().constData(), 2, 1, Variant(), Variant());
        }
        ASSERT_TRUE(kv::screens::WindowRegistry::instance().close(name));
        QApplication::processEvents();
    }
}

// The present worth chart of A smaller than B: the axis ends at B's figure, and A's figure shows
// as B's does, each over its column; both columns' captions read clearly on their fills.
TEST_F(CostPageLooksTest, ThePresentWorthChartShowsBothFiguresReadably) {
    const struct {
        const char* what;
        const char* unitCostA;
        const char* unitCostB;
    } cases[] = {{"A below B", "2500000", "6000000"}, {"A above B", "6000000", "2500000"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        kv::screens::Form* tab = costBoth(c.unitCostA, c.unitCostB);
        click(tab, "PW");
        click(tab, kv::shell::kGraphsButtonControl);
        auto* chart = find<kv::lcca::CostChartWindow>(kv::lcca::kChartName);
        ASSERT_NE(chart, nullptr);
        const kv::calc::CostModel model = kv::calc::ComputeCostModel();
        const struct {
            const char* column;
            double figure;
        } columns[] = {{"SSCostA", model.a.presentWorth}, {"SSCostB", model.b.presentWorth}};
        QStringList shown;
        for (QLabel* label : chart->findChildren<QLabel*>())
            if (label->isVisibleTo(chart)) shown << label->text();
        for (QLineEdit* box : chart->findChildren<QLineEdit*>())
            if (box->isVisibleTo(chart)) shown << box->text();
        for (const auto& col : columns) {
            SCOPED_TRACE(col.column);
            const QString figure = QString::fromStdString(kv::calc::FormatCost(col.figure));
            EXPECT_TRUE(shown.contains(figure))
                << figure.toStdString() << " in " << shown.join(" | ").toStdString();
            auto* column = qobject_cast<QLabel*>(chart->controlByName(col.column));
            ASSERT_NE(column, nullptr);
            const QPalette palette = column->palette();
            EXPECT_GE(
                Contrast(palette.color(QPalette::WindowText), palette.color(QPalette::Window)), 4.5)
                << "caption " << palette.color(QPalette::WindowText).name().toStdString() << " on "
                << palette.color(QPalette::Window).name().toStdString();
        }
        ASSERT_TRUE(kv::screens::WindowRegistry::instance().close(kv::lcca::kChartName));
        ASSERT_TRUE(kv::screens::WindowRegistry::instance().close("TabForm"));
        QApplication::processEvents();
    }
}

// The expenditure histogram's value axis reads its figures with thousands separators (#,##0).
TEST_F(CostPageLooksTest, TheHistogramsAxisReadsWithSeparators) {
    kv::screens::Form* tab = costBoth("6000000", "2500000");
    click(tab, "ExpenditureHistogram");
    click(tab, kv::shell::kGraphsButtonControl);
    auto* histogram = find<kv::lcca::HistogramWindow>(kv::lcca::kHistogramName);
    ASSERT_NE(histogram, nullptr);
    auto* view = histogram->findChild<QChartView*>();
    ASSERT_NE(view, nullptr);
    QStringList figures;
    ASSERT_TRUE(QTest::qWaitFor(
        [&] {
            figures.clear();
            QApplication::processEvents();
            for (QGraphicsItem* item : view->scene()->items()) {
                QString text;
                if (auto* t = dynamic_cast<QGraphicsTextItem*>(item)) text = t->toPlainText();
                if (auto* t = dynamic_cast<QGraphicsSimpleTextItem*>(item)) text = t->text();
                if (text.contains(QRegularExpression("^[0-9,]{5,}$"))) figures << text;
            }
            return !figures.isEmpty();
        },
        kvtest::kEventTimeoutMs))
        << "no axis figure of 10,000 or more";
    for (const QString& f : figures) {
        SCOPED_TRACE(f.toStdString());
        EXPECT_TRUE(QRegularExpression("^\\d{1,3}(,\\d{3})+$").match(f).hasMatch());
    }
}

}  // namespace
