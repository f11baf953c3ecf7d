// What a box shows of a value typed in the unit system in force is the value the program computes
// with: the digits it was typed with, the variable's format giving the least digits shown, over
// every input variable of the program database.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <optional>
#include <string>
#include <vector>

#include "platform/db/database.h"
#include "platform/vb/convert.h"
#include "store/converted_pattern.h"
#include "store/globals.h"
#include "store/project_store.h"
#include "support/program_folder.h"
#include "support/template_work_file.h"

namespace {

using kv::vb::Null;
using kv::vb::Variant;

TEST(TypedDigits, DecimalsOfANumberAreThoseThatGiveItWhole) {
    const struct {
        const char* what;
        double number;
        std::optional<int> decimals;
    } cases[] = {
        {"a whole number", 21, 0},
        {"one decimal", 20.5, 1},
        {"two decimals", 2.25, 2},
        {"a metric figure converted there and back", 101.6 / 25.4 * 25.4, 1},
        {"a negative rate", -5.25, 2},
        {"zero", 0, 0},
        {"a small figure", 0.000125, 6},
        {"twelve significant digits", 123456.789012, 6},
        {"a figure whose double reads back in ten digits", 129.04590379999999, 7},
        {"a converted figure of fifteen digits", 3.45669291338583, std::nullopt},
        {"a large figure", 1234567.5, 1},
    };
    for (const auto& c : cases)
        EXPECT_EQ(kv::store::DecimalsOfNumber(c.number), c.decimals) << c.what;
}

TEST(TypedDigits, APatternGetsTheDecimalsItLacks) {
    const struct {
        const char* pattern;
        int decimals;
        const char* widened;
    } cases[] = {
        {"0", 1, "0.0"},
        {"#0", 2, "#0.00"},
        {"0.0", 2, "0.00"},
        {"0.00", 1, "0.00"},
        {"#,##0.0", 3, "#,##0.000"},
        {"#,##0", 0, "#,##0"},
        {"0.0%", 3, "0.0%"},
        {"", 2, ""},
        {"General Number", 2, "General Number"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(kv::store::PatternWithDecimals(c.pattern, c.decimals), c.widened)
            << c.pattern << " with " << c.decimals;
    }
}

class TypedDigitsStore : public ::testing::Test {
  protected:
    void SetUp() override {
        ASSERT_NO_FATAL_FAILURE(kvtest::OpenTemplateWorkFile(folder_.dir(), kvtest::Scratch()));
    }
    void TearDown() override { kv::store::MetricFlag = 0; }

    kvtest::ProgramFolderCopy folder_;
};

// Decimals of a pattern: its digit placeholders after the point.
int OwnDecimals(const std::string& pattern) {
    const std::size_t point = pattern.find('.');
    if (point == std::string::npos) return 0;
    return static_cast<int>(std::count_if(pattern.begin() + static_cast<long>(point), pattern.end(),
                                          [](char c) { return c == '0' || c == '#'; }));
}

// A figure within low and high with one decimal more than the pattern shows, that decimal a 5:
// the pattern alone would round it.
std::optional<double> FigureWithOneMoreDecimal(const Variant& low, const Variant& high,
                                               int decimals) {
    const double lo = low.isNull() ? 0 : low.toDouble();
    const double hi = high.isNull() ? lo + 1000 : high.toDouble();
    const double step = std::pow(10.0, -decimals);
    double x = std::floor((lo + (hi - lo) * 0.4) / step) * step + step / 2;
    if (x > hi) x -= step;
    if (x < lo || x > hi) return std::nullopt;
    return x;
}

// Every input of every screen: typed in either unit system with a decimal more than its format
// shows, the value reads back from its box as typed and is the value stored.
TEST_F(TypedDigitsStore, EveryInputShowsTheValueTypedAsTheProgramUsesIt) {
    const auto inputs = kv::store::ProgramDatabase->OpenRecordset(
        "SELECT DISTINCT Variable.Name, Variable.Format, Variable.Units, Variable.Dim1, "
        "Variable.Dim2, Variable.Low, Variable.High, Variable.LowMetric, Variable.HighMetric "
        "FROM Field INNER JOIN Variable ON Field.Name = Variable.Name "
        "WHERE (Field.Type IS NULL OR Field.Type <> 'O') AND (Field.Class IS NULL OR "
        "Field.Class <> 'G') AND Variable.Format IS NOT NULL AND Variable.Format <> '@' "
        "ORDER BY Variable.Name",
        kv::db::RecordsetType::Snapshot);
    std::vector<std::string> misread;
    int tried = 0;
    for (; !inputs->Eof(); inputs->MoveNext()) {
        const std::string name = inputs->Field("Name").toString();
        const std::string pattern = inputs->Field("Format").toString();
        const Variant dim1 = inputs->Field("Dim1").isNull() ? Null : Variant(1);
        const Variant dim2 = inputs->Field("Dim2").isNull() ? Null : Variant(1);
        for (const int metric : {0, -1}) {
            kv::store::MetricFlag = metric;
            const double factor = kv::store::GetConversionFactor(inputs->Field("Units"));
            const std::optional<double> typed = FigureWithOneMoreDecimal(
                inputs->Field(metric ? "LowMetric" : "Low"),
                inputs->Field(metric ? "HighMetric" : "High"), OwnDecimals(pattern));
            if (!typed) continue;
            const std::string text =
                kv::vb::Format(*typed, "0." + std::string(OwnDecimals(pattern) + 1, '0'));
            kv::store::SetProjectValue(name, dim1, dim2, Variant(text));
            ++tried;
            const std::string shown = kv::store::GetProjectValueText(name, dim1, dim2);
            const double used = kv::store::GetProjectRValueAt(name, dim1, dim2) * factor;
            const std::optional<double> read = kv::vb::ParseNumber(shown);
            const bool same =
                read && std::abs(*read - used) <= 1e-9 * std::max(1.0, std::abs(used));
            if (!same) {
                misread.push_back(name + (metric ? " (metric)" : "") + ": typed " + text +
                                  ", shown " + shown + ", used " + kv::vb::CStr(used));
            }
        }
    }
    kv::store::MetricFlag = 0;
    ASSERT_GT(tried, 100) << "the table tried too few inputs";
    std::string list;
    for (const std::string& line : misread) list += "\n  " + line;
    EXPECT_EQ(list, "") << "inputs shown otherwise than the program uses them";
}

// A value shown converted from the other unit system is rounded to its format; typed again as
// shown, it shows as typed.
TEST_F(TypedDigitsStore, AValueFromTheOtherUnitSystemShowsItsFormat) {
    kv::store::SetProjectValue("SBD", Null, Null, Variant("4.13"));
    EXPECT_EQ(kv::store::GetProjectValueText("SBD", Null, Null), "4.13");
    kv::store::MetricFlag = -1;
    EXPECT_EQ(kv::store::GetProjectValueText("SBD", Null, Null), "104.9");
    kv::store::SetProjectValue("SBD", Null, Null, Variant("101.6"));
    EXPECT_EQ(kv::store::GetProjectValueText("SBD", Null, Null), "101.6");
    kv::store::MetricFlag = 0;
    EXPECT_EQ(kv::store::GetProjectValueText("SBD", Null, Null), "4.0");
    // A figure of more digits than a box takes is one the program wrote: its format.
    kv::store::SetProjectValue("K", Null, Null, Variant("129.04590379999999"));
    EXPECT_EQ(kv::store::GetProjectValueText("K", Null, Null), "129.0");
}

}  // namespace
