/*
 * Builds a scratch program folder for the project-window tests and opens the project window in it.
 * SetUp copies the built ini file and the three databases into a temporary folder. It then adds
 * the fixture rows with AddFixtureRows and points the program at that folder. Only after that does
 * it open the databases, start a new project, reset the engine state and show the TabForm through
 * the window registry. Writing the rows first means they are already in the files the databases
 * open. TearDown undoes the shared state in reverse: it closes windows, drains events, clears the
 * current form and the globals, and clears the program folder. Set, b and edit are helpers over
 * the store and the form.
 */
#pragma once
// A temporary program folder with the built databases, fixture field rows for the screens the
// project window tests (traffic, overlay and cost pages), a new project, and the project window
// created through the window registry.
#include <gtest/gtest.h>

#include <QApplication>
#include <QLineEdit>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/db/database.h"
#include "platform/sys/dialogs.h"
#include "platform/sys/environment.h"
#include "screens/engine_state.h"
#include "screens/form.h"
#include "screens/window_registry.h"
#include "shell/tab_form.h"
#include "store/globals.h"
#include "store/project_files.h"
#include "store/project_store.h"
#include "support/temp_dir.h"

namespace tabformtest {

namespace fs = std::filesystem;
using kv::vb::Null;
using kv::vb::Variant;

// Field rows (screen, variable, type, Dim1, Dim2 of the variable).
struct FixtureField {
    const char* screen;
    const char* name;
    const char* type;
    Variant dim1, dim2;
};

// Built once, on first call, as a function-local static. Dim1 and Dim2 give each variable's array
// size: both Null for a single value, Dim1 alone for a list (FxAxLoad has 20 elements), and both
// for a table (the cost variables are 1 by 2).
inline const std::vector<FixtureField>& FixtureFields() {
    static const std::vector<FixtureField> fields = {
        {"TrAx", "Grid", nullptr, Null, Null},     {"TrAx", "FxAxLoad", nullptr, 20, Null},
        {"TrAx", "FxAxEsal", "O", 20, Null},       {"TrVe", "FxVeOther", nullptr, Null, Null},
        {"TrVe", "AT55", nullptr, Null, Null},     {"TrTr", "FxTrFactor", nullptr, Null, Null},
        {"OvBP", "FxOvBP", nullptr, Null, Null},   {"OvUP", "FxOvUP", nullptr, Null, Null},
        {"OvWT", "FxOvWT", nullptr, Null, Null},   {"OvAA", "FxOvAA", nullptr, Null, Null},
        {"OvAP", "FxOvAP", nullptr, Null, Null},   {"OvAAP", "FxOvAAP", nullptr, Null, Null},
        {"OvAFP", "FxOvAFP", nullptr, Null, Null}, {"LcA1", "FxCostA", nullptr, 1, 2},
        {"LcA1", "LayerItem", nullptr, 1, 2},      {"LcA1_2", "FxCostA2", nullptr, 1, 2},
        {"LcA1_4", "FxCostA4", nullptr, 1, 2},     {"LcA2", "FxCostB", nullptr, 1, 2},
        {"LcA2_2", "FxCostB2", nullptr, 1, 2},     {"LcA2_4", "FxCostB4", nullptr, 1, 2},
    };
    return fields;
}

// Names that AddFixtureRows gives single-valued Variable rows and Project rows, besides the
// screens' own fields.
inline const char* const kExistingValues[] = {"EXISTMR", "EXISTEC", "EXISTJ",
                                              "EXISTK",  "EXISTRM", "EXISTDEPTH"};

// Writes into two databases: Field and Variable rows in the program database, and Project rows in
// the template database. Each database's writes go in one transaction, and both are committed only
// after every row is written.
inline void AddFixtureRows(const std::string& programDb, const std::string& templateDb) {
    auto prog = kv::db::Database::Open(programDb);
    auto tpl = kv::db::Database::Open(templateDb);
    prog->BeginTrans();
    tpl->BeginTrans();
    // Replaces any Variable row of the same name, then adds one Project row per element key. For
    // example, dim1 = 20 with dim2 Null gives keys (1,Null) to (20,Null). Dims 1 and 2 give (1,1)
    // and (1,2). Both Null gives the single key (Null,Null). The three ifs exclude each other, and
    // Dim2 without Dim1 gives no keys.
    auto addVariable = [&](const std::string& name, const Variant& dim1, const Variant& dim2) {
        prog->Execute("DELETE FROM Variable WHERE Name = ?", {Variant(name)});
        prog->Execute("INSERT INTO Variable (Name, Format, Dim1, Dim2) VALUES (?, '0.00', ?, ?)",
                      {Variant(name), dim1, dim2});
        std::vector<std::pair<Variant, Variant>> keys;
        if (dim1.isNull() && dim2.isNull()) keys.push_back({Null, Null});
        if (!dim1.isNull() && dim2.isNull()) {
            for (int i = 1; i <= dim1.toDouble(); ++i) keys.push_back({i, Null});
        }
        if (!dim1.isNull() && !dim2.isNull()) {
            for (int i = 1; i <= dim1.toDouble(); ++i) {
                for (int j = 1; j <= dim2.toDouble(); ++j) keys.push_back({i, j});
            }
        }
        for (const auto& [d1, d2] : keys) {
            // IS rather than = so that a Null Dim matches a Null Dim; with =, an existing
            // single-valued row would survive and be duplicated by the insert.
            tpl->Execute("DELETE FROM Project WHERE Name = ? AND Dim1 IS ? AND Dim2 IS ?",
                         {Variant(name), d1, d2});
            tpl->Execute("INSERT INTO Project (Name, Dim1, Dim2) VALUES (?, ?, ?)",
                         {Variant(name), d1, d2});
        }
    };
    // Empties every fixture screen's Field rows first, so each of these screens holds only the
    // fixture's fields afterwards.
    for (const char* screen :
         {"TrAx", "TrVe", "TrTr", "OvBP", "OvUP", "OvWT", "OvAA", "OvAP", "OvAAP", "OvAFP", "LcA1",
          "LcA1_2", "LcA1_4", "LcA2", "LcA2_2", "LcA2_4"}) {
        prog->Execute("DELETE FROM Field WHERE Screen = ?", {Variant(screen)});
    }
    // Seq and FieldOrder both take one running count over all fixture rows, not a count per
    // screen: TrAx's Grid gets 1, and the last cost field gets 20.
    int order = 0;
    for (const FixtureField& f : FixtureFields()) {
        prog->Execute(
            "INSERT INTO Field (Screen, Name, Type, Seq, FieldOrder) VALUES (?, ?, ?, ?, ?)",
            {Variant(f.screen), Variant(f.name), f.type ? Variant(f.type) : Null, Variant(++order),
             Variant(order)});
        // Grid is a field with no Variable or Project rows of its own.
        if (std::string(f.name) != "Grid") addVariable(f.name, f.dim1, f.dim2);
    }
    for (const char* name : kExistingValues) addVariable(name, Null, Null);
    // Single-valued variables that are on none of the fixture screens.
    for (const char* name : {"AT52", "AT58", "AW52"}) addVariable(name, Null, Null);
    prog->CommitTrans();
    tpl->CommitTrans();
}

class TabFormTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // Each test works on copies, so what it writes never reaches the built databases.
        const fs::path built = fs::path(kvtest::builtProgramDir());
        fs::create_directories(dir.path() / "DataBase");
        fs::create_directories(dir.path() / "Projects");
        fs::copy_file(built / "brax.ini", dir.path() / "brax.ini");
        for (const char* f : {"brax.tpl", "custom.tpl", "kvlwork.tpl"}) {
            fs::copy_file(built / "DataBase" / f, dir.path() / "DataBase" / f);
        }
        AddFixtureRows((dir.path() / "DataBase" / "brax.tpl").string(),
                       (dir.path() / "DataBase" / "kvlwork.tpl").string());
        kv::sys::SetProgramFolder(dir.str());
        kv::store::OpenProgramDatabases(dir.str());
        ASSERT_TRUE(kv::store::NewProject());
        kv::screens::ResetEngineState();
        kv::shell::RegisterProjectWindow();
        // qobject_cast gives nullptr if show returns nothing or a window that is not a TabForm,
        // and the ASSERT then stops the test before it uses form.
        form = qobject_cast<kv::shell::TabForm*>(
            kv::screens::WindowRegistry::instance().show("TabForm"));
        ASSERT_NE(form, nullptr);
    }

    void TearDown() override {
        // processEvents lets the closed windows finish their deferred deletion before the globals
        // they may still touch are reset.
        kv::screens::WindowRegistry::instance().closeAll();
        QApplication::processEvents();
        kv::screens::CurrentForm = nullptr;
        kv::store::ResetGlobals();
        kv::sys::SetProgramFolder("");
    }

    // Takes the value before the element keys, unlike SetProjectValue, so a single value needs
    // only a name and a value.
    static void Set(const std::string& name, const Variant& value, const Variant& d1 = Null,
                    const Variant& d2 = Null) {
        kv::store::SetProjectValue(name, d1, d2, value);
    }
    QAbstractButton* b(const char* name) const { return form->button(name); }
    QLineEdit* edit(const char* name) const {
        return qobject_cast<QLineEdit*>(form->controlByName(name));
    }

    // Declared before the dialogs: members are destroyed in reverse order, so the folder outlives
    // everything a test opened in it.
    kvtest::TempDir dir;
    kv::sys::ScriptedDialogs dialogs;
    // Declared after dialogs so that it is destroyed first and never points at a destroyed
    // ScriptedDialogs.
    kv::sys::ScopedDialogs scope{&dialogs};
    kv::shell::TabForm* form = nullptr;
};

}  // namespace tabformtest
