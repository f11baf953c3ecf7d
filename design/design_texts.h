#pragma once
// Window names, captions and messages of the new pavement design screens.

namespace kv::design {

// Window (and screen) names.
inline constexpr const char* kRigidDesignName = "DeR";
inline constexpr const char* kFlexibleDesignName = "DeF";
inline constexpr const char* kCombinedDesignName = "DeS";

// Windows the design screens open by name; each works as soon as it is registered.
inline constexpr const char* kRigidCrossSectionName = "DeRCS";
inline constexpr const char* kFlexibleCrossSectionName = "DeFCS";
inline constexpr const char* kCombinedCrossSectionName = "DeSCS";
inline constexpr const char* kLayerDeterminationName = "LayDet";
inline constexpr const char* kKValueHelpName = "H_K";
inline constexpr const char* kResilientModulusHelpName = "H_SRM";
inline constexpr const char* kStructuralNumberHelpName = "H_SN";

// Control names of the buttons, by role (the names the program has always used).
inline constexpr const char* kSolveButtonControl = "Command1";  // DeS: the rigid side
inline constexpr const char* kCrossSectionButtonControl = "Command2";
inline constexpr const char* kLayerButtonControl = "Command4";          // DeF
inline constexpr const char* kFlexibleSolveButtonControl = "Command4";  // DeS
inline constexpr const char* kCombinedLayerButtonControl = "Command5";  // DeS

// Window captions.
inline constexpr const char* kRigidDesignCaption = "Rigid Pavement Design";
inline constexpr const char* kFlexibleDesignCaption = "Flexible Design Inputs";
inline constexpr const char* kCombinedDesignCaption = "Rigid & Flexible Pavement Design";

// Frame captions.
inline constexpr const char* kRigidInputsFrame = "Rigid Design Inputs";
inline constexpr const char* kFlexibleInputsFrame = "Flexible design Inputs";

// Button captions.
inline constexpr const char* kSolveForButton = "&Solve For";
inline constexpr const char* kCrossSectionButton = "&Cross Section";
inline constexpr const char* kCombinedCrossSectionButton = "C&ross Section";
inline constexpr const char* kLayerDetermButton = "Layer Determ.";
inline constexpr const char* kCombinedLayerDetermButton = "&Layer Determ.";
inline constexpr const char* kOkButton = "&OK";

// Messages.
inline constexpr const char* kMsgServiceability = "          Error:   Pt  >=  Po          ";
inline constexpr const char* kTitleServiceability = "Values";
// A Solve For of the combined screen pressed while the cursor is on the other side, or nowhere.
inline constexpr const char* kMsgSelectRigidField =
    "Please select a field of the Rigid Design Inputs first.";
inline constexpr const char* kMsgSelectFlexibleField =
    "Please select a field of the Flexible design Inputs first.";
inline constexpr const char* kTitleSolveFor = "Solve For";

}  // namespace kv::design
