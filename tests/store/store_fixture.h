/*
 * Each store test runs against its own copies of the built databases: SetUp copies three database
 * files into a fresh temporary folder, adds fixture rows to the program and template copies, and
 * only then registers the recording UI and dialog teller, opens the program databases and makes a
 * new project. The order matters because the store reads the copied files when it opens them, so
 * rows added afterwards would not be seen. TearDown clears the store's globals and detaches the
 * UI, teller and program folder, so no state carries into the next test. The static helpers read
 * the open work database directly for assertions.
 */
#pragma once
// A temporary program folder with copies of the built databases plus a few fixture variables,
// the program databases opened and a new project made from the template.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>
#include <vector>

#include "platform/db/database.h"
#include "platform/sys/dialogs.h"
#include "platform/sys/environment.h"
#include "store/globals.h"
#include "store/project_files.h"
#include "store/project_store.h"
#include "store/store_messages.h"
#include "support/temp_dir.h"

namespace kvtest {

using kv::vb::Variant;

// Records what the project files ask of the windows.
struct RecordingUi : kv::store::ProjectUi {
    // Every caption and every recent-file list sent to the windows is kept in order; tests read
    // back() for the latest one.
    std::vector<std::string> captions;
    std::vector<std::vector<std::string>> menus;
    std::vector<bool> unitsApplied;
    int childCloses = 0;
    void CloseChildForms() override { ++childCloses; }
    void RefreshRecentFilesMenu(const std::vector<std::string>& files) override {
        menus.push_back(files);
    }
    void ApplyUnits(bool metric) override {
        unitsApplied.push_back(metric);
        // The base ApplyUnits still runs, so recording adds to the default behaviour rather than
        // replacing it.
        ProjectUi::ApplyUnits(metric);
    }
    void SetMainCaption(const std::string& caption) override { captions.push_back(caption); }
    // The questions go to the scripted dialogs, as the windows put them.
    std::optional<std::string> ChooseProjectFile(const kv::store::FileChoice& choice) override {
        // Only the filter and the initial folder are passed on; the choice's save flag picks the
        // dialog below.
        kv::sys::FileDialogRequest request;
        request.filter = choice.filter;
        request.initialDir = choice.initialDir;
        return choice.save ? kv::sys::dialogs().SaveFile(request)
                           : kv::sys::dialogs().OpenFile(request);
    }
    kv::store::SaveAnswer AskToSaveChanges(const std::string& question) override {
        // Yes maps to Save and No to Discard; any other answer, Cancel included, maps to Cancel.
        const auto answer = kv::sys::MsgBox(question, kv::sys::Buttons::YesNoCancel,
                                            kv::sys::Icon::Exclamation, "");
        if (answer == kv::sys::Answer::Yes) return kv::store::SaveAnswer::Save;
        if (answer == kv::sys::Answer::No) return kv::store::SaveAnswer::Discard;
        return kv::store::SaveAnswer::Cancel;
    }
    bool AskToReplaceFile(const std::string& question) override {
        // Only a Yes answer allows the file to be replaced.
        return kv::sys::MsgBox(question, kv::sys::Buttons::YesNo, kv::sys::Icon::Exclamation, "",
                               1) == kv::sys::Answer::Yes;
    }
};

// Shows what the store tells in the scripted dialogs, as the windows' teller does.
inline void TellThroughDialogs(const kv::store::StoreMessage& message) {
    // The warning flag picks the Exclamation icon, and every message is shown with an OK button
    // only.
    kv::sys::MsgBox(message.text, kv::sys::Buttons::OK,
                    message.warning ? kv::sys::Icon::Exclamation : kv::sys::Icon::None,
                    message.title);
}

// Fixture variables (Name, Format, Dim1, Dim2, Units) and their template rows.
inline void AddFixtureRows(const std::string& programDb, const std::string& templateDb) {
    struct Var {
        const char* name;
        const char* format;
        Variant units;
    };
    const std::vector<Var> vars = {
        {"TestThick", "#,##0.00", "in"},         {"TestNoUnit", "0.0", "furlong"},
        {"TestPlain", "0.0", kv::vb::Null},      {"TestArr", "0.0", "in"},
        {"InitialQuantity", "#,##0.0", "cu yd"}, {"InitialUnit", "", kv::vb::Null},
        {"RehabQuantity", "#,##0.0", "cu yd"},   {"RehabUnit", "", kv::vb::Null},
    };
    {
        auto db = kv::db::Database::Open(programDb);
        for (const Var& v : vars) {
            // The delete comes first so that a name already present in the built database is
            // replaced, not duplicated.
            db->Execute("DELETE FROM Variable WHERE Name = ?", {Variant(v.name)});
            db->Execute("INSERT INTO Variable (Name, Format, Units) VALUES (?, ?, ?)",
                        {Variant(v.name), Variant(v.format), v.units});
        }
        db->Close();
    }
    struct Row {
        const char* name;
        Variant dim1, dim2;
    };
    const Variant N = kv::vb::Null;
    // "Orphan" has a template row but no Variable row.
    const std::vector<Row> rows = {
        {"TestThick", N, N},   {"TestNoUnit", N, N},    {"TestPlain", N, N},
        {"Orphan", N, N},      {"TestArr", N, N},       {"TestArr", 1, N},
        {"TestArr", 1, 2},     {"TestArr", 2, 2},       {"InitialQuantity", 3, 1},
        {"InitialUnit", 3, 1}, {"RehabQuantity", 2, 2}, {"RehabUnit", 2, 2},
    };
    auto db = kv::db::Database::Open(templateDb);
    for (const Row& r : rows) {
        // IS is used instead of = because = never matches NULL, and most of these rows have null
        // dimensions.
        db->Execute("DELETE FROM Project WHERE Name = ? AND Dim1 IS ? AND Dim2 IS ?",
                    {Variant(r.name), r.dim1, r.dim2});
        db->Execute("INSERT INTO Project (Name, Dim1, Dim2) VALUES (?, ?, ?)",
                    {Variant(r.name), r.dim1, r.dim2});
    }
    db->Close();
}

class StoreFixture : public ::testing::Test {
  protected:
    void SetUp() override {
        namespace fs = std::filesystem;
        const fs::path built = fs::path(builtProgramDir()) / "DataBase";
        const fs::path data = dir.path() / "DataBase";
        fs::create_directories(data);
        fs::create_directories(dir.path() / "Projects");
        for (const char* f : {"brax.tpl", "custom.tpl", "kvlwork.tpl"}) {
            fs::copy_file(built / f, data / f);
        }
        // The fixture rows are added before OpenProgramDatabases and NewProject, so the opened
        // databases and the new project include them.
        AddFixtureRows((data / "brax.tpl").string(), (data / "kvlwork.tpl").string());
        kv::sys::SetProgramFolder(dir.str());
        kv::store::SetProjectUi(&ui);
        kv::store::SetTeller(&TellThroughDialogs);
        kv::store::OpenProgramDatabases(dir.str());
        ASSERT_TRUE(kv::store::NewProject());
    }
    void TearDown() override {
        // The store's globals are reset before the UI and teller are detached, so nothing left
        // open is still pointing at them.
        kv::store::ResetGlobals();
        kv::store::SetProjectUi(nullptr);
        kv::store::SetTeller(nullptr);
        kv::sys::SetProgramFolder("");
    }

    // Column of a Project row read straight from the work database (Null for a missing row).
    static Variant Column(const std::string& column, const std::string& name, const Variant& d1,
                          const Variant& d2) {
        return kv::store::ProjectDatabase->Scalar(
            "SELECT " + column + " FROM Project WHERE Name = ? AND Dim1 IS ? AND Dim2 IS ?",
            {Variant(name), d1, d2});
    }
    static Variant RValue(const std::string& name, const Variant& d1 = kv::vb::Null,
                          const Variant& d2 = kv::vb::Null) {
        return Column("RValue", name, d1, d2);
    }
    static Variant SValue(const std::string& name, const Variant& d1 = kv::vb::Null,
                          const Variant& d2 = kv::vb::Null) {
        return Column("SValue", name, d1, d2);
    }
    static long long ProjectRowCount() {
        return static_cast<long long>(
            kv::store::ProjectDatabase->Scalar("SELECT COUNT(*) FROM Project").toDouble());
    }
    // Every row of the open project (or of database) as text, in key order.
    static std::vector<std::string> DumpProject() {
        return DumpProject(*kv::store::ProjectDatabase);
    }
    // Each line holds five '|'-terminated fields, with <null> standing for NULL, so a null value
    // and empty text stay distinguishable.
    static std::vector<std::string> DumpProject(kv::db::Database& database) {
        std::vector<std::string> out;
        auto rs = database.OpenRecordset(
            "SELECT Name, Dim1, Dim2, RValue, SValue FROM Project ORDER BY Name, Dim1, Dim2",
            kv::db::RecordsetType::Snapshot);
        for (; !rs->Eof(); rs->MoveNext()) {
            std::string line;
            for (int i = 0; i < 5; ++i) {
                const Variant v = rs->Field(i);
                line += (v.isNull() ? std::string("<null>") : v.toString()) + "|";
            }
            out.push_back(line);
        }
        return out;
    }
    static std::string ReadFile(const std::string& path) {
        std::error_code ec;
        // Returns a marker text instead of throwing when the path is missing or is not a regular
        // file.
        if (!std::filesystem::is_regular_file(path, ec)) return "<not a file>";
        std::ifstream in(path, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }

    TempDir dir;
    RecordingUi ui;
    kv::sys::ScriptedDialogs dialogs;
    // Declared after dialogs, so it is constructed after dialogs and destroyed before it; the
    // scripted dialogs therefore outlive their registration.
    kv::sys::ScopedDialogs scopedDialogs{&dialogs};
};

}  // namespace kvtest
