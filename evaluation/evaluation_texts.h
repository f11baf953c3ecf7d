#pragma once
// Captions and messages of the existing pavement evaluation windows.

namespace kv::evaluation {

// Control names of the OK buttons, by role (the names the program has always used).
inline constexpr const char* kConditionSurveyOkControl = "Command2";
inline constexpr const char* kCoefChartOkControl = "Command1";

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

namespace kv::evaluation {

// Effective structural number from NDT.
inline constexpr const char* kSnNdtCaption = "Determining SNeff from NDT";
inline constexpr const char* kSnNdtThicknessCaption =
    "Total thickness, D of all pavement layers above the subgrade : D = ";
inline constexpr const char* kSnNdtModulusCaption =
    "Effective modulus, Ep of all pavement layers above the subgrade : Ep = ";
inline constexpr const char* kSnNdtResultCaption = "Effective Structural Number, SNeff :";
inline constexpr const char* kSnNdtNote1 =
    "The NDT method of SNeff determination follows an assumption that the structural capacity "
    "of the pavement is a function of the total thickness and overall stiffness.";
inline constexpr const char* kSnNdtNote2 =
    "The effective modulus of all pavement layers may be backcalculated from deflection data "
    "using DEFLECTION TESTNIG INFORMATION section of the program.";

}  // namespace kv::evaluation

namespace kv::evaluation {

// Deflection screens of the slab pavements: the message column of a test point.
inline constexpr const char* kPointMessageHeading = "Message";
// A basin AREA as flat as under a rigid plate: the limit %1 in the units %2 AREA shows.
inline constexpr const char* kAreaOutOfRangeMessage =
    "AREA %1 %2 or more: l, k and Ec cannot be back-calculated";
// A result held at a limit: "l and Ec at their upper limits, dynamic k at its lower limit" and
// this; the two k as their columns name them.
inline constexpr const char* kSlabLimitsReason =
    ": the deflections cannot be matched within the limits";
inline constexpr const char* kDynamicKName = "dynamic k";
inline constexpr const char* kStaticKName = "static k";
inline constexpr const char* kNoSlabThicknessMessage =
    "No slab thickness is entered: Ec cannot be back-calculated";
// A composite d0 the AC correction (%1, in the units %2 of d0) takes to nothing or less.
inline constexpr const char* kAcCorrectionMessage =
    "d0 does not exceed the AC correction of %1 %2: AREA, l, k and Ec cannot be back-calculated";
// A composite point whose bonding condition (%1) is none of its codes (%2).
inline constexpr const char* kBondNotACodeMessage =
    "Bonding Condition %1 is not %2: AREA, l, k and Ec cannot be back-calculated";

// Deflection screen of the flexible pavements: the message column of a test point.
inline constexpr const char* kEpAtLowerLimitMessage =
    "Ep at its lower limit: d0 cannot be matched within the limits";
inline constexpr const char* kEpAtUpperLimitMessage =
    "Ep at its upper limit: d0 cannot be matched within the limits";
inline constexpr const char* kNoCorrectionFactorMessage =
    "Subgrade Mr Correction Factor C is 0: Mr and Ep cannot be back-calculated";
inline constexpr const char* kNoPavementThicknessMessage =
    "No pavement thickness is entered: Ep cannot be back-calculated";

}  // namespace kv::evaluation
