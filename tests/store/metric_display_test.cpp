// A value shown in metric units never shows fewer significant digits than the same value in
// English units: every variable of the program database, and the cost rows whose unit is chosen
// row by row.
#include <gtest/gtest.h>

#include <cctype>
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

TEST(ConvertedPattern, AddsTheDecimalsTheFactorTakesAway) {
    const struct {
        const char* pattern;
        double factor;
        const char* converted;
    } cases[] = {
        {"#,##0", 0.00689476, "#,##0.000"},  // psi to MPa
        {"#,##0.0", 0.00689476, "#,##0.0000"},
        {"#,##0.00", 0.83612736, "#,##0.000"},  // sq yd to sq m
        {"#,##0", 0.271447, "#,##0.0"},         // pci to MPa/m
        {"#0", 0.01, "#0.00"},                  // a power of ten adds its own count
        {"#,##0.00", 25.4, "#,##0.00"},         // in to mm: the numbers grow
        {"#,##0", 1, "#,##0"},
        {"", 0.5, ""},
        {"0.0%", 0.5, "0.0%"},
        {"0.00E+00", 0.5, "0.00E+00"},
        {"#,##0;(#,##0)", 0.5, "#,##0;(#,##0)"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(kv::store::ConvertedPattern(c.pattern, c.factor), c.converted)
            << c.pattern << " x " << c.factor;
    }
}

// With the value shown: the English figure's significant digits, and no zeros past the
// pattern's own decimals that say nothing.
TEST(ConvertedPattern, GivesAShownValueTheDigitsOfItsEnglishFigure) {
    const struct {
        const char* what;
        const char* pattern;
        double factor;
        double shown;
        const char* text;
    } cases[] = {
        {"4.5 MPa typed (652.7 psi)", "#,##0.0", 0.00689476, 4.5, "4.5"},
        {"28,000 MPa typed (4,061,026 psi)", "#,##0", 0.00689476, 28000, "28,000"},
        {"4,050,000 psi", "#,##0", 0.00689476, 4050000 * 0.00689476, "27,923.78"},
        {"650.0 psi", "#,##0.0", 0.00689476, 650 * 0.00689476, "4.482"},
        {"50 MPa/m typed (184.2 pci)", "#,##0.0", 0.271447, 50, "50.0"},
        {"150.0 pci", "#,##0.0", 0.271447, 150 * 0.271447, "40.72"},
        {"0.35 psi: one digit", "#,##0.0", 0.00689476, 0.35 * 0.00689476, "0.002"},
        {"0: the pattern's own decimals", "#,##0.0", 0.00689476, 0, "0.0"},
        {"in to mm: as the pattern", "0.00", 25.4, 165.1, "165.10"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(
            kv::vb::Format(c.shown, kv::store::ConvertedPattern(c.pattern, c.factor, c.shown)),
            c.text)
            << c.what;
    }
}

// True when the metric text gives the exact metric value as closely as the English text's
// significant digits give the English one: within half a unit of its last such digit. Zeros that
// a metric figure leaves off past its pattern's own decimals ("3,048.0" m for 10,000.0 ft) are
// no digits lost.
bool KeepsDigits(const std::string& english, const std::string& metric, double exactMetric) {
    const int digits = kv::store::SignificantDigits(english);
    if (digits == 0 || exactMetric == 0) return true;
    const std::optional<double> shown = kv::vb::ParseNumber(metric);
    if (!shown) return false;
    const int leading = static_cast<int>(std::floor(std::log10(std::abs(exactMetric))));
    const double halfUnit = 0.5 * std::pow(10.0, leading - digits + 1);
    return std::abs(*shown - exactMetric) <= halfUnit * (1 + 1e-9);
}

class MetricDisplay : public ::testing::Test {
  protected:
    void SetUp() override {
        ASSERT_NO_FATAL_FAILURE(kvtest::OpenTemplateWorkFile(folder_.dir(), kvtest::Scratch()));
    }
    void TearDown() override { kv::store::MetricFlag = 0; }

    // The text of (name, dim1, dim2) holding the English value, in English and in metric units.
    static std::pair<std::string, std::string> Shown(
        const std::string& name, const Variant& dim1, const Variant& dim2, double english,
        std::string (*get)(const std::string&, const Variant&,
                           const Variant&) = kv::store::GetProjectValueText) {
        kv::store::ProjectDatabase->Execute(
            "UPDATE Project SET RValue = ?, SValue = NULL WHERE Name = ? AND Dim1 IS ? AND "
            "Dim2 IS ?",
            {Variant(english), Variant(name), dim1, dim2});
        kv::store::MetricFlag = 0;
        std::string inEnglish = get(name, dim1, dim2);
        kv::store::MetricFlag = -1;
        std::string inMetric = get(name, dim1, dim2);
        kv::store::MetricFlag = 0;
        return {inEnglish, inMetric};
    }

    kvtest::ProgramFolderCopy folder_;
};

// Values of every size, among them the ones the coarse metric patterns lost: slab Ec 4,050 ksi,
// subgrade MR 10,000 psi, modulus of rupture 650.0 psi, a total thickness of 23.5 in.
TEST_F(MetricDisplay, EveryVariableKeepsItsDigitsInMetricUnits) {
    const double values[] = {0.35, 6.5, 23.5, 650, 2312.5, 10000, 4050000};
    std::vector<std::string> coarse;
    const auto variables = kv::store::ProgramDatabase->OpenRecordset(
        "SELECT Name, Dim1, Dim2, Units FROM Variable WHERE Format IS NOT NULL AND Units IS NOT "
        "NULL",
        kv::db::RecordsetType::Snapshot);
    int converting = 0;
    for (; !variables->Eof(); variables->MoveNext()) {
        const std::string name = variables->Field("Name").toString();
        const Variant dim1 = variables->Field("Dim1").isNull() ? Null : Variant(1);
        const Variant dim2 = variables->Field("Dim2").isNull() ? Null : Variant(1);
        bool converts = false;
        kv::store::MetricFlag = -1;
        const double factor = kv::store::GetConversionFactor(variables->Field("Units"));
        kv::store::MetricFlag = 0;
        for (double x : values) {
            const auto [english, metric] = Shown(name, dim1, dim2, x);
            converts = converts || english != metric;
            if (!KeepsDigits(english, metric, x * factor))
                coarse.push_back(name + ": " + english + " shown as " + metric);
        }
        converting += converts;
    }
    ASSERT_GT(converting, 0) << "no variable converts: the table tested nothing";
    std::string list;
    for (const std::string& line : coarse) list += "\n  " + line;
    EXPECT_EQ(list, "") << "metric displays coarser than their English ones";
}

// A cost row's quantity is shown in the row's unit and its unit cost per that unit.
TEST_F(MetricDisplay, CostRowsKeepTheirDigitsInEveryMetricUnit) {
    const struct {
        const char* english;
        const char* metric;
        double factor;  // metric = English x factor
    } units[] = {
        {"sq yd", "sq m", 0.83612736}, {"ton (e)", "ton (m)", 0.90718474},
        {"In feet", "In cm", 30.48},   {"cu yd", "cu m", 0.764554857984},
        {"gal", "liter", 3.785411784},
    };
    const double amounts[] = {0.35, 7, 100, 7040};
    for (const auto& u : units) {
        for (double amount : amounts) {
            const Variant row(1), alt(1);
            const auto unitIs = [&](const char* unit) {
                kv::store::SetProjectValue("InitialUnit", row, alt, Variant(unit));
            };
            // A quantity: stored in the row's unit, as the cost pages keep it.
            unitIs(u.english);
            kv::store::MetricFlag = 0;
            const auto [qEnglish, unused] =
                Shown("InitialQuantity", row, alt, amount, kv::store::GetInitialCostValueText);
            unitIs(u.metric);
            const auto [unusedToo, qMetric] = Shown("InitialQuantity", row, alt, amount * u.factor,
                                                    kv::store::GetInitialCostValueText);
            EXPECT_TRUE(KeepsDigits(qEnglish, qMetric, amount * u.factor))
                << amount << " " << u.english << " shown as " << qMetric << " " << u.metric;
            // A unit cost: per the row's unit, so the metric figure is the English one / factor.
            unitIs(u.english);
            const auto [cEnglish, unused3] =
                Shown("InitialUnitCost", row, alt, amount, kv::store::GetInitialCostValueText);
            unitIs(u.metric);
            const auto [unused4, cMetric] = Shown("InitialUnitCost", row, alt, amount / u.factor,
                                                  kv::store::GetInitialCostValueText);
            EXPECT_TRUE(KeepsDigits(cEnglish, cMetric, amount / u.factor))
                << amount << " per " << u.english << " shown as " << cMetric << " per " << u.metric;
        }
    }
}

}  // namespace
