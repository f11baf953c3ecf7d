#pragma once
// Fixed texts and chart values of the design help calculators.
#include <array>
#include <string>

#include "screens/coefficient_chart.h"

namespace kv::design {

// --- composite k-value calculator ---
inline constexpr const char* kKCaption = "Help ";
inline constexpr const char* kKHeading1 = "Help Screen for ";
inline constexpr const char* kKHeading2 = "Subgrade Analysis - Rigid";
inline constexpr const char* kKLabelMRSG = "1) Resilient Modulus of the Subgrade = ";
inline constexpr const char* kKLabelMRSB = "2) Resilient Modulus of the Base = ";
inline constexpr const char* kKLabelSBD = "3) Base Thickness (4 to 12 inches) = ";
inline constexpr const char* kKLabelSGD = "4) Depth to Rigid Foundation =";
inline constexpr const char* kKLabelLS = "5) Loss of Support (0, 1, 2, or 3)  =";
inline constexpr const char* kKLabelK = ">> Modulus Of Subgrade Reaction, k = ";
inline constexpr const char* kKNoteMPa = "(1MPa = 145psi)";
inline constexpr const char* kKNoteBase = "(Leave blank if none)";
inline constexpr const char* kKNoteDepth = "(Leave blank if > 10 feet)";
// The same two in metric units, as the variables' help texts give them.
inline constexpr const char* kKLabelSBDMetric = "3) Base Thickness (101.6 to 304.8 mm) = ";
inline constexpr const char* kKNoteDepthMetric = "(Leave blank if > 3 m)";
// Closing the k-value help without a k: followed by the target, " keeps ", its value and ".".
inline constexpr const char* kMsgNoKValue = "No k-value is computed from these inputs, so ";

// The two columns of typical resilient moduli (each line ends with CR LF).
std::string KMaterialTypes();  // msg1
// msg2 in psi; with the factor and name of another unit (MPa), its moduli in that unit, rounded
// to whole numbers.
std::string KModulusRanges(double factor = 1.0, const std::string& unit = "psi");

// --- soil resilient modulus calculator ---
inline constexpr const char* kSrmCaption = "Soil Resilient Modulus";
std::string SrmIntroText();  // msg1
std::string SrmNotesText();  // msg2

// --- data-built help screens and the layer thickness determination ---
inline constexpr const char* kHelpCaption = "Help";
inline constexpr const char* kHelpScreenFor = "Help Screen for ";
inline constexpr const char* kLayDetCaption = "Flexible Pavement Layer Thickness Determination";
inline constexpr const char* kMsgUseStructuralNumber =
    "Do you want to use this Structural Number on the previous form?";
inline constexpr const char* kTitleStructuralNumber = "Structural Number";
inline constexpr const char* kTitleHelp = "Help";

// --- layer coefficient chart ---
inline constexpr const char* kLayerCoefCaption = "Help Screen for Layer Coefficient";
using screens::ChartColumn;
using screens::kLayerCoefAxisMax;
using screens::kLayerCoefAxisStep;
using screens::kLayerCoefAxisTitle;
using screens::kLayerCoefColumns;
using screens::kLayerCoefSeries;

}  // namespace kv::design
