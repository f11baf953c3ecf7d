#include "evaluation/fjc_help.h"

#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>
#include <array>
#include <optional>
#include <string>

#include "calc/distress.h"
#include "common/values.h"
#include "evaluation/evaluation_texts.h"
#include "evaluation/evaluation_widgets.h"
#include "platform/vb/convert.h"
#include "platform/vb/skip_failure.h"
#include "screens/field_protocol.h"
#include "screens/help_state.h"
#include "screens/told_failures.h"
#include "store/globals.h"
#include "store/project_store.h"

namespace kv::evaluation {

namespace {

constexpr const char* kUnbondedFactorField = "UBOLFJCU";
constexpr std::array<const char*, 4> kCounts = {"APDETJTS", "APDETCRKS", "APDETPNCH", "APDETEXP"};

// A stored count as the store shows it: empty is 0, a text that is no number has no value.
std::optional<double> StoredCount(const char* name) {
    return screens::DisplayedNumber(store::GetProjectValueText(name, vb::Null, vb::Null));
}

void SetBoxText(screens::Form& screen, const char* name, const std::string& text) {
    if (auto* box = qobject_cast<QLineEdit*>(screen.controlByName(name)))
        box->setText(QString::fromStdString(text));
}

struct FjcOfCounts {
    std::optional<double> total;   // nullopt: a count is no number
    std::optional<double> factor;  // nullopt: none, or one of 0
};

// The total and the factor of the stored counts for the field named by the window's FieldName.
FjcOfCounts FjcOfStoredCounts(const screens::Form& screen) {
    QLineEdit* fieldName = screen.hiddenText("FieldName");
    const bool unbonded = fieldName && fieldName->text() == kUnbondedFactorField;
    const auto joints = StoredCount("APDETJTS");
    const auto cracks = StoredCount("APDETCRKS");
    const auto punchouts = StoredCount("APDETPNCH");
    const auto expansion = StoredCount("APDETEXP");
    if (!joints || !cracks || !punchouts || !expansion) return {};
    const double total = calc::DistressTotal(
        {.joints = *joints, .cracks = *cracks, .punchouts = *punchouts, .expansion = *expansion},
        unbonded);
    std::optional<double> factor = calc::JointCrackFactor(total, unbonded);
    if (factor && *factor == 0) factor.reset();
    return {.total = total, .factor = factor};
}

}  // namespace

void CalcFjcFromDistress(screens::Form& screen) {
    const FjcOfCounts fjc = FjcOfStoredCounts(screen);
    std::string totalText;
    std::string factorText;
    if (fjc.total && *fjc.total != 0)
        totalText = store::MetricFlag != 0 ? vb::CStr(*fjc.total) : vb::Format(*fjc.total, "#,##0");
    if (fjc.factor) factorText = vb::Format(*fjc.factor, "##0.00");
    SetBoxText(screen, "APDETTOT", totalText);
    SetBoxText(screen, "APBOLFJC", factorText);
    store::SetProjectValue("APDETTOT", vb::Null, vb::Null, vb::Variant(totalText));
}

FjcHelp::FjcHelp() : ScreenForm(kFjcHelpWindow) {
    setWindowTitle(kFjcCaption);
    setRowLook(kEvaluationRows);
    setFormSizeTwips(7920, 6195);
    addGroup("APDETJTS", "APDETEXP");

    auto* title = new QLabel(kFjcCaption, this);
    QFont bold = title->font();
    bold.setBold(true);
    bold.setPointSizeF(bold.pointSizeF() * 1.2);
    title->setFont(bold);
    title->setAlignment(Qt::AlignCenter);
    addControl(title, "lblTitle");
    auto* msg1 = new QLabel(this);
    msg1->setWordWrap(true);
    msg1->setMinimumHeight(msg1->fontMetrics().lineSpacing() * 3);
    addControl(msg1, "msg1");

    auto* rows = new QGridLayout;
    rows->setColumnStretch(0, 1);
    const screens::BoxRow distressRows[] = {
        {.variable = "APDETJTS", .caption = kFjcJointsCaption, .units = "per mile"},
        {.variable = "APDETCRKS", .caption = kFjcCracksCaption, .units = "per mile"},
        {.variable = "APDETPNCH", .caption = kFjcPunchoutsCaption, .units = "per mile"},
        {.variable = "APDETEXP", .caption = kFjcExpansionCaption, .units = "per mile"},
        {.variable = "APDETTOT",
         .caption = kFjcTotalCaption,
         .units = "per mile",
         .kind = screens::BoxKind::Locked},
        {.variable = "APBOLFJC", .caption = kFjcFactorCaption, .kind = screens::BoxKind::Locked},
    };
    for (const screens::BoxRow& r : distressRows) addBoxRow(rows, r);

    auto* ok = screens::AddCloseCommand(*this, "CmdClose");
    setClosesOnEscape(true);
    // Enter on OK closes; in a count it moves on.
    screens::SetEnterPresses(*this, ok);
    QLineEdit* fieldName = addHiddenText("FieldName");
    QLineEdit* formName = addHiddenText("FormName");
    // Another caller, or another field, starts a hand-over of its own: the window shows that
    // field's value, and counts changed for the one before are nothing to hand to it.
    connect(fieldName, &QLineEdit::textChanged, this, [this] {
        countsEdited_ = false;
        followField();
    });
    connect(formName, &QLineEdit::textChanged, this, [this] {
        countsEdited_ = false;
        recalculate();
    });

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(title);
    layout->addWidget(msg1);
    layout->addLayout(rows);
    layout->addStretch(1);
    layout->addWidget(ok, 0, Qt::AlignRight);
    setTabOrder(box("APDETJTS"), box("APDETCRKS"));
    setTabOrder(box("APDETCRKS"), box("APDETPNCH"));
    setTabOrder(box("APDETPNCH"), box("APDETEXP"));
    setTabOrder(box("APDETEXP"), ok);
}

void FjcHelp::followField() {
    const bool unbonded = hiddenText("FieldName")->text() == kUnbondedFactorField;
    for (const char* name : {"lblAPDETPNCH", "APDETPNCH", "uAPDETPNCH"}) {
        if (QWidget* w = name[0] == 'l' ? findChild<QWidget*>(name) : controlByName(name))
            w->setVisible(!unbonded);
    }
    recalculate();
}

void FjcHelp::recalculate() {
    // No total and no factor rather than those of earlier counts, which would be handed back.
    screens::RecalculateOrTellOnce(
        staleTold_, kFjcCaption, [&] { CalcFjcFromDistress(*this); },
        [&] {
            box("APDETTOT")->clear();
            box("APBOLFJC")->clear();
        });
    if (countsEdited_) return;
    const std::string target = hiddenText("FieldName")->text().toStdString();
    vb::SkipFailure("joint and crack help: show the field's value", [&] {
        box("APBOLFJC")
            ->setText(QString::fromStdString(
                target.empty() ? std::string()
                               : store::GetProjectValueText(target, vb::Null, vb::Null)));
    });
}

void FjcHelp::formLoad() {
    ScreenForm::formLoad();
    recalculate();
    screens::FitWindowToContents(*this);
}

void FjcHelp::formActivate() {
    ScreenForm::formActivate();
    recalculate();
}

void FjcHelp::unitsSwitched() {
    recalculate();
    ScreenForm::unitsSwitched();
}

void FjcHelp::controlLostFocus(QWidget* control) {
    const bool typed = screens::EntryTyped(control);
    // A count only passed through is no entry: storing it again would look like a change to
    // the screens that follow the counts.
    if (!typed) setFieldChanged(false);
    ScreenForm::controlLostFocus(control);
    for (const char* name : kCounts) {
        if (control == controlByName(name)) {
            // A refused count leaves the stored ones, and the factor shown, as they were.
            if (typed && !entryRefused()) countsEdited_ = true;
            recalculate();
            return;
        }
    }
}

void FjcHelp::formUnload(bool& cancel) {
    (void)cancel;
    // The counts were checked and stored as they were left (closing leaves the one being typed
    // first). Untouched, nothing goes back. Otherwise the factor shown goes into the field as
    // typed there: that of no distress (1.00) too, once the counts are erased. No factor shown
    // (one that could not be computed) hands nothing back.
    const QString factor = box("APBOLFJC")->text();
    const QString formName = hiddenText("FormName")->text();
    if (countsEdited_ && !factor.isEmpty()) {
        // Both keep the factor computed, every digit; the field shows it as shown here.
        std::optional<double> exact;
        vb::SkipFailure("joint and crack factor: the factor computed",
                        [&] { exact = FjcOfStoredCounts(*this).factor; });
        const double value = exact.value_or(common::ValNoCommas(factor.toStdString()));
        screens::StoreOrTell("APBOLFJC", [&] { store::SetProjectRValue("APBOLFJC", value); });
        screens::EnterIntoField(formName, hiddenText("FieldName")->text(), factor, exact);
    }
    screens::RecalculateOrTell(CallerCaption(formName, *this),
                               [&] { screens::HandBackChange(false, screens::WarningSide::Both); });
}

}  // namespace kv::evaluation
