/*
 * Decides what a help calculator's hand-back does to the caller's warning state. RuleOf maps a
 * calculator window, with its caller or target where they matter, to a ChangeRule. ApplyChangeRule
 * then updates the carried WarningFlags and returns the FieldChanged value. Callers fill the flags
 * from their status captions with RecordCallerWarning(s). A calculator learns whether the target
 * differs by comparing its current text with the one Retarget kept.
 */
#include "design/help_handover.h"

namespace kv::design {

std::optional<int> ApplyChangeRule(ChangeRule rule, bool differs, WarningFlags& flags) {
    switch (rule) {
        case ChangeRule::A:
            // A pending warning on either display counts as a change. For example, differs false
            // with flags.second true still sets both flags and returns -1.
            if (differs || flags.first || flags.second) {
                flags = {true, true};
                return -1;
            }
            flags = {false, false};
            return 0;
        case ChangeRule::B:
            if (differs || flags.first) {
                flags.first = true;
                return -1;
            }
            flags.first = false;
            return 0;
        case ChangeRule::C:
            // Unlike A, a change sets only the first flag and leaves the second as it was, while
            // no change clears both.
            if (differs || flags.first || flags.second) {
                flags.first = true;
                return -1;
            }
            flags = {false, false};
            return 0;
        case ChangeRule::D:
            if (differs || flags.second) {
                flags.second = true;
                return -1;
            }
            flags.second = false;
            return 0;
        case ChangeRule::E:
            // E ignores pending flags: both take the value of differs, so an unchanged hand-back
            // clears any carried warning.
            flags = {differs, differs};
            return differs ? -1 : 0;
        case ChangeRule::F:
            return differs ? -1 : 0;
        case ChangeRule::MarkFirst:
            // With no change this returns nullopt, so FieldChanged is not written and the flags
            // stay untouched.
            if (!differs) return std::nullopt;
            flags.first = true;
            return -1;
        case ChangeRule::MarkSecond:
            if (!differs) return std::nullopt;
            flags.second = true;
            return -1;
        case ChangeRule::None:
            break;
    }
    return std::nullopt;
}

bool CaptionShowsWarning(const std::string& caption) {
    // rfind at position 0 tests only a prefix: "WARNING! x" matches, but "x WARNING!" does not.
    return caption.rfind("WARNING!", 0) == 0;
}

void RecordCallerWarning(const std::string& firstCaption, WarningFlags& flags) {
    if (CaptionShowsWarning(firstCaption)) {
        flags.first = true;
    } else {
        flags = {false, false};
    }
}

void RecordCallerWarnings(const std::string& firstCaption, const std::string& secondCaption,
                          WarningFlags& flags) {
    flags.first = CaptionShowsWarning(firstCaption);
    flags.second = CaptionShowsWarning(secondCaption);
}

ChangeRule RuleOf(const std::string& calculator, const std::string& caller,
                  const std::string& target) {
    if (calculator == "H_K") return caller == "DeS" ? ChangeRule::B : ChangeRule::A;
    if (calculator == "H_SRM") {
        if (caller == "DeF") return ChangeRule::B;
        if (caller == "DeS") return ChangeRule::D;
        // An empty caller means the caller is unknown, and only then does the target decide.
        if (caller.empty() && target == "RM") return ChangeRule::D;
        return ChangeRule::C;
    }
    if (calculator == "LayDet") {
        if (caller == "DeF") return ChangeRule::MarkFirst;
        if (caller == "DeS") return ChangeRule::MarkSecond;
        return ChangeRule::None;
    }
    if (calculator == "H_SN" || calculator == "H_LDLayerCoef" || calculator == "H_ACACOLLC") {
        return ChangeRule::A;
    }
    if (calculator == "FjcHelp") return ChangeRule::E;
    if (calculator == "H_TrIn" || calculator == "H_TrFa" || calculator == "H_TrDLD") {
        return ChangeRule::F;
    }
    return ChangeRule::None;
}

void Handover::Retarget(const std::string& newTarget, const std::string& newCaller,
                        const std::string& targetText) {
    target = newTarget;
    caller = newCaller;
    targetTextAtHandover = targetText;
}

bool Handover::TargetChanged(const std::string& targetTextNow) const {
    return targetTextNow != targetTextAtHandover;
}

}  // namespace kv::design
