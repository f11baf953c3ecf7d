// A value printed beside its unit ends where its unit does: a unit that is empty (a structural
// number in English units) leaves no blank after the value, in the report, its RTF and its PDF,
// so that right-aligned figures line up under their headings.
#include <QString>
#include <fstream>
#include <regex>
#include <sstream>

#include "pdf_text.h"
#include "platform/ui/report_layout.h"
#include "platform/ui/report_pages.h"
#include "platform/ui/rtf_writer.h"
#include "report_db_fixture.h"
#include "report_layouts.h"
#include "reports/report_tables.h"

namespace {

using kvtest::kCodes;
using kvtest::Layout;
namespace rp = kv::reports;
namespace ui = kv::ui;
using kv::vb::Variant;

// A statement of a layout whose value ends in a unit ("{SN:0.00} {GenInfo.uSN}"): its label, or
// its heading for a grid column.
struct UnitLine {
    bool column = false;
    std::string label;
    std::string line;
};

std::vector<UnitLine> UnitLines(const std::string& layout) {
    const std::regex unitLine(
        R"(^(?:only \S+ )?(field|column) ([^|]*)\|([^|]*\}\s+\{[^}:]+\})\s*(?:\|.*)?$)");
    std::vector<UnitLine> lines;
    std::istringstream in(layout);
    std::string line;
    std::smatch m;
    while (std::getline(in, line)) {
        if (std::regex_match(line, m, unitLine))
            lines.push_back({m[1] == "column", kv::vb::Trim(m[2].str()), line});
    }
    return lines;
}

// The texts the report shows under a label or a column heading, in the order of the report.
std::vector<std::string> ValuesOf(const ui::ReportDocument& doc, const UnitLine& u) {
    std::vector<std::string> values;
    for (const ui::ReportBlock& b : doc.blocks) {
        if (!u.column && b.kind == ui::ReportBlock::Kind::Field && b.label == u.label)
            values.push_back(b.text);
        if (!u.column || b.kind != ui::ReportBlock::Kind::Grid) continue;
        for (size_t c = 0; c < b.headers.size(); ++c) {
            if (b.headers[c] != u.label) continue;
            for (const auto& row : b.rows) values.push_back(row[c]);
        }
    }
    return values;
}

class ReportUnits : public kvtest::ReportDbTest {
  protected:
    // Every table of the report database with at least one row, every number in it 2, every
    // text "x" and every unit (a text field named u...) empty, so that every value of every
    // layout prints, each beside an empty unit.
    void fillWithEmptyUnits() {
        for (const std::string& table : report_->TableNames()) {
            const kv::db::TableDef def = report_->GetTableDef(table);
            auto rs = report_->OpenRecordset(table, kv::db::RecordsetType::Dynaset);
            if (rs->Eof()) {
                rs->AddNew();
                rs->Update();
                rs->MoveFirst();
            }
            for (; !rs->Eof(); rs->MoveNext()) {
                rs->Edit();
                for (const kv::db::FieldDef& f : def.fields) {
                    const bool text =
                        f.type == kv::db::FieldType::Text || f.type == kv::db::FieldType::Memo;
                    const bool unit = text && (f.name[0] == 'u' || f.name[0] == 'U');
                    rs->SetField(f.name, unit ? Variant("") : text ? Variant("x") : Variant(2));
                }
                rs->Update();
            }
            rs->Close();
        }
    }
};

// Every value of every layout that prints a unit ends at its last character when the unit is
// empty: in the report as built and in its RTF (no "2.00 \cell", no "2.00 \par").
TEST_F(ReportUnits, AValueBesideAnEmptyUnitEndsWithoutABlank) {
    ASSERT_NO_FATAL_FAILURE(fillWithEmptyUnits());
    const std::regex blankBeforeEnd(R"([0-9.,] \\(cell|par))");
    size_t checked = 0;
    for (const char* code : kCodes) {
        const std::string layout = Layout(code);
        const ui::ReportDocument doc = ui::BuildReport(layout, *report_);
        const std::string rtf = ui::ReportToRtf(doc);
        for (const UnitLine& u : UnitLines(layout)) {
            SCOPED_TRACE(std::string(code) + ": " + u.line);
            const std::vector<std::string> values = ValuesOf(doc, u);
            ASSERT_FALSE(values.empty()) << "the line prints nothing";
            std::vector<std::string> blankEnded;
            for (const std::string& value : values) {
                ASSERT_FALSE(value.empty());
                if (value.back() == ' ') blankEnded.push_back("\"" + value + "\"");
            }
            EXPECT_EQ(blankEnded, std::vector<std::string>{});
            checked += values.size();
        }
        SCOPED_TRACE(code);
        std::smatch m;
        EXPECT_FALSE(std::regex_search(rtf, m, blankBeforeEnd)) << m.str();
    }
    // Every layout but the cost ones prints a unit beside a value.
    EXPECT_GE(checked, 100u);
}

// The flexible design report as written in English units, where a structural number has no
// unit: the layer's SN ends where its heading does, in the RTF and on the printed page.
TEST_F(ReportUnits, AStructuralNumberInEnglishEndsUnderItsHeading) {
    for (const auto& [name, value] : {std::pair{"SN", "4.40"}, {"FLEXE18", "5000000"}})
        put(name, value);
    putRow("LDLayerMat", 1, "Asphalt Concrete");
    putRow("LDLayerCoef", 1, "0.44");
    putRow("LDDrainCoef", 1, "1");
    putRow("LDLayerThick", 1, "4");
    putRow("LDLayerStructNo", 1, "1.76");
    ASSERT_TRUE(rp::WriteGenInfoReport(*report_));
    ASSERT_TRUE(rp::WriteFlexPavementDesignReport(*report_));
    const ui::ReportDocument doc = ui::BuildReport(Layout("DeF"), *report_);

    const std::string rtf = ui::ReportToRtf(doc);
    EXPECT_NE(rtf.find(" 1.76\\cell"), std::string::npos) << rtf;
    EXPECT_NE(rtf.find(" 4.40\\par"), std::string::npos) << "the design SN\n" << rtf;

    const std::string pdf = programDir().file("units_DeF.pdf");
    ASSERT_GT(ui::PrintReportToPdf(doc, QString::fromStdString(pdf), "DeF"), 0);
    const std::vector<kvtest::Box> words = kvtest::PdfWords(pdf);
    const auto cell = std::find_if(words.begin(), words.end(),
                                   [](const kvtest::Box& w) { return w.word == "1.76"; });
    ASSERT_NE(cell, words.end());
    // The heading's last word, "SN" of "Layer SN": the nearest "SN" above the cell.
    const kvtest::Box* heading = nullptr;
    for (const kvtest::Box& w : words) {
        if (w.word == "SN" && w.yMax <= cell->yMin && (!heading || w.yMin > heading->yMin))
            heading = &w;
    }
    ASSERT_NE(heading, nullptr);
    EXPECT_NEAR(cell->xMax, heading->xMax, 0.5);
}

}  // namespace
