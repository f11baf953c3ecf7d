/*
 * Constant texts shared by the plot routines and the window setup: the window names that key both
 * the window specs and the registry, the chart titles, the band captions, and the names and
 * prefixes of the total-thickness labels.
 */
#pragma once
// Window names, titles, captions and label texts of the cross-section windows.
namespace kv::crosssection {

// Each window name is matched exactly when a window's spec is looked up and when a plot finds the
// window whose label it writes, so a change here moves both uses together.
inline constexpr const char* kRigidName = "DeRCS";
inline constexpr const char* kFlexibleName = "DeFCS";
inline constexpr const char* kCombinedName = "DeSCS";
inline constexpr const char* kACOnACName = "OvAACS";
inline constexpr const char* kACOnACPCCName = "OvAAPCS";
inline constexpr const char* kACOnFracturedName = "OvAFPCS";
inline constexpr const char* kACOnPCCName = "OvAPCS";
inline constexpr const char* kBondedName = "OvBPCS";
inline constexpr const char* kUnbondedName = "OvUPCS";
inline constexpr const char* kWhitetoppingName = "OvWTCS";

// Caption of every cross-section window; in the close caption the ampersand marks the keyboard
// mnemonic.
inline constexpr const char* kWindowCaption = "Cross Section";
inline constexpr const char* kCloseCaption = "&Close";

inline constexpr const char* kRigidTitle = "Rigid Pavement Design Cross Section";
inline constexpr const char* kFlexibleTitle = "Flexible Design Cross Section";
inline constexpr const char* kWhitetoppingTitle = "Whitetopping Design Cross Section";
inline constexpr const char* kACOnACTitle = "AC Overlay of AC Pavement Cross Section";
inline constexpr const char* kBondedTitle = "Bonded Overlay Design Cross Section";
inline constexpr const char* kUnbondedTitle = "Unbonded PCC Overlay Cross Section";
inline constexpr const char* kACOnACPCCTitle = "AC Overlay of AC/PCC Pavement Cross Section";
inline constexpr const char* kACOnFracturedTitle =
    "AC Overlay of Fractured PCC Pavement Cross Section";
inline constexpr const char* kACOnPCCTitle = "AC Overlay of PCC Pavement Cross Section";

// Captions keep their trailing spaces, because a band's text is the caption, a carriage return,
// then the formatted thickness and unit.
inline constexpr const char* kSubgrade = "Subgrade";
inline constexpr const char* kExistingSubgrade = "Existing Subgrade";
inline constexpr const char* kExistingSubbaseSubgrade = "Existing Subbase and Subgrade";
inline constexpr const char* kBaseCaption = "Base Thickness ";
inline constexpr const char* kSlabCaption = "PCC Thickness";
inline constexpr const char* kWhitetoppingCaption = "Whitetopping Thickness ";
inline constexpr const char* kACOverlayCaption = "AC Overlay ";
// Name of the filler row that tops a combined-window column up to the shared scale.
inline constexpr const char* kFillerName = "Legend";

// Control names the plots look up on their window to write the total. The design prefix is used by
// the rigid and flexible plots and the overlay prefix by every overlay plot.
inline constexpr const char* kTotalLabel = "TotalThickness";
inline constexpr const char* kRigidLabelCombined = "TotalThickness1";
inline constexpr const char* kFlexibleLabelCombined = "TotalThickness2";
inline constexpr const char* kTotalPrefixDesign = "Total Thickness is ";
inline constexpr const char* kTotalPrefixOverlay = "Total Thickness  ";

}  // namespace kv::crosssection
