// An input that a calculation divides by takes no 0: typed into its box or its grid cell, the
// 0 is refused with the range above 0 and nothing is stored, so that no thickness is shown as
// solved from it. Every field of every such input, from the program database's fields.
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "calc/divisors.h"
#include "help_fixture.h"
#include "platform/db/database.h"
#include "platform/vb/convert.h"
#include "store/globals.h"

namespace {

using kvtest::HelpHandBackTest;

class ZeroDivisorTest : public HelpHandBackTest {};

TEST_F(ZeroDivisorTest, ADivisorsZeroIsRefusedWithTheRangeAboveIt) {
    auto& registry = kv::screens::WindowRegistry::instance();
    int fields = 0;
    for (std::string_view divisor : kv::calc::kDivisorInputs) {
        const std::string name(divisor);
        SCOPED_TRACE(name);
        // The program database bounds it by 0 and 1; the message names the range it takes, above
        // the low bound and up to the high one (before, "between 0 and 1, above 0").
        const kv::vb::Variant low = kv::store::ProgramDatabase->Scalar(
            "SELECT Low FROM Variable WHERE Name = ?", {kv::vb::Variant(name)});
        const kv::vb::Variant high = kv::store::ProgramDatabase->Scalar(
            "SELECT High FROM Variable WHERE Name = ?", {kv::vb::Variant(name)});
        ASSERT_EQ(low.toDoubleOr(-1), 0);
        const std::string told =
            "Warning: Input out of range. Enter a value above 0 and at most " + kv::vb::CStr(high);
        auto rows = kv::store::ProgramDatabase->OpenRecordset(
            "SELECT Screen, Class FROM Field WHERE Name = ?", kv::db::RecordsetType::Snapshot,
            {kv::vb::Variant(name)});
        for (; !rows->Eof(); rows->MoveNext()) {
            const QString screen = QString::fromStdString(rows->Field("Screen").toString());
            if (!registry.isRegistered(screen)) continue;  // a help's own rows
            SCOPED_TRACE(screen.toStdString());
            const kv::vb::Variant kind = rows->Field("Class");
            const bool cellOfGrid = !kind.isNull() && kind.toString() == "C";
            dialogs_.answers.assign(10, kv::sys::Answer::Yes);
            kv::screens::Form* form = open(screen);
            ASSERT_NE(form, nullptr);
            dialogs_.answers.clear();
            dialogs_.calls.clear();
            ++fields;
            if (cellOfGrid) {
                kv::screens::Grid* grid = gridOf(form);
                ASSERT_NE(grid, nullptr);
                const int column = columnOf(grid, name.c_str());
                enterCell(grid, 1, column, "0.4");
                ASSERT_TRUE(dialogs_.calls.empty()) << dialogs_.calls[0].text;
                enterCell(grid, 1, column, "0");
                EXPECT_DOUBLE_EQ(
                    kv::store::GetProjectRValueAt(name, kv::vb::Variant(1), dim2(form)), 0.4);
            } else {
                enter(form, name.c_str(), "0.4");
                ASSERT_TRUE(dialogs_.calls.empty()) << dialogs_.calls[0].text;
                enter(form, name.c_str(), "0");
                EXPECT_DOUBLE_EQ(kv::store::GetProjectRValue(name), 0.4);
            }
            EXPECT_EQ(dialogs_.Messages(), std::vector<std::string>{told});
            closeAll();
        }
        rows->Close();
    }
    // The two AC overlay screens; the layer thickness determination takes a 0.
    EXPECT_GE(fields, 2);
}

// A project holding an AC overlay layer coefficient of 0 (written before 0 was refused) shows
// no overlay thickness, since none follows from it, on both AC overlay screens when the future
// structural number is typed.
TEST_F(ZeroDivisorTest, AStoredZeroCoefficientGivesNoThickness) {
    const struct {
        const char* screen;
        std::vector<std::pair<const char*, const char*>> stored;  // the last, the coefficient
        const char* future;
        const char* thickness;
    } cases[] = {
        {"OvAA", {{"NDTEFFSN", "3.3"}, {"ACACOLLC", "0"}}, "ACACFUTSN", "ACACTHICK"},
        {"OvAFP",
         {{"CSPCLT", "8"}, {"CSPCLC", "0.3"}, {"CSPCDC", "1"}, {"ACCSOLLC", "0"}},
         "ACCSFUTSN",
         "ACCSTHICK"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.screen);
        for (const auto& [name, text] : c.stored) store(name, text);
        kv::screens::Form* form = open(c.screen);
        ASSERT_NE(form, nullptr);
        enter(form, c.future, "5.6");
        QLineEdit* thickness = boxOf(form, c.thickness);
        ASSERT_NE(thickness, nullptr);
        EXPECT_EQ(thickness->text().toStdString(), "");
        EXPECT_EQ(raw(c.thickness), "(empty)");
        closeAll();
    }
}

}  // namespace
