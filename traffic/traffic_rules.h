#pragma once
// Window-free rules of the traffic screens: the words of the traffic period and the letters
// that complete them (the axle types' are in calc/axle_types.h), when the ESAL launchers are
// offered, and when an ESAL screen holds inputs of its own (so that it may write the design ESAL).
#include <optional>
#include <string>

namespace kv::traffic {

// The word of a stored period code on the pavement and traffic inputs screen: 2 "Month",
// 3 "Year", anything else "Day".
std::string PeriodWordOrDay(double code);
// The word of a stored period code on the axle and vehicle screens: 1 "Day", 2 "Month",
// anything else "Year".
std::string PeriodWordOrYear(double code);
// 1 "Day", 2 "Month", 3 "Year" (exact words); nullopt for any other text.
std::optional<int> PeriodCode(const std::string& word);
// A beginning of "Day", "Month" or "Year" in any case ("d", "Mo", "YEAR") becomes the word;
// other texts, and the empty text, stay.
std::string CompletePeriod(const std::string& text);

// The texts of the pavement and traffic inputs when the screen closes: the three ESAL
// launchers are offered when a rigid thickness or a structural number is given and the
// serviceability, life, growth rate and period are all given.
struct PavementInputTexts {
    std::string trafficDepth, trafficSn, pt, life, growthRate, period;
};
bool EsalLaunchersEnabled(const PavementInputTexts& t);

// The traffic-factor screen's modes, as kept in the project value TrInMode.
enum class TruckTrafficMode { Adtt = 1, Adt = 2 };
// Mode of a stored value: 2 is ADT, anything else (an empty value too) ADTT.
TruckTrafficMode TruckTrafficModeOf(double stored);

}  // namespace kv::traffic
