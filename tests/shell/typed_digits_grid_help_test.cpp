// A grid cell's help shows the cell as the cell shows it: every input column of every screen
// whose grid opens a help, typed with a decimal more than its format shows, in either unit
// system, opened with F1 on the cell under the program's main window.
#include <QGridLayout>
#include <algorithm>
#include <cmath>
#include <optional>
#include <string>
#include <vector>

#include "help_fixture.h"
#include "platform/db/database.h"
#include "platform/vb/convert.h"
#include "store/globals.h"
#include "store/project_store.h"

namespace {

using kv::vb::Variant;

// One input column of a grid, as the program database defines it.
struct GridInput {
    std::string screen, name, format;
    Variant low, high, lowMetric, highMetric;
};

// Every numeric input column of every grid screen. The cost pages, whose cells show the figures
// of a row that multiplies out, are not among them, nor the condition survey help, a help itself
// whose columns are those of the existing flexible pavement.
std::vector<GridInput> GridInputs() {
    std::vector<GridInput> inputs;
    const auto rs = kv::store::ProgramDatabase->OpenRecordset(
        "SELECT Field.Screen, Variable.Name, Variable.Format, Variable.Low, Variable.High, "
        "Variable.LowMetric, Variable.HighMetric FROM Field INNER JOIN Variable ON "
        "Field.Name = Variable.Name WHERE Field.Class = 'C' AND Field.Type IS NULL AND "
        "Variable.Format IS NOT NULL AND Variable.Format <> '@' AND Variable.Format <> '' AND "
        "lower(substr(Field.Screen, 1, 3)) <> 'lca' AND Field.Screen <> 'SNCHELP' ORDER BY "
        "Field.Screen, Field.FieldOrder",
        kv::db::RecordsetType::Snapshot);
    for (; !rs->Eof(); rs->MoveNext()) {
        inputs.push_back({rs->Field("Screen").toString(), rs->Field("Name").toString(),
                          rs->Field("Format").toString(), rs->Field("Low"), rs->Field("High"),
                          rs->Field("LowMetric"), rs->Field("HighMetric")});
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

// A figure within the column's range in the units in force with one decimal more than its
// format shows, that decimal a 5, as text: the format alone would round it.
std::optional<std::string> TypedWithOneMoreDecimal(const GridInput& c) {
    const bool metric = kv::store::MetricFlag != 0;
    const Variant& low = metric ? c.lowMetric : c.low;
    const Variant& high = metric ? c.highMetric : c.high;
    const double lo = low.isNull() ? 0 : low.toDouble();
    const double hi = high.isNull() ? lo + 1000 : high.toDouble();
    const int decimals = OwnDecimals(c.format);
    const double step = std::pow(10.0, -decimals);
    double x = std::floor((lo + (hi - lo) * 0.4) / step) * step + step / 2;
    if (x > hi) x -= step;
    if (x < lo || x > hi) return std::nullopt;
    return kv::vb::Format(x, "0." + std::string(decimals + 1, '0'));
}

class TypedDigitsGridHelp : public kvtest::HelpHandBackTest {
  protected:
    void TearDown() override {
        kv::store::MetricFlag = 0;
        HelpHandBackTest::TearDown();
    }
    // The help F1 opens on the cell: the grid help, or the chart the column explains itself by.
    static kv::screens::Form* openedHelp() {
        kv::screens::Form* help = nullptr;
        waitUntil([&] {
            auto& registry = kv::screens::WindowRegistry::instance();
            for (const char* window : {"HelpGrid", "H_LDLayerCoef"}) {
                if (!help) help = registry.find(window);
            }
            return help != nullptr;
        });
        if (help) runQueuedStatic(help);
        return help;
    }
    static void runQueuedStatic(kv::screens::Form* form) {
        auto ran = std::make_shared<bool>(false);
        form->queue([ran] { *ran = true; });
        waitUntil([&] { return *ran; });
    }
};

TEST_F(TypedDigitsGridHelp, EveryGridHelpShowsItsCellAsTyped) {
    const std::vector<GridInput> inputs = GridInputs();
    ASSERT_GT(inputs.size(), 10u) << "the table found too few grid columns";
    std::string misshown;
    for (const GridInput& c : inputs) {
        for (const int metric : {0, -1}) {
            SCOPED_TRACE(c.screen + " " + c.name + (metric ? " metric" : ""));
            ASSERT_NO_FATAL_FAILURE(closeAll());
            kv::store::MetricFlag = metric;
            const std::optional<std::string> typed = TypedWithOneMoreDecimal(c);
            if (!typed) continue;
            kv::screens::Form* screen = open(QString::fromStdString(c.screen));
            ASSERT_NE(screen, nullptr);
            kv::store::SetProjectValue(c.name, Variant(1), dim2(screen), Variant(*typed));
            ASSERT_NO_FATAL_FAILURE(closeAll());
            screen = open(QString::fromStdString(c.screen));
            ASSERT_NE(screen, nullptr);
            const std::string shown = cell(screen, c.name.c_str(), 1);
            ASSERT_NO_FATAL_FAILURE(helpOnCell(screen, c.name.c_str(), 1));
            kv::screens::Form* help = openedHelp();
            ASSERT_NE(help, nullptr) << "no help opened";
            QLineEdit* box = boxOf(help, "TextBox");
            ASSERT_NE(box, nullptr);
            const std::string helpShows = box->text().toStdString();
            if (helpShows != shown || kv::vb::ParseNumber(shown) != kv::vb::ParseNumber(*typed)) {
                misshown += "\n  " + c.screen + " " + c.name + (metric ? " (metric)" : "") +
                            ": typed " + *typed + ", cell " + shown + ", help " + helpShows;
            }
        }
    }
    EXPECT_EQ(misshown, "") << "grid helps showing a cell otherwise than it is shown and used";
}

// The coefficient charts show a coefficient typed with three decimals as typed, and the layer
// coefficient chart keeps the decimals typed into its box as the box is left, so that OK hands
// the cell the coefficient typed.
TEST_F(TypedDigitsGridHelp, TheCoefficientChartsKeepTheDigitsTyped) {
    store("ACACOLLC", "0.445");
    kv::screens::Form* overlay = open("OvAA");
    ASSERT_NE(overlay, nullptr);
    ASSERT_NO_FATAL_FAILURE(helpOn(overlay, "ACACOLLC"));
    kv::screens::Form* chart = waitFor("H_ACACOLLC");
    ASSERT_NE(chart, nullptr);
    runQueued(chart);
    EXPECT_EQ(boxOf(chart, "TextBox")->text().toStdString(), "0.445");
    ASSERT_NO_FATAL_FAILURE(closeAll());

    kv::store::SetProjectValue("LDLayerCoef", Variant(1), kv::vb::Null, Variant("0.44"));
    kv::screens::Form* layers = open("LayDet");
    ASSERT_NE(layers, nullptr);
    ASSERT_NO_FATAL_FAILURE(helpOnCell(layers, "LDLayerCoef", 1));
    chart = waitFor("H_LDLayerCoef");
    ASSERT_NE(chart, nullptr);
    runQueued(chart);
    QLineEdit* box = boxOf(chart, "TextBox");
    ASSERT_NE(box, nullptr);
    ASSERT_NO_FATAL_FAILURE(typeOver(box, "0.135"));
    QTest::keyClick(box, Qt::Key_Tab);
    ASSERT_TRUE(waitUntil([&] { return QApplication::focusWidget() != box; }));
    EXPECT_EQ(box->text().toStdString(), "0.135");
    ASSERT_NO_FATAL_FAILURE(closeHelpBy(chart, kvtest::Closing::Ok));
    ASSERT_TRUE(waitUntil([] { return !isOpen("H_LDLayerCoef"); }));
    EXPECT_DOUBLE_EQ(
        kv::store::GetProjectRawRValueAt("LDLayerCoef", Variant(1), kv::vb::Null).toDouble(),
        0.135);
    EXPECT_EQ(dialogs_.Messages(), std::vector<std::string>{});
}

}  // namespace
