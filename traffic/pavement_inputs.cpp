/*
 * Builds and drives the pavement inputs window. On the left are the estimated depth, SN and Pt,
 * the design life, the growth rate and the period; on the right is the choice between design-lane
 * and total traffic, and for total traffic a 1-way/2-way choice with the lane and direction
 * distributions. Each option click first stores its code (TRFACTYPE, TRWAY) and only then enables
 * or greys the distribution boxes. A refused store puts the options back to what the store holds.
 * The period combo stores a number code from a chosen or typed word and refuses other text.
 * loading_ is set during formLoad, so options shown from the store do not mark the project
 * changed. Closing enables or disables the ESAL launchers on the project window from the box
 * texts.
 */
#include "traffic/pavement_inputs.h"

#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include "calc/codes.h"
#include "platform/sys/dialogs.h"
#include "platform/vb/convert.h"
#include "platform/vb/skip_failure.h"
#include "screens/engine_state.h"
#include "screens/field_protocol.h"
#include "screens/help_state.h"
#include "screens/help_windows.h"
#include "screens/told_failures.h"
#include "screens/value_lists.h"
#include "screens/window_registry.h"
#include "store/globals.h"
#include "store/project_store.h"
#include "traffic/traffic_rules.h"
#include "traffic/traffic_texts.h"

namespace kv::traffic {

namespace {

// Enabled and disabled together with the distribution group box: the 1-way/2-way options, the lane
// and direction boxes, their captions (Label11, Label10) and their % labels (Label13, Label12).
const char* const kGroupControls[] = {"TRONEWAY", "TRTWOWAY", "TRDIRDIS", "TRLANDIS",
                                      "Label10",  "Label11",  "Label12",  "Label13"};

constexpr const char* kChooseOption = "pavement inputs: choose an option";
constexpr const char* kShowOptions = "pavement inputs: show the stored options";
constexpr const char* kShowPeriod = "pavement inputs: show the period";

// The store's text form, so options compare as the strings "1" and "2" rather than as numbers.
std::string Shown(const char* name) {
    return store::GetProjectValueText(name, vb::Null, vb::Null);
}

}  // namespace

PavementInputsScreen::PavementInputsScreen()
    : TrafficScreen(kPavementInputsName, kPavementInputsCaption) {
    // The size is given in twips; formLoad then sizes the window to its contents.
    setFormSizeTwips(9240, 4170);

    auto* inputs = new QGroupBox(this);
    addControl(inputs, "Frame3");
    auto* rows = new QGridLayout(inputs);
    rows->setColumnStretch(0, 1);
    QList<QWidget*> order;
    // The SN has fixed, empty units. Its units label is the control kSnUnitsControl, which
    // showSnUnits fills from the variable's units.
    const screens::BoxRow inputRows[] = {
        {.variable = "TRAFFICDEPTH", .caption = "Estimated Rigid Thickness", .units = "in"},
        {.variable = "TRAFFICSN",
         .caption = "Estimated Asphalt SN",
         .units = "",
         .fixedUnits = true,
         .unitsControl = kSnUnitsControl},
        {.variable = "PT", .caption = "Terminal Serviceability"},
        {.variable = "LIFE", .caption = "Design Life", .units = "years", .fixedUnits = true},
        {.variable = "GROWTHRATE",
         .caption = "Annual Growth Rate",
         .units = "%",
         .fixedUnits = true},
    };
    // order collects the controls in tab order; ChainTabOrder links them once every control is
    // added.
    for (const screens::BoxRow& r : inputRows) order << addBoxRow(rows, r);
    // The SN's caption is the units label of the variable, as on every other window.
    setTag(controlByName(kSnUnitsControl), "uTRAFFICSN");
    // The combo is editable so a period can be typed. NoInsert keeps typed text out of the list,
    // which holds only the words from the TrPer value list.
    period_ = new QComboBox(this);
    period_->setEditable(true);
    period_->setInsertPolicy(QComboBox::NoInsert);
    addControl(period_, "TrPer", "TrPer");
    const int periodRow = rows->rowCount();
    rows->addWidget(new QLabel("Traffic Input By (M/D/Y)", this), periodRow, 0);
    rows->addWidget(period_, periodRow, 1);
    // activated is emitted only for a choice made by the user, not for the setCurrentIndex in
    // showPeriod. Day stores 1, Month stores 2, and any other word stores 3.
    connect(period_, &QComboBox::activated, this, [this](int) {
        vb::SkipFailure("pavement inputs: choose a period", [&] {
            const QString word = period_->currentText();
            storePeriod(word == "Day" ? 1 : word == "Month" ? 2 : 3);
        });
    });
    order << period_;

    auto* traffic = new QGroupBox("Traffic Input as:", this);
    addControl(traffic, "Frame1");
    auto* designLane = new QRadioButton("Design Lane", traffic);
    auto* totalTraffic = new QRadioButton("Total Traffic", traffic);
    distribution_ = new QGroupBox(traffic);
    addControl(distribution_, "Frame2");
    auto* oneWay = new QRadioButton("1-way", distribution_);
    auto* twoWay = new QRadioButton("2-way", distribution_);
    // Each option takes focus by Tab as well as by click, so controlGotFocus sees it.
    for (QRadioButton* r : {designLane, totalTraffic, oneWay, twoWay})
        r->setFocusPolicy(Qt::StrongFocus);
    addControl(designLane, "Option1", "Option1");
    addControl(totalTraffic, "Option2", "Option2");
    addControl(oneWay, "TRONEWAY", "TRONEWAY");
    addControl(twoWay, "TRTWOWAY", "TRTWOWAY");
    // Design lane is the default only until formLoad shows the stored choice.
    designLane->setChecked(true);
    connect(designLane, &QRadioButton::clicked, this,
            [this] { vb::SkipFailure(kChooseOption, [&] { designLaneClicked(); }); });
    connect(totalTraffic, &QRadioButton::clicked, this,
            [this] { vb::SkipFailure(kChooseOption, [&] { totalTrafficClicked(); }); });
    connect(oneWay, &QRadioButton::clicked, this,
            [this] { vb::SkipFailure(kChooseOption, [&] { oneWayClicked(); }); });
    connect(twoWay, &QRadioButton::clicked, this,
            [this] { vb::SkipFailure(kChooseOption, [&] { twoWayClicked(); }); });

    auto* distRows = new QGridLayout(distribution_);
    auto* ways = new QHBoxLayout;
    ways->addWidget(oneWay);
    ways->addWidget(twoWay);
    ways->addStretch(1);
    distRows->addLayout(ways, 0, 0, 1, 3);
    auto* laneCaption = new QLabel(kLaneCaption, this);
    auto* dirCaption = new QLabel(kDirectionCaption, this);
    auto* laneUnits = new QLabel("%", this);
    auto* dirUnits = new QLabel("%", this);
    addControl(laneCaption, "Label11");
    addControl(dirCaption, "Label10");
    addControl(laneUnits, "Label13");
    addControl(dirUnits, "Label12");
    QLineEdit* lane = numberBox();
    QLineEdit* direction = numberBox();
    addInput("TRLANDIS", lane);
    addInput("TRDIRDIS", direction);
    // The direction box starts disabled and grey; formLoad sets its state from the stored options.
    setBoxState(direction, true, kLightGrey);
    distRows->addWidget(laneCaption, 1, 0);
    distRows->addWidget(lane, 1, 1);
    distRows->addWidget(laneUnits, 1, 2);
    distRows->addWidget(dirCaption, 2, 0);
    distRows->addWidget(direction, 2, 1);
    distRows->addWidget(dirUnits, 2, 2);
    distRows->setColumnStretch(0, 1);
    auto* trafficLayout = new QVBoxLayout(traffic);
    trafficLayout->addWidget(designLane);
    trafficLayout->addWidget(totalTraffic);
    trafficLayout->addWidget(distribution_);
    order << designLane << totalTraffic << oneWay << twoWay << lane << direction;

    // OK only unloads the form; formUnload then updates the ESAL launchers.
    auto* ok = addCommand(kOkButtonControl, "OK", [this] { screens::UnloadForm(*this); });
    QPushButton* help = addFieldHelpButton();
    order << ok << help;
    ChainTabOrder(order);

    // Never shown: the status display of screens that solve, and the number of lanes.
    QLabel* status = addStatusLabel("SolveFor");
    status->hide();
    QLineEdit* lanes = addHiddenText("TRNUMLANES");
    lanes->hide();
    auto* lanesCaption = new QLabel("Number of Lanes", this);
    lanesCaption->hide();
    addControl(lanesCaption, "Label9");

    auto* top = new QHBoxLayout;
    top->addWidget(inputs, 1);
    top->addWidget(traffic, 1);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(ok);
    buttons->addWidget(help);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addLayout(buttons);
    layout->addStretch(1);
}

QRadioButton* PavementInputsScreen::option(const QString& name) const {
    return qobject_cast<QRadioButton*>(controlByName(name));
}

void PavementInputsScreen::formLoad() {
    // loading_ stays set until the end of the load, so the click handlers called here store the
    // shown options without marking the project changed.
    loading_ = true;
    sizeToContents();
    vb::SkipFailure("pavement inputs: list the periods", [&] {
        // The list is refilled on every load from the program database's TrPer value list.
        period_->clear();
        for (const std::string& item : screens::ValueListItems(*store::ProgramDatabase, "TrPer"))
            period_->addItem(QString::fromStdString(item));
    });
    setDistributionGroupEnabled(false);
    // A stored TRFACTYPE of "2" chooses total traffic. Anything else, including an empty value,
    // chooses design lane, and designLaneClicked then writes "1" to the store.
    if (Shown("TRFACTYPE") == "2") {
        option("Option2")->setChecked(true);
        vb::SkipFailure(kShowOptions, [&] { totalTrafficClicked(); });
        totalTrafficFocused();
    } else {
        option("Option1")->setChecked(true);
        vb::SkipFailure(kShowOptions, [&] { designLaneClicked(); });
        designLaneFocused();
    }
    if (option("Option2")->isChecked()) {
        // Two-way enables both distribution boxes. One-way, or a TRWAY that is not "2", enables
        // only the lane box and leaves the direction box grey.
        if (Shown("TRWAY") == "2") {
            option("TRTWOWAY")->setChecked(true);
            vb::SkipFailure(kShowOptions, [&] { twoWayClicked(); });
            setBoxState(box("TRLANDIS"), true, kWhite);
            setBoxState(box("TRDIRDIS"), true, kWhite);
        } else {
            option("TRONEWAY")->setChecked(true);
            vb::SkipFailure(kShowOptions, [&] { oneWayClicked(); });
            setBoxState(box("TRLANDIS"), true, kWhite);
            setBoxState(box("TRDIRDIS"), false, kLightGrey);
        }
    } else {
        setBoxState(box("TRLANDIS"), false, kLightGrey);
        setBoxState(box("TRDIRDIS"), false, kLightGrey);
    }
    screens::FindControlIndex("TRAFFICDEPTH", *this);
    loading_ = false;
}

void PavementInputsScreen::formActivate() {
    // Each step is skipped on its own failure, so a failure in one does not keep the SN units or
    // the period from being shown.
    vb::SkipFailure("pavement inputs: show the fields", [&] { screens::LoadScreenFields(*this); });
    vb::SkipFailure("pavement inputs: show the SN's units", [&] { showSnUnits(); });
    vb::SkipFailure(kShowPeriod, [&] { showPeriod(); });
    focusOwnField();
}

void PavementInputsScreen::showSnUnits() {
    auto* caption = qobject_cast<QLabel*>(controlByName(kSnUnitsControl));
    if (!caption) return;
    caption->setText(QString::fromStdString(screens::GetVariableUnits("TRAFFICSN")));
}

void PavementInputsScreen::showPeriod() {
    // A word found in the list is selected. Any other word is put in the edit text, since the list
    // may not hold it.
    const double code = store::GetProjectRValue("TrPer");
    const QString word = QString::fromStdString(PeriodWordOrDay(code));
    const int index = period_->findText(word);
    if (index >= 0) {
        period_->setCurrentIndex(index);
    } else {
        period_->setEditText(word);
    }
    // A number other than a month or year code is corrected to days.
    if (code != 2 && code != 3) store::SetProjectRValue("TrPer", 1);
}

// cancel is never set, so closing is never refused. The launchers follow the texts shown in the
// boxes, not the stored values. With no project window open, nothing changes.
void PavementInputsScreen::formUnload(bool& cancel) {
    (void)cancel;
    vb::SkipFailure("pavement inputs: offer the ESAL windows", [&] {
        const bool enabled = EsalLaunchersEnabled({
            .trafficDepth = boxText("TRAFFICDEPTH").toStdString(),
            .trafficSn = boxText("TRAFFICSN").toStdString(),
            .pt = boxText("PT").toStdString(),
            .life = boxText("LIFE").toStdString(),
            .growthRate = boxText("GROWTHRATE").toStdString(),
            .period = period_->currentText().toStdString(),
        });
        screens::Form* tab = screens::WindowRegistry::instance().find(kProjectWindowName);
        if (!tab) return;
        for (const char* name : kEsalLaunchers) {
            if (QWidget* launcher = tab->controlByName(name)) launcher->setEnabled(enabled);
        }
    });
}

void PavementInputsScreen::controlChanged(QWidget* control) {
    // Completion runs before the base handler, so the base handler sees the completed word.
    if (control == period_) screens::CompleteComboWord(period_, CompletePeriod);
    TrafficScreen::controlChanged(control);
}

void PavementInputsScreen::controlGotFocus(QWidget* control) {
    const QString name = control ? control->objectName() : QString();
    // The four options bypass the base handler. They only record their field for help, by its tag,
    // and clear the changed flag.
    if (name == "Option1" || name == "Option2" || name == "TRONEWAY" || name == "TRTWOWAY") {
        screens::FindControlIndex(name, *this);
        setFieldChanged(false);
        setSolveForField(tagOf(control));
        // The cursor passing over an option that is not chosen changes nothing: the chosen
        // one's distribution group holds until a click or a key chooses the other.
        const auto* chosen = qobject_cast<QRadioButton*>(control);
        if (!chosen || !chosen->isChecked()) return;
        if (name == "Option1") designLaneFocused();
        if (name == "Option2") totalTrafficFocused();
        return;
    }
    TrafficScreen::controlGotFocus(control);
}

void PavementInputsScreen::controlLostFocus(QWidget* control) {
    if (control != period_) {
        TrafficScreen::controlLostFocus(control);
        return;
    }
    // A typed period word stores its code like a choice from the list; any other text, a number
    // or a word, is refused with the words and gives way to the word of the stored code, since
    // the box takes no code typed as a number. An emptied box shows the stored word again.
    // A beginning left after Backspace is completed as it would have been typed.
    const std::string typed = CompletePeriod(period_->currentText().toStdString());
    if (const auto code = PeriodCode(typed)) {
        storePeriod(*code);
    } else {
        if (!QString::fromStdString(typed).trimmed().isEmpty()) refusePeriod();
        vb::SkipFailure(kShowPeriod, [&] { showPeriod(); });
    }
    // After either branch TrPer becomes the field help refers to, so Help on the period shows its
    // fixed message. Text of spaces only counts as emptied and is not refused.
    setFieldChanged(false);
    setSolveForField("TrPer");
}

void PavementInputsScreen::formKeyDown(int keyCode, QWidget* focused) {
    // The base handler runs first. Only Enter on the last reachable field sends focus back to the
    // top: focus goes to the depth box, then a back-tab is sent.
    TrafficScreen::formKeyDown(keyCode, focused);
    if (keyCode != screens::kKeyEnter || !focused || !wrapsToFirstField(focused)) return;
    setFocusTo(box("TRAFFICDEPTH"));
    sendBackTab();
}

// Which field is last depends on the options. With design lane chosen it is Option1, because the
// group is disabled. With one-way it is the lane box, because the direction box is disabled.
// Otherwise it is the direction box. The combo counts both as itself and as its inner line edit,
// which is where focus lands.
bool PavementInputsScreen::wrapsToFirstField(const QWidget* focused) const {
    const QString name = focused->objectName();
    if (focused == period_ || focused == period_->lineEdit()) return true;
    if (name == "Option1") return option("Option1")->isChecked();
    if (name == "TRLANDIS") return option("TRONEWAY")->isChecked();
    return name == "TRDIRDIS";
}

void PavementInputsScreen::helpClicked() {
    // Nothing happens until a field is selected. The distribution boxes and all four options share
    // one help window, and the period has no field help, only a fixed message.
    if (!screens::RequireSelectedField(*this)) return;
    const QString field = solveForField();
    static const QStringList kDistribution = {"TRLANDIS", "TRDIRDIS", "Option1",
                                              "Option2",  "TRONEWAY", "TRTWOWAY"};
    if (kDistribution.contains(field)) {
        showWindow(kLaneDistributionHelpName);
    } else if (field == "TrPer") {
        sys::MsgBox(kMsgNoPeriodHelp, sys::Buttons::OK, sys::Icon::None, kTitleHelp);
    } else {
        screens::ShowFieldHelp(*this);
    }
}

void PavementInputsScreen::designLaneClicked() {
    // A refused store puts the options back to the stored choice instead of greying the group.
    if (!storeOption("TRFACTYPE", "1")) {
        showStoredOptions();
        return;
    }
    // Chosen, the option shows its group as its focus does.
    designLaneFocused();
}

void PavementInputsScreen::totalTrafficClicked() {
    if (!storeOption("TRFACTYPE", "2")) {
        showStoredOptions();
        return;
    }
    // The group is enabled before the way is shown. showStoredWay runs the way click handlers,
    // which store TRWAY again and set the direction box. The one-way branch then only disables
    // that box without changing its colour.
    totalTrafficFocused();
    // A screen opened for the design lane shows no direction, yet the ESAL routines apply the
    // stored one to total traffic: it is shown now, so that no factor applies unseen.
    if (!option("TRONEWAY")->isChecked() && !option("TRTWOWAY")->isChecked()) showStoredWay();
    if (option("TRTWOWAY")->isChecked()) {
        setBoxState(box("TRDIRDIS"), true, windowBackground());
    } else {
        box("TRDIRDIS")->setEnabled(false);
    }
}

void PavementInputsScreen::showStoredWay() {
    // A stored TRWAY of "2" chooses two-way. Anything else chooses one-way, and oneWayClicked then
    // writes "1" for a store holding neither.
    const bool twoWay = Shown("TRWAY") == "2";
    option(twoWay ? "TRTWOWAY" : "TRONEWAY")->setChecked(true);
    if (twoWay) {
        twoWayClicked();
    } else {
        oneWayClicked();
    }
}

void PavementInputsScreen::oneWayClicked() {
    if (!storeOption("TRWAY", "1")) {
        showStoredOptions();
        return;
    }
    // Only the direction box depends on the way; the lane box keeps its state.
    setBoxState(box("TRDIRDIS"), false, kLightGrey);
}

void PavementInputsScreen::twoWayClicked() {
    if (!storeOption("TRWAY", "2")) {
        showStoredOptions();
        return;
    }
    setBoxState(box("TRDIRDIS"), true, windowBackground());
}

void PavementInputsScreen::designLaneFocused() {
    // Design lane greys both boxes. Total traffic enables only the lane box, because the direction
    // box depends on TRWAY and is left to the way handlers.
    setDistributionGroupEnabled(false);
    setBoxState(box("TRLANDIS"), false, kLightGrey);
    setBoxState(box("TRDIRDIS"), false, kLightGrey);
}

void PavementInputsScreen::totalTrafficFocused() {
    setDistributionGroupEnabled(true);
    setBoxState(box("TRLANDIS"), true, windowBackground());
}

void PavementInputsScreen::setDistributionGroupEnabled(bool enabled) {
    distribution_->setEnabled(enabled);
    for (const char* name : kGroupControls) {
        // A control missing from the window is skipped.
        if (QWidget* w = controlByName(name)) w->setEnabled(enabled);
    }
}

bool PavementInputsScreen::storeOption(const char* name, const char* value) {
    // The text before the write lets an unchanged choice leave the project unmarked. For example,
    // with "2" stored, clicking Total Traffic stores "2" again and ProjectChanged stays as it was.
    const std::string before = Shown(name);
    screens::StoreOrTell(name, [&] {
        store::SetProjectValue(name, vb::Null, vb::Null, vb::Variant(std::string(value)));
    });
    // The store tells a write it refuses without throwing: what it holds decides.
    if (Shown(name) != value) return false;
    if (!loading_ && before != value) store::ProjectChanged = true;
    return true;
}

// Shows the stored options and box states without storing anything, unlike the click handlers.
// This is what a refused write falls back on.
void PavementInputsScreen::showStoredOptions() {
    const bool total = Shown("TRFACTYPE") == "2";
    option(total ? "Option2" : "Option1")->setChecked(true);
    if (!total) {
        designLaneFocused();
        return;
    }
    totalTrafficFocused();
    const bool twoWay = Shown("TRWAY") == "2";
    option(twoWay ? "TRTWOWAY" : "TRONEWAY")->setChecked(true);
    setBoxState(box("TRDIRDIS"), twoWay, twoWay ? windowBackground() : kLightGrey);
}

void PavementInputsScreen::refusePeriod() {
    vb::SkipFailure("pavement inputs: refuse a period", [&] {
        // Without a program database the message lists no words, but it is still shown.
        std::vector<std::string> words;
        if (store::ProgramDatabase)
            words = screens::ValueListItems(*store::ProgramDatabase, "TrPer");
        sys::MsgBox(screens::kMsgOnlyValues + calc::ChoiceListText(words));
    });
    // Focus is queued back to the combo so the period is corrected there.
    queueFocus(period_);
}

void PavementInputsScreen::storePeriod(int code) {
    const double before = store::GetProjectRValue("TrPer");
    screens::StoreOrTell("TrPer", [&] { store::SetProjectRValue("TrPer", code); });
    // The stored code is read back. A refused write shows the stored period again, so the box
    // never shows a word that was not stored. ProjectChanged follows the same rule as in
    // storeOption.
    if (store::GetProjectRValue("TrPer") != code) {
        vb::SkipFailure(kShowPeriod, [&] { showPeriod(); });
        return;
    }
    if (!loading_ && before != code) store::ProjectChanged = true;
}

}  // namespace kv::traffic
