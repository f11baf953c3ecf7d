#pragma once
// The hand-over between a help calculator and the screen that opened it: which change rule a
// calculator follows, how a rule sets the project value FieldChanged and the carried warnings,
// and the hand-over a calculator remembers while it is open (target, caller, the target's value
// when it was handed over).
#include <optional>
#include <string>

namespace kv::design {

// A: both warnings; B: the first display; C: sets the first, clears both; D: the second display;
// E: both, without regard to a pending warning; F: only FieldChanged.
// MarkFirst / MarkSecond: a change puts that display into the warning state; no change leaves
// FieldChanged and the warnings alone.
enum class ChangeRule { None, A, B, C, D, E, F, MarkFirst, MarkSecond };

// The carried warnings of the caller's first and second status display.
struct WarningFlags {
    bool first = false;
    bool second = false;
    bool operator==(const WarningFlags&) const = default;
};

// Applies the rule to the flags; returns the value for the project value FieldChanged (-1 or 0),
// nullopt when the rule writes none.
std::optional<int> ApplyChangeRule(ChangeRule rule, bool differs, WarningFlags& flags);

// The caller's side before it opens a calculator: the first flag from whether the status caption
// begins with "WARNING!" (both cleared when it does not); a screen with a second display records
// the second flag from its own caption.
void RecordCallerWarning(const std::string& firstCaption, WarningFlags& flags);
void RecordCallerWarnings(const std::string& firstCaption, const std::string& secondCaption,
                          WarningFlags& flags);
bool CaptionShowsWarning(const std::string& caption);

// The rule of a calculator window, given the caller's screen name and the target variable where
// the rule depends on them. Screen and variable names are compared exactly.
//  - H_K: B for "DeS" (k is its rigid side), else A.
//  - H_SRM: by its caller where known: "DeF" B (its only display), "DeS" D (the flexible side),
//    other callers C; with no known caller, D for the target "RM", else C.
//  - LayDet: MarkFirst from "DeF", MarkSecond from "DeS" (the structural number is the flexible
//    side), None otherwise.
//  - H_SN, H_LDLayerCoef, H_ACACOLLC: A; FjcHelp: E; H_TrIn, H_TrFa, H_TrDLD: F;
//    H_SRMII, SNHelp, SNCHELP and unknown windows: None.
ChangeRule RuleOf(const std::string& calculator, const std::string& caller,
                  const std::string& target);

// What a calculator remembers of its latest hand-over: the variable it writes to, the screen that
// opened it, and the target's display text when it was handed over.
struct Handover {
    std::string target;
    std::string caller;
    std::string targetTextAtHandover;

    // A new hand-over replaces the remembered one (the last caller wins).
    void Retarget(const std::string& newTarget, const std::string& newCaller,
                  const std::string& targetText);
    // Whether the target's value, as shown now, differs from what it showed at the hand-over.
    bool TargetChanged(const std::string& targetTextNow) const;
};

}  // namespace kv::design
