/*
 * Builds the program's project window as one tab widget with eight pages, whose option buttons
 * open registered screens through the window registry. Each page's OK button looks in launchers_
 * for its checked option, and enterButtons_ says which button Enter on an option presses. A tab
 * switch first stores typed entries and then runs UpdateTabFormPage. That method names the screen
 * in force for the two pages with fields ("InfForm" and "EcFa"), loads their fields and enables
 * options whose screens already hold values. Field focus and change events go to the screens field
 * protocol; analysis periods and rates also recompute cost options and stored cost lists. Report
 * and export commands are file-scope functions set through SetReportCommands, and their buttons
 * show only while those functions are set.
 */
#include "shell/tab_form.h"

#include <QApplication>
#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QFont>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPixmap>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalBlocker>
#include <QTabBar>
#include <QTabWidget>
#include <QTableView>
#include <QVBoxLayout>
#include <array>
#include <exception>
#include <tuple>

#include "calc/cost_model.h"
#include "lcca/cost_lists.h"
#include "lcca/cost_pages.h"
#include "lcca/lcca_report.h"
#include "lcca/result_windows.h"
#include "platform/sys/dialogs.h"
#include "platform/vb/skip_failure.h"
#include "platform/vb/variant.h"
#include "screens/engine_state.h"
#include "screens/field_protocol.h"
#include "screens/help_state.h"
#include "screens/help_windows.h"
#include "screens/output_box.h"
#include "screens/told_failures.h"
#include "screens/unit_switch.h"
#include "screens/window_registry.h"
#include "shell/about_box.h"
#include "shell/list_maintenance.h"
#include "shell/project_window_rules.h"
#include "shell/shell_texts.h"
#include "store/project_store.h"

namespace kv::shell {

namespace {

// Steps whose failure changes nothing stored: the page, launcher and graph steps show what is
// there; the field steps' storing failures are told by the field protocol itself.
constexpr const char* kPageStep = "project window: show the page";
constexpr const char* kLaunchStep = "project window: open a window";
constexpr const char* kGraphStep = "project window: show a graph";
constexpr const char* kFieldStep = "project window: a field";
// Told when the entries typed on a page cannot be stored as the page is left.
constexpr const char* kTypedFields = "the fields typed on the page";

// File-scope commands set through SetReportCommands. While either one is empty,
// refreshAvailability hides its button, and a click runs nothing because each click handler tests
// the function first.
std::function<void()> gReportCommand;
std::function<void()> gExportCommand;

// Index i here pairs with captions[i] in buildProjectIdPage, so "JobNumber" carries the "Project
// Description:" caption. The order of both arrays must stay aligned.
const char* const kProjectIdFields[] = {"Agency",   "Company",  "Contractor", "JobNumber",
                                        "Location", "Engineer", "State"};
// The first four entries are built by the cost page's loop, and "DiscountRate" is built on its
// own. All five count as fields for isFieldName, together with the seven identification fields.
const char* const kCostFields[] = {"InterestRate", "InflationRate", "AnalysisPeriodA",
                                   "AnalysisPeriodB", "DiscountRate"};

// An option button of the project window and the screen its OK opens.
struct LaunchOption {
    const char* name;
    const char* caption;
    const char* screen;
};

// Each entry becomes one option on the cost page. graphOptions_[i] belongs to kGraphs[i], and both
// refreshAvailability and showGraph depend on that shared order.
struct GraphOption {
    const char* name;
    const char* caption;
    double calc::AlternativeCosts::*figure;  // the cost chart's figure; nullptr for the histogram
    // Put into the chart's "Title" control. The histogram entry has none because it never goes to
    // the cost chart.
    const char* title;
};
using calc::AlternativeCosts;
// An entry with a figure opens the "CostChart" window; the entry with a null figure opens
// "Histogr".
const GraphOption kGraphs[] = {
    {.name = "InitialCost",
     .caption = "Initial Cost",
     .figure = &AlternativeCosts::initial,
     .title = "Initial Costs"},
    {.name = "MaintenanceCosts",
     .caption = "Maintenance Cost",
     .figure = &AlternativeCosts::maintenance,
     .title = "Maintenance Costs"},
    {.name = "RehabilitationCosts",
     .caption = "Rehabilitation Cost",
     .figure = &AlternativeCosts::rehabilitation,
     .title = "Rehabilitation Costs"},
    {.name = "PW",
     .caption = "Present Worth",
     .figure = &AlternativeCosts::presentWorth,
     .title = "Present Worth"},
    {.name = "EUAC", .caption = "EUAC", .figure = &AlternativeCosts::annualCost, .title = "EUAC"},
    {.name = "ExpenditureHistogram",
     .caption = "Expenditure Histogram",
     .figure = nullptr,
     .title = nullptr},
};

// Formats through vb::Variant's text conversion. If that conversion throws any std::exception, the
// result is "0" and no message is shown.
QString DefaultNumberText(double v) {
    try {
        return QString::fromStdString(vb::Variant(v).toString());
    } catch (const std::exception&) {
        return QStringLiteral("0");
    }
}

// A null widget is ignored. A line edit gets setText, and any other widget gets its "text"
// property set, which has an effect only on widgets that have such a property.
void SetText(QWidget* w, const QString& text) {
    if (!w) return;
    if (auto* edit = qobject_cast<QLineEdit*>(w)) {
        edit->setText(text);
    } else {
        w->setProperty("text", text);
    }
}

// Options whose screen has no factory in the registry are hidden by refreshAvailability.
bool Registered(const QString& screen) {
    return screens::WindowRegistry::instance().isRegistered(screen);
}

}  // namespace

// If the project window already exists, its Report and Export buttons are shown or hidden at once.
// Otherwise the constructor's own refreshAvailability picks the commands up later.
void TabForm::SetReportCommands(std::function<void()> report, std::function<void()> exportRtf) {
    gReportCommand = std::move(report);
    gExportCommand = std::move(exportRtf);
    if (auto* tab = screens::WindowRegistry::instance().find(kTabFormName)) {
        if (auto* form = qobject_cast<TabForm*>(tab)) form->refreshAvailability();
    }
}

// Takes the project-window slot that other screens reach through screens::ProjectWindow. It builds
// all pages with tab signals blocked and connects the tab switch to the store-then-update
// sequence.
TabForm::TabForm() : ScreenForm(QString::fromLatin1(kTabFormName)) {
    // The project's identification takes any text; the window shows no values in units, so a
    // unit switch leaves it as it is.
    for (const char* field : kProjectIdFields) screens::RegisterFreeTextField(field);
    // An empty redisplay is registered so that a unit switch finds the window and leaves its text
    // as it is.
    screens::RegisterUnitRedisplay(windowName(), [](screens::Form&) {});
    // Other screens call updateOverlayOptions through this slot to bring the Overlays page's
    // enabled options up to date.
    screens::ProjectWindow() = {.owner = this,
                                .updateOverlayOptions = [this] { UpdateOverlayOptions(); }};
    // The pointer is only compared, never dereferenced. The slot is cleared only while it still
    // names this window, so a later window's registration is not wiped.
    const QObject* self = this;
    connect(this, &QObject::destroyed, [self] {
        if (screens::ProjectWindow().owner == self) screens::ProjectWindow() = {};
    });
    setWindowTitle(QStringLiteral("Karvel"));
    // The program's home window: its close box puts it away with its choices kept, and File and
    // Window bring it back.
    setHidesOnCloseBox(true);
    tabs_ = new QTabWidget(this);
    tabs_->setObjectName("VSIndexTab");
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(tabs_);

    // No page logic runs while the pages are added: there is no project yet.
    const bool blocked = tabs_->blockSignals(true);
    tabs_->addTab(buildProjectIdPage(), "Project ID");
    tabs_->addTab(buildTrafficPage(), "Traffic");
    tabs_->addTab(buildDesignPage(), "Design / Evaluation");
    tabs_->addTab(buildOverlaysPage(), "Overlays");
    tabs_->addTab(buildCostPage(), "Life Cycle Costing");
    tabs_->addTab(buildReportsPage(), "Reports");
    tabs_->addTab(buildListsPage(), "Lists");
    tabs_->addTab(buildProductPage(), "KVL");
    // Set while signals are blocked, so no page update runs for Project ID at construction.
    tabs_->setCurrentIndex(ProjectId);
    // Restores the earlier blocked state instead of simply unblocking.
    tabs_->blockSignals(blocked);
    // An edit on the page being left is stored under that page's screen before the new page
    // takes over.
    connect(tabs_, &QTabWidget::currentChanged, this, [this](int index) {
        // A typed entry that is not stored must not pass unnoticed.
        screens::StoreOrTell(kTypedFields, [&] { commitEditedFields(); });
        // A failure in the page update is swallowed under kPageStep, and the tab switch stays in
        // place.
        vb::SkipFailure(kPageStep, [&] { UpdateTabFormPage(index); });
    });
    // This must come after buildReportsPage, because it uses reportButton_ and exportButton_,
    // which that page creates.
    refreshAvailability();
}

// --- building ---

QPushButton* TabForm::addButton(const QString& name, const QString& caption) {
    // Auto-default and strong focus let the button be focused and take Enter. addControl registers
    // it under its name for controlByName.
    auto* b = new QPushButton(caption, this);
    b->setAutoDefault(true);
    b->setFocusPolicy(Qt::StrongFocus);
    addControl(b, name);
    return b;
}

// Only an option with a screen name goes into launchers_. Graph options and report group options
// pass an empty screen and launch nothing by themselves.
QRadioButton* TabForm::addOption(QButtonGroup* group, const QString& name, const QString& caption,
                                 const QString& screen, QPushButton* launch) {
    auto* option = new QRadioButton(caption, this);
    group->addButton(option);
    addControl(option, name);
    option->installEventFilter(this);  // after the form's own filter: sees keys first
    if (!screen.isEmpty()) launchers_.append({option, screen, launch});
    return option;
}

QWidget* TabForm::buildProjectIdPage() {
    auto* page = new QWidget;
    auto* form = new QFormLayout(page);
    const char* const captions[] = {"Agency:",   "Company:",  "Contractor:", "Project Description:",
                                    "Location:", "Engineer:", "State:"};
    // Seven is the size of both arrays; the caption and the field name share each index.
    for (int i = 0; i < 7; ++i) {
        auto* label = new QLabel(captions[i], page);
        QLineEdit* box = addInput(kProjectIdFields[i], new QLineEdit(page));
        form->addRow(label, box);
        // The field stays registered and loaded but is hidden together with its label.
        if (QString(kProjectIdFields[i]) == "State") {
            // Kept and loaded, never edited here.
            label->hide();
            box->hide();
        }
    }
    return page;
}

QWidget* TabForm::buildTrafficPage() {
    auto* page = new QWidget;
    auto* layout = new QVBoxLayout(page);
    auto* group = new QButtonGroup(page);
    auto* ok = addButton(kTrafficOkControl, "OK");
    const LaunchOption opts[] = {
        {.name = "PavementTrafficFactors",
         .caption = "Pavement && Traffic Inputs",
         .screen = "TrFa"},
        {.name = "AxleData", .caption = "ESAL Determination by Axle Data", .screen = "TrAx"},
        {.name = "VehicleType", .caption = "ESAL Determination by Vehicle Type", .screen = "TrVe"},
        {.name = "TrafficFactor",
         .caption = "ESAL Determination by Traffic Factor",
         .screen = "TrTr"},
    };
    for (const LaunchOption& o : opts) {
        QRadioButton* r = addOption(group, o.name, o.caption, o.screen, ok);
        // Enter on any traffic option presses this page's OK button, through formKeyDown.
        enterButtons_.insert(o.name, ok);
        layout->addWidget(r);
        // Only the first option starts enabled. UpdateTabFormPage enables the others once their
        // screens hold stored values.
        if (QString(o.name) == "PavementTrafficFactors") {
            r->setChecked(true);
        } else {
            r->setEnabled(false);
        }
    }
    layout->addStretch(1);
    layout->addWidget(ok, 0, Qt::AlignRight);
    connect(ok, &QPushButton::clicked, this, [this] { launchTraffic(); });
    return page;
}

QWidget* TabForm::buildDesignPage() {
    auto* page = new QWidget;
    auto* layout = new QVBoxLayout(page);
    auto* group = new QButtonGroup(page);
    auto* ok = addButton(kDesignOkControl, "OK");
    const LaunchOption opts[] = {
        {.name = "oDeR", .caption = "Rigid Pavement Design / Evaluation", .screen = "DeR"},
        {.name = "oDeF", .caption = "Asphalt Pavement Design / Evaluation", .screen = "DeF"},
        {.name = "oDeS", .caption = "Both Rigid and Asphalt Design / Evaluation", .screen = "DeS"},
    };
    for (const LaunchOption& o : opts) {
        QRadioButton* r = addOption(group, o.name, o.caption, o.screen, ok);
        enterButtons_.insert(o.name, ok);
        layout->addWidget(r);
    }
    // Possible only after addOption has registered the option by name; otherwise button returns
    // null.
    button("oDeR")->setChecked(true);
    layout->addStretch(1);
    layout->addWidget(ok, 0, Qt::AlignRight);
    connect(ok, &QPushButton::clicked, this, [this] { launchDesign(); });
    return page;
}

QWidget* TabForm::buildOverlaysPage() {
    auto* page = new QWidget;
    auto* grid = new QGridLayout(page);
    auto* group = new QButtonGroup(page);
    auto* ok = addButton(kOverlaysOkControl, "OK");

    // Existing pavement information (bold) first in the tab order.
    auto* existing = new QVBoxLayout;
    const std::pair<const char*, const char*> ex[] = {
        {"oExR", "Existing Rigid Pavement Information"},
        {"oExF", "Existing Flexible Pavement Information"},
        {"oExC", "Existing Composite Pavement Information"},
    };
    QVector<QRadioButton*> exOptions;
    for (const auto& [name, caption] : ex) {
        // These options are created before the overlay options, so their widgets come first in the
        // focus chain. They are registered only after the overlay options, so launchers_ lists
        // overlays, then existing pavement, then NDT.
        QRadioButton* r = new QRadioButton(caption, this);
        QFont f = r->font();
        f.setBold(true);
        r->setFont(f);
        exOptions.append(r);
        existing->addWidget(r);
    }

    auto* overlays = new QVBoxLayout;
    overlays->addWidget(new QLabel("Overlay Designs", page));
    const char* const captions[] = {"Bonded Overlay",
                                    "Unbonded PCC Overlay",
                                    "PCC Overlay of Asphalt (Whitetopping)",
                                    "AC Overlay of AC Pavement",
                                    "AC Overlay of PCC Pavement",
                                    "AC Overlay of AC/PCC Pavement",
                                    "AC Overlay of Fractured PCC Pavement"};
    // captions has seven entries, so kOverlayOptions may have no more than seven; kOverlayScreens
    // is indexed in parallel.
    for (size_t i = 0; i < kOverlayOptions.size(); ++i) {
        QRadioButton* r = addOption(group, kOverlayOptions[i], captions[i], kOverlayScreens[i], ok);
        enterButtons_.insert(kOverlayOptions[i], ok);
        // UpdateOverlayOptions enables each option as OverlayOptionRule allows.
        r->setEnabled(false);
        overlays->addWidget(r);
    }
    // The existing-pavement options follow the overlay options in the launch order.
    for (int i = 0; i < exOptions.size(); ++i) {
        group->addButton(exOptions[i]);
        addControl(exOptions[i], ex[i].first);
        exOptions[i]->installEventFilter(this);
        // The screen name is the option name without its leading letter, so "oExR" launches "ExR".
        launchers_.append({exOptions[i], QString(ex[i].first).mid(1), ok});
        enterButtons_.insert(ex[i].first, ok);
    }
    auto* ndt = new QVBoxLayout;
    ndt->addWidget(new QLabel("NDT Backcalculation", page));
    const std::tuple<const char*, const char*, const char*> nd[] = {
        {"RPNDTCalc", "Rigid Pavement NDT Backcalculation", "ReDfR"},
        {"FPNDTCalc", "Flexible Pavement NDT Backcalculation", "ReDfF"},
        {"CPNDTCalc", "Composite Pavement (AC/PCC) NDT Backcalculation", "ReDfC"},
    };
    for (const auto& [name, caption, screen] : nd) {
        ndt->addWidget(addOption(group, name, caption, screen, ok));
        enterButtons_.insert(name, ok);
    }
    existing->addStretch(1);
    overlays->addStretch(1);
    ndt->addStretch(1);
    // The left column holds existing pavement above NDT. The overlay options span both rows in the
    // right column, with OK below them.
    grid->addLayout(existing, 0, 0);
    grid->addLayout(ndt, 1, 0);
    grid->addLayout(overlays, 0, 1, 2, 1);
    grid->addWidget(ok, 2, 1, Qt::AlignRight);
    // No option of this page is selected at first.
    group->setExclusive(false);
    for (QAbstractButton* b : group->buttons()) b->setChecked(false);
    group->setExclusive(true);
    // By creation the overlay options would follow the existing ones in the tab chain. This moves
    // the NDT options in right after the last existing option, so focus runs down the left column.
    setTabOrder(exOptions.last(), button("RPNDTCalc"));
    connect(ok, &QPushButton::clicked, this, [this] { launchOverlays(); });
    return page;
}

QWidget* TabForm::buildCostPage() {
    auto* page = new QWidget;
    auto* layout = new QGridLayout(page);

    auto* factors = new QGroupBox(page);
    auto* form = new QFormLayout(factors);
    const char* const captions[] = {"Interest Rate", "Inflation Rate", "Analysis Period Pvmt. A",
                                    "Analysis Period Pvmt. B"};
    // Only the first four cost fields; the discount rate goes in its own frame.
    for (int i = 0; i < 4; ++i) {
        form->addRow(new QLabel(captions[i], factors),
                     addInput(kCostFields[i], new QLineEdit(factors)));
    }
    auto* discountFrame = new QGroupBox("Discount Rate", factors);
    auto* dl = new QFormLayout(discountFrame);
    QLineEdit* discount = addInput("DiscountRate", new QLineEdit(discountFrame));
    // Computed from the two rates, yet a typed rate is committed like any input.
    discount->setProperty("kvTypeableOutput", true);
    screens::PaintWindowGrey(discount, QPalette::Base);
    dl->addRow(new QLabel("Discount Rate", discountFrame), discount);
    form->addRow(discountFrame);
    addGroup("InterestRate", "AnalysisPeriodB");  // Enter in the last input wraps to the first
    // Names the field that setFirstField makes the page's first.
    setFirstField("InterestRate");

    auto* costs = new QGroupBox("Cost Information", page);
    auto* cl = new QVBoxLayout(costs);
    auto* costGroup = new QButtonGroup(page);
    auto* ok = addButton(kCostsOkControl, "OK");
    // Both pavement options open the same "LcA1" screen. launchCosts then writes "1" or "2" into
    // its Dim2 box to choose the alternative.
    const LaunchOption opts[] = {
        {.name = "oLcA1", .caption = "Pavement (A) Cost Information", .screen = "LcA1"},
        {.name = "oLcA2", .caption = "Pavement (B) Cost Information", .screen = "LcA1"},
        {.name = "oLcS", .caption = "Life-Cycle Cost Summary", .screen = "LcS"},
    };
    for (const LaunchOption& o : opts) {
        QRadioButton* r = addOption(costGroup, o.name, o.caption, o.screen, ok);
        enterButtons_.insert(o.name, ok);
        // Enabled later by stored cost pages in UpdateTabFormPage or by the periods in
        // applyCostPeriods.
        r->setEnabled(false);
        cl->addWidget(r);
    }
    cl->addWidget(ok, 0, Qt::AlignRight);
    connect(ok, &QPushButton::clicked, this, [this] { launchCosts(); });

    auto* graphs = new QGroupBox("Graphs", page);
    auto* gl = new QVBoxLayout(graphs);
    auto* graphGroup = new QButtonGroup(page);
    auto* graphButton = addButton(kGraphsButtonControl, "Graphs");
    for (const GraphOption& g : kGraphs) {
        // The empty screen keeps graph options out of launchers_, so their visibility comes from
        // the graphOptions_ loop in refreshAvailability.
        QRadioButton* r = addOption(graphGroup, g.name, g.caption, QString(), nullptr);
        graphOptions_.append(r);
        gl->addWidget(r);
    }
    // Only EUAC and PW press the Graphs button on Enter. Enter on the other graph options moves
    // focus to the next control, in eventFilter.
    enterButtons_.insert("EUAC", graphButton);
    enterButtons_.insert("PW", graphButton);
    gl->addWidget(graphButton, 0, Qt::AlignRight);
    connect(graphButton, &QPushButton::clicked, this, [this] { showGraph(); });

    QPushButton* help = addHelpButton(new QPushButton("Help", page));
    layout->addWidget(factors, 0, 0, 2, 1);
    layout->addWidget(costs, 0, 1);
    layout->addWidget(graphs, 1, 1);
    layout->addWidget(help, 2, 0, Qt::AlignLeft);
    return page;
}

QWidget* TabForm::buildReportsPage() {
    auto* page = new QWidget;
    auto* layout = new QGridLayout(page);
    auto* groupOptions = new QButtonGroup(page);
    struct ReportBox {
        const char* name;
        const char* caption;
    };
    struct Group {
        const char* option;
        const char* caption;
        std::vector<ReportBox> boxes;
    };
    const Group groups[] = {
        {.option = "rbND",
         .caption = " New Design",
         .boxes = {{.name = "rbNDopF", .caption = "Flexible"},
                   {.name = "rbNDopR", .caption = "Rigid"}}},
        {.option = "rbOV",
         .caption = "Overlays",
         .boxes = {{.name = "rbOVopBP", .caption = "Bonded Overlay"},
                   {.name = "rbOVopUP", .caption = "Unbonded Overlay"},
                   {.name = "rbOVopWT", .caption = "PCC Overlay of Asphalt (Whitetopping)"},
                   {.name = "rbOVopAFP", .caption = "AC Overlay of Fractured PCC Pavement"},
                   {.name = "rbOVopAA", .caption = "AC Overlay of AC Pavement"},
                   {.name = "rbOVopAP", .caption = "AC Overlay of PCC Pavement"},
                   {.name = "rbOVopAAP", .caption = "AC Overlay of AC/PCC Pavement"}}},
        {.option = "rbTr",
         .caption = "Traffic",
         .boxes = {{.name = "rbTRopTrAx", .caption = "ESAL Determination by Axle Data"},
                   {.name = "rbTRopTrVe", .caption = "ESAL Determination by Vehicle Type"},
                   {.name = "rbTRopTrTr", .caption = "ESAL Determination by Traffic Factors"}}},
        {.option = "rbCost", .caption = "Cost", .boxes = {}},
    };
    // Two columns, so that every caption shows whole: New Design, Traffic and Cost on the left,
    // the Overlays boxes on the right.
    const int cells[][3] = {{0, 0, 1}, {0, 1, 3}, {1, 0, 1}, {2, 0, 1}};  // row, column, rows
    int groupIndex = 0;
    for (const Group& g : groups) {
        auto* box = new QVBoxLayout;
        // reportGroups_ follows the groups' order, so index 3 is "rbCost". reportOptionClicked
        // relies on that.
        QRadioButton* option = addOption(groupOptions, g.option, g.caption, QString(), nullptr);
        reportGroups_.append(option);
        box->addWidget(option);
        // Connected to clicked, not toggled, so the setChecked calls in reportOptionClicked do not
        // call back into it.
        connect(option, &QRadioButton::clicked, this,
                [this, name = QString(g.option)] { reportOptionClicked(name); });
        for (const ReportBox& b : g.boxes) {
            auto* check = new QCheckBox(b.caption, page);
            addControl(check, b.name);
            check->installEventFilter(this);
            // reportOptionClicked reads and writes reportBoxes_[i] for every index of
            // kReportBoxes, so this order must match that list's order.
            reportBoxes_.append(check);
            box->addWidget(check);
            connect(check, &QCheckBox::clicked, this,
                    [this, n = QString(b.name)] { reportOptionClicked(n); });
        }
        box->addStretch(1);
        const int* cell = cells[groupIndex++];
        layout->addLayout(box, cell[0], cell[1], cell[2], 1);
    }
    layout->setColumnStretch(1, 1);
    // Nothing selected at first.
    groupOptions->setExclusive(false);
    for (QAbstractButton* b : groupOptions->buttons()) b->setChecked(false);
    groupOptions->setExclusive(true);

    reportButton_ = addButton(kReportButtonControl, "&Report");
    exportButton_ = addButton("cmdbExport", "&Export");
    // The global is read at click time, so a command set after construction works without
    // reconnecting.
    connect(reportButton_, &QPushButton::clicked, this, [] {
        if (gReportCommand)
            vb::SkipFailure("project window: make the reports", [] { gReportCommand(); });
    });
    connect(exportButton_, &QPushButton::clicked, this, [] {
        if (gExportCommand) vb::SkipFailure("project window: export", [] { gExportCommand(); });
    });
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(reportButton_);
    buttons->addWidget(exportButton_);
    layout->addLayout(buttons, 3, 0, 1, 2);
    return page;
}

// Each part of the list page is registered under its control name, so name lookups and the field
// protocol find it.
QWidget* TabForm::buildListsPage() {
    lists_ = new ListMaintenancePage;
    addControl(lists_->chooser(), "CustCombo");
    addControl(lists_->grid(), "DBGrid1");
    addControl(lists_->addButton(), "cmdbAddMaint");
    addControl(lists_->deleteButton(), "cmdbDeleteMaint");
    addControl(lists_->restoreButton(), "cmdbRestoreDefault");
    addControl(lists_->sortButton(), "cmdbSort");
    addControl(lists_->instructions(), "Label22");
    return lists_;
}

QWidget* TabForm::buildProductPage() {
    auto* page = new QWidget;
    auto* layout = new QVBoxLayout(page);
    auto* picture = new QLabel(page);
    picture->setObjectName("Picture1");
    picture->setPixmap(QPixmap(QString::fromUtf8(text::kAssociationLogo)));
    auto* name = new QLabel("Karvel", page);
    QFont big = name->font();
    // Eight points above the label's default size, in bold.
    big.setPointSize(big.pointSize() + 8);
    big.setBold(true);
    name->setFont(big);
    version_ = new QLabel(page);
    version_->setObjectName("lblVersion");
    const QString lines[] = {
        text::kProductDescription,
        QString(text::kPreparedFor) + text::kAssociationName,
        text::kAssociationAddress,
        text::kAssociationWeb,
    };
    layout->addWidget(picture, 0, Qt::AlignHCenter);
    layout->addWidget(name, 0, Qt::AlignHCenter);
    layout->addWidget(new QLabel(lines[0], page), 0, Qt::AlignHCenter);
    layout->addWidget(version_, 0, Qt::AlignHCenter);
    // lines[0] goes above the version label, and lines[1] to lines[3] go below it.
    for (int i = 1; i < 4; ++i) layout->addWidget(new QLabel(lines[i], page), 0, Qt::AlignHCenter);
    layout->addStretch(1);
    return page;
}

// --- helpers ---

QAbstractButton* TabForm::button(const QString& name) const {
    // Null when no control has the name or the control is not a button.
    return qobject_cast<QAbstractButton*>(controlByName(name));
}

// A null button or an unchanged state does nothing. Example: unchecking the only checked option of
// an exclusive group turns exclusivity off, unchecks the option and turns it back on, leaving
// nothing selected.
void TabForm::setChecked(QAbstractButton* b, bool checked) {
    if (!b || b->isChecked() == checked) return;
    QButtonGroup* group = b->group();
    const bool exclusive = group && group->exclusive();
    // An exclusive group cannot drop its last choice: switch exclusivity off around it.
    if (!checked && exclusive) group->setExclusive(false);
    b->setChecked(checked);
    if (!checked && exclusive) group->setExclusive(true);
}

bool TabForm::isProjectIdField(const QString& name) const {
    for (const char* f : kProjectIdFields) {
        if (name == f) return true;
    }
    return false;
}

// The twelve text fields served by the field protocol; focus and change events of every other
// control are ignored.
bool TabForm::isFieldName(const QString& name) const {
    if (isProjectIdField(name)) return true;
    for (const char* f : kCostFields) {
        if (name == f) return true;
    }
    return false;
}

// Runs on every page update and window activation, so options follow screens registered after
// construction.
void TabForm::refreshAvailability() {
    for (const Launcher& l : launchers_) l.option->setVisible(Registered(l.screen));
    for (int i = 0; i < graphOptions_.size(); ++i) {
        // Index i pairs with kGraphs[i], because the options were built in that order.
        const QString window = kGraphs[i].figure ? "CostChart" : "Histogr";
        graphOptions_[i]->setVisible(Registered(window));
    }
    reportButton_->setVisible(static_cast<bool>(gReportCommand));
    exportButton_->setVisible(static_cast<bool>(gExportCommand));
}

// In launch order, with repeats kept: "LcA1" appears twice, once for each pavement option.
QStringList TabForm::launcherScreens() const {
    QStringList screens;
    for (const Launcher& l : launchers_) screens.append(l.screen);
    return screens;
}

// --- tabs ---

void TabForm::selectTab(int index) {
    // A different index emits currentChanged, which stores typed entries and runs the page update.
    // The current index changes nothing.
    tabs_->setCurrentIndex(index);
}

// Loads the fields of the screen named by the last setScreenName.
void TabForm::loadPageFields() {
    vb::SkipFailure(kPageStep, [&] { screens::LoadScreenFields(*this); });
    // The values just loaded are no entry of the user's, also in the box the focus reached as
    // the page showed, before they loaded (it gets no focus event after them): leaving it must
    // not store its display over the text typed.
    vb::SkipFailure(kPageStep, [&] { setFieldChanged(false); });
}

// Only the Project ID and Life Cycle Costing pages change the screen name. The other pages leave
// in force whichever screen was last named, and commitEditedFields stores by that name.
void TabForm::UpdateTabFormPage(int index) {
    vb::SkipFailure(kPageStep, [&] { refreshAvailability(); });
    switch (index) {
        case ProjectId:
            setScreenName("InfForm");
            loadPageFields();
            // Lets the newly shown page process its events before the focus moves to its first
            // field.
            vb::SkipFailure(kPageStep, [] { QApplication::processEvents(); });
            vb::SkipFailure(kPageStep, [&] { setFocusTo(controlByName("Agency")); });
            break;
        case Traffic: {
            vb::SkipFailure(kPageStep,
                            [&] { setFocusTo(controlByName("PavementTrafficFactors")); });
            // found is reset before each test because a failed step leaves it unchanged and would
            // carry the previous result.
            bool found = false;
            vb::SkipFailure(kPageStep, [&] { found = GridScreenHasValues("TrAx"); });
            // Options are only ever enabled here, never disabled.
            if (found) button("AxleData")->setEnabled(true);
            found = false;
            vb::SkipFailure(kPageStep, [&] { found = VehicleScreenHasValues("TrVe"); });
            if (found) button("VehicleType")->setEnabled(true);
            found = false;
            vb::SkipFailure(kPageStep, [&] { found = ScreenHasValues("TrTr"); });
            if (found) button("TrafficFactor")->setEnabled(true);
            // A project opened again offers what its pavement and traffic inputs offered when
            // that screen last closed, without opening it again.
            found = false;
            vb::SkipFailure(kPageStep, [&] { found = StoredInputsOfferEsalLaunchers(); });
            if (found) {
                for (const char* name : {"AxleData", "VehicleType", "TrafficFactor"})
                    button(name)->setEnabled(true);
            }
            break;
        }
        case Design:
            vb::SkipFailure(kPageStep, [&] { setFocusTo(controlByName("oDeR")); });
            break;
        case Overlays:
            for (size_t i = 0; i < kOverlayScreens.size(); ++i) {
                bool found = false;
                vb::SkipFailure(kPageStep, [&] { found = ScreenHasValues(kOverlayScreens[i]); });
                // An overlay whose screen holds no values loses its selection; setChecked allows
                // this inside the exclusive group.
                if (!found) setChecked(button(kOverlayOptions[i]), false);
            }
            vb::SkipFailure(kPageStep, [&] { setFocusTo(controlByName("oExR")); });
            // Done after the unchecking, so the enabled states follow the existing pavement now
            // stored.
            UpdateOverlayOptions();
            break;
        case LifeCycleCosting: {
            setScreenName("EcFa");
            loadPageFields();
            bool found = false;
            // Any one of the three pages with values enables oLcA1. The same holds for oLcA2
            // below.
            for (const char* page : {"LcA1", "LcA1_2", "LcA1_4"}) {
                found = false;
                vb::SkipFailure(kPageStep, [&] { found = CostPageHasValues(page, 1); });
                if (found) button("oLcA1")->setEnabled(true);
            }
            for (const char* page : {"LcA2", "LcA2_2", "LcA2_4"}) {
                found = false;
                vb::SkipFailure(kPageStep, [&] { found = CostPageHasValues(page, 2); });
                if (found) button("oLcA2")->setEnabled(true);
            }
            vb::SkipFailure(kPageStep, [] { QApplication::processEvents(); });
            vb::SkipFailure(kPageStep, [&] { setFocusTo(controlByName("InterestRate")); });
            if (found) button("oLcS")->setEnabled(true);  // the last test: page LcA2_4
            vb::SkipFailure(kPageStep, [&] { screens::FindControlIndex("InterestRate", *this); });
            break;
        }
        case Reports:
            vb::SkipFailure(kPageStep, [&] { setFocusTo(controlByName("rbND")); });
            break;
        case Lists:
            // The list page is reset each time its tab is entered.
            vb::SkipFailure(kPageStep, [&] { lists_->resetPage(); });
            break;
        default:
            break;
    }
}

// If reading fails, the default-constructed texts go to OverlayOptionRule. Its seven flags are
// applied by index to the overlay options, both enabling and disabling them.
void TabForm::UpdateOverlayOptions() {
    ExistingPavementTexts texts;
    vb::SkipFailure("overlay options: read the existing pavement",
                    [&] { texts = ReadExistingPavementTexts(); });
    const std::array<bool, 7> enabled = OverlayOptionRule(texts);
    for (size_t i = 0; i < kOverlayOptions.size(); ++i) {
        if (QAbstractButton* b = button(kOverlayOptions[i])) b->setEnabled(enabled[i]);
    }
}

// --- launchers ---

void TabForm::launch(QPushButton* launchButton) {
    for (const Launcher& l : launchers_) {
        if (l.button != launchButton || !l.option->isChecked()) continue;
        // Showing a window activates it and gives it the focus.
        vb::SkipFailure(kLaunchStep, [&] { screens::WindowRegistry::instance().show(l.screen); });
        return;
    }
}

void TabForm::launchTraffic() {
    // Finds the page's OK button by its control name and opens the checked traffic option's
    // screen.
    launch(qobject_cast<QPushButton*>(controlByName(kTrafficOkControl)));
}
void TabForm::launchDesign() {
    launch(qobject_cast<QPushButton*>(controlByName(kDesignOkControl)));
}
void TabForm::launchOverlays() {
    launch(qobject_cast<QPushButton*>(controlByName(kOverlaysOkControl)));
}

// The pavement options are tested first; the summary opens only when neither is checked. If
// showing "LcA1" fails, the method returns without trying the summary.
void TabForm::launchCosts() {
    auto& registry = screens::WindowRegistry::instance();
    for (const char* name : {"oLcA1", "oLcA2"}) {
        if (!button(name)->isChecked()) continue;
        screens::Form* page = nullptr;
        vb::SkipFailure(kLaunchStep, [&] { page = registry.show("LcA1"); });
        if (!page) return;
        // The page learns its alternative after it is shown.
        const QString dim2 = QString(name) == "oLcA1" ? "1" : "2";
        vb::SkipFailure(kLaunchStep, [&] {
            // The hidden Dim2 box is preferred; a control named "Dim2" is the fallback, and with
            // neither present nothing is written.
            QLineEdit* box = page->hiddenText("Dim2");
            if (!box) box = qobject_cast<QLineEdit*>(page->controlByName("Dim2"));
            if (box) box->setText(dim2);
        });
        return;
    }
    if (button("oLcS")->isChecked()) vb::SkipFailure(kLaunchStep, [&] { registry.show("LcS"); });
}

void TabForm::showGraph() {
    const GraphOption* chosen = nullptr;
    for (int i = 0; i < graphOptions_.size(); ++i) {
        // The group is exclusive, so at most one option is checked.
        if (graphOptions_[i]->isChecked()) chosen = &kGraphs[i];
    }
    if (!chosen) {
        sys::MsgBox(kSelectGraph, sys::Buttons::OK, sys::Icon::None, kGraphsTitle);
        return;
    }
    auto& registry = screens::WindowRegistry::instance();
    if (!chosen->figure) {
        vb::SkipFailure(kGraphStep, [&] { registry.show("Histogr"); });
        return;
    }
    screens::Form* chart = nullptr;
    // The chart is shown before its values are computed, so a failed computation closes it again.
    vb::SkipFailure(kGraphStep, [&] { chart = registry.show("CostChart"); });
    // Whole units, as the summary shows the figure.
    double a = 0, b = 0;
    try {
        const calc::CostModel m = calc::ComputeCostModel();
        // The chosen member is applied to both alternatives. Choosing "PW", for example, reads
        // m.a.presentWorth and m.b.presentWorth.
        a = calc::WholeCost(m.a.*chosen->figure);
        b = calc::WholeCost(m.b.*chosen->figure);
    } catch (const std::exception& e) {
        // A chart of 0 and 0 would read as costs of nothing.
        lcca::ShowCostFailure(e, "Computing the chart's values");
        if (chart) vb::SkipFailure("graphs: close the chart", [&] { registry.close("CostChart"); });
        return;
    }
    // The values are computed even when the chart failed to open, so a computation failure is
    // still told.
    if (!chart) return;
    // The chart draws the figure again whenever the values change.
    if (auto* c = qobject_cast<lcca::CostChartWindow*>(chart)) c->setFigure(chosen->figure);
    vb::SkipFailure(kGraphStep,
                    [&] { SetText(chart->controlByName("CostA"), DefaultNumberText(a)); });
    vb::SkipFailure(kGraphStep,
                    [&] { SetText(chart->controlByName("CostB"), DefaultNumberText(b)); });
    vb::SkipFailure(kGraphStep, [&] { SetText(chart->controlByName("Title"), chosen->title); });
    // The chart draws what it was given.
    vb::SkipFailure(kGraphStep, [&] { chart->formActivate(); });
}

// --- report options ---

void TabForm::reportOptionClicked(const QString& name) {
    // Snapshots every box and the checked group (index -1 when none), applies ApplyReportClick for
    // the clicked name, then writes the result back.
    ReportSelection s;
    for (size_t i = 0; i < kReportBoxes.size(); ++i) s.ticked[i] = reportBoxes_[i]->isChecked();
    for (int g = 0; g < reportGroups_.size(); ++g) {
        if (reportGroups_[g]->isChecked()) s.group = g;
    }
    const ReportSelection after = ApplyReportClick(s, name.toStdString());
    for (size_t i = 0; i < kReportBoxes.size(); ++i) {
        vb::SkipFailure("report options: tick",
                        [&] { reportBoxes_[i]->setChecked(after.ticked[i]); });
    }
    if (after.group >= 0) {
        // Checking one option of the exclusive group unchecks the others by itself.
        reportGroups_[after.group]->setChecked(true);
    } else {
        // With no group chosen, every option is unchecked through setChecked, which allows an
        // exclusive group to end up empty.
        for (QRadioButton* r : reportGroups_) setChecked(r, false);
    }
    // Index 3 is the Cost option, which has no boxes of its own.
    if (name == "rbCost")
        vb::SkipFailure("report options: tick", [&] { setFocusTo(reportGroups_[3]); });
}

// --- window events ---

void TabForm::formLoad() {
    // Size in twips; the next step can widen the frame.
    setSizeTwips(9396, 4992);
    // Wide enough that every tab caption shows at the user's font size, and large enough for
    // the contents of every page.
    fitFrameToContents(QSize(tabs_->tabBar()->sizeHint().width() + 40, 0));  // frame, margins
    vb::SkipFailure("project window: fill the list chooser", [&] { lists_->fillChooser(); });
    vb::SkipFailure("project window: show the version", [&] {
        // Shows the build version on the product page.
        version_->setText(QString::fromStdString(VersionLabel(BuildVersion())));
    });
}

void TabForm::formActivate() {
    // An edit left by switching windows is stored before the fields are loaded again.
    screens::StoreOrTell(kTypedFields, [&] { commitEditedFields(); });
    vb::SkipFailure("project window: show its fields", [&] { screens::LoadScreenFields(*this); });
    vb::SkipFailure("project window: show the lists page", [&] { lists_->activatePage(); });
    vb::SkipFailure("project window: show what is available", [&] { refreshAvailability(); });
    // A negative index means the window has no current field, and the shared index is left as it
    // is.
    const int own = screens::FormFieldIndex(*this);
    if (own >= 0) {
        screens::CurrentFieldIndex = static_cast<int16_t>(own);
        vb::SkipFailure("project window: focus its field", [&] { setFocusToIndex(own); });
    }
}

// Does nothing unless both period controls are line edits. Unlike UpdateTabFormPage, this both
// enables and disables the three cost options, as CostOptionsFromPeriods decides from the two
// texts.
void TabForm::applyCostPeriods() {
    auto* a = qobject_cast<QLineEdit*>(controlByName("AnalysisPeriodA"));
    auto* b = qobject_cast<QLineEdit*>(controlByName("AnalysisPeriodB"));
    if (!a || !b) return;
    const CostOptionsEnabled e =
        CostOptionsFromPeriods(a->text().toStdString(), b->text().toStdString());
    button("oLcA1")->setEnabled(e.a1);
    button("oLcA2")->setEnabled(e.a2);
    button("oLcS")->setEnabled(e.summary);
}

void TabForm::controlChanged(QWidget* control) {
    if (!control || !isFieldName(control->objectName())) return;
    const QString name = control->objectName();
    // The cost options follow the periods as they are typed, before the field protocol sees the
    // change.
    if (name == "AnalysisPeriodA" || name == "AnalysisPeriodB")
        vb::SkipFailure("project window: apply the analysis periods", [&] { applyCostPeriods(); });
    vb::SkipFailure(kFieldStep, [&] { screens::OnFieldChange(*this, control); });
}

void TabForm::controlGotFocus(QWidget* control) {
    if (!control || !isFieldName(control->objectName())) return;
    // Every field records itself as the current one, so that help and a save serve it.
    vb::SkipFailure(kFieldStep, [&] { ScreenForm::controlGotFocus(control); });
}

// Only the two period fields are handled. The stored text is shown with signals blocked, so
// controlChanged does not fire. The modified flag and fieldChanged are cleared so that leaving the
// box stores nothing, and the cost options then follow the stored periods.
void TabForm::showStoredCostPeriod(QLineEdit* edit) {
    const QString name = edit->objectName();
    if (name != "AnalysisPeriodA" && name != "AnalysisPeriodB") return;
    {
        const QSignalBlocker quiet(edit);  // the stored value shown again, not an entry
        edit->setText(QString::fromStdString(
            store::GetProjectValueText(name.toStdString(), vb::Null, vb::Null)));
    }
    edit->setModified(false);
    setFieldChanged(false);
    applyCostPeriods();
}

bool TabForm::refuseCostPeriod(QWidget* control) {
    const QString name = control->objectName();
    auto* edit = qobject_cast<QLineEdit*>(control);
    // Only a typed entry in one of the period line edits is checked; any other control goes on to
    // normal handling.
    if (!edit || !fieldChanged() || (name != "AnalysisPeriodA" && name != "AnalysisPeriodB"))
        return false;
    // Period 1 is A and period 2 is B. A period that RefuseAnalysisPeriod accepts goes on to
    // normal handling.
    if (!lcca::RefuseAnalysisPeriod(name == "AnalysisPeriodA" ? 1 : 2, edit->text())) return false;
    setFieldChanged(false);
    showStoredCostPeriod(edit);
    // Focus goes back to the refused box so that the user can enter the period again.
    queueFocus(edit);
    return true;
}

void TabForm::controlLostFocus(QWidget* control) {
    if (!control || !isFieldName(control->objectName())) return;
    // A refused period ends the handling here: nothing is stored or recomputed.
    if (refuseCostPeriod(control)) return;
    // Taken before the field protocol runs, because that step may reset the flag or replace the
    // text.
    const bool typed = fieldChanged();
    auto* edit = qobject_cast<QLineEdit*>(control);
    const bool hadText = edit && !edit->text().isEmpty();
    vb::SkipFailure(kFieldStep, [&] { screens::OnFieldLostFocus(*this, control); });
    if (!edit) return;
    edit->setModified(false);
    // A period refused out of its range shows the stored one again, so that the cost options of
    // its alternative stay as the stored period gives them.
    if (typed && hadText && edit->text().isEmpty()) showStoredCostPeriod(edit);
    // Letters refused empty the rate they were typed over without recomputing anything: the
    // discount rate follows the emptied rate at once. A rate passed through is no entry.
    const QString name = control->objectName();
    if (typed && (name == "InterestRate" || name == "InflationRate") && edit->text().isEmpty()) {
        screens::RecalculateOrTell(windowTitle().toStdString(), [&] {
            screens::RecalcOutputFields(*this, name.toStdString(), 0);
        });
    }
    // The stored cost figures follow the period and the rates at once, so that a cost page in
    // sight and a file saved now hold what the values give.
    if (typed && !isProjectIdField(name)) {
        for (int alternative : {1, 2}) {
            screens::RecalculateOrTell(lcca::ListCaption(lcca::kRehabList, alternative), [&] {
                lcca::RecalcCostList(lcca::kRehabList, alternative);
            });
        }
    }
}

// Stores entries left in line edits that were typed but not yet committed. It runs on a tab switch
// and on window activation.
void TabForm::commitEditedFields() {
    // Only the fields of the screen in force can be stored: their rows are the open ones.
    const auto fieldsOfPage = [this](const QString& name) {
        if (screenName() == "InfForm") return isProjectIdField(name);
        if (screenName() == "EcFa") return isFieldName(name) && !isProjectIdField(name);
        return false;
    };
    QList<QLineEdit*> edited;
    for (QWidget* control : controls()) {
        auto* edit = qobject_cast<QLineEdit*>(control);
        // A line edit's modified flag is set by typing. controlLostFocus and showStoredCostPeriod
        // clear it, so a box is committed once.
        if (edit && edit->isModified() && fieldsOfPage(edit->objectName())) edited << edit;
    }
    if (edited.isEmpty()) return;
    // Another window may be the current screen: store under this window's own rows.
    screens::WithScreenFieldRows(*this, [&] {
        for (QLineEdit* edit : edited) {
            // Marks the field as typed, so that controlLostFocus stores it and runs the
            // recomputes.
            vb::SkipFailure(kFieldStep, [&] { setFieldChanged(true); });
            controlLostFocus(edit);
        }
    });
}

// The base handling runs first. After that, Enter on a control listed in enterButtons_ is passed
// on with the button it presses.
void TabForm::formKeyDown(int keyCode, QWidget* focused) {
    ScreenForm::formKeyDown(keyCode, focused);
    if (keyCode != screens::kKeyEnter || !focused) return;
    if (QPushButton* launchButton = enterButtons_.value(focused->objectName())) {
        vb::SkipFailure("project window: Enter on a launcher",
                        [&] { screens::HandleEnterKey(keyCode, launchButton); });
    }
}

// A listed name counts only when the control registered under it is this very widget. Any button
// that Enter presses also counts.
bool TabForm::isLauncher(const QWidget* control) const {
    if (!control) return false;
    if (enterButtons_.contains(control->objectName()))
        return controlByName(control->objectName()) == control;
    for (QPushButton* b : enterButtons_) {
        if (b == control) return true;
    }
    return false;
}

bool TabForm::eventFilter(QObject* watched, QEvent* event) {
    // Enter on an option or a check box: the key-down handling, then on to the next control;
    // it neither selects nor ticks.
    if (event->type() == QEvent::KeyPress) {
        auto* ke = static_cast<QKeyEvent*>(event);
        auto* w = qobject_cast<QAbstractButton*>(watched);
        if (w && (qobject_cast<QRadioButton*>(w) || qobject_cast<QCheckBox*>(w)) &&
            (ke->key() == Qt::Key_Return || ke->key() == Qt::Key_Enter)) {
            formKeyDown(screens::kKeyEnter, w);
            // An option that presses a button is left to formKeyDown. Any other option or box only
            // moves focus on.
            if (!enterButtons_.contains(w->objectName())) sendTab();
            // The key is consumed, so the option is neither selected nor ticked.
            return true;
        }
    }
    return ScreenForm::eventFilter(watched, event);
}

void TabForm::helpClicked() {
    // Before the user worked in any field the field protocol's index may name one of the
    // window's hidden boxes: that is no field, so the help asks for one as it does when none is
    // selected, instead of telling the box's name.
    int index = screens::FormFieldIndex(*this);
    // With no field of its own, the index shared by the field protocol is used.
    if (index < 0) index = screens::CurrentFieldIndex;
    // Null for an index with no control, which leads to the same message as a hidden box.
    const QWidget* field = control(index);
    if (!field || field->isHidden()) {
        sys::MsgBox(screens::kMsgSelectFieldFirst, sys::Buttons::OK, sys::Icon::None,
                    screens::kTitleHelp);
        return;
    }
    vb::SkipFailure("project window: field help", [&] { screens::ShowFieldHelp(*this); });
}

// Registering twice is harmless: the second call returns at once. The factory creates a new window
// each time the registry asks for one.
void RegisterProjectWindow() {
    auto& registry = screens::WindowRegistry::instance();
    if (registry.isRegistered(kTabFormName)) return;
    registry.registerWindow(kTabFormName, [] { return new TabForm(); });
}

}  // namespace kv::shell
