#pragma once
// Window names, captions and messages of the overlay design screens.

namespace kv::overlay {

// Windows the overlay screens open by name; each works as soon as it is registered.
inline constexpr const char* kKValueHelpName = "H_K";
inline constexpr const char* kSoilModulusHelpName = "H_SRM";
inline constexpr const char* kJointCrackHelpName = "FjcHelp";
inline constexpr const char* kDeflectionSNHelpName = "SNHelp";
inline constexpr const char* kConditionSNHelpName = "SNCHELP";
inline constexpr const char* kLayerCoefChartName = "H_ACACOLLC";

// Button captions.
inline constexpr const char* kSolveForButton = "&Solve For";
inline constexpr const char* kPlainSolveForButton = "Solve For";
inline constexpr const char* kCrossSectionButton = "C&ross Section";
inline constexpr const char* kPlainCrossSectionButton = "Cross Section";
inline constexpr const char* kOkButton = "&OK";

// Messages.
inline constexpr const char* kMsgServiceability = "          Error:   Pt  >=  Po          ";
inline constexpr const char* kTitleServiceability = "Values";
inline constexpr const char* kMsgOutOfRange = "Warning: Input out of range. Enter value between ";

// The caption of the joint and crack calculator's punchout row, hidden for unbonded overlays.
inline constexpr const char* kPunchoutCaption = "Number of unrepaired punchouts";

}  // namespace kv::overlay
