/*
 * Builds and runs three help windows that explain a traffic screen's values and offer boxes for
 * them; the kind given at construction fixes the window name, texts, rows and caller. Texts are
 * filled at load. The boxes are enabled from the caller's state: TRFACTYPE and TRWAY for lane
 * distribution, and the caller's ADTT box for traffic inputs. Each activation copies the shown box
 * texts into up to three shared saved values. A typed value is checked, entered into the caller's
 * field and shown back as stored. Closing hands the caller its focus and runs RecalculateOrTell
 * with a step that sets FieldChanged to 0.
 */
#include "traffic/traffic_helps.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>

#include "platform/vb/skip_failure.h"
#include "screens/engine_state.h"
#include "screens/field_protocol.h"
#include "screens/help_state.h"
#include "screens/told_failures.h"
#include "screens/window_registry.h"
#include "store/project_store.h"
#include "traffic/traffic_texts.h"

namespace kv::traffic {

namespace {

// TrafficFactors breaks out to the return after the switch, which also answers for any value
// outside the three kinds.
const char* WindowName(TrafficHelpWindow::Kind kind) {
    switch (kind) {
        case TrafficHelpWindow::Kind::LaneDistribution:
            return kLaneDistributionHelpName;
        case TrafficHelpWindow::Kind::TrafficInputs:
            return kTrafficInputHelpName;
        case TrafficHelpWindow::Kind::TrafficFactors:
            break;
    }
    return kTrafficFactorHelpName;
}

QLabel* TextLabel(QWidget* parent, const QString& text) {
    auto* label = new QLabel(text, parent);
    label->setWordWrap(true);
    label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    return label;
}

// A grid for consecutive rows under the last item of the layout: the caption takes the width
// left, and the units column keeps its room also when no row has units.
QGridLayout* RowGrid(QVBoxLayout& layout) {
    auto* grid = new QGridLayout;
    grid->setColumnStretch(0, 1);
    grid->setColumnMinimumWidth(2, 20);
    layout.addLayout(grid);
    return grid;
}

// The project value as the store renders it in text; applyLaneState compares it against "2".
std::string Shown(const char* name) {
    return store::GetProjectValueText(name, vb::Null, vb::Null);
}

// Positions 0 to 2 map to the three shared help values; any other position has none and is
// skipped. Each kind lists at most three inputs.
vb::Variant* SavedValue(int index) {
    switch (index) {
        case 0:
            return &screens::HelpSavedValue1;
        case 1:
            return &screens::HelpSavedValue2;
        case 2:
            return &screens::HelpSavedValue3;
        default:
            return nullptr;
    }
}

}  // namespace

TrafficHelpWindow::TrafficHelpWindow(Kind kind)
    : TrafficScreen(WindowName(kind), kHelpScreenCaption), kind_(kind) {
    setFormSizeTwips(6945, 6150);
    auto* layout = new QVBoxLayout(this);
    QFont headingFont = font();
    headingFont.setBold(true);
    auto* heading = new QLabel(this);
    heading->setFont(headingFont);
    heading->setWordWrap(true);
    QPalette pal = heading->palette();
    pal.setColor(QPalette::WindowText, QColor(0, 0, 128));
    heading->setPalette(pal);
    addControl(heading, "Label2");
    layout->addWidget(heading);
    auto* text = TextLabel(this, QString());
    addControl(text, "Label1");
    layout->addWidget(text);

    // The rows: caption (wrapped), box and, for a percentage, "%".
    setRowLook({.unitsWidth = 20, .captionsWrap = true});
    // Collects the boxes in build order for the tab chain; OK is appended last.
    QList<QWidget*> order;
    switch (kind) {
        case Kind::LaneDistribution: {
            heading->setText(kLaneHelpHeading);
            // Each lane row gets its own grid below what is already laid out, so the direction
            // text sits between the two rows.
            order << addBoxRow(RowGrid(*layout), {.variable = "TRLANDIS",
                                                  .caption = "Design Lane Distribution",
                                                  .units = "%",
                                                  .fixedUnits = true,
                                                  .captionControl = "Label11",
                                                  .unitsControl = "Label4"});
            auto* direction = TextLabel(this, QString());
            addControl(direction, "Label3");
            layout->addWidget(direction);
            order << addBoxRow(RowGrid(*layout), {.variable = "TRDIRDIS",
                                                  .caption = "Directional Distribution",
                                                  .units = "%",
                                                  .fixedUnits = true,
                                                  .captionControl = "Label10",
                                                  .unitsControl = "Label5"});
            break;
        }
        case Kind::TrafficInputs: {
            heading->setText(kTrafficInputHeading);
            // The captions are the help texts, set at Load.
            const screens::BoxRow rows[] = {
                {.variable = "TrInADT", .captionControl = "Label3"},
                {.variable = "TrInPerTruck", .captionControl = "Label4"},
                {.variable = "TrInADTT", .captionControl = "Label5"}};
            QGridLayout* grid = RowGrid(*layout);
            for (const screens::BoxRow& row : rows) order << addBoxRow(grid, row);
            break;
        }
        case Kind::TrafficFactors: {
            heading->setText(kTrafficFactorHeading);
            const screens::BoxRow rows[] = {{.variable = "TrInRESAL",
                                             .caption = "Rigid ESAL / Truck",
                                             .captionControl = "Label11"},
                                            {.variable = "TrInFESAL",
                                             .caption = "Flexible ESAL / Truck",
                                             .captionControl = "Label10"}};
            QGridLayout* grid = RowGrid(*layout);
            for (const screens::BoxRow& row : rows) order << addBoxRow(grid, row);
            break;
        }
    }
    // As laid out, every box but the first has a white background of its own.
    for (int i = 1; i < order.size(); ++i) setBoxState(order[i], true, kWhite);
    layout->addStretch(1);
    auto* ok = addCommand(kOkButtonControl, "&OK", [this] { screens::UnloadForm(*this); });
    setClosesOnEscape(true);
    // Enter on OK closes; in a box it moves on.
    screens::SetEnterPresses(*this, ok);
    layout->addWidget(ok, 0, Qt::AlignRight);
    order << ok;
    ChainTabOrder(order);
}

// Same order as the rows built in the constructor, which is the order formActivate uses to index
// the saved values. For traffic inputs, TrInADT goes to HelpSavedValue1, TrInPerTruck to 2 and
// TrInADTT to 3.
QStringList TrafficHelpWindow::inputs() const {
    switch (kind_) {
        case Kind::LaneDistribution:
            return {"TRLANDIS", "TRDIRDIS"};
        case Kind::TrafficInputs:
            return {"TrInADT", "TrInPerTruck", "TrInADTT"};
        case Kind::TrafficFactors:
            break;
    }
    return {"TrInRESAL", "TrInFESAL"};
}

void TrafficHelpWindow::formLoad() {
    sizeToContents();
    auto setText = [this](const char* name, const char* text) {
        // A name that is not registered, or that is registered to a non-label, is skipped.
        if (auto* l = qobject_cast<QLabel*>(controlByName(name))) l->setText(text);
    };
    switch (kind_) {
        case Kind::LaneDistribution:
            setText("Label1", kLaneHelpText);
            setText("Label3", kDirectionHelpText);
            vb::SkipFailure("show the lane state", [&] { applyLaneState(); });
            break;
        case Kind::TrafficInputs:
            setText("Label1", kTrafficInputText);
            setText("Label3", kAdtText);
            setText("Label4", kPerTruckText);
            setText("Label5", kAdttText);
            vb::SkipFailure("show the input mode", [&] { applyTrafficInputMode(); });
            break;
        case Kind::TrafficFactors:
            setText("Label1", kTrafficFactorText);
            break;
    }
    // Sized again now that the wrapped texts are in, so the window fits them.
    sizeToContents();
}

void TrafficHelpWindow::applyLaneState() {
    // A stored TRFACTYPE of "2" enables every lane control. Any other text, empty included,
    // disables the boxes, captions and units and greys the boxes.
    const bool total = Shown("TRFACTYPE") == "2";
    for (const char* name : {"TRDIRDIS", "TRLANDIS", "Label10", "Label11", "Label4", "Label5"}) {
        if (QWidget* w = controlByName(name)) w->setEnabled(total);
    }
    if (!total) {
        setBoxState(box("TRLANDIS"), false, kLightGrey);
        setBoxState(box("TRDIRDIS"), false, kLightGrey);
        return;
    }
    // With total traffic the lane box is always on, and the direction box follows TRWAY: "2" gives
    // a white, enabled box, while for example "1" leaves it grey and disabled.
    const bool twoWay = Shown("TRWAY") == "2";
    setBoxState(box("TRLANDIS"), true, kWhite);
    setBoxState(box("TRDIRDIS"), twoWay, twoWay ? kWhite : kLightGrey);
}

void TrafficHelpWindow::applyTrafficInputMode() {
    // The mode is taken from whether the caller's ADTT box is enabled, not from TrInMode. With no
    // traffic-factor screen registered, or no such control on it, ADTT is assumed.
    screens::Form* caller = screens::WindowRegistry::instance().find(kTrafficFactorName);
    QWidget* callerAdtt = caller ? caller->controlByName("TrInADTT") : nullptr;
    const bool adtt = !callerAdtt || callerAdtt->isEnabled();
    setBoxState(box("TrInADTT"), adtt, adtt ? windowBackground() : buttonFace());
    setBoxState(box("TrInPerTruck"), !adtt, adtt ? buttonFace() : windowBackground());
    setBoxState(box("TrInADT"), !adtt, adtt ? buttonFace() : windowBackground());
    queueFocus(box(adtt ? "TrInADTT" : "TrInADT"));
}

void TrafficHelpWindow::formActivate() {
    // The texts are taken after the fields are loaded, so each saved value holds what its box
    // shows at activation.
    vb::SkipFailure("show the help fields", [&] { screens::LoadScreenFields(*this); });
    const QStringList names = inputs();
    for (int i = 0; i < names.size(); ++i) {
        if (vb::Variant* saved = SavedValue(i))
            *saved = vb::Variant(boxText(names[i]).toStdString());
    }
}

QString TrafficHelpWindow::callerName() const {
    // Lane distribution belongs to the pavement inputs screen and both other kinds to the
    // traffic-factor screen. The caller decides where typed values go and who gets the focus back
    // on close.
    return kind_ == Kind::LaneDistribution ? kPavementInputsName : kTrafficFactorName;
}

void TrafficHelpWindow::formUnload(bool& cancel) {
    (void)cancel;
    // A caller that is no longer registered gets neither the current-form role nor the focus;
    // RecalculateOrTell still runs.
    if (screens::Form* caller = screens::WindowRegistry::instance().find(callerName())) {
        screens::CurrentForm = caller;
        // Once the caller is active again, the field that opened the help has the cursor back,
        // so that the user goes on typing there.
        screens::FocusWhenInFront(caller, caller->controlByTag(caller->solveForField()));
    }
    // The caller's own entry recalculated what a value handed to it changes.
    screens::RecalculateOrTell(callerName().toStdString(),
                               [&] { store::SetProjectRValue("FieldChanged", 0); });
}

void TrafficHelpWindow::controlLostFocus(QWidget* control) {
    auto* edit = qobject_cast<QLineEdit*>(control);
    // Only a line edit bound to a field with typed text is taken; leaving an untouched box, or OK,
    // does nothing.
    if (!edit || !isFieldControl(control) || !screens::EntryTyped(control)) return;
    const QString name = tagOf(control);
    // A text the field would refuse is refused here, the box back at its accepted value.
    if (!screens::CheckHelpEntry(*this, edit, name.toStdString())) return;
    // When EnterIntoField returns false, TrafficScreen's lost-focus handling takes the entry
    // instead and the refresh below is skipped.
    if (!screens::EnterIntoField(callerName(), name, edit->text())) {
        TrafficScreen::controlLostFocus(control);
        return;
    }
    // The box shows what the field holds now.
    vb::SkipFailure("traffic help: show the stored value", [&] {
        edit->setText(QString::fromStdString(Shown(name.toStdString().c_str())));
        // Marked unmodified and unchanged, so the refreshed text counts as shown rather than
        // typed.
        edit->setModified(false);
        setFieldChanged(false);
    });
}

void TrafficHelpWindow::controlGotFocus(QWidget* control) {
    // The boxes are not recorded as the current field.
    if (isFieldControl(control)) screens::OnFieldGotFocus(*this, control);
}

void TrafficHelpWindow::formKeyDown(int keyCode, QWidget* focused) {
    (void)keyCode, (void)focused;  // no F1 here; Enter closes as OK does (key press)
}

}  // namespace kv::traffic
