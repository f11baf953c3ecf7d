// Printed reports keep their blocks whole wherever the lines before them place a block, at the
// foot of a page or over its end: a section's heading and every line of it on one page of the
// PDF and kept with the next in the RTF, and each vehicle of the vehicle report with its axles.
// Each report is made from the report tables its writers fill and read back with pdftotext.
#include <algorithm>
#include <filesystem>
#include <map>
#include <regex>
#include <sstream>

#include "lcca/lcca_report.h"
#include "pdf_text.h"
#include "platform/ui/report_layout.h"
#include "platform/ui/report_pages.h"
#include "platform/ui/rtf_writer.h"
#include "report_db_fixture.h"
#include "reports/report_tables.h"

namespace {

namespace rp = kv::reports;
namespace ui = kv::ui;
using kv::vb::Variant;
using kvtest::PdfPages;

const char* const kCodes[] = {"DeF",       "DeR",  "OvAA", "OvAAP", "OvAFP", "OvAP", "OvBP", "OvUP",
                              "OvUP_Part", "OvWT", "TrAx", "TrVe",  "TrTr",  "LCA1", "LCA2"};

// The lines of the pages in order, each with its page (0-based) and without its leading blanks.
struct PrintedLine {
    int page;
    std::string text;
};
std::vector<PrintedLine> Lines(const std::vector<std::string>& pages) {
    std::vector<PrintedLine> lines;
    for (size_t p = 0; p < pages.size(); ++p) {
        std::istringstream in(pages[p]);
        for (std::string line; std::getline(in, line);) {
            const size_t start = line.find_first_not_of(' ');
            if (start != std::string::npos)
                lines.push_back({static_cast<int>(p), line.substr(start)});
        }
    }
    return lines;
}

// True when the printed line is the label's: the label alone, or followed by the gap before its
// value.
bool IsLineOf(const std::string& line, const std::string& label) {
    return line.compare(0, label.size(), label) == 0 &&
           (line.size() == label.size() || line.compare(label.size(), 2, "  ") == 0);
}

// The page of the first line of the label at or after line `from`; -1 when none.
int PageOf(const std::vector<PrintedLine>& lines, const std::string& label, size_t from = 0) {
    for (size_t i = from; i < lines.size(); ++i)
        if (IsLineOf(lines[i].text, label)) return lines[i].page;
    return -1;
}

// The format of the RTF paragraph or row that holds the label ("label\tab" of a line, "label\par"
// of a heading): from its \pard to the label; "" when not found.
std::string RtfFormatOf(const std::string& rtf, const std::string& label) {
    size_t at = rtf.find(ui::RtfEscape(label) + "\\tab ");
    if (at == std::string::npos) at = rtf.find(ui::RtfEscape(label) + "\\par");
    if (at == std::string::npos) at = rtf.find(ui::RtfEscape(label) + "\\cell");
    if (at == std::string::npos) return "";
    const size_t pard = rtf.rfind("\\pard", at);
    return rtf.substr(pard, at - pard);
}

bool Has(const std::string& text, const std::string& part) {
    return text.find(part) != std::string::npos;
}

// Words put into the six project texts the reports print under "Project", 25 at most in each:
// each line of words more pushes the lines below them down, over the page break.
void PushWithProjectTexts(int words) {
    for (const char* name :
         {"Location", "Company", "Contractor", "Engineer", "Agency", "JobNumber"}) {
        std::string text;
        for (int w = 0; w < std::min(words, 25); ++w) text += "Lakeshore ";
        words = std::max(0, words - 25);
        kvtest::PutValue(name, kv::vb::Null, kv::vb::Null, text.c_str());
    }
}

class ReportSections : public kvtest::ReportDbTest {
  protected:
    void SetUp() override {
        kvtest::ReportDbTest::SetUp();
        kv::store::ProjectFileName = programDir().file("Projects/I-94 job.kvl");
    }
    void TearDown() override {
        kv::store::ProjectFileName.clear();
        kvtest::ReportDbTest::TearDown();
    }

    static std::string Layout(const std::string& code) {
        return ui::ReadLayoutFile(kvtest::builtProgramDir() + "/Reports/Rep_" + code + ".vsr");
    }

    // Writes every report table in the unit system of `metric` (the values typed in English).
    void write(short metric) {
        kv::store::MetricFlag = metric;
        bool support = false;
        ASSERT_TRUE(rp::WriteGenInfoReport(*report_));
        ASSERT_TRUE(rp::WriteTrAxReport(*report_));
        ASSERT_TRUE(rp::WriteTrVeReport(*report_));
        ASSERT_TRUE(rp::WriteTrTrReport(*report_));
        ASSERT_TRUE(rp::WriteRigidDesignReport(*report_));
        ASSERT_TRUE(rp::WriteFlexPavementDesignReport(*report_));
        rp::WriteCostAnalysisReport(*report_);
        ASSERT_TRUE(kv::lcca::WriteLCCAnalysisReport(*report_));
        for (const char* code : {"OvAA", "OvAAP", "OvAFP", "OvAP", "OvBP", "OvUP", "OvWT"})
            ASSERT_TRUE(rp::WriteOverlayReport(code, *report_, support));
        kv::store::MetricFlag = 0;
    }

    // The report as the layout makes it from the tables, and the text of its printed pages.
    struct Made {
        ui::ReportDocument doc;
        std::vector<std::string> pages;
    };
    Made print(const std::string& code, const std::string& name) {
        Made made{ui::BuildReport(Layout(code), *report_), {}};
        const std::string pdf = programDir().file(name + ".pdf");
        const int count = ui::PrintReportToPdf(made.doc, QString::fromStdString(pdf),
                                               QString::fromStdString(code));
        if (const char* keep = std::getenv("KV_REPORT_PDFS"))  // a folder for pages to look at
            std::filesystem::copy_file(pdf, std::string(keep) + "/" + name + ".pdf",
                                       std::filesystem::copy_options::overwrite_existing);
        made.pages = PdfPages(pdf);
        EXPECT_EQ(static_cast<int>(made.pages.size()), count) << code;
        return made;
    }
};

// A block of a report: its heading and the labels of its lines in order.
struct Block {
    std::string heading;
    std::vector<std::string> labels;
};

// The sections of the report without a grid or a label printed twice (lines that a reader
// tells apart), each with its heading and its lines' labels.
std::vector<Block> Sections(const ui::ReportDocument& doc) {
    std::vector<Block> all;
    std::map<std::string, int> printed;
    bool grid = false;
    for (const ui::ReportBlock& b : doc.blocks) {
        if (b.kind == ui::ReportBlock::Kind::Heading) {
            if (!all.empty() && grid) all.pop_back();
            all.push_back({b.text, {}});
            grid = false;
        } else if (b.kind == ui::ReportBlock::Kind::Field && !all.empty()) {
            all.back().labels.push_back(b.label);
            ++printed[b.label];
        } else if (b.kind == ui::ReportBlock::Kind::Grid) {
            grid = true;
        }
    }
    if (!all.empty() && grid) all.pop_back();
    std::erase_if(all, [&](const Block& s) {
        return s.labels.empty() ||
               std::any_of(s.labels.begin(), s.labels.end(),
                           [&](const std::string& l) { return printed[l] > 1; });
    });
    return all;
}

// Page furniture: the header, the title "(continued)" and the line under it, which the words
// of the project texts wrap.
bool IsFurniture(const std::string& line) {
    return Has(line, "Karvel ") || Has(line, "(continued)") ||
           line.rfind("Project description:", 0) == 0 || line.rfind("Agency:", 0) == 0 ||
           std::regex_match(line, std::regex("(Lakeshore\\s*)+(Agency:.*)?"));
}

// The block is printed whole on one page: the page of its heading, or -1 (with a failure) when
// a line is on another page. `moved` is set when the block starts a page after the first: the
// lines before it left no room for it on the page before.
int ExpectWholeOnOnePage(const std::vector<PrintedLine>& lines, const Block& block, bool& moved) {
    size_t at = 0;
    while (at < lines.size() && !IsLineOf(lines[at].text, block.heading)) ++at;
    if (at == lines.size()) {
        ADD_FAILURE() << "no heading " << block.heading;
        return -1;
    }
    const int page = lines[at].page;
    bool whole = true;
    for (const std::string& label : block.labels) {
        const int p = PageOf(lines, label, at);
        EXPECT_EQ(p, page) << label << " of " << block.heading;
        whole = whole && p == page;
    }
    bool first = page > 0;
    for (size_t k = at; k-- > 0 && lines[k].page == page;)
        first = first && IsFurniture(lines[k].text);
    moved = moved || first;
    return whole ? page : -1;
}

// In the RTF every line of the block but its last keeps with the next, its heading too.
void ExpectKeptInRtf(const std::string& rtf, const Block& block) {
    std::vector<std::string> kept = {block.heading};
    kept.insert(kept.end(), block.labels.begin(), block.labels.end() - 1);
    for (const std::string& label : kept) {
        const std::string format = RtfFormatOf(rtf, label);
        ASSERT_FALSE(format.empty()) << label;
        EXPECT_TRUE(Has(format, "\\keepn")) << label << ": " << format;
    }
}

// Cost Report (A) with the Project ID empty, four initial items and the maintenance and
// rehabilitation rows at 8 % over 30 years: however many rows push it down, the life-cycle cost
// block (its heading and six totals) is printed on one page and kept together in the RTF, in
// both unit systems; some of the row counts push it whole onto the next page.
TEST_F(ReportSections, TheLifeCycleCostBlockStaysWithItsHeading) {
    put("InterestRate", "8");
    put("InflationRate", "4");
    put("DiscountRate", "4");
    put("AnalysisPeriodA", "30");
    put("PavDesc", Variant(1), Variant(1), "Alternative A: HMA");
    const char* const items[] = {"Asphalt Concrete", "Granular Base", "Embankment", "Guardrail"};
    for (int i = 1; i <= 4; ++i) {
        put("InitialItem", Variant(i), Variant(1), items[i - 1]);
        put("InitialItemCost", Variant(i), Variant(1), std::to_string(150000 + 30000 * i));
    }
    const Block block{"Life-cycle cost (dollars)",
                      {"Initial cost", "Maintenance and rehabilitation cost",
                       "Total cost in today's money", "Total inflated cost",
                       "Total discounted cost (present worth)", "Equivalent uniform annual cost"}};
    for (const short metric : {short(0), short(-1)}) {
        bool moved = false;
        for (int rows = 1; rows <= 24; ++rows) {
            SCOPED_TRACE(std::to_string(rows) + " maintenance rows" + (metric ? ", metric" : ""));
            put("RehabQuantity", Variant(1), Variant(1), "2");
            put("RehabUnitCost", Variant(1), Variant(1), "1500");
            for (int k = 2; k <= 24; ++k) {
                const bool row = k <= rows;
                put("RehabItem", Variant(k), Variant(1), row ? "Overlay " + std::to_string(k) : "");
                put("RehabYear", Variant(k), Variant(1), row ? std::to_string(k) : "");
                put("RehabItemCost", Variant(k), Variant(1),
                    row ? std::to_string(20000 + 500 * k) : "");
            }
            ASSERT_NO_FATAL_FAILURE(write(metric));
            const Made made = print("LCA1", "lcc_" + std::to_string(rows) + (metric ? "m" : "e"));
            ASSERT_GE(ExpectWholeOnOnePage(Lines(made.pages), block, moved), 0)
                << made.pages.back();
            ExpectKeptInRtf(ui::ReportToRtf(made.doc), block);
        }
        EXPECT_TRUE(moved) << "no row count placed the block at a page end";
    }
}

// Every report keeps each section of lines (its result block included) whole on one page and
// kept together in the RTF, however far longer project texts push it down, in both unit systems;
// the texts place a section at the end of a page of every report that runs onto a second page.
TEST_F(ReportSections, EveryResultBlockStaysWholeOnOnePage) {
    put("DEPTH", "10.25");
    put("SN", "5.12");
    put("RIGE18", "12,500,000");
    put("FLEXE18", "9,800,000");
    put("K", "250");
    put("UBOLDEPTH", "8.5");
    put("BOLDEPTH", "3");
    put("AT51", "1");
    put("AW51", "18");
    for (int i = 1; i <= 12; ++i) {
        putRow("AxleType", i, i % 2 ? "Single" : "Tandem");
        putRow("AxleWeight", i, std::to_string(10 + i));
        putRow("NumOfAxles", i, "120");
    }
    put("PavDesc", Variant(1), Variant(1), "Alternative A: HMA");
    put("PavDesc", Variant(1), Variant(2), "Alternative B: PCC");
    put("InitialItemCost", Variant(1), Variant(1), "250000");
    for (const short metric : {short(0), short(-1)}) {
        std::map<std::string, bool> moved;  // a section, pushed onto the next page whole
        std::map<std::string, bool> done;   // its last section so
        std::map<std::string, bool> ranOn;  // printed on more than one page
        for (int words = 0; words <= 150 && done.size() < std::size(kCodes); words += 10) {
            PushWithProjectTexts(words);
            ASSERT_NO_FATAL_FAILURE(write(metric));
            for (const char* code : kCodes) {
                if (done.count(code)) continue;
                SCOPED_TRACE(std::string(code) + ", " + std::to_string(words) + " words" +
                             (metric ? ", metric" : ""));
                const Made made = print(code, code + std::to_string(words));
                const std::vector<Block> sections = Sections(made.doc);
                ASSERT_FALSE(sections.empty());
                const std::vector<PrintedLine> lines = Lines(made.pages);
                const std::string rtf = ui::ReportToRtf(made.doc);
                if (made.pages.size() > 1) ranOn[code] = true;
                for (const Block& section : sections) {
                    bool pushed = false;
                    ASSERT_GE(ExpectWholeOnOnePage(lines, section, pushed), 0) << made.pages.back();
                    ExpectKeptInRtf(rtf, section);
                    if (pushed) moved[code] = true;
                    if (pushed && &section == &sections.back()) done[code] = true;
                }
            }
        }
        for (const char* code : kCodes)
            EXPECT_TRUE(moved.count(code) || !ranOn.count(code))
                << code << ": no section placed at a page end";
    }
}

// The vehicle report keeps each vehicle with its axles on one page: no page starts with an axle
// whose vehicle is on the page before, however far the project texts push them down, and the
// RTF keeps each vehicle's lines together but lets the page break between two vehicles; in both
// unit systems.
TEST_F(ReportSections, AVehicleKeepsItsAxles) {
    const int lastAxle[] = {53, 56, 59, 62, 65, 70};
    const char* const counts[] = {"NA53", "NA56", "NA59", "NA62", "NA65", "NA70"};
    for (int v = 0; v < 6; ++v) {
        put(counts[v], std::to_string(100 + 10 * v));
        for (int n = lastAxle[v] - (v == 5 ? 4 : 2); n <= lastAxle[v]; ++n) {
            put("AT" + std::to_string(n), n % 2 ? "1" : "2");
            put("AW" + std::to_string(n), std::to_string(12 + (n % 3) * 11));
        }
    }
    for (const short metric : {short(0), short(-1)}) {
        bool moved = false;
        for (int words = 0; words <= 100; words += 3) {
            SCOPED_TRACE(std::to_string(words) + " words" + (metric ? ", metric" : ""));
            PushWithProjectTexts(words);
            ASSERT_NO_FATAL_FAILURE(write(metric));
            const Made made = print("TrVe", "vehicles" + std::to_string(words));
            int vehiclePage = -1, lastPage = -1;
            std::string vehicle;
            for (const PrintedLine& line : Lines(made.pages)) {
                if (line.text.rfind("Vehicle ", 0) == 0) {
                    vehicle = line.text.substr(0, line.text.find(':'));
                    // A vehicle that starts a page after the previous vehicle's axles.
                    if (vehiclePage >= 0 && line.page == lastPage + 1) moved = true;
                    vehiclePage = line.page;
                } else if (line.text.rfind("Axle ", 0) == 0) {
                    EXPECT_EQ(line.page, vehiclePage) << vehicle << ", " << line.text;
                    lastPage = line.page;
                }
            }
            ASSERT_EQ(vehicle, "Vehicle 6");
            // The RTF: within a vehicle every line keeps with the next; the last axle of a
            // vehicle does not keep with the next vehicle.
            const std::string rtf = ui::ReportToRtf(made.doc);
            size_t at = rtf.find("Vehicle 1: number of vehicles");
            ASSERT_NE(at, std::string::npos);
            const size_t end = rtf.find("Design ESALs", at);
            for (size_t next; (next = rtf.find("\\par\n", at)) < end; at = next + 5) {
                const size_t pard = rtf.rfind("\\pard", next);
                const std::string paragraph = rtf.substr(pard, next - pard);
                const size_t following = rtf.find("\\pard", next);
                const bool lastOfVehicle =
                    rtf.compare(rtf.find(' ', following) + 1, 5, "Axle ") != 0;
                if (!Has(paragraph, "Axle ") && !Has(paragraph, "Vehicle ")) continue;
                EXPECT_EQ(Has(paragraph, "\\keepn"), !lastOfVehicle) << paragraph;
            }
        }
        EXPECT_TRUE(moved) << "the texts never placed a vehicle at a page end";
    }
}

}  // namespace
