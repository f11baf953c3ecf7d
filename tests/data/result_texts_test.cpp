// A result the calculations write replaces the text an older value kept beside it: every
// calculation a screen's Field row names, run over a project whose values all hold such a text,
// leaves each value it wrote or emptied without it, shown as its number formats (or empty).
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "calc/dispatch.h"
#include "platform/db/database.h"
#include "platform/sys/dialogs.h"
#include "store/globals.h"
#include "store/project_store.h"
#include "support/program_folder.h"
#include "support/skipped_failures.h"
#include "support/template_work_file.h"

namespace {

using kv::vb::Null;
using kv::vb::Variant;

class AlternativeScreen : public kv::calc::ScreenContext {
  public:
    std::optional<std::string> dim2;
    std::optional<std::string> CurrentDim2() const override { return dim2; }
};

// A calculation a Field row names: the variable written, its key, whether it runs per row, and
// the variable's row and second index counts (Null: none).
struct ResultCall {
    std::string name;
    std::string key;
    bool perRow;
    Variant dim1;
    Variant dim2;
};

std::string Text(const Variant& v) {
    return v.isNull() ? std::string("Null") : v.toString();
}

std::vector<ResultCall> ResultCalls() {
    std::vector<ResultCall> calls;
    auto rs = kv::store::ProgramDatabase->OpenRecordset(
        "SELECT DISTINCT f.Name, f.Equation, f.Class, v.Dim1, v.Dim2 FROM Field f JOIN Variable v "
        "ON v.Name = f.Name WHERE f.Equation IS NOT NULL ORDER BY f.Name",
        kv::db::RecordsetType::Snapshot);
    for (; !rs->Eof(); rs->MoveNext()) {
        calls.push_back({rs->Field(0).toString(), rs->Field(1).toString(),
                         Text(rs->Field(2)) == "C", rs->Field(3), rs->Field(4)});
    }
    return calls;
}

int Count(const Variant& n) {
    return n.isNull() ? 0 : static_cast<int>(n.toDoubleOr(0));
}

// The number every value of the name holds before the calculation, beside an older text.
constexpr double kBefore = 123456789;
constexpr const char* kOlderText = "1000000000";

void RunCall(const ResultCall& call, AlternativeScreen& screen) {
    const int seconds = Count(call.dim2);
    for (int second = seconds ? 1 : 0; second <= seconds; ++second) {
        screen.dim2 = second ? std::to_string(second) : std::string();
        const Variant dim2 = second ? Variant(second) : Null;
        if (!call.perRow) {
            try {
                kv::calc::CalcVariable(call.name, Variant(call.key));
            } catch (const std::exception&) {
                // A math error of the inputs 1: the value stays as it was.
            }
            continue;
        }
        for (int row = 1; row <= Count(call.dim1); ++row)
            kv::calc::CalcRowVariable(call.name, Variant(row), dim2, call.key);
    }
}

TEST(ResultTexts, EveryResultACalculationWritesOrEmptiesDropsTheOlderText) {
    kvtest::ProgramFolderCopy folder;
    ASSERT_NO_FATAL_FAILURE(kvtest::OpenTemplateWorkFile(folder.dir(), kvtest::Scratch()));
    kv::store::ProjectRecordset = kv::store::ProjectDatabase->OpenTable("Project");
    kv::db::Database& db = *kv::store::ProjectDatabase;
    // Every input 1, so that the routines get as far as their writes.
    db.Execute("UPDATE Project SET RValue = 1, SValue = '1'");
    AlternativeScreen screen;
    kv::calc::ScreenContext* previous = kv::calc::SetScreenContext(&screen);
    kv::sys::ScriptedDialogs dialogs;
    kv::sys::ScopedDialogs scoped(&dialogs);
    const kv::test::ExpectSkippedFailure rowFailures(kv::calc::kRowCalculationStep);

    int written = 0;
    std::vector<std::string> kept;
    for (const ResultCall& call : ResultCalls()) {
        db.Execute("UPDATE Project SET RValue = ?, SValue = ? WHERE Name = ?",
                   {Variant(kBefore), Variant(kOlderText), Variant(call.name)});
        RunCall(call, screen);
        auto rs = db.OpenRecordset(
            "SELECT Dim1, Dim2, RValue, SValue FROM Project WHERE Name = ? AND RValue IS NOT ?",
            kv::db::RecordsetType::Snapshot, {Variant(call.name), Variant(kBefore)});
        for (; !rs->Eof(); rs->MoveNext()) {
            ++written;
            const Variant r = rs->Field(2);
            const std::string shown =
                kv::store::GetProjectValueText(call.name, rs->Field(0), rs->Field(1));
            const std::string expected =
                r.isNull() ? std::string()
                           : kv::store::FormatProjectNumber(call.name, r.toDouble());
            if (!rs->Field(3).isNull() || shown != expected) {
                kept.push_back(call.key + " (" + call.name + " " + Text(rs->Field(0)) + " " +
                               Text(rs->Field(1)) + "): text \"" + Text(rs->Field(3)) +
                               "\", shown \"" + shown + "\", number \"" + expected + "\"");
            }
        }
    }
    kv::calc::SetScreenContext(previous);
    // Most calculations get as far as their result from inputs 1.
    EXPECT_GT(written, 100);
    EXPECT_EQ(kept.size(), 0u) << "results that keep the older text beside them, e.g. "
                               << (kept.empty() ? std::string() : kept.front());
    for (std::size_t i = 0; i < kept.size() && i < 10; ++i) ADD_FAILURE() << kept[i];
}

}  // namespace
