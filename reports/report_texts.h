#pragma once
// Messages, titles and fixed texts of the reports and the export.
namespace kv::reports::text {

// Report tables.
inline constexpr const char* kErrorUpdating = "Error updating : ";
inline constexpr const char* kDesignLane = "Design Lane";
inline constexpr const char* kTotalTraffic2Way = "Total Traffic   2-way";
inline constexpr const char* kTotalTraffic1Way = "Total Traffic   1-way";
inline constexpr const char* kLaneDistribution = "Design Lane Distribution ";
inline constexpr const char* kDirectionalDistribution = "Directional Distribution    ";
inline constexpr const char* kPercent = " percent";
inline constexpr const char* kDurabilityNone = "No sign of PCC durability problems.";
inline constexpr const char* kDurabilityCracking = "Durability cracking exists, but no spalling.";
inline constexpr const char* kDurabilitySubstantial =
    "Substancial cracking and some spalling exists.";
inline constexpr const char* kDurabilityExtensive =
    "Extensive cracking and severe spalling exists.";
inline constexpr const char* kFatigueFew = "Few transverse cracks/punchouts exist.";
inline constexpr const char* kFatigueSignificant =
    "A significant number of transverse cracks/punchouts exist.";
inline constexpr const char* kFatigueLarge = "A large number of transverse cracks punchouts exist.";

}  // namespace kv::reports::text
