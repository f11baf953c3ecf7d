/*
 * Builds and drives the ESAL-by-traffic-factor screen. The screen holds the truck traffic (ADTT,
 * or ADT with a heavy-truck share), the rigid and flexible ESAL per truck, and the two stored
 * totals. The chosen way is written to the project value TrInMode on a click and read back from it
 * at load, by esalInputs and by the traffic context. That context is installed at load; it answers
 * from the open screen's option and falls back to TrInMode when no such screen is registered. A
 * help window's change, flagged by FieldChanged at -1, becomes stored totals at the next
 * activation.
 */
#include "traffic/traffic_factor.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include "calc/esal.h"
#include "platform/vb/skip_failure.h"
#include "screens/field_protocol.h"
#include "screens/told_failures.h"
#include "screens/window_registry.h"
#include "store/globals.h"
#include "store/project_store.h"
#include "traffic/traffic_rules.h"
#include "traffic/traffic_texts.h"

namespace kv::traffic {

namespace {

constexpr const char* kModeValue = "TrInMode";

// Reads TrInMode afresh on each call, so right after a refused store it reads the way the store
// kept. A stored 2 is ADT; any other value, 0 included, is ADTT.
TruckTrafficMode StoredMode() {
    return TruckTrafficModeOf(store::GetProjectRValue(kModeValue));
}

class ScreenTrafficContext : public calc::TrafficContext {
  public:
    // The shown option answers while a TrafficFactorScreen is registered under that name. When
    // none is found, or the window found is of another type, the stored mode answers instead.
    bool AdttEntered() const override {
        auto* screen = qobject_cast<TrafficFactorScreen*>(
            screens::WindowRegistry::instance().find(kTrafficFactorName));
        if (screen) return screen->adttEntered();
        return StoredMode() == TruckTrafficMode::Adtt;
    }
};

}  // namespace

void InstallTrafficContext() {
    // The function-local static lives for the rest of the program, so the pointer handed to calc
    // stays valid after the screen closes; every call hands over the same object.
    static ScreenTrafficContext context;
    calc::SetTrafficContext(&context);
}

TrafficFactorScreen::TrafficFactorScreen() : EsalScreen(kTrafficFactorName, kTrafficFactorCaption) {
    setFormSizeTwips(7425, 5895);

    auto* shared = new QGridLayout;
    shared->setColumnStretch(0, 1);
    addBoxRow(shared, kShownLife);
    addBoxRow(shared, kShownGrowthRate);

    auto* traffic = new QGroupBox("Traffic Input as", this);
    addControl(traffic, "Frame1");
    auto* rows = new QGridLayout(traffic);
    rows->setColumnStretch(0, 1);
    auto* adttOption = new QRadioButton("Average Daily Truck Traffic (ADTT)", traffic);
    auto* adtOption = new QRadioButton("Average Daily Traffic (ADT)", traffic);
    // Both options take focus, which controlGotFocus uses to switch the enabled traffic boxes.
    for (QRadioButton* r : {adttOption, adtOption}) r->setFocusPolicy(Qt::StrongFocus);
    addControl(adttOption, "OpADTT", "OpADTT");
    addControl(adtOption, "OpADT", "OpADT");
    // ADTT is only the built default; formLoad replaces it with the stored way.
    adttOption->setChecked(true);
    connect(adttOption, &QRadioButton::clicked, this,
            [this] { vb::SkipFailure("traffic factor: choose ADTT", [&] { modeClicked(true); }); });
    connect(adtOption, &QRadioButton::clicked, this,
            [this] { vb::SkipFailure("traffic factor: choose ADT", [&] { modeClicked(false); }); });
    QLineEdit* adtt = numberBox();
    QLineEdit* adt = numberBox();
    QLineEdit* perTruck = numberBox();
    addInput("TrInADTT", adtt);
    addInput("TrInADT", adt);
    rows->addWidget(adttOption, 0, 0);
    rows->addWidget(adtt, 0, 1);
    rows->addWidget(adtOption, 1, 0);
    rows->addWidget(adt, 1, 1);
    rows->addWidget(new QLabel("% Heavy Trucks", this), 2, 0, Qt::AlignRight);
    rows->addWidget(perTruck, 2, 1);
    rows->addWidget(new QLabel("%", this), 2, 2);
    addInput("TrInPerTruck", perTruck);

    auto* factors = new QGroupBox("ESAL Traffic Factors", this);
    addControl(factors, "Frame2");
    auto* factorRows = new QGridLayout(factors);
    factorRows->setColumnStretch(0, 1);
    QLineEdit* rigid =
        addBoxRow(factorRows, {.variable = "TrInRESAL", .caption = "Rigid ESAL / Truck"});
    QLineEdit* flexible =
        addBoxRow(factorRows, {.variable = "TrInFESAL", .caption = "Flexible ESAL / Truck"});

    auto* totals = new QGridLayout;
    totals->setColumnStretch(0, 1);
    // The totals are output boxes bound to RIGE18 and FLEXE18. They stay out of the tab chain set
    // below, as do the life and growth-rate rows.
    QLineEdit* rigidTotal = addBoxRow(
        totals,
        {.variable = "RIGE18", .caption = "Total Rigid ESAL", .kind = screens::BoxKind::Output});
    QLineEdit* flexTotal = addBoxRow(totals, {.variable = "FLEXE18",
                                              .caption = "Total Flexible ESAL",
                                              .kind = screens::BoxKind::Output});
    for (QLineEdit* e : {rigidTotal, flexTotal}) e->setMinimumWidth(130);

    auto* ok = addCommand("cmdOK", "&OK", [this] { okClicked(); });
    QPushButton* help = addFieldHelpButton();
    ChainTabOrder({adttOption, adtOption, adtt, adt, perTruck, rigid, flexible, ok, help});
    addStatusLabel("SolveFor")->hide();

    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(ok);
    buttons->addWidget(help);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(shared);
    layout->addWidget(traffic);
    layout->addWidget(factors);
    layout->addLayout(totals);
    layout->addLayout(buttons);
    layout->addStretch(1);
}

QRadioButton* TrafficFactorScreen::option(const QString& name) const {
    return qobject_cast<QRadioButton*>(controlByName(name));
}

// Relies on OpADTT having been registered by the constructor; option gives null for a name that is
// not a radio button.
bool TrafficFactorScreen::adttEntered() const {
    return option("OpADTT")->isChecked();
}

// Uses the stored mode, not the shown option. With TrInMode 2 (ADT), ADT 5000 and no heavy-truck
// share, trucks is false and neither total has inputs. With ADTT 800 and only TrInRESAL given,
// rigid is true and flexible false.
TrafficFactorScreen::EsalInputs TrafficFactorScreen::esalInputs() const {
    const bool trucks = StoredMode() == TruckTrafficMode::Adtt
                            ? holdsNumber("TrInADTT")
                            : holdsNumber("TrInADT") && holdsNumber("TrInPerTruck");
    return {.rigid = trucks && holdsNumber("TrInRESAL"),
            .flexible = trucks && holdsNumber("TrInFESAL")};
}

void TrafficFactorScreen::formLoad() {
    InstallTrafficContext();
    sizeToContents();
    vb::SkipFailure("traffic factor: prepare the screen", [&] { screens::InitScreenForm(*this); });
    // The way the truck traffic was entered comes back with the project.
    const bool adtt = StoredMode() == TruckTrafficMode::Adtt;
    // setChecked does not emit clicked, so no store happens here, and the boxes are switched by
    // calling the matching focus routine directly.
    option(adtt ? "OpADTT" : "OpADT")->setChecked(true);
    if (adtt) {
        adttFocused();
    } else {
        adtFocused();
    }
    queueFocus(option(adtt ? "OpADTT" : "OpADT"));
}

void TrafficFactorScreen::formActivate() {
    vb::SkipFailure("traffic factor: show the fields", [&] { screens::LoadScreenFields(*this); });
    // A help window that changed an input hands the change on: the totals are stored.
    if (store::GetProjectRValue("FieldChanged") == -1) {
        // Totals not brought up to date leave the change to the next activation.
        if (writeTotals()) {
            vb::SkipFailure("traffic factor: take the help's change",
                            [] { store::SetProjectRValue("FieldChanged", 0); });
        }
    } else {
        // Without the flag, previewTotals runs instead and FieldChanged is left as it is.
        previewTotals();
    }
}

void TrafficFactorScreen::controlChanged(QWidget* control) {
    EsalScreen::controlChanged(control);
    if (control && control->objectName() == "TrInRESAL")
        screens::FindControlIndex("TrInRESAL", *this);
}

void TrafficFactorScreen::controlGotFocus(QWidget* control) {
    const QString name = control ? control->objectName() : QString();
    // Focusing an option switches the enabled boxes to that option's way without storing it; only
    // a click stores the mode. The handler returns before EsalScreen's own focus handling.
    if (name == "OpADT" || name == "OpADTT") {
        vb::SkipFailure("traffic factor: show the truck traffic mode",
                        [&] { name == "OpADT" ? adtFocused() : adttFocused(); });
        return;
    }
    // These fields get only the shared field-protocol focus step and skip EsalScreen's; every
    // other control goes to EsalScreen.
    static const QStringList kNotRecorded = {"TrInRESAL", "LIFE", "GROWTHRATE", "RIGE18",
                                             "FLEXE18"};
    if (kNotRecorded.contains(name)) {
        screens::OnFieldGotFocus(*this, control);
        return;
    }
    EsalScreen::controlGotFocus(control);
}

void TrafficFactorScreen::formKeyDown(int keyCode, QWidget* focused) {
    EsalScreen::formKeyDown(keyCode, focused);
    // After the base handling, Enter in the flexible factor box puts the cursor on the traffic box
    // of the shown way. It then sends one back-tab from there along the chain set in the
    // constructor, instead of moving on to OK.
    if (keyCode != screens::kKeyEnter || !focused || focused->objectName() != "TrInFESAL") return;
    setFocusTo(box(adttEntered() ? "TrInADTT" : "TrInADT"));
    sendBackTab();
}

void TrafficFactorScreen::helpClicked() {
    static const QStringList kTrafficInputs = {"TrInPerTruck", "TrInADT", "TrInADTT"};
    // The help follows the last solve-for field: TrInADT, TrInADTT or TrInPerTruck opens the
    // traffic-input help, and any other field, or none, opens the traffic-factor help.
    showWindow(kTrafficInputs.contains(solveForField()) ? kTrafficInputHelpName
                                                        : kTrafficFactorHelpName);
}

void TrafficFactorScreen::adtFocused() {
    // A disabled heavy-truck box means the ADTT way was shown, so the totals on screen belong to
    // that way and are cleared. When the ADT boxes are already on, refocusing leaves the totals.
    if (!box("TrInPerTruck")->isEnabled()) clearShownTotals();
    setBoxState(box("TrInPerTruck"), true, windowBackground());
    setBoxState(box("TrInADT"), true, windowBackground());
    setBoxState(box("TrInADTT"), false, buttonFace());
}

void TrafficFactorScreen::adttFocused() {
    // Same test on the ADTT box: focusing or clicking ADTT while already in that way keeps the
    // shown totals.
    if (!box("TrInADTT")->isEnabled()) clearShownTotals();
    setBoxState(box("TrInADTT"), true, windowBackground());
    setBoxState(box("TrInPerTruck"), false, buttonFace());
    setBoxState(box("TrInADT"), false, buttonFace());
}

void TrafficFactorScreen::modeClicked(bool adtt) {
    const TruckTrafficMode mode = adtt ? TruckTrafficMode::Adtt : TruckTrafficMode::Adt;
    // Taken before storing, so a click on the way already stored does not mark the project
    // changed; it only refreshes the focus and the totals.
    const bool differs = StoredMode() != mode;
    screens::StoreOrTell(kModeValue,
                         [&] { store::SetProjectRValue(kModeValue, static_cast<double>(mode)); });
    // A way the store refused is not shown as chosen (the store has told why).
    if (StoredMode() != mode) {
        const bool storedAdtt = StoredMode() == TruckTrafficMode::Adtt;
        // Checking the stored way's option unchecks the clicked one, the two being exclusive in
        // their group box, and the boxes follow it.
        option(storedAdtt ? "OpADTT" : "OpADT")->setChecked(true);
        if (storedAdtt) {
            adttFocused();
        } else {
            adtFocused();
        }
        return;
    }
    if (differs) store::ProjectChanged = true;
    queueFocus(box(adtt ? "TrInADTT" : "TrInADT"));
    writeTotals();
}

}  // namespace kv::traffic
