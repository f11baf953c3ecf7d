#include "traffic/vehicle_data.h"

#include <QApplication>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "calc/axle_types.h"
#include "platform/sys/dialogs.h"
#include "platform/vb/skip_failure.h"
#include "screens/engine_state.h"
#include "screens/field_protocol.h"
#include "screens/help_state.h"
#include "screens/help_windows.h"
#include "screens/told_failures.h"
#include "screens/value_lists.h"
#include "store/globals.h"
#include "store/project_store.h"
#include "traffic/traffic_rules.h"
#include "traffic/traffic_texts.h"
#include "traffic/vehicle_picture.h"

namespace kv::traffic {

namespace {

QString Row(const char* prefix, int row) {
    return QString::fromLatin1(prefix) + QString::number(row);
}

// One picture of the vehicle table and the axle rows beside it; the count box stands level
// with the last row (none for the picture whose rows share the next picture's count).
struct VehicleBlock {
    const char* image = "";
    VehicleKind kind = VehicleKind::PassengerCar;
    int firstRow = 0;
    int lastRow = 0;
    bool countBox = true;
};

const VehicleBlock kLeftHalf[] = {
    {.image = "Image1", .kind = VehicleKind::PassengerCar, .firstRow = 51, .lastRow = 53},
    {.image = "Image3", .kind = VehicleKind::TwoAxleTruck, .firstRow = 54, .lastRow = 56},
    {.image = "Image4", .kind = VehicleKind::ThreeAxleTruck, .firstRow = 57, .lastRow = 59},
};
const VehicleBlock kRightHalf[] = {
    {.image = "Image5", .kind = VehicleKind::FourAxleTruck, .firstRow = 60, .lastRow = 62},
    {.image = "Image6", .kind = VehicleKind::TractorSemiTrailer, .firstRow = 63, .lastRow = 65},
    {.image = "Image7",
     .kind = VehicleKind::TractorSemiTrailer,
     .firstRow = 66,
     .lastRow = 68,
     .countBox = false},
    {.image = "Image2", .kind = VehicleKind::TractorSemiTrailer, .firstRow = 69, .lastRow = 70},
};

// Display boxes of the traffic inputs that take no part in the field protocol on this screen.
bool IsQuietDisplay(const QString& name) {
    return name == "GROWTHRATE" || name == "RIGE18" || name == "FLEXE18";
}
bool IsDisplay(const QString& name) {
    return name == "LIFE" || name == "PT" || name == "TRAFFICSN" || name == "TRAFFICDEPTH" ||
           name == "TrPer" || IsQuietDisplay(name);
}

}  // namespace

VehicleDataScreen::VehicleDataScreen() : EsalScreen(kVehicleDataName, kVehicleDataCaption) {
    setFormSizeTwips(9705, 6630);

    QGroupBox* estimated = addEstimatedFrame(true);

    // The vehicle table in two halves with the same headings.
    QList<QWidget*> order;
    auto half = [&](const auto& blocks) {
        auto* frame = new QGroupBox(this);
        auto* g = new QGridLayout(frame);
        g->setVerticalSpacing(2);
        const char* headings[] = {"Vehicle", "Axle Load", "Axle Type", "Number"};
        for (int c = 0; c < 4; ++c) {
            auto* h = new QLabel(headings[c], this);
            h->setAlignment(Qt::AlignCenter);
            QFont bold = h->font();
            bold.setBold(true);
            h->setFont(bold);
            g->addWidget(h, 0, c);
        }
        auto* units = addUnitLabel("AW51", new QLabel("kips", this));
        units->setAlignment(Qt::AlignCenter);
        g->addWidget(units, 1, 1);
        int line = 2;
        for (const VehicleBlock& b : blocks) {
            auto* picture = new VehiclePicture(b.kind, this);
            addControl(picture, b.image);
            g->addWidget(picture, line, 0, b.lastRow - b.firstRow + 1, 1);
            for (int row = b.firstRow; row <= b.lastRow; ++row, ++line) {
                auto* load = new QLineEdit(this);
                load->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
                load->setMinimumWidth(70);
                addInput(Row("AW", row), load);
                auto* type = new QComboBox(this);
                type->setEditable(true);
                type->setInsertPolicy(QComboBox::NoInsert);
                type->setMinimumWidth(90);
                addControl(type, Row("AT", row), Row("AT", row));
                // A type chosen from the list is stored as it is chosen, so that the totals, a
                // report and the next activation count the choice the box shows.
                connect(type, &QComboBox::activated, this, [this, type] { storeChoice(type); });
                g->addWidget(load, line, 1);
                g->addWidget(type, line, 2);
                order << load << type;
                if (row == b.lastRow && b.countBox) {
                    auto* count = new QLineEdit(this);
                    count->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
                    count->setMinimumWidth(80);
                    addInput(Row("NA", row), count);
                    g->addWidget(count, line, 3);
                    order << count;
                }
            }
        }
        g->setRowStretch(line, 1);
        g->setColumnStretch(0, 1);
        return frame;
    };
    QGroupBox* leftHalf = half(kLeftHalf);
    QGroupBox* rightHalf = half(kRightHalf);

    auto* totals = new QGridLayout;
    totals->setColumnStretch(0, 1);
    QLineEdit* rigid = addBoxRow(
        totals,
        {.variable = "RIGE18", .caption = "Total Rigid ESAL", .kind = screens::BoxKind::Output});
    QLineEdit* flexible = addBoxRow(totals, {.variable = "FLEXE18",
                                             .caption = "Total Flexible ESAL",
                                             .kind = screens::BoxKind::Output});
    for (QLineEdit* e : {rigid, flexible}) e->setMinimumWidth(130);
    auto* ok = addCommand("cmdClose", "&OK", [this] { okClicked(); });
    QPushButton* help = addFieldHelpButton();
    order << ok << help;
    ChainTabOrder(order);
    addGroup("AW51", "NA70");
    addStatusLabel("SolveFor")->hide();

    auto* table = new QHBoxLayout;
    table->addWidget(leftHalf, 1);
    table->addWidget(rightHalf, 1);
    auto* bottom = new QHBoxLayout;
    bottom->addLayout(totals, 1);
    bottom->addSpacing(24);
    bottom->addWidget(ok, 0, Qt::AlignBottom);
    bottom->addWidget(help, 0, Qt::AlignBottom);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(estimated);
    layout->addLayout(table, 1);
    layout->addLayout(bottom);
}

QComboBox* VehicleDataScreen::axleType(int row) const {
    return qobject_cast<QComboBox*>(controlByName(Row("AT", row)));
}

VehicleDataScreen::EsalInputs VehicleDataScreen::esalInputs() const {
    bool filled = false;
    for (int row = kFirstAxleRow; row <= kLastAxleRow && !filled; ++row) {
        for (const char* prefix : {"AT", "AW", "NA"})
            if (holdsNonZero(Row(prefix, row).toStdString().c_str())) filled = true;
    }
    return {.rigid = filled, .flexible = filled};
}

void VehicleDataScreen::SetAxleTypeFromText(const QString& name, const QString& text) {
    const std::string variable = name.toStdString();
    const int code = calc::AxleTypeCode(text.toStdString());
    screens::StoreOrTell(variable, [&] { store::SetProjectRValue(variable, code); });
    // The store tells a write it refuses without throwing: a type it does not hold gives way to
    // the stored one, and the totals stay as they were.
    const vb::Variant stored = store::GetProjectRawRValueAt(variable, vb::Null, vb::Null);
    if (stored.isNull() || stored.toDoubleOr(-1) != code) {
        vb::SkipFailure("vehicle data: show an axle type", [&] {
            RefreshComboBox3Axle(qobject_cast<QComboBox*>(controlByName(name)));
        });
        return;
    }
    recalculateOrTell([&] { screens::RecalcOutputFields(*this, variable, 0); });
}

void VehicleDataScreen::RefreshComboBox3Axle(QComboBox* combo) {
    if (!combo) return;
    const std::string shown =
        store::GetProjectValueText(Form::tagOf(combo).toStdString(), vb::Null, vb::Null);
    const QString word = QString::fromStdString(calc::AxleTypeWordOfText(shown));
    if (combo->currentText() != word) combo->setEditText(word);
}

void VehicleDataScreen::formLoad() {
    sizeToContents();
    for (int row = kFirstAxleRow; row <= kLastAxleRow; ++row) {
        if (QComboBox* combo = axleType(row)) {
            combo->clear();
            screens::FillAxleTypeCombo(combo);
            combo->setEditText(QString());
        }
    }
    screens::FindControlIndex("AW51", *this);
}

void VehicleDataScreen::formActivate() {
    vb::SkipFailure("vehicle data: show the fields", [&] { screens::LoadScreenFields(*this); });
    for (int row = kFirstAxleRow; row <= kLastAxleRow; ++row) {
        vb::SkipFailure("vehicle data: show an axle type",
                        [&] { RefreshComboBox3Axle(axleType(row)); });
    }
    vb::SkipFailure("vehicle data: show the period", [&] { showPeriod(); });
    previewTotals();
    focusOwnField();
}

void VehicleDataScreen::controlChanged(QWidget* control) {
    const QString name = control ? control->objectName() : QString();
    if (IsQuietDisplay(name)) return;
    if (auto* combo = qobject_cast<QComboBox*>(control)) screens::CompleteAxleType(combo);
    EsalScreen::controlChanged(control);
    if (name == "TrPer") vb::SkipFailure("vehicle data: show the period", [&] { showPeriod(); });
}

void VehicleDataScreen::controlGotFocus(QWidget* control) {
    const QString name = control ? control->objectName() : QString();
    if (IsQuietDisplay(name)) return;
    if (IsDisplay(name)) {
        // A click into a display box does not make it the current field.
        screens::OnFieldGotFocus(*this, control);
        return;
    }
    EsalScreen::controlGotFocus(control);
}

void VehicleDataScreen::controlLostFocus(QWidget* control) {
    const QString name = control ? control->objectName() : QString();
    if (IsQuietDisplay(name)) return;
    if (name == "TrPer") {
        const auto code = PeriodCode(box("TrPer")->text().toStdString());
        store::SetProjectRValue("TrPer", code && *code < 3 ? *code : 3);
        return;
    }
    auto* combo = qobject_cast<QComboBox*>(control);
    if (!combo) {
        EsalScreen::controlLostFocus(control);
        return;
    }
    keepTotalsWithoutInputs([&] {
        // An unlisted type is refused before the field is stored, so that a word or a figure
        // typed into the box is told as no type of the list, never as a code out of range, and
        // is never stored; the row then has no type, as its emptied box shows, and counts
        // nothing, while its load and count stay.
        bool rejected = false;
        screens::ValidateAxleType(combo, rejected);
        if (rejected) {
            vb::SkipFailure("vehicle data: refuse an axle type", [&] { setFieldChanged(false); });
            if (holdsNonZero(combo->objectName().toStdString().c_str())) {
                store::ProjectChanged = true;
                SetAxleTypeFromText(combo->objectName(), QString());
            }
            return;
        }
        vb::SkipFailure("vehicle data: leave an axle type",
                        [&] { screens::OnFieldLostFocus(*this, combo); });
        // Leaving a type that is stored already changes nothing.
        const std::string name = combo->objectName().toStdString();
        const vb::Variant stored = store::GetProjectRawRValueAt(name, vb::Null, vb::Null);
        // An empty box passed over on a row without a type stores nothing: a blank is no 0.
        if (stored.isNull() && combo->currentText().isEmpty()) return;
        const int code = calc::AxleTypeCode(combo->currentText().toStdString());
        if (!stored.isNull() && stored.toDoubleOr(-1) == code) return;
        SetAxleTypeFromText(combo->objectName(), combo->currentText());
    });
}

void VehicleDataScreen::storeChoice(QComboBox* combo) {
    // Leaving the box also reports a choice; the focus-out has stored it already.
    const QWidget* focus = QApplication::focusWidget();
    if (focus != combo && (!focus || focus != combo->lineEdit())) return;
    controlLostFocus(combo);
    // Stored once: a command that follows finds nothing typed.
    if (combo->lineEdit()) combo->lineEdit()->setModified(false);
}

void VehicleDataScreen::helpClicked() {
    int index = screens::FormFieldIndex(*this);
    if (index < 0) index = screens::CurrentFieldIndex;
    if (!control(index)) {
        sys::MsgBox(screens::kMsgSelectFieldFirst, sys::Buttons::OK, sys::Icon::None,
                    screens::kTitleHelp);
        return;
    }
    screens::ShowFieldHelp(*this);
}

}  // namespace kv::traffic
