#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalBlocker>
#include <QVBoxLayout>

#include "calc/lcc.h"
#include "lcca/cost_lists.h"
#include "lcca/cost_pages.h"
#include "lcca/lcca_texts.h"
#include "platform/vb/convert.h"
#include "platform/vb/skip_failure.h"
#include "screens/field_protocol.h"
#include "screens/grid.h"
#include "screens/grid_binding.h"
#include "screens/told_failures.h"
#include "screens/value_lists.h"
#include "screens/window_registry.h"
#include "store/globals.h"
#include "store/project_store.h"

namespace kv::lcca {

using vb::Variant;

namespace {

const char* const kLayerColumns[] = {"LayerItem", "LayerType", "LayerWidth", "LayerThickness",
                                     "UnitWeight"};
const char* const kLayerCaptions[] = {"Layer Number", "Pavement Item", "Layer Width",
                                      "Layer Thickness", "Layer Unit Weight"};

QLineEdit* InputBox(QWidget* parent) {
    auto* box = new QLineEdit(parent);
    box->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    box->setMinimumWidth(100);
    return box;
}

}  // namespace

PavementInfoPage::PavementInfoPage() : CostPage(kPavementPageName, kPavementCaption) {
    setFormSizeTwips(9550, 5040);
    auto* desc = addInput("PavDesc");
    auto* frame = new QGroupBox(this);
    addControl(frame, "Frame1");
    grid_ = new screens::Grid(frame);
    addControl(grid_, "Grid");
    auto* length = addInput("ProjectLength", InputBox(this));
    auto* spacing = addInput("JointSpacing", InputBox(this));
    auto* miles = addInput("ProjectLength2", InputBox(this));
    QPushButton* next = addCommand("NextPage", kNextButton, [this] { nextPage(); });
    QPushButton* ok = addCommand("cmdClose", kOkButton, [this] { screens::UnloadForm(*this); });

    QVector<screens::GridColumn> columns;
    for (int i = 0; i < 5; ++i) {
        screens::GridColumn c;
        c.dataField = kLayerColumns[i];
        c.caption = kLayerCaptions[i];
        c.locked = i == 0;  // the row's number is never typed over
        columns.append(c);
    }
    grid_->setColumns(columns);
    grid_->setMinimumHeight(8 * grid_->verticalHeader()->defaultSectionSize());

    auto* top = new QHBoxLayout;
    top->addWidget(new QLabel("Pavement Description", this));
    top->addWidget(desc, 1);
    auto* units = new QHBoxLayout;
    const std::pair<const char*, const char*> unitCaptions[] = {
        {"LayerWidth", "Layer Width:"},
        {"LayerThickness", "Layer Thickness:"},
        {"UnitWeight", "Layer Unit Weight:"}};
    for (const auto& [variable, caption] : unitCaptions) {
        units->addWidget(new QLabel(caption, this));
        units->addWidget(addUnitLabel(variable, new QLabel("units", this)));
        units->addSpacing(12);
    }
    units->addStretch(1);
    auto* frameLayout = new QVBoxLayout(frame);
    frameLayout->addWidget(grid_);
    frameLayout->addLayout(units);

    auto* lengths = new QGridLayout;
    lengths->addWidget(new QLabel("Project Length", this), 0, 0);
    lengths->addWidget(length, 0, 1);
    lengths->addWidget(addUnitLabel("ProjectLength", new QLabel("feet", this)), 0, 2);
    lengths->addWidget(miles, 1, 1);
    lengths->addWidget(addUnitLabel("ProjectLength2", new QLabel("miles", this)), 1, 2);
    lengths->addWidget(new QLabel("Transverse Joint Spacing", this), 0, 4);
    lengths->addWidget(spacing, 0, 5);
    lengths->addWidget(addUnitLabel("JointSpacing", new QLabel("feet", this)), 0, 6);
    lengths->setColumnMinimumWidth(2, 50);
    lengths->setColumnMinimumWidth(3, 20);
    lengths->setColumnStretch(7, 1);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(next);
    buttons->addWidget(ok);
    lengths->addLayout(buttons, 1, 4, 1, 4);

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addWidget(frame, 1);
    layout->addLayout(lengths);
    setTabOrder(desc, grid_);
    setTabOrder(grid_, length);
    setTabOrder(length, spacing);
    setTabOrder(spacing, miles);
    setTabOrder(miles, next);
    setTabOrder(next, ok);
    setFirstField("PavDesc");
    addGroup("PavDesc", "JointSpacing");  // Enter in the joint spacing returns to the description

    screens::GridBindingOptions options;
    options.exemptColumn = 1;  // the pavement item is the one text column
    options.recalcAfterWrite = false;
    screens::BindGridEvents(*this, *grid_, options);
    auto read = grid_->onCellRead;
    grid_->onCellRead = [read](long row, int column, Variant& value) {
        read(row, column, value);
        // An empty layer number shows the row's number.
        if (column == 0 && value.toString().empty()) value = Variant(row);
    };
    auto remove = grid_->onRowDelete;
    grid_->onRowDelete = [this, remove](long row, bool& cancel) {
        if (!screens::RunOrTell(kDeleteRowWords, [&] { remove(row, cancel); })) cancel = true;
        if (cancel) return;
        // The initial costs stay row for row with the layers.
        const int alt = alternative();
        screens::RunOrTell(kDeleteCostRowWords, [&] { DeleteCostRow(kInitialPageName, row, alt); });
        screens::RecalculateOrTell(ListCaption(kInitialList, alt), [&] {
            calc::CalcItemTotal2("ItemTotal2", Variant(1), Variant(alt));
        });
        if (screens::Form* costs = screens::WindowRegistry::instance().find(kInitialPageName))
            vb::SkipFailure("initial cost page: show",
                            [&] { screens::RefreshScreenFields(*costs); });
        queueFocus(grid_);
    };
}

void PavementInfoPage::formLoad() {
    setAlternative(ProjectWindowAlternative());
    grid_->setApproxCount(kCostRows);
    vb::SkipFailure("pavement page: item list",
                    [&] { screens::FillGridValueListCustom(*this, 1, "LayerType"); });
    setColumnWidthsTwips({855, 3000, 1540, 1540, 1540});
    grid_->Refresh();
    CostPage::formLoad();
}

void PavementInfoPage::formActivate() {
    ScreenForm::formActivate();
    screens::RecalculateOrTell(windowTitle().toStdString(),
                               [&] { screens::RecalcGridScreenOutputs(*this); });
}

void PavementInfoPage::controlLostFocus(QWidget* control) {
    const QString name = control ? control->objectName() : QString();
    const bool length = name == "ProjectLength" || name == "ProjectLength2";
    // Only a length the user changed is carried over: passing through a box must not round the
    // other length again.
    const bool changed = fieldChanged();
    CostPage::controlLostFocus(control);
    if (length && changed) {
        const char* other = name == "ProjectLength" ? "ProjectLength2" : "ProjectLength";
        screens::StoreOrTell(other, [&] { coupleLength(name == "ProjectLength"); });
    }
    // A committed entry shows as the page shows it when reloaded ("5,280", not "5280"); a
    // refused one has been emptied and stays so. After the coupling, so that the other length
    // is derived from the figure as typed, not as rounded.
    auto* box = qobject_cast<QLineEdit*>(control);
    if (changed && box && !box->text().isEmpty()) {
        const QSignalBlocker quiet(box);  // the stored value shown again, no entry of the user's
        vb::SkipFailure("pavement page: show", [&] {
            screens::GetFieldValueByTag2(box, Variant(1), Variant(alternative()));
        });
    }
}

void PavementInfoPage::coupleLength(bool fromFeet) {
    auto* from =
        qobject_cast<QLineEdit*>(controlByName(fromFeet ? "ProjectLength" : "ProjectLength2"));
    auto* to =
        qobject_cast<QLineEdit*>(controlByName(fromFeet ? "ProjectLength2" : "ProjectLength"));
    if (!from || !to) return;
    const auto n = vb::ParseNumber(from->text().toStdString());
    if (!n) return;
    const double per = store::MetricFlag != 0 ? 1000 : 5280;
    const std::string text = vb::Format(fromFeet ? *n / per : *n * per, "#,##0.00");
    {
        const QSignalBlocker quiet(to);  // a derived value, not an entry of the user's
        to->setText(QString::fromStdString(text));
    }
    store::SetProjectValue(fromFeet ? "ProjectLength2" : "ProjectLength", Variant(1),
                           Variant(alternative()), Variant(text));
}

void PavementInfoPage::nextPage() {
    const int alt = alternative();
    for (int r = 1; r <= kCostRows; ++r) {
        // A layer that is not carried over keeps the user on this page.
        if (!screens::StoreOrTell("InitialItem", [&] {
                // Only a row that holds a layer names its cost item, because the other cost rows
                // (shoulders, mobilization, traffic control) are the user's own and would lose
                // their names.
                const std::string layer =
                    store::GetProjectValueText("LayerType", Variant(r), Variant(alt));
                if (layer.empty()) return;
                store::SetProjectValue("InitialItem", Variant(r), Variant(alt), Variant(layer));
            })) {
            return;
        }
    }
    vb::SkipFailure("pavement page: next page", [&] { showWindow(kInitialPageName); });
}

}  // namespace kv::lcca
