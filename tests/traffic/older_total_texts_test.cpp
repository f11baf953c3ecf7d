// A design ESAL typed once keeps that text beside its number only until the traffic windows
// write or empty the number: from then on every window shows the totals exactly as a project
// without the text shows them, and a total that cannot be computed shows nothing.
#include <QLineEdit>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "design/design_screens.h"
#include "design/design_texts.h"
#include "screens/grid.h"
#include "support/waits.h"
#include "traffic/traffic_texts.h"
#include "traffic_fixture.h"

namespace {

using kvtest::TrafficWindowTest;

class OlderTotalTextsTest : public TrafficWindowTest {
  protected:
    void SetUp() override {
        TrafficWindowTest::SetUp();
        kv::design::RegisterDesignWindows();
    }
    // Fills the window and presses OK; the window may stay open (its totals are not computed).
    struct Scenario {
        const char* what;
        const char* window;
        const char* ok;
        std::function<void()> inputs;
        std::function<void(kv::screens::Form*)> fill;
    };
    // What every ESAL box of the traffic and design windows shows after the scenario, by
    // window and variable; the windows are opened one at a time.
    std::map<std::string, std::string> shownAfter(const Scenario& s, bool olderTexts) {
        EXPECT_TRUE(kv::store::NewProject());
        setTrafficInputs();
        if (olderTexts) {
            // As an earlier entry left them: a text beside the number it was typed for.
            set("RIGE18", "1000000000");
            set("FLEXE18", "2838600");
        }
        s.inputs();
        std::map<std::string, std::string> texts;
        auto* f = open(s.window);
        EXPECT_NE(f, nullptr);
        if (!f) return texts;
        s.fill(f);
        click(f, s.ok);
        if (find(s.window)) close(f);
        const std::vector<std::pair<const char*, std::vector<const char*>>> windows = {
            {kv::traffic::kAxleDataName, {"RIGE18", "FLEXE18"}},
            {kv::traffic::kVehicleDataName, {"RIGE18", "FLEXE18"}},
            {kv::traffic::kTrafficFactorName, {"RIGE18", "FLEXE18"}},
            {kv::design::kRigidDesignName, {"RIGE18"}},
            {kv::design::kFlexibleDesignName, {"FLEXE18"}},
            {kv::design::kCombinedDesignName, {"RIGE18", "FLEXE18"}},
        };
        for (const auto& [window, boxes] : windows) {
            auto* w = open(window);
            EXPECT_NE(w, nullptr) << window;
            if (!w) continue;
            for (const char* name : boxes)
                texts[std::string(window) + " " + name] = box(w, name)->text().toStdString();
            close(w);
        }
        for (const char* name : {"RIGE18", "FLEXE18"})
            texts[std::string("stored ") + name] = shown(name);
        return texts;
    }
};

TEST_F(OlderTotalTextsTest, EveryWindowShowsTheTotalsAsIfNoTextHadBeenTyped) {
    const auto axleRow = [](kv::screens::Form* f) {
        auto* grid = control<kv::screens::Grid>(f, "Grid");
        ASSERT_NE(grid, nullptr);
        grid->editCell(1, 0, "Single");
        grid->editCell(1, 1, "30");
        grid->editCell(1, 2, "100000000");
        QApplication::processEvents();
    };
    const std::vector<Scenario> scenarios = {
        {"axle data of trillions", kv::traffic::kAxleDataName, "cmdClose", [] {}, axleRow},
        {"traffic factor with a held non-code", kv::traffic::kTrafficFactorName, "cmdOK",
         [] {
             set("TRFACTYPE", "3");
             set("TRWAY", "1.5");
             kv::store::SetProjectRValue("TrPer", 4);
         },
         [](kv::screens::Form* f) {
             enterAll(f, {{"TrInADTT", "1000"}, {"TrInRESAL", "1"}, {"TrInFESAL", "1"}});
         }},
        {"axle data with a held non-code", kv::traffic::kAxleDataName, "cmdClose",
         [] {
             set("TRFACTYPE", "3");
             set("TRWAY", "1.5");
             kv::store::SetProjectRValue("TrPer", 4);
         },
         axleRow},
    };
    for (const Scenario& s : scenarios) {
        SCOPED_TRACE(s.what);
        const std::map<std::string, std::string> without = shownAfter(s, false);
        dialogs_.calls.clear();
        const std::map<std::string, std::string> with = shownAfter(s, true);
        EXPECT_EQ(with, without);
        dialogs_.calls.clear();
    }
}

}  // namespace
