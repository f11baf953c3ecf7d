#include "lcca/result_windows.h"

#include <QBarSeries>
#include <QBarSet>
#include <QChart>
#include <QChartView>
#include <QCoreApplication>
#include <QFontMetricsF>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLegendMarker>
#include <QLineEdit>
#include <QLocale>
#include <QPainter>
#include <QPushButton>
#include <QScatterSeries>
#include <QTimer>
#include <QVBoxLayout>
#include <QValueAxis>
#include <algorithm>
#include <exception>
#include <string>

#include "lcca/cost_pages.h"
#include "lcca/lcca_report.h"
#include "lcca/lcca_texts.h"
#include "platform/sys/dialogs.h"
#include "platform/sys/environment.h"
#include "platform/vb/convert.h"
#include "platform/vb/skip_failure.h"
#include "screens/engine_state.h"
#include "screens/field_protocol.h"
#include "screens/output_box.h"
#include "screens/solve_messages.h"
#include "screens/window_registry.h"
#include "store/project_files.h"

namespace kv::lcca {

namespace {

// The share of a year that its pair of bars takes.
constexpr double kPairWidth = 0.8;

// The fewest years between two labels so that labels `labelWidth` wide stand apart over years
// `yearWidth` wide: 1, 2, 5, 10, 20, 50 ...; a width not yet laid out labels year 0 alone.
int YearLabelStep(double labelWidth, double yearWidth, int years) {
    if (yearWidth <= 0) return years + 1;
    for (int step = 1;; step *= 10) {
        for (int multiple : {1, 2, 5}) {
            if (multiple * step * yearWidth >= labelWidth || multiple * step > years)
                return multiple * step;
        }
    }
}

const char* const kNoAnalysisPeriods = "No Analysis periods entered.";

QLineEdit* GreyBox(QWidget* parent, Qt::Alignment align = Qt::AlignRight | Qt::AlignVCenter) {
    return screens::GreyOutputBox(parent, align);
}

int Px(double twips) {
    return static_cast<int>(twips / 15);
}

// The axes of the cost chart, drawn in twips as laid out, moved right by the pixels the value
// labels need beyond their laid-out width.
class ChartCanvas : public QWidget {
  public:
    using QWidget::QWidget;
    int shift = 0;

  protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.setPen(QPen(Qt::black, 1));
        p.translate(shift, 0);
        p.drawLine(Px(1110), Px(255), Px(1110), Px(4170));
        p.drawLine(Px(1110), Px(4155), Px(5340), Px(4155));
        for (int y : {885, 1245, 1605, 2025, 2445, 2865, 3285, 3705})
            p.drawLine(Px(1050), Px(y), Px(1110), Px(y));
    }
};

// One line of the summary: its caption, the figure it shows and the boxes of A, B and A - B.
struct SummaryRow {
    const char* caption = "";
    double calc::AlternativeCosts::*figure = nullptr;
    const char* a = "";
    const char* b = "";
    const char* difference = nullptr;  // nullptr: the line is kept, hidden, without a difference
};

using calc::AlternativeCosts;
const SummaryRow kSummaryRows[] = {
    {.caption = "Initial Costs",
     .figure = &AlternativeCosts::initial,
     .a = "InitialCost1",
     .b = "InitialCost2",
     .difference = "CostDifference1"},
    {.caption = "Maintenance and Rehabilitation Costs",
     .figure = &AlternativeCosts::maintRehab,
     .a = "RehabCost1",
     .b = "RehabCost2",
     .difference = "CostDifference3"},
    {.caption = "Total Expenditures",
     .figure = &AlternativeCosts::total,
     .a = "TodaysCost1",
     .b = "TodaysCost2",
     .difference = "CostDifference4"},
    {.caption = "Present Worth",
     .figure = &AlternativeCosts::presentWorth,
     .a = "DiscountCost1",
     .b = "DiscountCost2",
     .difference = "CostDifference6"},
    {.caption = "Annual Cost",
     .figure = &AlternativeCosts::annualCost,
     .a = "EUAC1",
     .b = "EUAC2",
     .difference = "CostDifference7"},
    {.caption = "Inflated Costs",
     .figure = &AlternativeCosts::inflated,
     .a = "InflatedCost1",
     .b = "InflatedCost2",
     .difference = nullptr},
};

constexpr int kLabelTwips = 990;

// Whether the cost model's failure was told: once for every result window showing it, until
// the model can be computed again or a result window is opened anew.
bool gCostFailureTold = false;

void TellCostFailureOnce(const std::exception& e, const char* doing) {
    if (gCostFailureTold) return;
    gCostFailureTold = true;
    ShowCostFailure(e, doing);
}

}  // namespace

// --- summary ---

SummaryWindow::SummaryWindow() : Form(kSummaryName) {
    setWindowTitle("Life Cycle Cost Analysis");
    auto* grid = new QGridLayout;
    grid->setHorizontalSpacing(8);
    const char* const columns[] = {"Pavement A", "Pavement B", "Difference A- B"};
    auto* method = new QLabel("<b>Analysis Method</b>", this);
    grid->addWidget(method, 0, 0);
    for (int c = 0; c < 3; ++c) {
        auto* heading = new QLabel(QString("<b>%1</b>").arg(columns[c]), this);
        heading->setAlignment(Qt::AlignCenter);
        grid->addWidget(heading, 0, c + 1);
    }
    int r = 1;
    for (const SummaryRow& row : kSummaryRows) {
        if (!row.difference) {
            for (const char* name : {row.a, row.b}) {
                QLineEdit* box = GreyBox(this);
                addControl(box, name, name);
                box->hide();
            }
            continue;
        }
        grid->addWidget(new QLabel(row.caption, this), r, 0);
        int c = 1;
        for (const char* name : {row.a, row.b, row.difference}) {
            QLineEdit* box = GreyBox(this);
            box->setMinimumWidth(Px(1185));
            addControl(box, name, name);
            grid->addWidget(box, r, c++);
        }
        ++r;
    }
    QPushButton* ok = screens::AddCloseCommand(*this, "Command3", kOkButton);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(ok);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(grid);
    layout->addStretch(1);
    layout->addLayout(buttons);
}

void SummaryWindow::formLoad() {
    setSizeTwips(6090, 3840);
    gCostFailureTold = false;
    fillBoxes();
    // Boxes widened for long numbers widen the window.
    if (QLayout* l = layout()) setMinimumSize(l->totalMinimumSize());
    fitFrameToContents();
}

void SummaryWindow::formActivate() {
    fillBoxes();
}

void SummaryWindow::fillBoxes() {
    calc::CostModel m;
    try {
        m = calc::ComputeCostModel();
    } catch (const std::exception& e) {
        // No box keeps a figure of other values.
        for (const SummaryRow& row : kSummaryRows) {
            for (const char* name : {row.a, row.b, row.difference}) {
                if (name) setBoxText(name, "");
            }
        }
        TellCostFailureOnce(e, "Computing the life-cycle costs");
        return;
    }
    gCostFailureTold = false;
    for (const SummaryRow& row : kSummaryRows) {
        setBoxText(row.a, calc::FormatCost(m.a.*row.figure));
        setBoxText(row.b, calc::FormatCost(m.b.*row.figure));
        if (row.difference) setBoxText(row.difference, calc::FormatCost(m.difference.*row.figure));
    }
}

void SummaryWindow::formKeyPress(int& keyAscii) {
    screens::EnterKeyToTab(*this, keyAscii);
}

void SummaryWindow::setBoxText(const char* name, const std::string& text) {
    if (auto* box = qobject_cast<QLineEdit*>(controlByName(name))) {
        box->setText(QString::fromStdString(text));
        // A number is shown whole or not at all: a cut one reads as another number.
        screens::WidenToShowText(box);
    }
}

QString SummaryWindow::boxText(const QString& name) const {
    auto* box = qobject_cast<QLineEdit*>(controlByName(name));
    return box ? box->text() : QString();
}

// --- cost chart ---

CostChartWindow::CostChartWindow() : Form(kChartName) {
    setWindowTitle("Graphs");
    auto* canvas = new ChartCanvas(this);
    canvas_ = canvas;
    canvas->setFixedSize(Px(6800) - 10, Px(5400) - 40);
    QLineEdit* title = GreyBox(canvas, Qt::AlignCenter);
    title->setGeometry(Px(2070), Px(135), Px(3060), Px(360));
    title_ = title;
    addControl(title, "Title", "Title");
    costA_ = addHiddenText("CostA");
    costB_ = addHiddenText("CostB");
    // White captions: the dark grey and black of old read poorly on the columns' fills.
    columnA_ = new QLabel("Cost A", canvas);
    columnA_->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    columnA_->setStyleSheet("background-color: rgb(0, 128, 0); color: white;");
    addControl(columnA_, "SSCostA");
    columnB_ = new QLabel("Cost B", canvas);
    columnB_->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    columnB_->setStyleSheet("background-color: rgb(192, 0, 192); color: white;");
    addControl(columnB_, "SSCostB");
    figureA_ = new QLabel(canvas);
    figureA_->setAlignment(Qt::AlignHCenter | Qt::AlignBottom);
    addControl(figureA_, "FigureA");
    figureB_ = new QLabel(canvas);
    figureB_->setAlignment(Qt::AlignHCenter | Qt::AlignBottom);
    addControl(figureB_, "FigureB");
    const int tops[] = {3600, 3180, 2760, 2340, 1920, 1500, 1125, 765};
    for (int i = 0; i < 8; ++i) {
        QLineEdit* label = GreyBox(canvas);
        label->setGeometry(Px(15), Px(tops[i]), Px(kLabelTwips), Px(285));
        addControl(label, QString("HValues%1").arg(i));
        labels_.append(label);
    }
    auto* ok = screens::AddCloseCommand(*this, "cmdClose", kOkButton);
    setClosesOnEscape(true);
    ok->setParent(canvas);
    ok->setGeometry(Px(5610), Px(300), Px(915), Px(400));
    ok_ = ok;
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(canvas);
    // Values written while the window is open are drawn at once.
    for (QLineEdit* cost : {costA_, costB_}) {
        connect(cost, &QLineEdit::textChanged, this,
                [this] { vb::SkipFailure("cost chart: draw", [&] { draw(); }); });
    }
    draw();
}

void CostChartWindow::formLoad() {
    setSizeTwips(6800, 5400);
    gCostFailureTold = false;
}

void CostChartWindow::formActivate() {
    vb::SkipFailure("cost chart: figures", [&] { refigure(); });
    vb::SkipFailure("cost chart: draw", [&] { draw(); });
}

void CostChartWindow::setFigure(double calc::AlternativeCosts::*figure) {
    figure_ = figure;
}

void CostChartWindow::refigure() {
    if (!figure_) return;
    calc::CostModel m;
    try {
        m = calc::ComputeCostModel();
    } catch (const std::exception& e) {
        // Both empty: no columns and no labels of other values.
        costA_->clear();
        costB_->clear();
        TellCostFailureOnce(e, "Computing the chart's values");
        return;
    }
    gCostFailureTold = false;
    // Whole units, as the summary shows the figure.
    const auto text = [](double v) {
        return QString::fromStdString(vb::Variant(calc::WholeCost(v)).toString());
    };
    costA_->setText(text(m.a.*figure_));
    costB_->setText(text(m.b.*figure_));
}

void CostChartWindow::draw() {
    const auto value = [](const QLineEdit* box) {
        return vb::ParseNumber(box->text().toStdString()).value_or(0.0);
    };
    shown_ = LayOutCostChart(value(costA_), value(costB_));
    for (int i = 0; i < 8; ++i) labels_[i]->setText(QString::fromStdString(shown_.labels[i]));
    // The labels as wide as the widest needs, the chart right of them.
    int width = Px(kLabelTwips);
    for (QLineEdit* label : labels_)
        width = std::max(width, screens::BoxWidthForText(*label, label->text()));
    const int shift = width - Px(kLabelTwips);
    for (QLineEdit* label : labels_) label->resize(width, label->height());
    columnA_->setGeometry(shift + Px(1665), Px(shown_.topA), Px(1185), Px(shown_.heightA));
    columnB_->setGeometry(shift + Px(3432), Px(shown_.topB), Px(1140), Px(shown_.heightB));
    columnA_->setVisible(shown_.heightA > 0);
    columnB_->setVisible(shown_.heightB > 0);
    // Each column's figure stands just over its top, between the title and the full column.
    const int figureHeight =
        Px(kChartBaseline - kChartFullHeight) - (title_->y() + title_->height());
    const auto placeFigure = [&](QLabel* figure, const QLabel* column, const std::string& text) {
        figure->setText(QString::fromStdString(text));
        figure->setGeometry(column->x(), column->y() - figureHeight, column->width(), figureHeight);
        figure->setVisible(column->isVisibleTo(canvas_));
    };
    placeFigure(figureA_, columnA_, shown_.figureA);
    placeFigure(figureB_, columnB_, shown_.figureB);
    auto* canvas = static_cast<ChartCanvas*>(canvas_);
    if (shift == canvas->shift) return;
    canvas->shift = shift;
    title_->move(shift + Px(2070), title_->y());
    ok_->move(shift + Px(5610), ok_->y());
    canvas->setFixedSize(Px(6800) - 10 + shift, canvas->height());
    canvas->update();
    if (QLayout* l = layout()) setMinimumSize(l->totalMinimumSize());
    fitFrameToContents();
}

QString CostChartWindow::label(int index) const {
    return index >= 0 && index < labels_.size() ? labels_[index]->text() : QString();
}

// --- expenditure histogram ---

HistogramWindow::HistogramWindow() : Form(kHistogramName) {
    setWindowTitle("Histogram");
    view_ = new QChartView(this);
    view_->setRenderHint(QPainter::Antialiasing);
    addControl(view_, "Chart1");
    auto* close = screens::AddCloseCommand(*this, "cmdbClose", "&Close");
    setClosesOnEscape(true);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(close);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(view_, 1);
    layout->addLayout(buttons);
}

void HistogramWindow::formLoad() {
    sys::BusyScope busy;
    setSizeTwips(9495, 6765);
    screens::CurrentForm = this;
    build(true);
}

void HistogramWindow::formActivate() {
    redrawChanged();
}

void HistogramWindow::redrawChanged() {
    redraw(false);
}

void HistogramWindow::followStoredValues() {
    redraw(true);
}

void HistogramWindow::redraw(bool quiet) {
    if (closing_) return;
    std::array<ExpenditureAlternative, 3> in;
    try {
        in = ReadExpenditures();
    } catch (const std::exception& e) {
        if (quiet) {
            showUnavailable(CostFailureText(e, "Reading the expenditures of the histogram"));
            return;
        }
        build(false);  // says why
        return;
    }
    // What cannot be drawn is said once, until the expenditures change.
    const bool sayingWhy = !unavailable_.isEmpty() && quiet;
    if ((sheet_ || sayingWhy) && in == drawnFrom_) return;
    sys::BusyScope busy;
    build(false, quiet);
}

void HistogramWindow::showUnavailable(const std::string& why) {
    sheet_.reset();
    unavailable_ = QString::fromStdString(why);
    auto* chart = new QChart;
    chart->setTitle("Expenditure Histogram cannot be drawn: " + unavailable_);
    view_->setChart(chart);
}

void HistogramWindow::closeLater() {
    closing_ = true;
    QTimer::singleShot(0, this,
                       [this] { vb::SkipFailure("histogram: close", [&] { unloadForm(); }); });
}

void HistogramWindow::build(bool withProgress, bool quiet) {
    try {
        drawnFrom_ = ReadExpenditures();
        const std::array<ExpenditureAlternative, 3>& in = drawnFrom_;
        if (withProgress && (in[1].period != 0 || in[2].period != 0)) showProgress();
        sheet_ = BuildExpenditureSheet(in[1], in[2], [this](const std::string& text) {
            vb::SkipFailure("histogram: progress text", [&] { showProgressText(text); });
        });
        closeProgress();
    } catch (const std::exception& e) {
        closeProgress();
        if (quiet) {
            showUnavailable(CostFailureText(e, "Reading the expenditures of the histogram"));
            return;
        }
        ShowCostFailure(e, "Reading the expenditures of the histogram");
        sheet_.reset();
        closeLater();
        return;
    }
    if (!sheet_) {
        if (quiet) {
            showUnavailable(kNoAnalysisPeriods);
            return;
        }
        sys::MsgBox(kNoAnalysisPeriods);
        closeLater();
        return;
    }
    unavailable_.clear();
    drawSheet();
    if (!sheet_->skipped.empty()) {
        std::string text = "These costs are not drawn:";
        for (const std::string& s : sheet_->skipped) text += "\n" + s;
        sys::MsgBox(text, sys::Buttons::OK, sys::Icon::Exclamation, "Histogram");
    }
}

void HistogramWindow::showProgress() {
    auto& registry = screens::WindowRegistry::instance();
    if (!registry.isRegistered(kPleaseWaitName)) return;
    vb::SkipFailure("histogram: progress window", [&] {
        screens::Form* wait = registry.show(kPleaseWaitName);
        if (!wait) return;
        for (const auto& [name, text] : {std::pair{"Msg", "Calculating Amounts..."},
                                         std::pair{"Label1", "Opening Histogram"}}) {
            if (auto* label = qobject_cast<QLabel*>(wait->controlByName(name)))
                label->setText(text);
        }
        wait->repaint();
    });
}

void HistogramWindow::showProgressText(const std::string& text) {
    screens::Form* wait = screens::WindowRegistry::instance().find(kPleaseWaitName);
    if (!wait) return;
    if (auto* label = qobject_cast<QLabel*>(wait->controlByName("Msg"))) {
        label->setText(QString::fromStdString(text));
        wait->repaint();
    }
}

void HistogramWindow::closeProgress() {
    auto& registry = screens::WindowRegistry::instance();
    if (!registry.find(kPleaseWaitName)) return;
    vb::SkipFailure("histogram: progress window", [&] { registry.close(kPleaseWaitName); });
}

void HistogramWindow::drawSheet() {
    auto* chart = new QChart;
    auto* a = new QBarSet("Pavement A");
    auto* b = new QBarSet("Pavement B");
    a->setColor(QColor(51, 153, 102));
    b->setColor(QColor(255, 0, 255));
    double top = 0;
    for (int y = 0; y <= sheet_->years; ++y) {
        *a << sheet_->bars[y][1];
        *b << sheet_->bars[y][2];
        top = std::max({top, sheet_->bars[y][1], sheet_->bars[y][2]});
    }
    auto* series = new QBarSeries;
    series->setBarWidth(kPairWidth);
    series->append(a);
    series->append(b);
    chart->addSeries(series);
    // Years on a value axis, so that long periods keep readable labels.
    auto* x = new QValueAxis;
    x->setRange(-0.5, sheet_->years + 0.5);
    x->setTickType(QValueAxis::TicksDynamic);
    x->setTickAnchor(0);
    x->setTickInterval(sheet_->years > 40 ? 10 : sheet_->years > 10 ? 5 : 1);
    x->setLabelFormat("%.0f");
    x->setGridLineVisible(false);
    x->setTitleText("Year");
    auto* yAxis = new QValueAxis;
    yAxis->setRange(0, top > 0 ? top * 1.05 : 1);
    yAxis->setLabelFormat("%.0f");
    yAxis->applyNiceNumbers();
    // Figures with thousands separators (#,##0), as every cost of the program shows.
    chart->setLocale(QLocale(QLocale::English, QLocale::UnitedStates));
    chart->setLocalizeNumbers(true);
    yAxis->setTitleText("Expenditure (today's money)");
    chart->addAxis(x, Qt::AlignBottom);
    chart->addAxis(yAxis, Qt::AlignLeft);
    series->attachAxis(x);
    series->attachAxis(yAxis);
    addYearLabels(*chart, *yAxis);
    chart->setTitle("Expenditure Histogram");
    chart->legend()->setAlignment(Qt::AlignBottom);
    view_->setChart(chart);
}

void HistogramWindow::addYearLabels(QChart& chart, QValueAxis& yAxis) {
    // Each of A's bars carries its year: a point of year y labelled with its x, y, on a hidden
    // year axis shifted so that year y stands over A's half of the pair, because a bar series
    // labels its bars with their values only.
    auto* years = new QScatterSeries;
    years->setName(kYearLabelsName);
    years->setColor(Qt::transparent);
    years->setBorderColor(Qt::transparent);
    years->setMarkerSize(1);
    for (int y = 0; y <= sheet_->years; ++y) years->append(y, sheet_->bars[y][1]);
    years->setPointLabelsFormat("@xPoint");
    years->setPointLabelsClipping(false);
    years->setPointLabelsVisible(true);
    chart.addSeries(years);
    auto* shifted = new QValueAxis;
    const double half = kPairWidth / 4;  // A's bar centre left of the pair's centre
    shifted->setRange(-0.5 + half, sheet_->years + 0.5 + half);
    shifted->setVisible(false);
    chart.addAxis(shifted, Qt::AlignBottom);
    years->attachAxis(shifted);
    years->attachAxis(&yAxis);
    for (QLegendMarker* marker : chart.legend()->markers(years)) marker->setVisible(false);
    yearLabels_ = years;
    // A century of labels does not fit side by side: as many as fit, again as the window resizes.
    connect(&chart, &QChart::plotAreaChanged, years, [this] { showFittingYearLabels(); });
    showFittingYearLabels();
}

void HistogramWindow::showFittingYearLabels() {
    QChart* chart = yearLabels_ ? yearLabels_->chart() : nullptr;
    if (!chart || !sheet_) return;
    const QFontMetricsF metrics(yearLabels_->pointLabelsFont());
    // The widest label and a blank between two labels.
    const double labelWidth = metrics.horizontalAdvance(QString::number(sheet_->years) + ' ');
    const double yearWidth = chart->plotArea().width() / (sheet_->years + 1);
    const int step = YearLabelStep(labelWidth, yearWidth, sheet_->years);
    QHash<int, QHash<QXYSeries::PointConfiguration, QVariant>> shown;
    for (int y = 0; y <= sheet_->years; ++y)
        shown[y][QXYSeries::PointConfiguration::LabelVisibility] = y % step == 0;
    yearLabels_->setPointsConfiguration(shown);
}

// --- refresh ---

void RefreshOpenResults() {
    auto& registry = screens::WindowRegistry::instance();
    if (auto* summary = qobject_cast<SummaryWindow*>(registry.find(kSummaryName)))
        summary->fillBoxes();
    if (auto* chart = qobject_cast<CostChartWindow*>(registry.find(kChartName))) chart->refigure();
    if (auto* histogram = qobject_cast<HistogramWindow*>(registry.find(kHistogramName)))
        histogram->followStoredValues();
}

void ScheduleResultsRefresh() {
    static bool pending = false;
    QCoreApplication* app = QCoreApplication::instance();
    if (pending || !app) return;
    pending = true;
    QTimer::singleShot(0, app, [] {
        pending = false;
        // While a save or an open copies the work file no project is open: the reopening asks
        // for the refresh again, so that it is neither lost nor told as failed.
        if (!store::ProjectIsOpen()) return;
        // A pass the user did not start: the window in front and the keyboard stay where they
        // are, whatever it has to say.
        const screens::KeepFront keep;
        vb::SkipFailure("results: refresh", [] { RefreshOpenResults(); });
    });
}

}  // namespace kv::lcca
