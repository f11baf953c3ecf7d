#pragma once
// The rules of the project window that need no window: which launcher options are offered, the
// has-value tests over a screen's field rows, the report-option rules and the cost options
// that follow the analysis periods.
#include <array>
#include <string>
#include <string_view>
#include <vector>

namespace kv::shell {

// --- overlay options ---

// Display texts of the existing-pavement values; "filled" means not empty.
struct ExistingPavementTexts {
    std::string mr, ec, j, k, rm, depth;  // EXISTMR, EXISTEC, EXISTJ, EXISTK, EXISTRM, EXISTDEPTH
};

// The overlay options in launcher order with their screens.
inline constexpr std::array<const char*, 7> kOverlayOptions = {"oOvBP", "oOvUP",  "oOvWT", "oOvAA",
                                                               "oOvAP", "oOvAAP", "oOvAFP"};
inline constexpr std::array<const char*, 7> kOverlayScreens = {"OvBP", "OvUP",  "OvWT", "OvAA",
                                                               "OvAP", "OvAAP", "OvAFP"};

// Enabled state of each overlay option, in the order of kOverlayOptions.
std::array<bool, 7> OverlayOptionRule(const ExistingPavementTexts& texts);

// Reads the six display texts from the project store; a value that cannot be read is empty.
ExistingPavementTexts ReadExistingPavementTexts();

// --- has-value tests ---
// Each walks the screen's Field rows in the program database and reads the store; true at the
// first value that is not 0. Failures (no program database, no project) reach the caller.
bool ScreenHasValues(const std::string& screen);
// Only the vehicle-weight fields AT52, AT55, AT58, AW52, AW55, AW58 count.
bool VehicleScreenHasValues(const std::string& screen);
// The page's fields except Grid and LayerItem, at (name, 1, dim2).
bool CostPageHasValues(const std::string& screen, int dim2);
// The input fields except Grid, at (name, 1, Null): the first row of each column.
bool GridScreenHasValues(const std::string& screen);
// The stored pavement and traffic inputs offer the three ESAL launchers, by the rule that screen
// applies when it closes (a rigid thickness or structural number, the serviceability, life,
// growth rate and period all given).
bool StoredInputsOfferEsalLaunchers();

// --- cost options ---

struct CostOptionsEnabled {
    bool a1 = false;       // oLcA1
    bool a2 = false;       // oLcA2
    bool summary = false;  // oLcS
    bool operator==(const CostOptionsEnabled&) const = default;
};
// From the texts of AnalysisPeriodA and AnalysisPeriodB.
CostOptionsEnabled CostOptionsFromPeriods(std::string_view periodA, std::string_view periodB);

// --- report options ---

// The report group of a control: the first four characters of its name, lower case.
std::string ReportGroupKey(std::string_view controlName);

// The twelve report check boxes in the order of the Reports tab.
inline constexpr std::array<const char*, 12> kReportBoxes = {
    "rbNDopF",  "rbNDopR",  "rbOVopBP",  "rbOVopUP",   "rbOVopWT",   "rbOVopAFP",
    "rbOVopAA", "rbOVopAP", "rbOVopAAP", "rbTRopTrAx", "rbTRopTrVe", "rbTRopTrTr"};
// The four group options; at most one is selected.
inline constexpr std::array<const char*, 4> kReportGroups = {"rbND", "rbOV", "rbTr", "rbCost"};

struct ReportSelection {
    std::array<bool, 12> ticked{};  // by kReportBoxes
    int group = -1;                 // index into kReportGroups, -1 none
    bool operator==(const ReportSelection&) const = default;
};

// Unticks every box of another group than the control's when the control is ticked/selected.
void ClearOtherReportOptions(ReportSelection& s, std::string_view controlName, bool controlValue);

// The state after a click on a report control. For a check box, `s` already holds the box's new
// tick (the click toggled it); a click on a group option selects it.
ReportSelection ApplyReportClick(ReportSelection s, std::string_view controlName);

}  // namespace kv::shell
