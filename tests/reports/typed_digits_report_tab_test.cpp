// The traffic inputs of a grid or a vehicle typed with more digits than their format shows print
// as their boxes show them, through the Reports tab as the user makes a report: its preview,
// Print Report to a PDF and Export as RTF, in either unit system.
#include <filesystem>
#include <fstream>
#include <sstream>

#include "common/ini.h"
#include "report_run_fixture.h"

namespace {

using kv::vb::Null;
using kv::vb::Variant;

class TypedDigitsReportTab : public kvtest::ReportRunTest {
  protected:
    void SetUp() override {
        ReportRunTest::SetUp();
        kv::common::IniFileName = folder() + "/brax.ini";
        kv::common::WriteIniString("OfficePath", "OfficePath", folder() + "/Reports",
                                   kv::common::IniFileName);
        kv::store::ProjectFileName = "/home/u/I-94 job.final.kvl";
    }
    void TearDown() override {
        kv::store::ProjectFileName.clear();
        kv::store::MetricFlag = 0;
        ReportRunTest::TearDown();
    }
    // The text of the one report the Reports tab made for control, as its preview shows it.
    std::string previewed(const char* control) {
        tick({control});
        press(kv::shell::kReportButtonControl);
        tick({control});
        if (windows().size() != 1u) return {};
        const std::string text = windows()[0]->report()->document()->toPlainText().toStdString();
        for (auto* w : windows()) w->closeWindow();
        QApplication::processEvents();
        return text;
    }
    // The RTF file of the one report Export made for control.
    std::string exported(const char* control, const std::string& title) {
        const std::string file = folder() + "/ExportDt/I-94 job_" + title + ".rtf";
        std::filesystem::remove(file);
        tick({control});
        dialogs_.inputs.push_back(std::string());
        press("cmdbExport");
        tick({control});
        std::ifstream in(file, std::ios::binary);
        std::stringstream s;
        s << in.rdbuf();
        return s.str();
    }
};

// Number of axles 1500.25 printed "1,500.3" and an axle load of 18.25 kips "Single 18.3 kips".
TEST_F(TypedDigitsReportTab, TrafficGridAndVehicleInputsPrintAsTyped) {
    const struct {
        const char* what;
        const char* control;
        const char* title;
        const char* variable;
        Variant row;
        const char* typedEnglish;
        const char* typedMetric;
        const char* shownEnglish;
        const char* shownMetric;
    } cases[] = {
        {"number of axles", "rbTRopTrAx", "ESAL Determination by Axle Data", "NumOfAxles",
         Variant(1), "1500.25", "1500.25", "1,500.25", "1,500.25"},
        {"axle load", "rbTRopTrAx", "ESAL Determination by Axle Data", "AxleWeight", Variant(1),
         "18.25", "81.25", "18.25", "81.25"},
        {"vehicle axle load", "rbTRopTrVe", "ESAL Data by Vehicle Type", "AW51", Null, "18.25",
         "81.25", "18.25", "81.25"},
        {"number of vehicles", "rbTRopTrVe", "ESAL Data by Vehicle Type", "NA53", Null, "100.25",
         "100.25", "100.25", "100.25"},
    };
    storeTrafficAndCosts();
    kvtest::PutValue("AT51", Null, Null, "1");
    kvtest::PutValue("NumOfAxles", Variant(1), Null, "1000");
    for (const auto& c : cases) {
        for (const bool metric : {false, true}) {
            SCOPED_TRACE(std::string(c.what) + (metric ? " metric" : ""));
            kv::store::MetricFlag = metric ? -1 : 0;
            kv::store::SetProjectValue(c.variable, c.row, Null,
                                       Variant(metric ? c.typedMetric : c.typedEnglish));
            const std::string shown = metric ? c.shownMetric : c.shownEnglish;
            ASSERT_EQ(kv::store::GetProjectValueText(c.variable, c.row, Null), shown);
            EXPECT_NE(previewed(c.control).find(shown), std::string::npos) << "preview";
            EXPECT_NE(printed(c.control).find(shown), std::string::npos) << "PDF";
            EXPECT_NE(exported(c.control, c.title).find(shown), std::string::npos) << "RTF";
            dialogs_.calls.clear();
        }
    }
}

}  // namespace
