// Window-free rules of the traffic screens.
#include "traffic/traffic_rules.h"

#include <gtest/gtest.h>

namespace {

using namespace kv::traffic;

// PeriodWordOrDay and PeriodWordOrYear turn a stored code into a word. Codes 1 to 3 give Day,
// Month and Year under both. Any other code, such as 0, 4 or -1, falls back to the word each
// function is named for. PeriodCode matches only the exact words, so "month" and the empty text
// give no code.
TEST(TrafficRules, PeriodWordsAndCodes) {
    struct Case {
        double code;
        const char* orDay;
        const char* orYear;
    };
    const Case cases[] = {{0, "Day", "Year"},  {1, "Day", "Day"},  {2, "Month", "Month"},
                          {3, "Year", "Year"}, {4, "Day", "Year"}, {-1, "Day", "Year"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.code);
        EXPECT_EQ(PeriodWordOrDay(c.code), c.orDay);
        EXPECT_EQ(PeriodWordOrYear(c.code), c.orYear);
    }
    EXPECT_EQ(PeriodCode("Day"), 1);
    EXPECT_EQ(PeriodCode("Month"), 2);
    EXPECT_EQ(PeriodCode("Year"), 3);
    EXPECT_EQ(PeriodCode("month"), std::nullopt);
    EXPECT_EQ(PeriodCode(""), std::nullopt);
}

// CompletePeriod takes the typed text as the beginning of a period word in any case, or as the
// whole word, and returns that word as stored ("yea" gives "Year", "DAY" gives "Day"). A text that
// begins no word ("x"), or runs past one ("Days"), comes back unchanged, and the empty text stays
// empty.
TEST(TrafficRules, TypedLettersCompleteToWords) {
    const std::pair<const char*, const char*> periods[] = {
        {"D", "Day"},     {"d", "Day"},        {"M", "Month"}, {"m", "Month"},
        {"Y", "Year"},    {"y", "Year"},       {"x", "x"},     {"Mo", "Month"},
        {"", ""},         {"Day", "Day"},      {"DAY", "Day"}, {"yea", "Year"},
        {"Days", "Days"}, {"Weekly", "Weekly"}};
    for (const auto& [typed, word] : periods) EXPECT_EQ(CompletePeriod(typed), word) << typed;
}

// The launchers need at least one of the first two texts (rigid thickness or structural number)
// and all four others. Only emptiness counts, so texts that are not numbers still enable them.
TEST(TrafficRules, EsalLaunchersNeedAPavementAndEveryTrafficInput) {
    struct Case {
        const char* what;
        PavementInputTexts texts;
        bool enabled;
    };
    const Case cases[] = {
        {"all given", {"9", "5", "2.5", "20", "0", "Day"}, true},
        {"no rigid thickness", {"", "5", "2.5", "20", "0", "Day"}, true},
        {"no structural number", {"9", "", "2.5", "20", "0", "Day"}, true},
        {"neither pavement", {"", "", "2.5", "20", "0", "Day"}, false},
        {"no serviceability", {"9", "5", "", "20", "0", "Day"}, false},
        {"no life", {"9", "5", "2.5", "", "0", "Day"}, false},
        {"no growth rate", {"9", "5", "2.5", "20", "", "Day"}, false},
        {"no period", {"9", "5", "2.5", "20", "0", ""}, false},
        {"texts, not numbers", {"x", "", "y", "z", "w", "v"}, true},
    };
    for (const Case& c : cases) EXPECT_EQ(EsalLaunchersEnabled(c.texts), c.enabled) << c.what;
}

// Only code 2 selects ADT. Both 0 and 1 give ADTT, so a project holding 0 opens on ADTT.
TEST(TrafficRules, TruckTrafficModeDefaultsToAdtt) {
    EXPECT_EQ(TruckTrafficModeOf(0), TruckTrafficMode::Adtt);
    EXPECT_EQ(TruckTrafficModeOf(1), TruckTrafficMode::Adtt);
    EXPECT_EQ(TruckTrafficModeOf(2), TruckTrafficMode::Adt);
}

}  // namespace
