// Felbrook over an arbitrary file: the checks of a new copy (as the program file and as the
// program database) and the database changes run on it twice. A file the checks accept is a
// sound database without SQL of its own, with every table, column, index and row the program
// reads; a problem names the file; the changes never stop the updater, and when the first run
// made every change the second finds them all there, changes nothing and says nothing.
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "common/program_database.h"
#include "fuzz_folder.h"
#include "platform/db/database.h"
#include "platform/sys/dialogs.h"
#include "updater/database_changes.h"
#include "updater/new_copies.h"

namespace {

namespace fs = std::filesystem;
namespace db = kv::db;
kv::sys::ScriptedDialogs* gDialogs = nullptr;

void check(bool ok, const char* what) {
    if (ok) return;
    std::fprintf(stderr, "updater_database_fuzz: %s\n", what);
    if (gDialogs) {
        for (const std::string& told : gDialogs->Messages())
            std::fprintf(stderr, "told: %s\n", told.c_str());
    }
    std::abort();
}

// Felbrook's folder, in memory, with its source database of country codes.
struct Felbrook {
    fs::path folder;
    kv::sys::ScriptedDialogs dialogs;
    kv::updater::NoProgress progress;
    kv::updater::UpdateContext context;

    Felbrook() {
        folder = kvfuzz::FuzzFolder("updater-fuzz");
        const std::string source = (folder / "source.mdb").string();
        auto d = db::Database::Create(source);
        db::TableDef def;
        def.name = "CountryCodes";
        def.fields = {{"CountryCodeId", db::FieldType::Long},
                      {"Code", db::FieldType::Text, 2},
                      {"CountryName", db::FieldType::Text, 100}};
        def.indexes = {{"PrimaryKey", {"CountryCodeId"}, true, true}};
        d->CreateTable(def);
        d->Execute("INSERT INTO CountryCodes VALUES (1, 'AT', 'Austria'), (2, 'BE', 'Belgium')");
        d->Close();
        context.programFolder = folder.string();
        context.settings.sourceDatabase = source;
        context.settings.applicationToProcess = "Peltis";
        context.progress = &progress;
        kv::sys::SetDialogs(&dialogs);
        gDialogs = &dialogs;
    }
    ~Felbrook() {
        kv::sys::SetDialogs(nullptr);
        std::error_code ec;
        fs::remove_all(folder, ec);
    }
};

// The schema of a database as text, or "" when it cannot be read.
std::string Schema(const std::string& path) {
    try {
        auto d = db::Database::Open(path);
        auto rs = d->OpenRecordset("SELECT type, name, sql FROM sqlite_master ORDER BY name",
                                   db::RecordsetType::Snapshot);
        std::string all;
        for (; !rs->Eof(); rs->MoveNext()) {
            for (int i = 0; i < 3; ++i) all += rs->Field(i).isNull() ? "" : rs->Field(i).toString();
            all += "\n";
        }
        return all;
    } catch (const std::exception&) {
        return "";
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static Felbrook felbrook;
    const std::string path = (felbrook.folder / "target.mdb").string();
    fs::remove(path);
    {
        std::ofstream out(path, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    }
    felbrook.dialogs.calls.clear();

    // The checks of a new copy.
    if (const auto problem = kv::updater::ProgramFileProblem(path))
        check(problem->find(path) != std::string::npos, "a program-file problem without the file");
    if (const auto problem = kv::updater::ProgramDatabaseProblem(path)) {
        check(problem->find(path) != std::string::npos, "a database problem without the file");
    } else {
        auto d = db::Database::Open(path);
        check(kv::common::ProgramDatabaseFault(*d).empty(),
              "an accepted program database holds SQL of its own or lacks what Karvel reads");
    }
    check(felbrook.dialogs.calls.empty(), "a check showed a message");

    // The database changes, twice.
    const auto first = kv::updater::ProcessPeltisUpdate(felbrook.context, path);
    for (const auto& call : felbrook.dialogs.calls) check(!call.text.empty(), "an empty message");
    if (first.failed) return 0;
    const std::string after = Schema(path);
    felbrook.dialogs.calls.clear();
    const auto second = kv::updater::ProcessPeltisUpdate(felbrook.context, path);
    check(!second.failed, "a second run failed where the first did not");
    check(felbrook.dialogs.calls.empty(), "a second run said something");
    check(Schema(path) == after, "a second run changed the schema");
    return 0;
}
