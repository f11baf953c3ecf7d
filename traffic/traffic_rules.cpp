/*
 * Window-free conversions used by the traffic screens: period codes to words under two defaults,
 * exact words back to codes, completion of a typed period beginning, the test for offering the
 * ESAL launchers, and the reading of the stored truck-traffic mode.
 */
#include "traffic/traffic_rules.h"

#include <string_view>

#include "platform/vb/convert.h"

namespace kv::traffic {

std::string PeriodWordOrDay(double code) {
    if (code == 2) return "Month";
    if (code == 3) return "Year";
    return "Day";
}

std::string PeriodWordOrYear(double code) {
    if (code == 1) return "Day";
    if (code == 2) return "Month";
    return "Year";
}

std::optional<int> PeriodCode(const std::string& word) {
    if (word == "Day") return 1;
    if (word == "Month") return 2;
    if (word == "Year") return 3;
    return std::nullopt;
}

// Compares the word's first letters with the text, ignoring case: "mo" gives "Month" and "y" gives
// "Year". "Days" is longer than "Day", so it stays as typed.
std::string CompletePeriod(const std::string& text) {
    if (text.empty()) return text;
    for (const std::string word : {"Day", "Month", "Year"}) {
        if (text.size() <= word.size() &&
            vb::EqualsNoCase(std::string_view(word).substr(0, text.size()), text))
            return word;
    }
    return text;
}

bool EsalLaunchersEnabled(const PavementInputTexts& t) {
    const bool pavement = !t.trafficDepth.empty() || !t.trafficSn.empty();
    return pavement && !t.pt.empty() && !t.life.empty() && !t.growthRate.empty() &&
           !t.period.empty();
}

TruckTrafficMode TruckTrafficModeOf(double stored) {
    return stored == 2 ? TruckTrafficMode::Adt : TruckTrafficMode::Adtt;
}

}  // namespace kv::traffic
