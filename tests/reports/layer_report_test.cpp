// The layer thickness determination as a user works it, and the flexible design report that
// prints its layers: a deleted layer's shortfall reaches the additional thickness at once, and
// what the grid leaves empty the report prints empty.
#include <QHeaderView>

#include "design/design_texts.h"
#include "platform/vb/convert.h"
#include "report_run_fixture.h"
#include "screens/engine_state.h"
#include "screens/grid.h"
#include "screens/unit_switch.h"
#include "shell/window_catalog.h"
#include "store/project_store.h"

namespace {

using kv::screens::Form;
using kv::screens::Grid;

class LayerReport : public kvtest::ReportRunTest {
  protected:
    void SetUp() override {
        kvtest::ReportRunTest::SetUp();
        kv::shell::RegisterProgramWindows();
    }
    void TearDown() override {
        // Other tests of this program run without the screens' results checks.
        for (const char* screen :
             {"DeR", "DeF", "DeS", "OvAA", "OvAFP", "OvWT", "OvAAP", "OvAP", "OvBP", "OvUP"})
            kv::screens::SetScreenResultsCheck(screen, nullptr);
        for (int i = 0; i < 10; ++i) dialogs_.answers.push_back(kv::sys::Answer::No);
        kvtest::ReportRunTest::TearDown();
    }
    // The grid row selected by a click on its heading, then the Delete key, answered Yes.
    void deleteRow(Grid* grid, int row) {
        QHeaderView* rows = grid->verticalHeader();
        QTest::mouseClick(rows->viewport(), Qt::LeftButton, {},
                          QPoint(rows->width() / 2, rows->sectionViewportPosition(row - 1) +
                                                        rows->sectionSize(row - 1) / 2));
        QApplication::processEvents();
        dialogs_.answers.push_back(kv::sys::Answer::Yes);
        key(Qt::Key_Delete);
    }
};

// A solved flexible design of SN 4.40 and three layers: 0.44 x 4 = 1.76, 0.14 x 6 = 0.84,
// 0.11 x 8 = 0.88 (m = 1). The last layer typed needs (4.40 - 3.48) / 0.11 = 8.36 in more; the
// second deleted, it needs (4.40 - 2.64) / 0.11 = 16.00 in.
TEST_F(LayerReport, ADeletedLayerReachesTheAdditionalThicknessAndTheReport) {
    for (const auto& [name, value] : {std::pair{"SN", "4.4"},
                                      {"FLEXE18", "5000000"},
                                      {"FLEXREL", "95"},
                                      {"FLEXDEV", "0.45"},
                                      {"RM", "5000"},
                                      {"FLEXPO", "4.2"},
                                      {"FLEXPT", "2.5"}})
        kvtest::PutValue(name, kv::vb::Null, kv::vb::Null, value);
    Form* lay = kv::screens::WindowRegistry::instance().show("LayDet");
    QApplication::processEvents();
    ASSERT_NE(lay, nullptr);
    Grid* grid = lay->findChild<Grid*>();
    ASSERT_NE(grid, nullptr);
    const char* layers[][3] = {{"0.44", "1", "4"}, {"0.14", "1", "6"}, {"0.11", "1", "8"}};
    for (int r = 0; r < 3; ++r) {
        for (int c = 0; c < 3; ++c) enterCell(grid, r + 1, c + 1, layers[r][c]);
    }
    ASSERT_EQ(grid->cellText(3, 5), "8.36");

    deleteRow(grid, 2);
    ASSERT_EQ(grid->cellText(2, 3), "8.00") << "the third layer moved up";
    EXPECT_EQ(qobject_cast<QLineEdit*>(lay->controlByName("SSN"))->text(), "2.64");
    EXPECT_EQ(grid->cellText(2, 5), "16.00");
    EXPECT_EQ(grid->cellText(1, 5), "");

    // The flexible design report, ticked on the project window's Reports tab.
    tick({"rbNDopF"});
    press(kv::shell::kReportButtonControl);
    ASSERT_EQ(windows().size(), 1u) << (dialogs_.calls.empty() ? "" : dialogs_.calls.back().text);
    const QString shown = windows()[0]->report()->document()->toPlainText();
    EXPECT_TRUE(shown.contains("16.00 in")) << shown.toStdString();
    EXPECT_FALSE(shown.contains("8.36")) << shown.toStdString();
    EXPECT_FALSE(shown.contains("0.00 in")) << "an empty cell prints empty\n"
                                            << shown.toStdString();
}

// The flexible design solved for SN, two layers on the layer screen reached by its button
// (0.44 x 4 = 1.76 and 0.11 x 31.5 = 3.465, SSN 5.225), the screen closed keeping SN, then the
// reliability raised from 95 to 99 and SN solved again. The printed report's second layer needs
// (SN - 5.225) / 0.11 more for the SN it prints, and its check says the layers fall short,
// whether or not the layer screen was seen again; in English and metric units.
TEST_F(LayerReport, TheLayerRowsFollowTheSnSolvedLast) {
    const struct {
        const char* what;
        bool metric;
        bool layerScreenSeenAgain;
    } cases[] = {
        {"English units", false, false},
        {"metric units", true, false},
        {"layer screen seen again", false, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        TearDown();
        SetUp();
        auto& registry = kv::screens::WindowRegistry::instance();
        Form* design = registry.show("DeF");
        QApplication::processEvents();
        ASSERT_NE(design, nullptr);
        enterAll(design, {{"FLEXE18", "5,000,000"},
                          {"FLEXREL", "95"},
                          {"FLEXDEV", "0.35"},
                          {"RM", "5,000"},
                          {"FLEXPO", "4.4"},
                          {"FLEXPT", "2.5"}});
        const auto solve = [&] {
            clickInto(design, "SN");
            QTest::mouseClick(qobject_cast<QAbstractButton*>(
                                  design->controlByName(kv::design::kSolveButtonControl)),
                              Qt::LeftButton);
            QApplication::processEvents();
        };
        solve();
        const double first = kv::store::GetProjectRValue("SN");
        ASSERT_GT(first, 4);

        QTest::mouseClick(
            qobject_cast<QAbstractButton*>(design->controlByName(kv::design::kLayerButtonControl)),
            Qt::LeftButton);
        QApplication::processEvents();
        Form* lay = registry.find("LayDet");
        ASSERT_NE(lay, nullptr);
        Grid* grid = lay->findChild<Grid*>();
        const char* layers[][3] = {{"0.44", "1", "4"}, {"0.11", "1", "31.5"}};
        for (int r = 0; r < 2; ++r) {
            for (int col = 0; col < 3; ++col) enterCell(grid, r + 1, col + 1, layers[r][col]);
        }
        const auto additional = [](double sn) { return (sn - 5.225) / 0.11; };
        ASSERT_EQ(grid->cellText(2, 5).toStdString(), kv::vb::Format(additional(first), "0.00"));
        dialogs_.answers.push_back(kv::sys::Answer::No);
        QTest::mouseClick(qobject_cast<QAbstractButton*>(lay->controlByName("Command2")),
                          Qt::LeftButton);
        ASSERT_TRUE(QTest::qWaitFor([&] { return registry.find("LayDet") == nullptr; },
                                    kvtest::kEventTimeoutMs));

        enter(design, "FLEXREL", "99");
        solve();
        const double second = kv::store::GetProjectRValue("SN");
        ASSERT_GT(second, 5.3);
        if (c.layerScreenSeenAgain) {
            registry.show("LayDet");
            QApplication::processEvents();
            dialogs_.answers.push_back(kv::sys::Answer::No);
            registry.close("LayDet");
            QApplication::processEvents();
        }
        if (c.metric) {
            clickInto(design, "FLEXREL");
            kv::screens::ApplyUnitsToCurrentForm("M");
        }
        // Metric structural numbers and thicknesses are in millimetres.
        const double factor = c.metric ? 25.4 : 1;
        const std::string unit = c.metric ? " mm" : " in";
        const std::string text = printed("rbNDopF");
        EXPECT_NE(
            text.find("Design structural number (SN) " + kv::vb::Format(second * factor, "0.00")),
            std::string::npos)
            << text;
        EXPECT_NE(text.find(kv::vb::Format(additional(second) * factor, "0.00") + unit),
                  std::string::npos)
            << text;
        EXPECT_EQ(text.find(kv::vb::Format(additional(first) * factor, "0.00") + unit),
                  std::string::npos)
            << text;
        EXPECT_NE(text.find("Selected Structure is Less Than Required."), std::string::npos)
            << text;
    }
}

// A solved flexible design of SN 4.40, as stored by its screen.
void PutFlexibleDesign() {
    for (const auto& [name, value] : {std::pair{"SN", "4.4"},
                                      {"FLEXE18", "5000000"},
                                      {"FLEXREL", "95"},
                                      {"FLEXDEV", "0.45"},
                                      {"RM", "5000"},
                                      {"FLEXPO", "4.2"},
                                      {"FLEXPT", "2.5"}})
        kvtest::PutValue(name, kv::vb::Null, kv::vb::Null, value);
}

// Two layers, a, m and D of each.
const char* const kLayers[2][3] = {{"0.44", "1", "4"}, {"0.14", "1", "6"}};

// The layers as an older file holds them: a 0 in column `column` (1 a, 2 m) of the second
// layer, the rows' structural numbers and an old additional thickness `thickness` for it.
void HoldLayersWithZero(int column, const char* thickness) {
    const char* names[] = {"LDLayerCoef", "LDDrainCoef", "LDLayerThick"};
    for (int r = 0; r < 2; ++r)
        for (int col = 0; col < 3; ++col)
            kvtest::PutValue(names[col], kv::vb::Variant(r + 1), kv::vb::Null,
                             r == 1 && col + 1 == column ? "0" : kLayers[r][col]);
    kvtest::PutValue("LDLayerStructNo", kv::vb::Variant(1), kv::vb::Null, "1.76");
    kvtest::PutValue("LDLayerStructNo", kv::vb::Variant(2), kv::vb::Null, "0");
    kvtest::PutValue("LDAdditThick", kv::vb::Variant(2), kv::vb::Null, thickness);
}

// A layer coefficient or drainage coefficient of 0 is a layer that adds nothing: typed into the
// grid it is taken without a word, and the row shows and prints no additional thickness, neither
// the one it had before the 0 nor a stored one that an older file holds with the 0 (10.03 in).
// SN 4.40 over 0.44 x 4 = 1.76 and 0.14 x 6 = 0.84 (m = 1): the second layer needed
// (4.40 - 2.60) / 0.14 = 12.86 in more before its 0.
TEST_F(LayerReport, ACoefficientOfZeroGivesTheRowNoAdditionalThickness) {
    const struct {
        const char* what;
        int column;          // 1 the layer coefficient, 2 the drainage coefficient
        bool typed;          // typed into the grid, else held by the project when the screen opens
        const char* before;  // the row's additional thickness before the 0
    } cases[] = {
        {"layer coefficient typed", 1, true, "12.86"},
        {"drainage coefficient typed", 2, true, "12.86"},
        {"layer coefficient held", 1, false, "10.03"},
        {"drainage coefficient held", 2, false, "10.03"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        TearDown();
        SetUp();
        PutFlexibleDesign();
        if (!c.typed) HoldLayersWithZero(c.column, c.before);
        Form* lay = kv::screens::WindowRegistry::instance().show("LayDet");
        QApplication::processEvents();
        ASSERT_NE(lay, nullptr);
        Grid* grid = lay->findChild<Grid*>();
        ASSERT_NE(grid, nullptr);
        if (c.typed) {
            for (int r = 0; r < 2; ++r) {
                for (int col = 0; col < 3; ++col) enterCell(grid, r + 1, col + 1, kLayers[r][col]);
            }
            ASSERT_EQ(grid->cellText(2, 5).toStdString(), c.before);
            dialogs_.calls.clear();
            enterCell(grid, 2, c.column, "0");
            EXPECT_EQ(dialogs_.Messages(), std::vector<std::string>{}) << "the 0 refused";
            EXPECT_EQ(kv::store::GetProjectRValueAt(c.column == 1 ? "LDLayerCoef" : "LDDrainCoef",
                                                    kv::vb::Variant(2), kv::vb::Null),
                      0);
        }
        EXPECT_EQ(grid->cellText(2, 5).toStdString(), "");
        EXPECT_TRUE(
            kv::store::GetProjectRawRValueAt("LDAdditThick", kv::vb::Variant(2), kv::vb::Null)
                .isNull());
        const std::string text = printed("rbNDopF");
        EXPECT_EQ(text.find(c.before), std::string::npos) << text;
        EXPECT_EQ(text.find("0.00 in"), std::string::npos) << "an empty cell prints empty\n"
                                                           << text;
        dialogs_.answers.push_back(kv::sys::Answer::No);
        kv::screens::WindowRegistry::instance().close("LayDet");
        QApplication::processEvents();
    }
}

// Every layer entered prints, a layer that adds nothing (a or m of 0) with its thickness and
// material too: of 0.44/1/4, 0/1/6 and 0.14/1/5 (a/m/D) the report printed rows 1 and 3 only.
// Each row reads number, material, a, m, D, the layer's SN (a x m x D, in English without unit)
// and no additional thickness but on the row typed last.
TEST_F(LayerReport, EveryLayerEnteredPrintsWithItsMaterial) {
    const struct {
        const char* what;
        const char* layers[3][4];  // material, a, m, D
        const char* rows[3];
    } cases[] = {
        {"a layer coefficient of 0",
         {{"Asphalt Concrete", "0.44", "1", "4"},
          {"Crushed Stone Base", "0", "1", "6"},
          {"Granular Subbase", "0.14", "1", "5"}},
         {"1 Asphalt Concrete 0.44 1.00 4.00 in 1.76 2",
          "2 Crushed Stone Base 0.00 1.00 6.00 in 0.00 3",
          "3 Granular Subbase 0.14 1.00 5.00 in 0.70"}},
        {"a drainage coefficient of 0",
         {{"Asphalt Concrete", "0.44", "1", "4"},
          {"Crushed Stone Base", "0.14", "0", "6"},
          {"Granular Subbase", "0.14", "1", "5"}},
         {"1 Asphalt Concrete 0.44 1.00 4.00 in 1.76 2",
          "2 Crushed Stone Base 0.14 0.00 6.00 in 0.00 3",
          "3 Granular Subbase 0.14 1.00 5.00 in 0.70"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        TearDown();
        SetUp();
        PutFlexibleDesign();
        Form* lay = kv::screens::WindowRegistry::instance().show("LayDet");
        QApplication::processEvents();
        ASSERT_NE(lay, nullptr);
        Grid* grid = lay->findChild<Grid*>();
        ASSERT_NE(grid, nullptr);
        for (int r = 0; r < 3; ++r) {
            for (int col = 0; col < 4; ++col) enterCell(grid, r + 1, col, c.layers[r][col]);
        }
        ASSERT_EQ(grid->cellText(2, 0).toStdString(), c.layers[1][0]);
        ASSERT_EQ(grid->cellText(2, 3).toStdString(), "6.00");
        const std::string text = printed("rbNDopF");
        for (const char* row : c.rows)
            EXPECT_NE(text.find(row), std::string::npos) << row << "\n" << text;
        dialogs_.answers.push_back(kv::sys::Answer::No);
        kv::screens::WindowRegistry::instance().close("LayDet");
        QApplication::processEvents();
    }
}

// A 0 held beside an additional thickness an older file stored prints none, also before Layer
// Thickness Determination is opened again, which then shows none either: the report printed the
// stored 5.50 in. The layers' check and the other rows print as before.
TEST_F(LayerReport, AZeroHeldBesideAStoredAdditionalThicknessPrintsNone) {
    const struct {
        const char* what;
        int column;  // 1 the layer coefficient, 2 the drainage coefficient
    } cases[] = {
        {"layer coefficient held", 1},
        {"drainage coefficient held", 2},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        TearDown();
        SetUp();
        PutFlexibleDesign();
        HoldLayersWithZero(c.column, "5.50");
        const std::string before = printed("rbNDopF");
        EXPECT_EQ(before.find("5.50"), std::string::npos) << before;
        EXPECT_NE(before.find("1 0.44 1.00 4.00 in 1.76"), std::string::npos) << before;

        Form* lay = kv::screens::WindowRegistry::instance().show("LayDet");
        QApplication::processEvents();
        ASSERT_NE(lay, nullptr);
        Grid* grid = lay->findChild<Grid*>();
        ASSERT_NE(grid, nullptr);
        EXPECT_EQ(grid->cellText(2, 5).toStdString(), "");
        // The layer section, without the header's time of printing.
        const auto layers = [](const std::string& text) {
            return text.substr(std::min(text.find("Layer thicknesses"), text.size()));
        };
        EXPECT_EQ(layers(printed("rbNDopF")), layers(before))
            << "the report agrees with the screen";
        dialogs_.answers.push_back(kv::sys::Answer::No);
        kv::screens::WindowRegistry::instance().close("LayDet");
        QApplication::processEvents();
    }
}

}  // namespace
