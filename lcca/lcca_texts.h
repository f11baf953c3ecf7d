#pragma once
// Window names, captions and messages of the life-cycle cost windows.

namespace kv::lcca {

inline constexpr const char* kPavementPageName = "LcA1";
inline constexpr const char* kInitialPageName = "LcA1_2";
inline constexpr const char* kRehabPageName = "LcA1_4";
inline constexpr const char* kSummaryName = "LcS";
inline constexpr const char* kChartName = "CostChart";
inline constexpr const char* kHistogramName = "Histogr";
// The histogram's series that labels each of A's bars with its year.
inline constexpr const char* kYearLabelsName = "Years of A";
inline constexpr const char* kPleaseWaitName = "PleaseWait";

// Captions by alternative: %1 is "A" or "B".
inline constexpr const char* kPavementCaption = "Pavement (%1) Information";
inline constexpr const char* kInitialCaption = "Pavement (%1) Initial Costs";
inline constexpr const char* kRehabCaption = "Pavement (%1) Maintenance & Rehabilitation Costs";

inline constexpr const char* kAnnualMaintenance = "Annual Maintenance";
inline constexpr const char* kNotApplicable = "N/A";
// A quantity or unit cost typed into a maintenance row that has no year yet.
inline constexpr const char* kMsgYearFirst = "Enter the Analysis Year of this item first.";
// A unit of the other unit system typed into a Units cell: %1 is the unit as typed.
inline constexpr const char* kMsgMetricUnit =
    "\"%1\" is a metric unit. Please select an English unit from the list.";
inline constexpr const char* kMsgEnglishUnit =
    "\"%1\" is an English unit. Please select a metric unit from the list.";

inline constexpr const char* kNextButton = "Next >>";
inline constexpr const char* kPreviousButton = "<< Previous";
inline constexpr const char* kOkButton = "&OK";

// What a failed row deletion names: the page's own row, or the row that goes with it on the
// other page.
inline constexpr const char* kDeleteRowWords = "Deleting the row";
inline constexpr const char* kDeleteLayerRowWords = "Deleting the layer of the row";
inline constexpr const char* kDeleteCostRowWords = "Deleting the initial cost of the row";

}  // namespace kv::lcca
