// A report made in a run with others is the report made alone: the tables several reports share
// (subgrade support, adjustment factors, traffic inputs) are rewritten by each report's writers,
// and no report takes what a later one wrote. Read back from the printed PDF files and the
// exported RTF files.
#include <fstream>
#include <sstream>

#include "common/ini.h"
#include "pdf_text.h"
#include "report_run_fixture.h"

namespace {

using kv::vb::Null;
using kv::vb::Variant;
namespace rp = kv::reports;

using kvtest::Flat;

// The controls of each group of the Reports tab that one run can tick together, in the order the
// run makes their reports.
struct Group {
    const char* what;
    std::vector<const char*> controls;
};
const Group kGroups[] = {
    {"new design", {"rbNDopR", "rbNDopF"}},
    {"overlays",
     {"rbOVopBP", "rbOVopUP", "rbOVopWT", "rbOVopAFP", "rbOVopAA", "rbOVopAP", "rbOVopAAP"}},
    {"traffic", {"rbTRopTrAx", "rbTRopTrVe", "rbTRopTrTr"}},
};

std::string ReadFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

class ReportsAloneOrTogether : public kvtest::ReportRunTest {
  protected:
    void SetUp() override {
        ReportRunTest::SetUp();
        rp::SetReportClock([] { return std::string("2026-12-15 07:00"); });
        storeProject();
    }
    void TearDown() override {
        rp::SetReportClock(nullptr);
        kv::store::ProjectFileName.clear();
        kv::store::MetricFlag = 0;
        ReportRunTest::TearDown();
    }

    static void put(const char* name, const char* value) {
        kvtest::PutValue(name, Null, Null, value);
    }

    // Screens whose values tell the reports apart: each overlay's own adjustment factors (the
    // bonded overlay's 0.96 and 0.97, the AC overlay of AC/PCC's 0.85 ...), the existing and the
    // new rigid pavement's k, and traffic whose period was never chosen, which the axle and
    // vehicle screens show as Year and the traffic inputs screen as Day.
    static void storeProject() {
        for (auto [name, value] :
             {std::pair{"K", "72"}, {"EXISTK", "125.1"},   {"MRSG", "5000"},
              {"MRSB", "15000"},    {"SBD", "6"},          {"SGD", "10"},
              {"LS", "1"},          {"ACACPCFJC", "0.96"}, {"ACACPCFDUR", "0.85"},
              {"ACACPCACT", "3.5"}, {"ACACPCFAC", "0.9"},  {"ACPCFJC", "0.98"},
              {"ACPCFDUR", "0.90"}, {"ACPCFFAT", "0.95"},  {"BOLFJC", "0.94"},
              {"BOLFDUR", "0.96"},  {"BOLFFAT", "0.97"},   {"UBOLFJCU", "0.92"},
              {"EXISTRM", "4500"},  {"EXISTRM2", "6200"},  {"DEPTH", "10.5"},
              {"SN", "5.2"},        {"TrInADTT", "1200"},  {"AW51", "12"},
              {"NA53", "40"}})
            put(name, value);
        kvtest::PutValue("AxleType", Variant(1), Null, "Single");
        kvtest::PutValue("AxleWeight", Variant(1), Null, "18");
        kvtest::PutValue("NumOfAxles", Variant(1), Null, "100");
    }

    // The flat text of each report of one Reports-tab run of the controls, printed with Print
    // Report window by window.
    std::vector<std::string> printedRun(const std::vector<const char*>& controls) {
        tick(controls);
        press(kv::shell::kReportButtonControl);
        tick(controls);
        std::vector<std::string> texts;
        for (rp::ReportsPreview* w : windows()) {
            const int before = printer_.printed;
            QTest::mouseClick(w->button("PrintRep"), Qt::LeftButton);
            if (!QTest::qWaitFor([&] { return printer_.printed == before + 1; },
                                 kvtest::kEventTimeoutMs)) {
                ADD_FAILURE() << "nothing printed";
                return texts;
            }
            std::string all;
            for (const std::string& page : kvtest::PdfPages(pdf_.path)) all += page;
            texts.push_back(Flat(all));
            if (const char* keep = std::getenv("KV_REPORT_PDFS"))  // a folder for pages to look at
                std::filesystem::copy_file(
                    pdf_.path,
                    std::string(keep) + "/" + (kv::store::MetricFlag ? "metric " : "english ") +
                        w->windowTitle().section("  Report", 0, 0).replace('/', '_').toStdString() +
                        (controls.size() > 1 ? " (run)" : "") + ".pdf",
                    std::filesystem::copy_options::overwrite_existing);
        }
        for (rp::ReportsPreview* w : windows()) w->closeWindow();
        QApplication::processEvents();
        return texts;
    }

    // Prints every report of the group alone, then all of them in one run: the same texts.
    void expectAloneAsTogether(const Group& g) {
        SCOPED_TRACE(g.what);
        std::vector<std::string> alone;
        for (const char* control : g.controls) {
            const std::vector<std::string> texts = printedRun({control});
            ASSERT_EQ(texts.size(), 1u) << control;
            alone.push_back(texts[0]);
        }
        const std::vector<std::string> together = printedRun(g.controls);
        ASSERT_EQ(together.size(), alone.size());
        for (size_t i = 0; i < alone.size(); ++i) EXPECT_EQ(together[i], alone[i]) << g.controls[i];
    }

    // The contents of the RTF files of one export of the controls, by file name without the
    // prefix, which names the export.
    std::map<std::string, std::string> exportedRun(const std::vector<const char*>& controls,
                                                   const std::string& prefix) {
        tick(controls);
        dialogs_.inputs.push_back(prefix);
        press("cmdbExport");
        tick(controls);
        std::map<std::string, std::string> files;
        for (const auto& e : std::filesystem::directory_iterator(folder() + "/ExportDt")) {
            const std::string name = e.path().filename().string();
            if (name.rfind(prefix + "_", 0) == 0)
                files[name.substr(prefix.size() + 1)] = ReadFile(e.path().string());
        }
        return files;
    }
};

// The strong check: every report of a group printed alone and printed in one run of the whole
// group gives the same text, page for page; in English and in metric units.
TEST_F(ReportsAloneOrTogether, EveryReportPrintsInARunAsItPrintsAlone) {
    for (const Group& g : kGroups) {
        ASSERT_NO_FATAL_FAILURE(expectAloneAsTogether(g));
    }
}

TEST_F(ReportsAloneOrTogether, EveryReportPrintsInARunAsItPrintsAloneInMetricUnits) {
    kv::store::MetricFlag = -1;
    for (const Group& g : kGroups) {
        ASSERT_NO_FATAL_FAILURE(expectAloneAsTogether(g));
    }
}

// What the user first saw: the bonded overlay printed with the AC overlay of AC/PCC took that
// screen's durability description and no fatigue description; the axle report printed with the
// traffic factors report took that screen's period.
TEST_F(ReportsAloneOrTogether, AReportKeepsItsOwnDescriptionsAndPeriodInARun) {
    const std::vector<std::string> overlays = printedRun({"rbOVopBP", "rbOVopAAP"});
    ASSERT_EQ(overlays.size(), 2u);
    for (const char* shown : {"Durability adjustment factor (Fdur) 0.96",
                              "Durability Durability cracking exists, but no spalling.",
                              "Fatigue Few transverse cracks/punchouts exist."})
        EXPECT_NE(overlays[0].find(shown), std::string::npos) << shown << "\n" << overlays[0];
    EXPECT_EQ(overlays[0].find("Substancial"), std::string::npos) << overlays[0];
    EXPECT_NE(overlays[1].find("Durability Extensive cracking and severe spalling exists."),
              std::string::npos)
        << overlays[1];

    const std::vector<std::string> traffic = printedRun({"rbTRopTrAx", "rbTRopTrTr"});
    ASSERT_EQ(traffic.size(), 2u);
    EXPECT_NE(traffic[0].find("Year"), std::string::npos) << traffic[0];
    EXPECT_EQ(traffic[0].find("Day"), std::string::npos) << traffic[0];
    EXPECT_NE(traffic[1].find("Day"), std::string::npos) << traffic[1];
}

// The export of a whole group writes each report's file as the export of that report alone.
TEST_F(ReportsAloneOrTogether, EveryReportExportsInARunAsItExportsAlone) {
    kv::common::IniFileName = folder() + "/brax.ini";
    kv::common::WriteIniString("OfficePath", "OfficePath", folder() + "/Reports",
                               kv::common::IniFileName);
    kv::store::ProjectFileName = "/home/u/Route 9.kvl";
    int exports = 0;
    for (const Group& g : kGroups) {
        SCOPED_TRACE(g.what);
        std::map<std::string, std::string> alone;
        for (const char* control : g.controls) {
            const auto files = exportedRun({control}, "alone" + std::to_string(++exports));
            ASSERT_EQ(files.size(), 1u) << control;
            alone.insert(files.begin(), files.end());
        }
        const auto together = exportedRun(g.controls, "run" + std::to_string(++exports));
        ASSERT_EQ(together.size(), alone.size());
        for (const auto& [file, contents] : alone) {
            ASSERT_EQ(together.count(file), 1u) << file;
            EXPECT_EQ(together.at(file), contents) << file;
        }
    }
}

}  // namespace
