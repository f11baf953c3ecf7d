/*
 * Turns solver outcomes into messages for the user and return codes for the screens.
 * ShowSolveOutcome maps a store solve result to 0, -1 or kSolveLimited. Its limit and minimum
 * notices go through TellOrHold, which shows them at once or, while HoldSolveMessages has
 * installed a list, appends them there; error messages are always shown at once. The message
 * builders format thicknesses held in inches in the units in force, the string overloads only
 * adapt names to the calc name structs, and EvalDesignEquation computes W18 for a flexible or
 * rigid design.
 */
#include "screens/solve_messages.h"

#include <cctype>
#include <cstdio>
#include <optional>

#include "calc/reliability.h"
#include "platform/sys/dialogs.h"
#include "platform/vb/convert.h"
#include "platform/vb/variant.h"
#include "screens/value_lists.h"
#include "store/project_store.h"

namespace kv::screens {

void ShowMathOverflowError() {
    sys::MsgBox(kMsgMathOverflow, sys::Buttons::OK);
}

// On overflow zr keeps whatever it held before; the message is the only sign of failure.
void GetReliabilityZR(double r, double& zr) {
    if (auto z = calc::ReliabilityZR(r)) {
        zr = *z;
    } else {
        ShowMathOverflowError();
    }
}

// Returns 0 with r set, or -1 after a message with r left as it was.
int16_t ZRToReliability(double& r, double zr) {
    const calc::ReliabilityFromZR res = calc::ReliabilityForZR(zr);
    switch (res.refusal) {
        case calc::ZRRefusal::None:
            r = *res.r;
            return 0;
        case calc::ZRRefusal::OutsideBounds:
            sys::MsgBox(kMsgOutsideBounds, sys::Buttons::OK);
            return -1;
        case calc::ZRRefusal::MathOverflow:
            ShowMathOverflowError();
            return -1;
    }
    // Reached only for a refusal value outside the three listed.
    return -1;
}

namespace {

// Null means tell at once; otherwise it is a list the holder owns, and the holder must clear this
// before the list goes away.
std::vector<std::string>* gHeldMessages = nullptr;

void TellOrHold(const std::string& text) {
    if (gHeldMessages) {
        gHeldMessages->push_back(text);
    } else {
        sys::MsgBox(text, sys::Buttons::OK);
    }
}

}  // namespace

void HoldSolveMessages(std::vector<std::string>* held) {
    gHeldMessages = held;
}

int16_t ShowSolveOutcome(const calc::StoreSolveResult& result) {
    using calc::SolveStatus;
    // A limited result returns at once: its status is not consulted and no minimum notice is
    // added.
    if (result.limited) {
        TellOrHold(ThicknessLimitMessage(result.needed, result.lo, result.hi, result.stored));
        return kSolveLimited;
    }
    // A raised result is told, then still returns what its status gives: 0 for Solved or NoCase.
    if (result.raised) TellOrHold(MinimumThicknessMessage(result.lo, result.stored));
    switch (result.status) {
        case SolveStatus::Solved:
        // NoCase counts as success with nothing told.
        case SolveStatus::NoCase:
            return 0;
        // The errors are shown at once even while messages are held.
        case SolveStatus::MissingInputs:
            sys::MsgBox(kMsgMissingInputs, sys::Buttons::OK);
            break;
        case SolveStatus::OutsideBounds:
            sys::MsgBox(kMsgOutsideBounds, sys::Buttons::OK);
            break;
        case SolveStatus::MathError:
            ShowMathOverflowError();
            break;
        case SolveStatus::NotSolved:
            sys::MsgBox(kMsgNotSolved, sys::Buttons::OK);
            break;
    }
    return -1;
}

namespace {

// Inches as a thickness message shows them: the unit, and a number pattern for a thickness and
// for a bound.
struct ThicknessUnits {
    // A factor of exactly 1.0 means inches are in force; any other factor is taken as metric and
    // shown in mm.
    double factor = store::GetConversionFactor(vb::Variant("in"));
    bool metric = factor != 1.0;
    const char* unit = metric ? "mm" : "in";
    // Whole millimetres, or tenths of an inch, for a thickness.
    const char* number = metric ? "%.0f" : "%.1f";

    std::string show(double inches, const char* pattern) const {
        char text[64];
        std::snprintf(text, sizeof text, pattern, inches * factor);
        return std::string(text);
    }
    // A bound, or a thickness stored at one, as stored: a metric one with the decimals it has
    // (101.6 mm, 508 mm), so that the message names the thickness the store holds.
    std::string bound(double inches, const char* englishPattern) const {
        if (!metric) return show(inches, englishPattern);
        // Trailing zeros and a bare point are cut: 4 in gives 101.60, then 101.6; 20 in gives
        // 508.00, then 508., then 508.
        std::string text = show(inches, "%.2f");
        text.erase(text.find_last_not_of('0') + 1);
        if (!text.empty() && text.back() == '.') text.pop_back();
        return text;
    }
};

}  // namespace

// Example with inches in force: needed 3.27, lo 4, hi 20 and stored 20 read "The thickness needed,
// 3.3 in, is outside 4 to 20 in; 20.0 in was stored."
std::string ThicknessLimitMessage(double needed, double lo, double hi, double stored) {
    const ThicknessUnits u;
    return "The thickness needed, " + u.show(needed, u.number) + " " + u.unit + ", is outside " +
           u.bound(lo, "%.0f") + " to " + u.bound(hi, "%.0f") + " " + u.unit + "; " +
           u.bound(stored, u.number) + " " + u.unit + " was stored.";
}

std::string MinimumThicknessMessage(double lo, double stored) {
    const ThicknessUnits u;
    return "The design traffic needs less than the " + u.bound(lo, "%.0f") + " " + u.unit +
           " minimum; " + u.bound(stored, u.number) + " " + u.unit + " was stored.";
}

// The variable's stored text stands for both the minimum and the stored value, so this reads right
// only once the minimum itself has been stored.
std::string MinimumStoredMessage(const std::string& variable) {
    std::string shown = store::GetProjectValueText(variable, vb::Null, vb::Null);
    const std::string units = GetVariableUnits(variable);
    if (!units.empty()) shown += " " + units;
    return "The design traffic needs less than the " + shown + " minimum; " + shown +
           " was stored.";
}

std::string RangeLimitMessage(const std::string& description, double needed, double lo, double hi,
                              double stored, const std::string& format, const std::string& units) {
    // The unit is prefixed with a space only when there is one, so an empty units string adds
    // nothing.
    const std::string unit = units.empty() ? std::string() : " " + units;
    auto show = [&](double v) { return vb::Format(vb::Variant(v), format) + unit; };
    // The low bound has no unit, so the range reads as lo to hi unit.
    return "The " + description + " needed, " + show(needed) + ", is outside " +
           vb::Format(vb::Variant(lo), format) + " to " + show(hi) + "; " + show(stored) +
           " was stored.";
}

int16_t SolveFlexibleEquation(int16_t index, const calc::FlexibleNames& names) {
    // The result is told or held, then turned into the screen's return code.
    return ShowSolveOutcome(calc::SolveFlexibleInStore(index, names));
}

int16_t SolveRigidEquation(int16_t index, const calc::RigidNames& names) {
    return ShowSolveOutcome(calc::SolveRigidInStore(index, names));
}

int16_t SolveFlexibleEquation(int16_t index, const std::string& sn, const std::string& w18,
                              const std::string& r, const std::string& s0, const std::string& mr,
                              const std::string& po, const std::string& pt) {
    // Adapts string names by pointing the struct at their characters.
    return SolveFlexibleEquation(index, calc::FlexibleNames{.sn = sn.c_str(),
                                                            .w18 = w18.c_str(),
                                                            .r = r.c_str(),
                                                            .s0 = s0.c_str(),
                                                            .mr = mr.c_str(),
                                                            .po = po.c_str(),
                                                            .pt = pt.c_str()});
}

int16_t SolveRigidEquation(int16_t index, const std::string& d, const std::string& w18,
                           const std::string& r, const std::string& s0, const std::string& sc,
                           const std::string& ec, const std::string& j, const std::string& k,
                           const std::string& cd, const std::string& po, const std::string& pt) {
    return SolveRigidEquation(index, calc::RigidNames{.d = d.c_str(),
                                                      .w18 = w18.c_str(),
                                                      .r = r.c_str(),
                                                      .s0 = s0.c_str(),
                                                      .sc = sc.c_str(),
                                                      .ec = ec.c_str(),
                                                      .j = j.c_str(),
                                                      .k = k.c_str(),
                                                      .cd = cd.c_str(),
                                                      .po = po.c_str(),
                                                      .pt = pt.c_str()});
}

void EvalDesignEquation(const std::string& type, double x, double& w18, const std::string& n1,
                        const std::string& n2, const std::string& n3, const std::string& n4,
                        const std::string& n5, const std::string& n6, const std::string& n7,
                        const std::string& n8) {
    // The type matches without regard to case: FLEX, FLEXIBLE or RIGID.
    std::string upper = type;
    // The unsigned char cast keeps toupper defined for characters with the high bit set.
    for (char& c : upper) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    std::optional<double> w;
    if (upper == "FLEX" || upper == "FLEXIBLE") {
        // The flexible form takes only n1 to n4; sn, w18 and r are left empty.
        w = calc::FlexibleW18InStore(x, {.sn = "",
                                         .w18 = "",
                                         .r = "",
                                         .s0 = n1.c_str(),
                                         .mr = n2.c_str(),
                                         .po = n3.c_str(),
                                         .pt = n4.c_str()});
    } else if (upper == "RIGID") {
        w = calc::RigidW18InStore(x, {.d = "",
                                      .w18 = "",
                                      .r = "",
                                      .s0 = n1.c_str(),
                                      .sc = n2.c_str(),
                                      .ec = n3.c_str(),
                                      .j = n4.c_str(),
                                      .k = n5.c_str(),
                                      .cd = n6.c_str(),
                                      .po = n7.c_str(),
                                      .pt = n8.c_str()});
    } else {
        // An unknown type returns with w18 untouched and no message.
        return;
    }
    if (w) {
        w18 = *w;
    } else {
        ShowMathOverflowError();
    }
}

}  // namespace kv::screens
