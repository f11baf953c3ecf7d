// Feeds arbitrary bytes to the program as a project file: opened as the menu opens it, a few
// values read, edited and saved, and the saved file opened again. A file that is refused leaves
// the open project open and is told once, naming the file and no SQL; a file that opens takes
// every edit of a template row without a word and saves it.
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "fuzz_folder.h"
#include "platform/sys/dialogs.h"
#include "platform/sys/environment.h"
#include "store/globals.h"
#include "store/project_files.h"
#include "store/project_store.h"
#include "store/store_messages.h"

namespace {

namespace fs = std::filesystem;
using kv::vb::Null;
using kv::vb::Variant;

// Stops at a broken promise, naming its line and what the program told.
void check(bool ok, unsigned line = __builtin_LINE());
kv::sys::ScriptedDialogs* gDialogs = nullptr;

// What the store tells goes to the scripted dialogs, as the windows' teller shows it.
void TellThroughDialogs(const kv::store::StoreMessage& message) {
    kv::sys::MsgBox(message.text, kv::sys::Buttons::OK,
                    message.warning ? kv::sys::Icon::Exclamation : kv::sys::Icon::None,
                    message.title);
}

// A program folder of its own in memory with the built databases, a new project open, scripted
// dialogs.
struct Program {
    fs::path folder;
    kv::sys::ScriptedDialogs dialogs;

    Program() {
        folder = kvfuzz::FuzzFolder("project-fuzz");
        fs::create_directories(folder / "DataBase");
        fs::create_directories(folder / "Projects");
        for (const char* f : {"brax.tpl", "custom.tpl", "kvlwork.tpl"}) {
            fs::copy_file(fs::path(KV_FUZZ_PROGRAM_DIR) / "DataBase" / f, folder / "DataBase" / f);
        }
        kv::sys::SetDialogs(&dialogs);
        kv::store::SetTeller(&TellThroughDialogs);
        gDialogs = &dialogs;
        kv::sys::SetProgramFolder(folder.string());
        kv::store::OpenProgramDatabases(folder.string());
        check(kv::store::NewProject());
    }
    ~Program() {
        kv::store::ResetGlobals();
        kv::store::SetTeller(nullptr);
        kv::sys::SetDialogs(nullptr);
        std::error_code ec;
        fs::remove_all(folder, ec);
    }
    std::string project(const char* name) const { return (folder / "Projects" / name).string(); }
};

void check(bool ok, unsigned line) {
    if (ok) return;
    std::fprintf(stderr, "project_file_fuzz.cpp:%u: check failed\n", line);
    if (gDialogs) {
        for (const std::string& told : gDialogs->Messages())
            std::fprintf(stderr, "told: %s\n", told.c_str());
    }
    std::abort();
}

bool Contains(const std::string& text, const char* part) {
    return text.find(part) != std::string::npos;
}

// The edits made to an opened project, and what they read back as.
struct Edit {
    const char* name;
    Variant dim1, dim2;
    const char* value;
};
const Edit kEdits[] = {
    {"ACACDEV", Null, Null, "0.45"},
    {"FormName", Null, Null, "fuzz"},
    {"InitialItem", Variant(2), Variant(1), "Asphalt"},
};

// A file with stored values that are no numbers opens with one note naming them and the file;
// one given from outside may first have a note naming what it held that was left out or what it
// lacked.
void AllowUnreadableNote(Program& program, const std::string& path, bool fromOutside = false) {
    const auto& calls = program.dialogs.calls;
    size_t told = 0;
    const std::string leftOut = kv::store::LeftOutObjectsMessage(path, {});
    const std::string missing = kv::store::MissingObjectsMessage(path, {});
    if (fromOutside && told < calls.size() &&
        (calls[told].text.rfind(leftOut.substr(0, leftOut.size() - 1), 0) == 0 ||
         calls[told].text.rfind(missing.substr(0, missing.size() - 1), 0) == 0)) {
        ++told;
    }
    if (told < calls.size() && calls[told].text.rfind("These values of " + path, 0) == 0) ++told;
    check(told == calls.size());
    program.dialogs.calls.clear();
}

void EditAndSave(Program& program) {
    using namespace kv::store;
    for (const char* name : {"MetricMode", "ACACDEV", "FieldChanged"}) (void)GetProjectRValue(name);
    (void)GetProjectValueText("InitialItem", Variant(1), Variant(2));
    for (const Edit& e : kEdits) SetProjectValue(e.name, e.dim1, e.dim2, Variant(e.value));
    check(program.dialogs.calls.empty());
    std::string texts[std::size(kEdits)];
    for (size_t i = 0; i < std::size(kEdits); ++i) {
        texts[i] = GetProjectValueText(kEdits[i].name, kEdits[i].dim1, kEdits[i].dim2);
    }
    const std::string saved = program.project("saved.kvl");
    check(SaveProject(saved));
    check(NewProject());
    check(OpenProject(saved));
    AllowUnreadableNote(program, saved);
    for (size_t i = 0; i < std::size(kEdits); ++i) {
        check(GetProjectValueText(kEdits[i].name, kEdits[i].dim1, kEdits[i].dim2) == texts[i]);
    }
    check(program.dialogs.calls.empty());
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static Program program;
    const std::string input = program.project("input.kvl");
    {
        std::ofstream out(input, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    }
    program.dialogs.calls.clear();
    kv::store::ProjectChanged = false;
    if (kv::store::OpenProject(input)) {
        AllowUnreadableNote(program, input, true);
        EditAndSave(program);
    } else {
        check(kv::store::ProjectIsOpen());
        check(program.dialogs.calls.size() == 1);
        const std::string& told = program.dialogs.calls[0].text;
        check(Contains(told, input.c_str()));
        for (const char* sql : {"SELECT ", "INSERT ", "UPDATE ", "PRAGMA ", "sqlite"}) {
            check(!Contains(told, sql));
        }
    }
    kv::store::ProjectChanged = false;
    return 0;
}
