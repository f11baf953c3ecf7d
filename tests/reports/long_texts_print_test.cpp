// Long project texts on paper: a text block, a grid cell and the running page header's text of
// every length up to a megabyte print whole, page after page, never over the footer, beside every
// figure of the report; read back from the printed PDF file (pdftotext) and the preview, whose
// window opens with a megabyte text.
#include <QApplication>
#include <QTest>
#include <QTextDocument>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "page_margins.h"
#include "pdf_text.h"
#include "platform/ui/report_control.h"
#include "platform/ui/report_layout.h"
#include "platform/ui/report_pages.h"
#include "report_db_fixture.h"
#include "reports/report_preview.h"
#include "reports/report_tables.h"
#include "support/waits.h"

namespace {

namespace rp = kv::reports;
namespace ui = kv::ui;
using kv::vb::Variant;
using kvtest::Box;

// About the lines of 9.5-point type that the body of a page holds between its header and footer
// (684 points of 11.05-point lines, less the two page lines).
constexpr int kLinesOfAPage = 58;

// The text of `count` numbered words ("kw000001"), one a line or joined by blanks, so that each
// word tells its place and a word lost or moved is found.
std::string Numbered(int count, bool lines) {
    std::string text;
    char word[16];
    for (int i = 1; i <= count; ++i) {
        std::snprintf(word, sizeof word, "kw%06d", i);
        if (i > 1) text += lines ? '\n' : ' ';
        text += word;
    }
    return text;
}
// Numbered words filling `characters` characters (nine a word with its blank).
int WordsOf(size_t characters) {
    return static_cast<int>((characters + 8) / 9);
}

// The words of each page of a PDF file with their places, in the order they are drawn.
std::vector<std::vector<Box>> PdfPageWords(const std::string& pdf) {
    std::vector<std::vector<Box>> pages;
    const auto html = kvtest::Run("pdftotext -bbox " + kvtest::Quoted(pdf) + " - 2>/dev/null");
    if (!html) {
        ADD_FAILURE() << "pdftotext could not read " << pdf;
        return pages;
    }
    const std::string& s = *html;
    const auto number = [&](size_t at, const char* name) {
        const size_t from = s.find(name, at) + std::char_traits<char>::length(name);
        return std::strtod(s.c_str() + from, nullptr);
    };
    for (size_t at = 0; (at = s.find('<', at)) != std::string::npos; ++at) {
        if (s.compare(at, 6, "<page ") == 0) pages.emplace_back();
        if (s.compare(at, 6, "<word ") != 0 || pages.empty()) continue;
        const size_t open = s.find('>', at) + 1;
        const size_t close = s.find('<', open);
        pages.back().push_back({number(at, "xMin=\""), number(at, "yMin=\""), number(at, "xMax=\""),
                                number(at, "yMax=\""), s.substr(open, close - open)});
        at = close - 1;
    }
    return pages;
}

// The most words that a failure names.
constexpr size_t kShownWords = 5;

// The words of every page that lie on or below the rule over the footer, other than the
// footer's own words ("Project file: long.kvl", "Page 2 of 9"), each with its page (the first
// few).
std::vector<std::string> WordsOverTheFooter(const std::vector<std::vector<Box>>& pages) {
    std::vector<std::string> over;
    for (size_t p = 0; p < pages.size(); ++p) {
        const auto& words = pages[p];
        double footer = -1;  // the top of the footer's line
        for (size_t i = 0; i + 1 < words.size(); ++i)
            if (words[i].word == "Project" && words[i + 1].word == "file:")
                footer = std::max(footer, words[i].yMin);
        if (footer < 0) {
            over.push_back("page " + std::to_string(p + 1) + " has no footer");
            continue;
        }
        for (const Box& w : words) {
            const bool onFooterLine = std::abs(w.yMin - footer) < 1;
            const bool footerWord = onFooterLine && w.word.rfind("kw", 0) != 0;
            // The rule lies three points over the footer's line.
            if (w.yMax > footer - 3 && !footerWord)
                over.push_back(w.word + " on page " + std::to_string(p + 1) + " at y " +
                               std::to_string(w.yMin));
            if (over.size() >= kShownWords) return over;
        }
    }
    return over;
}

// The numbered words 1 to count that do not read in order in the words (the first of them, and
// how many), skipping on each page the running header's copy of a text from "Agency:" to its
// ellipsis.
std::string MissingWords(const std::vector<std::vector<Box>>& pages, int count) {
    int next = 1;
    for (const auto& words : pages) {
        size_t skipTo = 0;
        for (size_t i = 0; i < words.size(); ++i) {
            if (words[i].word == "Agency:") {
                for (size_t k = i; k < words.size(); ++k)
                    if (words[k].word.find("\u2026") != std::string::npos) {
                        skipTo = k + 1;
                        break;
                    }
            }
            if (i < skipTo) continue;
            const std::string& w = words[i].word;
            if (w.size() == 8 && w.rfind("kw", 0) == 0 && std::atoi(w.c_str() + 2) == next) ++next;
        }
    }
    if (next > count) return "";
    return "from word " + std::to_string(next) + ", " + std::to_string(count - next + 1) + " of " +
           std::to_string(count) + " words";
}

class LongTextsPrint : public kvtest::ReportDbTest {
  protected:
    void SetUp() override {
        kvtest::ReportDbTest::SetUp();
        kv::store::ProjectFileName = programDir().file("Projects/long.kvl");
    }
    void TearDown() override {
        kv::store::ProjectFileName.clear();
        kvtest::ReportDbTest::TearDown();
    }
};

// Each long text prints whole over as many pages as it takes: none of its lines over the footer
// or off the page, the running header's copy cut to its lines with an ellipsis, the report's
// figures printed beside it, and the preview shows the text whole as well.
TEST_F(LongTextsPrint, EveryTextPrintsWholeBesideEveryFigure) {
    enum class Place { Company, PavementItem, Agency };
    const struct Case {
        const char* what;
        Place place;
        int words;
        bool lines;  // one word a line, else words wrapped in their column
    } cases[] = {
        {"Company, one line short of a page", Place::Company, kLinesOfAPage - 1, true},
        {"Company, a page and a half", Place::Company, kLinesOfAPage * 3 / 2, true},
        {"Company, 100,000 characters", Place::Company, WordsOf(100000), false},
        {"pavement item of row 4, one line short of a page", Place::PavementItem, kLinesOfAPage - 1,
         true},
        {"pavement item of row 4, a page and a half", Place::PavementItem, kLinesOfAPage * 3 / 2,
         true},
        {"pavement item of row 4, 100,000 characters", Place::PavementItem, WordsOf(100000), false},
        {"Agency, one line short of a page", Place::Agency, kLinesOfAPage - 1, true},
        {"Agency, a page and a half", Place::Agency, kLinesOfAPage * 3 / 2, true},
        {"Agency, 100,000 characters", Place::Agency, WordsOf(100000), false},
        {"Agency, 1 MB", Place::Agency, WordsOf(1024 * 1024 + 1), false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string text = Numbered(c.words, c.lines);
        put("Agency", c.place == Place::Agency ? text : "Michigan DOT");
        put("Company", c.place == Place::Company ? text : "Northern Paving");
        put("JobNumber", "I-94-2026");
        put("DEPTH", "10.25");
        put("RIGE18", "12,500,000");
        put("PavDesc", Variant(1), Variant(1), "Alternative A: HMA");
        put("InitialItem", Variant(1), Variant(1), "Asphalt Concrete");
        put("InitialItemCost", Variant(1), Variant(1), "250000");
        for (int k = 1; k <= 3; ++k) {
            const bool isLong = c.place == Place::PavementItem && k == 3;
            put("RehabItem", Variant(k), Variant(1),
                isLong ? text : "Overlay " + std::to_string(k));
            put("RehabYear", Variant(k), Variant(1), std::to_string(5 * k));
            put("RehabItemCost", Variant(k), Variant(1), std::to_string(20000 + 1000 * k));
        }
        ASSERT_TRUE(rp::WriteGenInfoReport(*report_));
        ASSERT_TRUE(rp::WriteRigidDesignReport(*report_));
        rp::WriteCostAnalysisReport(*report_);
        // The rigid report shows the slab; the cost report the item cost of the long row.
        const bool cost = c.place == Place::PavementItem;
        const std::string code = cost ? "LCA1" : "DeR";
        const std::vector<std::string> figures =
            cost ? std::vector<std::string>{"23,000", "250,000"}
                 : std::vector<std::string>{"10.25 in", "12,500,000"};

        const ui::ReportDocument doc = ui::BuildReport(
            ui::ReadLayoutFile(kvtest::builtProgramDir() + "/Reports/Rep_" + code + ".vsr"),
            *report_);
        const std::string pdf = programDir().file("long.pdf");
        const int count = ui::PrintReportToPdf(doc, QString::fromStdString(pdf), "long");
        if (const char* keep = std::getenv("KV_REPORT_PDFS"))  // a folder for pages to look at
            std::filesystem::copy_file(pdf, std::string(keep) + "/" + c.what + ".pdf",
                                       std::filesystem::copy_options::overwrite_existing);
        const std::vector<std::vector<Box>> pages = PdfPageWords(pdf);
        ASSERT_EQ(static_cast<int>(pages.size()), count);
        EXPECT_EQ(MissingWords(pages, c.words), "");
        EXPECT_EQ(WordsOverTheFooter(pages), std::vector<std::string>{});
        std::vector<Box> all;
        for (const auto& page : pages) all.insert(all.end(), page.begin(), page.end());
        EXPECT_EQ(kvtest::WordsOutsideTheMargins(all), std::vector<std::string>{});
        for (const std::string& figure : figures)
            EXPECT_TRUE(kvtest::HoldsText(all, figure)) << figure;
        // The running header of each later page copies the agency's text only as far as its lines
        // go, and says that it is cut.
        for (size_t p = 1; c.place == Place::Agency && p < pages.size(); ++p) {
            bool cut = false;
            for (const Box& w : pages[p]) cut = cut || w.word.find("\u2026") != std::string::npos;
            EXPECT_TRUE(cut) << "page " << p + 1;
        }
        // The preview holds the same text to its last word.
        const std::string preview = ui::MakeReportDocument(doc)->toPlainText().toStdString();
        const std::string last = text.substr(text.size() - 8);
        EXPECT_NE(preview.find(last), std::string::npos) << last;
    }
}

// The preview window of the rigid report with an agency of a megabyte opens as File > Print opens
// it (the report shown, the window on screen and fitted to the page) and shows the agency to its
// last word. How long it takes is measured in bench/ (BM_OpenPreviewWithMegabyteText).
TEST_F(LongTextsPrint, APreviewOfAMegabyteTextShowsItToItsLastWord) {
    const std::string text = Numbered(WordsOf(1024 * 1024 + 1), false);
    put("Agency", text);
    put("DEPTH", "10.25");
    put("RIGE18", "12,500,000");
    ASSERT_TRUE(rp::WriteGenInfoReport(*report_));
    ASSERT_TRUE(rp::WriteRigidDesignReport(*report_));
    const ui::ReportData data = ui::TakeReportData(*report_, {});
    rp::ReportsPreview* window = rp::MakeReportsPreview();
    window->report()->ReportFileName =
        QString::fromStdString(kvtest::builtProgramDir() + "/Reports/Rep_DeR.vsr");
    window->report()->HoldData(data);
    window->report()->PrintDevice = 0;
    window->report()->PrintReport();
    window->showNormal();
    rp::FitReportPreviewToPage(window);
    QApplication::processEvents();
    const std::string shown = window->report()->document()->toPlainText().toStdString();
    const std::string last = text.substr(text.size() - 8);
    EXPECT_NE(shown.find(last), std::string::npos) << last;
    window->closeWindow();
    ASSERT_TRUE(QTest::qWaitFor([] { return rp::ReportsPreview::openCount() == 0; },
                                kvtest::kEventTimeoutMs));
}

}  // namespace
