#pragma once
// Captions and messages of the existing pavement evaluation windows.

namespace kv::evaluation {

// Joint and crack adjustment factor calculator.
inline constexpr const char* kFjcCaption = "Joint and Crack Adj. Factor";
inline constexpr const char* kFjcJointsCaption = "Number of unrepaired deteriorated joints";
inline constexpr const char* kFjcCracksCaption = "Number of unrepaired deteriorated cracks";
inline constexpr const char* kFjcPunchoutsCaption = "Number of unrepaired punchouts";
inline constexpr const char* kFjcExpansionCaption =
    "Number of expansion joints, exceptionaly wide joints (>1 inch), or AC full-depth patches";
inline constexpr const char* kFjcTotalCaption = "Total";
inline constexpr const char* kFjcFactorCaption = "Joints and Cracks Adjustment Factor, Fjc";

}  // namespace kv::evaluation

namespace kv::evaluation {

// Existing pavement screens.
inline constexpr const char* kExRCaption = "Existing Rigid Pavement Information";
inline constexpr const char* kExCCaption = "Existing Composite Pavement Information";
inline constexpr const char* kExFCaption = "Existing Flexible Pavement Information";
inline constexpr const char* kHelpButtonCaption = "Help";

// Effective structural number by condition survey.
inline constexpr const char* kSncCaption =
    "Help Screen for Effective Structural Number for Condition Survey";
inline constexpr const char* kSncIntro =
    "The condition survey method of SNeff determination involves a component analysis using the "
    "structural number.";
inline constexpr const char* kSncTotalCaption = "Effective Structural Number SNeff:";

}  // namespace kv::evaluation
