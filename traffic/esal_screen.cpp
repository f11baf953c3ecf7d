/*
 * Keeps the stored design totals RIGE18 and FLEXE18 under control while the ESAL screens recompute
 * them. Every recomputation runs between a snapshot of both stored totals (saveTotals) and a
 * put-back (restoreTotals), and the EsalInputs passed decide which totals keep the step's result.
 * previewTotals puts both back after computing. writeTotals puts back only the totals the screen
 * has no inputs for, and marks the project changed when a stored number moved. okClicked builds on
 * writeTotals. A missing lane or direction distribution under total traffic is checked before
 * anything is computed and empties the total boxes. The file also builds the shared "Estimated:"
 * frame and fills the period box.
 */
#include "traffic/esal_screen.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <string>
#include <utility>

#include "platform/sys/dialogs.h"
#include "platform/vb/convert.h"
#include "platform/vb/skip_failure.h"
#include "screens/field_protocol.h"
#include "screens/told_failures.h"
#include "screens/unit_switch.h"
#include "screens/value_lists.h"
#include "store/globals.h"
#include "store/project_store.h"
#include "traffic/traffic_rules.h"
#include "traffic/traffic_texts.h"

namespace kv::traffic {

namespace {

// The store names of the two design totals; clearShownTotals also uses them as the names of their
// boxes.
constexpr const char* kRigid = "RIGE18";
constexpr const char* kFlexible = "FLEXE18";

// Puts a total back as it was, the text beside it included.
void Restore(const char* name, const std::optional<store::StoredValue>& value) {
    // With nothing saved (nullopt) nothing is written back, so a total that had no stored value
    // before the step keeps whatever the step stored.
    if (value) store::SetProjectStoredValue(name, vb::Null, vb::Null, *value);
}

// Only the numeric column takes part in the before/after comparison in writeTotals; no saved value
// compares as Null.
vb::Variant NumberOf(const std::optional<store::StoredValue>& value) {
    return value ? value->rvalue : vb::Null;
}

// The message telling that the stored total is beyond the design range of its variable; "" for
// a total within it or none.
std::string TotalBeyondRange(const char* name, const char* kind) {
    // A total never stored (Null) is never reported. A bound that is Null or Empty is ignored on
    // its own side. For example, low 50000, high 100000000 and a total of 30000 count as below,
    // and every number is formatted with thousands separators, as in "30,000".
    const vb::Variant total = store::GetProjectRawRValueAt(name, vb::Null, vb::Null);
    if (total.isNull()) return std::string();
    vb::Variant high = vb::Null, low = vb::Null;
    screens::GetVariableRange(name, high, low);
    const double value = total.toDoubleOr(0);
    const bool below = !low.isNull() && !low.isEmpty() && value < low.toDoubleOr(0);
    const bool above = !high.isNull() && !high.isEmpty() && value > high.toDoubleOr(0);
    if (!below && !above) return std::string();
    return std::string("The ") + kind + " ESAL, " + vb::Format(value, "#,##0") + "," +
           kMsgEsalOutsideRange + vb::Format(low.toDoubleOr(0), "#,##0") + " to " +
           vb::Format(high.toDoubleOr(0), "#,##0") + ".";
}

// The message telling that total traffic lacks a distribution its ESAL are multiplied by; "" for
// design-lane traffic or with the distributions held. An empty distribution would count as 0 and
// give a total of 0 that looks computed.
std::string MissingDistribution() {
    // Only total traffic (TRFACTYPE 2) is checked. The direction distribution counts only for
    // two-way traffic (TRWAY 2), so one-way traffic with an empty TRDIRDIS lacks nothing.
    if (store::GetProjectRValue("TRFACTYPE") != 2) return {};
    const auto empty = [](const char* name) {
        return store::GetProjectRawRValueAt(name, vb::Null, vb::Null).isNull();
    };
    const bool lane = empty("TRLANDIS");
    const bool direction = store::GetProjectRValue("TRWAY") == 2 && empty("TRDIRDIS");
    if (!lane && !direction) return {};
    // Both missing names both captions joined by "and"; otherwise only the one that is missing is
    // named.
    const std::string missing = lane && direction
                                    ? std::string(kLaneCaption) + " and " + kDirectionCaption
                                : lane ? kLaneCaption
                                       : kDirectionCaption;
    return kMsgMissingDistribution + missing + "." + kMsgMissingDistributionWhere;
}

// Two Nulls are equal, a Null and a number differ, and numbers compare as doubles. So a total
// going from unset to 0 counts as a change.
bool Same(const vb::Variant& a, const vb::Variant& b) {
    if (a.isNull() || b.isNull()) return a.isNull() == b.isNull();
    return a.toDoubleOr(0) == b.toDoubleOr(0);
}

}  // namespace

EsalScreen::Saved EsalScreen::saveTotals() {
    return {store::GetProjectStoredValue(kRigid, vb::Null, vb::Null),
            store::GetProjectStoredValue(kFlexible, vb::Null, vb::Null)};
}

// keep.rigid true leaves the step's rigid result in the store. EsalInputs{} puts both totals back.
void EsalScreen::restoreTotals(const Saved& saved, EsalInputs keep) {
    // Otherwise the store would keep a total the screen has no inputs for.
    if (!keep.rigid) screens::StoreOrTell(kRigid, [&] { Restore(kRigid, saved.rigid); });
    if (!keep.flexible)
        screens::StoreOrTell(kFlexible, [&] { Restore(kFlexible, saved.flexible); });
}

// Only Null counts as not held; a stored 0 is held.
bool EsalScreen::holdsNumber(const char* name) {
    return !store::GetProjectRawRValueAt(name, vb::Null, vb::Null).isNull();
}

// Null reads as 0 here, so a missing value and a stored 0 both give false.
bool EsalScreen::holdsNonZero(const char* name) {
    return store::GetProjectRawRValueAt(name, vb::Null, vb::Null).toDoubleOr(0) != 0;
}

// The distribution check comes first, so nothing is computed or saved when a distribution is
// missing. Both totals are put back whether or not the computation succeeded; on a failure
// recalculateOrTell has already emptied the boxes.
void EsalScreen::previewTotals() {
    if (tellMissingDistribution()) return;
    const Saved saved = saveTotals();
    recalculateOrTell([&] { screens::RecalcOutputFields(*this, "", 0); });
    // The boxes keep what was computed; the store gets both totals back.
    restoreTotals(saved, EsalInputs{});
}

// keepTotalsWithoutInputs takes its own snapshot and puts back the totals without inputs. The
// outer snapshots only decide whether the project changed, so recomputing to the same numbers
// leaves it unmarked.
bool EsalScreen::writeTotals() {
    if (tellMissingDistribution()) return false;
    const Saved before = saveTotals();
    bool computed = false;
    keepTotalsWithoutInputs(
        [&] { computed = recalculateOrTell([&] { screens::RecalcOutputFields(*this, "", 0); }); });
    const Saved after = saveTotals();
    if (!Same(NumberOf(before.rigid), NumberOf(after.rigid)) ||
        !Same(NumberOf(before.flexible), NumberOf(after.flexible)))
        store::ProjectChanged = true;
    return computed;
}

bool EsalScreen::recalculateOrTell(const std::function<void()>& step) {
    // The window's title is the caption the failure is told with.
    if (screens::RecalculateOrTell(windowTitle().toStdString(), step)) return true;
    clearShownTotals();
    return false;
}

void EsalScreen::afterTotalsStep(const Saved& saved) {
    // If looking for the distributions fails before missing is set, missing stays false and the
    // screen's own EsalInputs decide what is kept.
    bool missing = false;
    vb::SkipFailure("ESAL: look for the distributions",
                    [&] { missing = !MissingDistribution().empty(); });
    restoreTotals(saved, missing ? EsalInputs{} : esalInputs());
    if (missing) clearShownTotals();
}

bool EsalScreen::tellMissingDistribution() {
    // If looking for the distributions fails before told is set, told stays empty and the function
    // returns false as if nothing were missing.
    std::string told;
    vb::SkipFailure("ESAL: look for the distributions", [&] { told = MissingDistribution(); });
    if (told.empty()) return false;
    clearShownTotals();
    vb::SkipFailure("ESAL: tell a missing distribution", [&] { sys::MsgBox(told); });
    return true;
}

void EsalScreen::clearShownTotals() {
    // A total without a box on this screen is skipped.
    for (const char* name : {kRigid, kFlexible}) {
        if (QLineEdit* total = box(name)) total->clear();
    }
}

void EsalScreen::controlLostFocus(QWidget* control) {
    // A field leaving focus can recompute through the base handler. Wrapping that handler keeps
    // the stored totals this screen has no inputs for.
    keepTotalsWithoutInputs([&] { TrafficScreen::controlLostFocus(control); });
}

void EsalScreen::okClicked() {
    if (!writeTotals()) return;
    // A total beyond the design range is told, since no design screen takes it as it is.
    for (const auto& [name, kind] :
         {std::pair{kRigid, "rigid"}, std::pair{kFlexible, "flexible"}}) {
        const std::string told = TotalBeyondRange(name, kind);
        if (!told.empty())
            vb::SkipFailure("ESAL: tell a total beyond the range", [&] { sys::MsgBox(told); });
    }
    screens::UnloadForm(*this);
}

// The three left rows are carried from the pavement inputs screen. Column 0 stretches, so the
// captions take the spare width. periodFirst only moves the TrPer row before or after the life and
// growth-rate rows.
QGroupBox* EsalScreen::addEstimatedFrame(bool periodFirst) {
    auto* estimated = new QGroupBox("Estimated:", this);
    auto* left = new QGridLayout;
    left->setColumnStretch(0, 1);
    const screens::BoxRow estimates[] = {
        {.variable = "TRAFFICDEPTH",
         .caption = "Rigid Depth",
         .units = "in",
         .kind = screens::BoxKind::Carried,
         .enteredOn = kPavementInputsName},
        {.variable = "TRAFFICSN",
         .caption = "Structural Number",
         .units = screens::kUnitsCaption,
         .kind = screens::BoxKind::Carried,
         .enteredOn = kPavementInputsName},
        {.variable = "PT",
         .caption = "Pt",
         .kind = screens::BoxKind::Carried,
         .enteredOn = kPavementInputsName},
    };
    for (const screens::BoxRow& r : estimates) addBoxRow(left, r);
    auto* right = new QGridLayout;
    right->setColumnStretch(0, 1);
    const auto addPeriod = [&] {
        addBoxRow(right, {.variable = "TrPer",
                          .caption = "Traffic Input By (M/D/Y)",
                          .kind = screens::BoxKind::Carried,
                          .enteredOn = kPavementInputsName})
            ->setAlignment(Qt::AlignCenter);
    };
    if (periodFirst) addPeriod();
    addBoxRow(right, kShownLife);
    addBoxRow(right, kShownGrowthRate);
    if (!periodFirst) addPeriod();
    // The two halves share the width equally, 16 pixels apart.
    auto* top = new QHBoxLayout(estimated);
    top->addLayout(left, 1);
    top->addSpacing(16);
    top->addLayout(right, 1);
    return estimated;
}

void EsalScreen::showPeriod() {
    QLineEdit* period = box("TrPer");
    const QString word = QString::fromStdString(PeriodWordOrYear(store::GetProjectRValue("TrPer")));
    // The text is set only when it differs, so a box already showing the word is left alone.
    if (period && period->text() != word) period->setText(word);
}

void RegisterEsalUnitRedisplay(const char* windowName) {
    // The callback acts only when the form is an EsalScreen and ignores any other form. It
    // previews rather than writes, so a unit switch never changes the stored totals.
    screens::RegisterUnitRedisplay(windowName, [](screens::Form& form) {
        if (auto* screen = qobject_cast<EsalScreen*>(&form)) screen->previewTotals();
    });
}

}  // namespace kv::traffic
