// Print Report of a preview window prints the pages a reviewer files: the page header and
// footer, the saved project's file and the page margins, read back from the printed PDF file.
#include <QAbstractTextDocumentLayout>
#include <QGlyphRun>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextLayout>
#include <algorithm>

#include "pdf_text.h"
#include "report_run_fixture.h"

namespace {

using kv::vb::Null;
namespace rp = kv::reports;

// The glyphs of a text laid out alone on one line in the type given, in increasing order.
std::vector<quint32> GlyphsOf(const QString& text, const QFont& font) {
    QTextLayout layout(text, font);
    layout.beginLayout();
    layout.createLine().setLineWidth(1e6);
    layout.endLayout();
    std::vector<quint32> glyphs;
    for (const QGlyphRun& run : layout.glyphRuns())
        for (quint32 g : run.glyphIndexes()) glyphs.push_back(g);
    std::sort(glyphs.begin(), glyphs.end());
    return glyphs;
}

// The glyphs that the document lays out for the first place of `text` in it, in increasing order,
// and the type of that place.
struct LaidGlyphs {
    std::vector<quint32> glyphs;
    QFont font;
};
LaidGlyphs GlyphsIn(QTextDocument& document, const QString& text) {
    const QTextCursor found = document.find(text);
    if (found.isNull()) return {};
    const QTextBlock block = found.block();
    document.documentLayout()->blockBoundingRect(block);  // lays the block out
    QTextCursor at(&document);
    at.setPosition(found.selectionStart() + 1);
    LaidGlyphs laid{{}, at.charFormat().font()};
    const int from = found.selectionStart() - block.position();
    for (const QGlyphRun& run : block.layout()->glyphRuns(from, static_cast<int>(text.size())))
        for (quint32 g : run.glyphIndexes()) laid.glyphs.push_back(g);
    std::sort(laid.glyphs.begin(), laid.glyphs.end());
    return laid;
}

class ReportPrint : public kvtest::ReportRunTest {
  protected:
    void TearDown() override {
        kv::store::ProjectFileName.clear();
        kvtest::ReportRunTest::TearDown();
    }
    void pressInWindow(rp::ReportsPreview* w, const char* button) {
        QTest::mouseClick(w->button(button), Qt::LeftButton);
        QApplication::processEvents();
    }
};

TEST_F(ReportPrint, PrintReportPrintsThePageHeaderFooterAndMargins) {
    kv::store::ProjectFileName = folder() + "/Projects/Route 9.final.kvl";
    kvtest::PutValue("JobNumber", Null, Null, "I-94-2026");
    kvtest::PutValue("DEPTH", Null, Null, "10.5");
    tick({"rbNDopR"});
    press(kv::shell::kReportButtonControl);
    ASSERT_EQ(windows().size(), 1u);
    pressInWindow(windows()[0], "PrintRep");
    ASSERT_EQ(printer_.printed, 1);

    const std::vector<std::string> pages = kvtest::PdfPages(pdf_.path);
    ASSERT_EQ(pages.size(), 1u);
    for (const char* shown : {"Karvel 1.0.0", "Report made ", "Project file: Route 9.final.kvl",
                              "Page 1 of 1", "Project description", "I-94-2026", "10.50 in"})
        EXPECT_NE(pages[0].find(shown), std::string::npos) << shown << "\n" << pages[0];
    // Every word within the 0.75 inch (54 point) margins of the 612 by 792 point letter page.
    for (const kvtest::Box& w : kvtest::PdfWords(pdf_.path)) {
        EXPECT_GE(w.xMin, 54 - 0.5) << w.word;
        EXPECT_LE(w.xMax, 612 - 54 + 0.5) << w.word;
        EXPECT_GE(w.yMin, 54 - 0.5) << w.word;
        EXPECT_LE(w.yMax, 792 - 54 + 0.5) << w.word;
    }
}

// Print Report reads the layout again: when it cannot, the failure is told and nothing is
// printed, so that the user does not wait for a page that never comes.
TEST_F(ReportPrint, APrintWhoseLayoutCannotBeReadIsTold) {
    storeTrafficAndCosts();
    tick({"rbTRopTrAx"});
    press(kv::shell::kReportButtonControl);
    ASSERT_EQ(windows().size(), 1u);
    std::filesystem::remove(std::filesystem::path(folder()) / "Reports" / "Rep_TrAx.vsr");
    pressInWindow(windows()[0], "PrintRep");
    ASSERT_EQ(dialogs_.Messages().size(), 1u);
    EXPECT_EQ(dialogs_.Messages()[0].rfind("Printing the report failed: ", 0), 0u)
        << dialogs_.Messages()[0];
    EXPECT_EQ(printer_.printed, 0);
    EXPECT_FALSE(windows()[0]->closed());
}

// Print Report reads the layout again: a layout damaged after its report was made is told,
// naming the layout and why, and nothing is printed.
TEST_F(ReportPrint, ALayoutDamagedAfterItsReportWasMadeIsToldAtPrint) {
    namespace fs = std::filesystem;
    storeTrafficAndCosts();
    tick({"rbTRopTrAx"});
    const std::string layout = folder() + "/Reports/Rep_TrAx.vsr";
    for (const kvtest::DamagedLayout& d : kvtest::DamagedLayouts()) {
        SCOPED_TRACE(d.what);
        fs::remove_all(layout);
        fs::copy_file(kvtest::builtProgramDir() + "/Reports/Rep_TrAx.vsr", layout);
        dialogs_.calls.clear();
        press(kv::shell::kReportButtonControl);
        ASSERT_EQ(windows().size(), 1u);
        ASSERT_TRUE(windows()[0]->report()->rendered());
        EXPECT_EQ(kvtest::DamageLayout("TrAx", d), layout);
        const kvtest::PipeRelease release(layout);
        fs::remove(pdf_.path);
        pressInWindow(windows()[0], "PrintRep");
        EXPECT_EQ(dialogs_.Messages(),
                  std::vector<std::string>{"Printing the report failed: The report layout " +
                                           layout + " cannot be read: " + d.why + "."});
        EXPECT_EQ(printer_.printed, 0);
        EXPECT_FALSE(fs::exists(pdf_.path)) << "no page of the damaged layout is printed";
        EXPECT_FALSE(release.released()) << "the program waited on the pipe";
        windows()[0]->closeWindow();
        QApplication::processEvents();
    }
}

// A layout written on Windows, its degree sign and dash one byte each, is read: the report shows
// and prints its heading as written.
TEST_F(ReportPrint, ALayoutWithWindows1252BytesIsShownAndPrinted) {
    storeTrafficAndCosts();
    std::ofstream(folder() + "/Reports/Rep_TrAx.vsr", std::ios::binary | std::ios::trunc)
        << kvtest::Windows1252AxleLayout();
    tick({"rbTRopTrAx"});
    press(kv::shell::kReportButtonControl);
    EXPECT_TRUE(dialogs_.calls.empty()) << ::testing::PrintToString(dialogs_.Messages());
    ASSERT_EQ(windows().size(), 1u);
    ASSERT_TRUE(windows()[0]->report()->rendered());
    EXPECT_NE(windows()[0]->report()->document()->toPlainText().toStdString().find(
                  kvtest::kWindows1252Heading),
              std::string::npos);
    pressInWindow(windows()[0], "PrintRep");
    ASSERT_EQ(printer_.printed, 1);
    std::string all;
    for (const std::string& page : kvtest::PdfPages(pdf_.path)) all += page;
    EXPECT_NE(all.find(kvtest::kWindows1252Heading), std::string::npos) << all;
}

// A script whose letters take their forms from their neighbours (Arabic) is shown and printed
// with its letters joined, in a text of its own and inside a Latin one, while Latin type stays
// as it was, without ligatures, so that "fine" copied out of the PDF reads as written.
TEST_F(ReportPrint, ArabicIsShownAndPrintedJoinedAndLatinAsWritten) {
    kvtest::PutValue("Location", Null, Null, "طريق عليكم");
    kvtest::PutValue("Agency", Null, Null, "Office of fine findings");
    kvtest::PutValue("Company", Null, Null, "Fine finishes سلام Ltd");
    kvtest::PutValue("DEPTH", Null, Null, "10.5");
    tick({"rbNDopR"});
    press(kv::shell::kReportButtonControl);
    ASSERT_EQ(windows().size(), 1u);
    pressInWindow(windows()[0], "PrintRep");
    ASSERT_EQ(printer_.printed, 1);
    std::string printed;
    for (const std::string& page : kvtest::PdfPages(pdf_.path)) printed += page;
    QTextDocument& shown = *windows()[0]->report()->document();
    const struct {
        const char* what;
        const char* text;
        bool joined;
        // As the PDF's text reads it: joined letters in their presentation forms.
        const char* printed;
    } cases[] = {
        {"an Arabic text", "عليكم", true, "ﻋﻠﻴﻜﻢ"},
        {"an Arabic word inside a Latin text", "سلام", true, "ﺳﻼم"},
        {"a Latin text", "fine findings", false, "fine findings"},
        {"a Latin text around an Arabic word", "Fine finishes", false, "Fine finishes"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_NE(printed.find(c.printed), std::string::npos) << printed;
        const LaidGlyphs laid = GlyphsIn(shown, QString::fromUtf8(c.text));
        ASSERT_FALSE(laid.glyphs.empty()) << "not shown";
        QFont type = laid.font;
        type.setStyleStrategy(c.joined ? QFont::PreferDefault : QFont::PreferNoShaping);
        EXPECT_EQ(laid.glyphs, GlyphsOf(QString::fromUtf8(c.text), type));
    }
}

}  // namespace
