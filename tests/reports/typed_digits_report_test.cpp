// Every input a report prints shows there as its box shows it: typed with more digits than its
// format shows, in either unit system, in the preview and the RTF of every report whose layout
// prints it (the PDF prints the preview's document).
#include <QTextDocument>
#include <algorithm>
#include <cmath>
#include <map>
#include <optional>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "platform/ui/report_control.h"
#include "platform/ui/report_layout.h"
#include "platform/ui/rtf_writer.h"
#include "report_db_fixture.h"
#include "report_layouts.h"
#include "reports/report_run.h"
#include "reports/report_tables.h"

namespace {

namespace rp = kv::reports;
namespace ui = kv::ui;
using kv::vb::Variant;
using kvtest::kCodes;
using kvtest::Layout;
using kvtest::SourceVariable;

// An input variable as the program database defines it: its format, unit, rows and ranges.
struct InputVariable {
    std::string name, format;
    Variant units, low, high, lowMetric, highMetric;
    bool rows = false, columns = false;
};

// Every input of a screen, by name in upper case: a field no calculation writes, numeric.
std::map<std::string, InputVariable> InputVariables() {
    std::map<std::string, InputVariable> inputs;
    const auto rs = kv::store::ProgramDatabase->OpenRecordset(
        "SELECT DISTINCT Variable.Name, Variable.Format, Variable.Units, Variable.Dim1, "
        "Variable.Dim2, Variable.Low, Variable.High, Variable.LowMetric, Variable.HighMetric "
        "FROM Field INNER JOIN Variable ON Field.Name = Variable.Name "
        "WHERE (Field.Type IS NULL OR Field.Type <> 'O') AND Variable.Format IS NOT NULL AND "
        "Variable.Format <> '@' AND Variable.Format <> ''",
        kv::db::RecordsetType::Snapshot);
    for (; !rs->Eof(); rs->MoveNext()) {
        const std::string name = rs->Field("Name").toString();
        inputs[kv::vb::ToUpper(name)] = {name,
                                         rs->Field("Format").toString(),
                                         rs->Field("Units"),
                                         rs->Field("Low"),
                                         rs->Field("High"),
                                         rs->Field("LowMetric"),
                                         rs->Field("HighMetric"),
                                         !rs->Field("Dim1").isNull(),
                                         !rs->Field("Dim2").isNull()};
    }
    return inputs;
}

// Decimals of a pattern: its digit placeholders after the point.
int OwnDecimals(const std::string& pattern) {
    const std::size_t point = pattern.find('.');
    if (point == std::string::npos) return 0;
    return static_cast<int>(std::count_if(pattern.begin() + static_cast<long>(point), pattern.end(),
                                          [](char c) { return c == '0' || c == '#'; }));
}

// A figure within the variable's range in the units in force with one decimal more than its
// format shows, that decimal a 5, as text (the format alone would round it), and a second figure
// ten steps of the format above it.
std::optional<std::pair<std::string, std::string>> TypedWithOneMoreDecimal(const InputVariable& v) {
    const bool metric = kv::store::MetricFlag != 0;
    const Variant& low = metric ? v.lowMetric : v.low;
    const Variant& high = metric ? v.highMetric : v.high;
    const double lo = low.isNull() ? 0 : low.toDouble();
    const double hi = high.isNull() ? lo + 1000 : high.toDouble();
    const int decimals = OwnDecimals(v.format);
    const double step = std::pow(10.0, -decimals);
    double x = std::floor((lo + (hi - lo) * 0.4) / step) * step + step / 2;
    if (x > hi) x -= step;
    if (x < lo || x + 10 * step > hi) return std::nullopt;
    const std::string pattern = "0." + std::string(decimals + 1, '0');
    return std::pair{kv::vb::Format(x, pattern), kv::vb::Format(x + 10 * step, pattern)};
}

// One report field printing an input: the report, its table and field, the variable.
struct PrintedInput {
    std::string code, table, field;
    InputVariable variable;
};

// Every field of every report layout that prints an input variable.
std::vector<PrintedInput> PrintedInputs() {
    const std::map<std::string, InputVariable> inputs = InputVariables();
    const std::regex placeholder(R"(\{([^}:]+):([^}]*)\})");
    std::vector<PrintedInput> printed;
    for (const char* code : kCodes) {
        std::string grid;
        std::istringstream lines(Layout(code));
        std::string line;
        while (std::getline(lines, line)) {
            if (line.rfind("grid ", 0) == 0)
                grid = kv::vb::Trim(line.substr(5, line.find('|') - 5));
            if (line.rfind("end", 0) == 0) grid.clear();
            for (std::sregex_iterator it(line.begin(), line.end(), placeholder), end; it != end;
                 ++it) {
                const std::string name = kv::vb::Trim((*it)[1].str());
                const size_t dot = name.find('.');
                const std::string table = dot == std::string::npos ? grid : name.substr(0, dot);
                const std::string field = dot == std::string::npos ? name : name.substr(dot + 1);
                const auto input = inputs.find(kv::vb::ToUpper(SourceVariable(table, field)));
                if (input != inputs.end()) printed.push_back({code, table, field, input->second});
            }
        }
    }
    return printed;
}

// The text with the time of printing ("yyyy-MM-dd HH:mm") taken out, so that two printings of the
// same values compare equal across a change of minute.
std::string WithoutPrintTime(const std::string& text) {
    static const std::regex kPrintTime(R"(\d{4}-\d{2}-\d{2} \d{2}:\d{2})");
    return std::regex_replace(text, kPrintTime, "");
}

// The words of a text, split at white space.
std::set<std::string> Words(const std::string& text) {
    std::set<std::string> words;
    std::istringstream in(text);
    for (std::string word; in >> word;) words.insert(word);
    return words;
}

class TypedDigitsReport : public kvtest::ReportDbTest {
  protected:
    // What every report needs to list a row of its grids and an axle of every vehicle.
    void fillListedRows() {
        put("TRFACTYPE", "2");
        put("TRWAY", "2");
        putRow("AxleType", 1, "Single");
        putRow("AxleWeight", 1, "18");
        putRow("NumOfAxles", 1, "120");
        putRow("LDLayerMat", 1, "Asphalt Concrete");
        putRow("LDLayerCoef", 1, "0.44");
        putRow("LDLayerThick", 1, "4");
        for (int n = 51; n <= 70; ++n) put("AT" + std::to_string(n), "1");
        put("RehabYear", Variant(1), Variant(1), "5");
        put("RehabItem", Variant(1), Variant(1), "Overlay");
        put("InitialItem", Variant(1), Variant(1), "Asphalt surface");
    }
    // The report of code, its tables written now: its preview text and its RTF.
    std::pair<std::string, std::string> printedNow(const std::string& code) {
        bool support = false;
        EXPECT_TRUE(rp::WriteGenInfoReport(*report_));
        EXPECT_TRUE(rp::WriteReportTables(code, *report_, support, false)) << code;
        const ui::ReportDocument doc =
            ui::BuildReport(Layout(code), *report_, rp::ShownReportNumber, nullptr);
        return {ui::MakeReportDocument(doc)->toPlainText().toStdString(), ui::ReportToRtf(doc)};
    }
    void TearDown() override {
        kv::store::MetricFlag = 0;
        ReportDbTest::TearDown();
    }
};

// Every input a report prints, typed in either unit system with a decimal more than its format
// shows, prints as its box shows it (the value the program computes with) in the preview and the
// RTF, which the PDF prints from the same document.
TEST_F(TypedDigitsReport, EveryReportFieldPrintsAnInputAsTyped) {
    ASSERT_NO_FATAL_FAILURE(fillListedRows());
    const std::vector<PrintedInput> printed = PrintedInputs();
    std::string misprinted;
    int tried = 0;
    for (const PrintedInput& p : printed) {
        for (const int metric : {0, -1}) {
            kv::store::MetricFlag = metric;
            const auto figures = TypedWithOneMoreDecimal(p.variable);
            if (!figures) continue;
            const Variant dim1 = p.variable.rows ? Variant(1) : kv::vb::Null;
            const Variant dim2 = p.variable.columns ? Variant(1) : kv::vb::Null;
            // The report prints the field only when another figure typed changes it (a field
            // printed only under a condition, such as a k from the calculator, may not).
            kv::store::SetProjectValue(p.variable.name, dim1, dim2, Variant(figures->second));
            const auto other = printedNow(p.code);
            const std::string typed = figures->first;
            kv::store::SetProjectValue(p.variable.name, dim1, dim2, Variant(typed));
            const std::string shown = kv::store::GetProjectValueText(p.variable.name, dim1, dim2);
            // The box shows the value typed (the store's own table checks that).
            const std::optional<double> read = kv::vb::ParseNumber(shown);
            if (!read || std::abs(*read - kv::vb::ParseNumber(typed).value()) > 1e-9) continue;
            const auto [preview, rtf] = printedNow(p.code);
            if (WithoutPrintTime(preview) == WithoutPrintTime(other.first)) continue;
            ++tried;
            const std::string where = "\n  " + p.code + " " + p.table + "." + p.field + " (" +
                                      p.variable.name + (metric ? ", metric" : "") + "): typed " +
                                      typed + ", shown " + shown;
            if (!Words(preview).count(shown)) misprinted += where + ", not in the preview";
            if (rtf.find(shown) == std::string::npos) misprinted += where + ", not in the RTF";
        }
    }
    kv::store::MetricFlag = 0;
    ASSERT_GT(tried, 50) << "the table tried too few fields";
    EXPECT_EQ(misprinted, "") << "inputs printed otherwise than their boxes show them";
}

}  // namespace
