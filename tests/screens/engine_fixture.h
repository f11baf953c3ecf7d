/*
 * Each test gets its own temporary program folder and a new project. SetUp copies three database
 * files there, adds the fixture rows, points the program folder and the busy pointer at the
 * fixture, and registers the fixture windows on a fresh MDI area. Tests then drive windows through
 * open and Enter and read the project table through Column. TearDown undoes SetUp in reverse: it
 * queues Yes answers before closing every window, detaches the MDI area, resets engine state and
 * globals, and restores the busy pointer and an empty program folder.
 */
#pragma once
// Fixture screens defined by rows of test data: the built databases are copied into a temporary
// program folder, fixture Screen/Field/Variable/Value rows are added to the program database and
// their rows to the project template, and a new project is opened. The windows are ScreenForm
// children of an MDI area, built from the same field lists.
#include <gtest/gtest.h>

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QMainWindow>
#include <QMdiArea>
#include <QPushButton>
#include <QVBoxLayout>
#include <filesystem>
#include <string>
#include <vector>

#include "fixture_equations.h"
#include "platform/db/database.h"
#include "platform/sys/dialogs.h"
#include "platform/sys/environment.h"
#include "screens/engine_state.h"
#include "screens/field_protocol.h"
#include "screens/screen_form.h"
#include "screens/window_registry.h"
#include "store/globals.h"
#include "store/project_files.h"
#include "store/project_store.h"
#include "support/temp_dir.h"

namespace kvtest {

using kv::vb::Variant;
// Shorthand for Null, meaning an absent bound, unit or dimension in the tables below.
inline const Variant N = kv::vb::Null;

// One Variable row; a null low or high gives no bound on that side, and the metric pair is used
// while MetricFlag is -1.
struct VarDef {
    const char* name;
    const char* format;
    Variant units, low, high, lowMetric, highMetric;
    const char* desc;
};

// One Field row: Type "O" or "o" marks an output, seq orders the boxes, order is FieldOrder, the
// order in which outputs are computed, and solveFor is set on DeR.
struct FieldDef {
    const char* screen;
    const char* name;
    Variant cls, type, seq, solveFor, equation;
    int order;
};

// Variables of the fixture screens.
inline const std::vector<VarDef>& FixtureVariables() {
    // TThick's 0..20 range is the one that triggers the thickness note; TBig's metric range 0..3
    // differs from its English 0..500.
    static const std::vector<VarDef> vars = {
        {"TThick", "#,##0.00", "in", 0.0, 20.0, 0.0, 500.0, "Test thickness"},
        {"TBig", "#,##0", "psi", 0.0, 500.0, 0.0, 3.0, "Test strength"},
        {"TPlain", "0.0", "No Units", N, N, N, N, "Plain number"},
        {"TFur", "0.0", "furlong", 1.0, 9.0, 2.0, N, "Distance"},
        {"Agency", "", N, N, N, N, N, "Agency"},
        {"TSolv", "0.0", "in", N, N, N, N, "Solvable input"},
        {"TArr", "0.0", "in", N, N, N, N, "Array value"},
        {"CONDEFFSN", "0.00", "ESN", N, N, N, N, "SN from condition"},
        {"NDTEFFSN", "0.00", "ESN", N, N, N, N, "SN from NDT"},
        {"ACACFUTSN", "0.00", "ESN", N, N, N, N, "Future SN"},
        {"ACACOLLC", "0.00", "No Units", N, N, N, N, "Overlay coefficient"},
        {"ACACEFFSN", "0.00", "ESN", N, N, N, N, "Effective SN"},
        {"ACACTHICK", "#,##0.00", "in", N, N, N, N, "Overlay thickness"},
        {"DEPTH", "#,##0.00", "in", 1.0, 8.0, 25.0, 200.0, "Slab thickness"},
        {"RIGE18", "#,##0", "18 kip ESAL's", 1000.0, 1e9, 1000.0, 1e9, "18-kip ESALs"},
        {"RIGREL", "0.0", "percent", 50.0, 99.99, 50.0, 99.99, "Reliability"},
        {"RIGDEV", "0.00", "No Units", 0.0, 1.0, 0.0, 1.0, "Standard deviation"},
        {"MR", "#,##0", "psi", 0.0, 2000.0, 0.0, 14.0, "Modulus of rupture"},
        {"EC", "#,##0", "psi", 0.0, 1e8, 0.0, 1e6, "Elastic modulus"},
        {"J", "0.0", "No Units", 0.0, 10.0, 0.0, 10.0, "Load transfer"},
        {"K", "#,##0", "pci", 0.0, 2000.0, 0.0, 600.0, "k-value"},
        {"C", "0.00", "No Units", 0.0, 2.0, 0.0, 2.0, "Drainage coefficient"},
        {"RIGPO", "0.0", "No Units", 0.0, 5.0, 0.0, 5.0, "Initial serviceability"},
        {"RIGPT", "0.0", "No Units", 0.0, 5.0, 0.0, 5.0, "Terminal serviceability"},
        {"ACSURFLC", "0.00", "No Units", N, N, N, N, "Layer coefficient"},
        {"TUnit", "", N, N, N, N, N, "Unit of a grid row"},
    };
    return vars;
}

// Field rows: TstA (plain screen), TstB (another window), TstD (a screen with Dim2), DeR.
// The outputs of TstA are stored with ACACTHICK first by row and Seq but computed after
// ACACEFFSN by FieldOrder.
inline const std::vector<FieldDef>& FixtureFields() {
    // ACACTHICK comes first by row and Seq (1) but has FieldOrder 11, after ACACEFFSN's 10.
    static const std::vector<FieldDef> fields = {
        {"TstA", "ACACTHICK", N, "O", 1, N, "ACACTHICK", 11},
        {"TstA", "TThick", N, N, 2, N, N, 1},
        {"TstA", "TBig", N, N, 3, N, N, 2},
        {"TstA", "TPlain", N, N, 4, N, N, 3},
        {"TstA", "TFur", N, N, 5, N, N, 4},
        {"TstA", "Agency", N, N, 6, N, N, 5},
        {"TstA", "CONDEFFSN", N, N, 7, N, N, 6},
        {"TstA", "NDTEFFSN", N, N, 8, N, N, 7},
        {"TstA", "ACACFUTSN", N, N, 9, N, N, 8},
        {"TstA", "ACACOLLC", N, N, 10, N, N, 9},
        {"TstA", "ACACEFFSN", N, "o", 11, N, "ACACEFFSN", 10},
        {"TstB", "TPlain", N, N, 1, N, N, 1},
        {"TstB", "TBig", N, N, 2, N, N, 2},
        {"TstD", "TArr", N, N, 1, N, N, 1},
        {"TstD", "TThick", N, N, 2, N, N, 2},
        {"DeR", "DEPTH", N, N, 1, 1, N, 1},
        {"DeR", "RIGE18", N, N, 2, 1, N, 2},
        {"DeR", "RIGREL", N, N, 3, 1, N, 3},
        {"DeR", "RIGDEV", N, N, 4, 1, N, 4},
        {"DeR", "MR", N, N, 5, 1, N, 5},
        {"DeR", "EC", N, N, 6, 1, N, 6},
        {"DeR", "J", N, N, 7, 1, N, 7},
        {"DeR", "K", N, N, 8, 1, N, 8},
        {"DeR", "C", N, N, 9, 1, N, 9},
        {"DeR", "RIGPO", N, N, 10, 1, N, 10},
        {"DeR", "RIGPT", N, N, 11, 1, N, 11},
        {"DeR", "TPlain", N, N, 12, N, N, 12},
    };
    return fields;
}

// Program rows are written and the program database closed before the template is opened. Every
// insert is preceded by a delete of the same key, so no fixture row appears twice.
inline void AddEngineFixtureRows(const std::string& programDb, const std::string& templateDb) {
    {
        auto db = kv::db::Database::Open(programDb);
        for (const char* screen : {"TstA", "TstB", "TstD", "DeR"}) {
            db->Execute("DELETE FROM Screen WHERE Name = ?", {Variant(screen)});
            db->Execute("DELETE FROM Field WHERE Screen = ?", {Variant(screen)});
            db->Execute("INSERT INTO Screen (Name) VALUES (?)", {Variant(screen)});
        }
        for (const VarDef& v : FixtureVariables()) {
            db->Execute("DELETE FROM Variable WHERE Name = ?", {Variant(v.name)});
            db->Execute(
                "INSERT INTO Variable (Name, Format, Units, Low, High, LowMetric, HighMetric, "
                "\"Desc\") VALUES (?, ?, ?, ?, ?, ?, ?, ?)",
                {Variant(v.name), Variant(v.format), v.units, v.low, v.high, v.lowMetric,
                 v.highMetric, Variant(v.desc)});
        }
        for (const FieldDef& f : FixtureFields()) {
            db->Execute(
                "INSERT INTO Field (Screen, Name, Class, Type, Seq, SolveFor, Equation, "
                "FieldOrder) VALUES (?, ?, ?, ?, ?, ?, ?, ?)",
                {Variant(f.screen), Variant(f.name), f.cls, f.type, f.seq, f.solveFor, f.equation,
                 Variant(f.order)});
        }
        // TList rows are inserted out of Sort order; TUnits rows carry a UnitSystem of 'E' or 'M'.
        db->Execute("DELETE FROM [Value] WHERE Name IN ('TList', 'TUnits')");
        db->Execute(
            "INSERT INTO [Value] (Name, [Value], Sort, UnitSystem) VALUES ('TList', 'b', 2, "
            "NULL), ('TList', 'a', 1, NULL), ('TUnits', 'sq yd', 1, 'E'), ('TUnits', 'sq m', 1, "
            "'M'), ('TUnits', 'ton (e)', 2, 'E')");
        db->Close();
    }
    struct Row {
        const char* name;
        Variant dim1, dim2;
    };
    std::vector<Row> rows;
    // Every variable gets a scalar row with both dimensions null.
    for (const VarDef& v : FixtureVariables()) rows.push_back({v.name, N, N});
    // Array rows for r = 1 and 2: TArr and TThick as (1, r), ACSURFLC as (r, none), TUnit both as
    // (r, 1) and (r, none).
    for (int r : {1, 2}) {
        rows.push_back({"TArr", 1, r});
        rows.push_back({"TThick", 1, r});
        rows.push_back({"ACSURFLC", r, N});
        rows.push_back({"TUnit", r, 1});
        rows.push_back({"TUnit", r, N});
    }
    auto db = kv::db::Database::Open(templateDb);
    for (const Row& r : rows) {
        // IS rather than = so that a null dimension matches a null column.
        db->Execute("DELETE FROM Project WHERE Name = ? AND Dim1 IS ? AND Dim2 IS ?",
                    {Variant(r.name), r.dim1, r.dim2});
        db->Execute("INSERT INTO Project (Name, Dim1, Dim2) VALUES (?, ?, ?)",
                    {Variant(r.name), r.dim1, r.dim2});
    }
    db->Close();
}

// A screen built from its field list: one box per field (in Seq order), a unit label after
// every box, the status display on DeR, the help button last.
class FixtureScreen : public kv::screens::ScreenForm {
  public:
    // Only rows of this screen make boxes, and each box is followed by its unit label.
    FixtureScreen(const QString& name, bool dim2 = false) : ScreenForm(name) {
        auto* layout = new QVBoxLayout(this);
        for (const FieldDef& f : FixtureFields()) {
            if (name != f.screen) continue;
            QLineEdit* box = addInput(f.name);
            layout->addWidget(box);
            layout->addWidget(addUnitLabel(f.name));
        }
        if (name == "DeR") {
            setSolvable(true);
            layout->addWidget(addStatusLabel("SolveFor"));
        }
        // The Dim2 box is given "2", which selects the array row the tests read.
        if (dim2) addDim2()->setText("2");
        layout->addWidget(addHelpButton());
        const auto& fields = FixtureFields();
        // The first field is the first row with a null Type, i.e. the first non-output field; on
        // TstA that is TThick, since ACACTHICK is an output.
        for (const FieldDef& f : fields) {
            if (name == f.screen && f.type.isNull()) {
                setFirstField(f.name);
                break;
            }
        }
        // The group that Return wraps within on TstA.
        if (name == "TstA") addGroup("TThick", "TBig");
    }
    // qobject_cast gives nullptr when the named control is not of that widget type.
    QLineEdit* box(const QString& n) const { return qobject_cast<QLineEdit*>(controlByName(n)); }
    QLabel* label(const QString& n) const { return qobject_cast<QLabel*>(controlByName(n)); }
    int helpPresses = 0;
    std::vector<std::string> storedAtHelp;

  protected:
    // Counts presses and records TThick's stored text at each one, so a test can check that the
    // field was stored before help ran.
    void helpClicked() override {
        ++helpPresses;
        storedAtHelp.push_back(kv::store::GetProjectValueText("TThick", N, N));
    }
};

// Keeps the current busy state and every change in order.
class RecordingBusy : public kv::sys::BusyPointer {
  public:
    void SetBusy(bool b) override {
        busy = b;
        changes.push_back(b);
    }
    bool busy = false;
    std::vector<bool> changes;
};

class EngineFixture : public ::testing::Test {
  protected:
    void SetUp() override {
        namespace fs = std::filesystem;
        const fs::path built = fs::path(builtProgramDir()) / "DataBase";
        const fs::path data = dir.path() / "DataBase";
        fs::create_directories(data);
        // Only these three files are copied; brax.tpl receives the program rows and kvlwork.tpl
        // the project rows.
        for (const char* f : {"brax.tpl", "custom.tpl", "kvlwork.tpl"}) {
            fs::copy_file(built / f, data / f);
        }
        AddEngineFixtureRows((data / "brax.tpl").string(), (data / "kvlwork.tpl").string());
        kv::sys::SetProgramFolder(dir.str());
        // The previous pointer is kept so that TearDown can put it back.
        previousBusy = kv::sys::SetBusyPointer(&busy);
        kv::store::OpenProgramDatabases(dir.str());
        // An ASSERT in SetUp stops the test before any window is registered.
        ASSERT_TRUE(kv::store::NewProject());
        RegisterFixtureEquations();
        kv::screens::RegisterFreeTextField("Agency");
        kv::screens::ResetEngineState();

        main.resize(900, 1400);
        area = new QMdiArea(&main);
        main.setCentralWidget(area);
        main.show();
        // Making the main window active lets setFocus and hasFocus work in the focus-driven tests.
        QApplication::setActiveWindow(&main);
        auto& reg = kv::screens::WindowRegistry::instance();
        reg.setMdiArea(area);
        for (const char* n : {"TstA", "TstB", "DeR"}) {
            // Each factory captures its name literal by value, and the literal outlives the
            // registry entry.
            reg.registerWindow(n, [n] { return new FixtureScreen(n); });
        }
        reg.registerWindow("TstD", [] { return new FixtureScreen("TstD", true); });
        reg.registerWindow("Nope", [] { return new FixtureScreen("Nope"); });
    }
    void TearDown() override {
        auto& reg = kv::screens::WindowRegistry::instance();
        // Up to 20 prompts raised while closing are answered Yes.
        dialogs.answers.clear();
        for (int i = 0; i < 20; ++i) dialogs.answers.push_back(kv::sys::Answer::Yes);
        reg.closeAll();
        QApplication::processEvents();
        // The registry is detached before main and its MDI area are destroyed.
        reg.setMdiArea(nullptr);
        kv::screens::ResetEngineState();
        kv::store::ResetGlobals();
        kv::sys::SetBusyPointer(previousBusy);
        kv::sys::SetProgramFolder("");
    }

    // processEvents lets the window's activation load its boxes before the test reads them.
    FixtureScreen* open(const char* name) {
        auto* f = static_cast<FixtureScreen*>(kv::screens::WindowRegistry::instance().show(name));
        QApplication::processEvents();
        return f;
    }
    // Types an entry the way a person does: focus in, new text, focus to another field.
    static void Enter(FixtureScreen* f, const QString& field, const QString& text,
                      const QString& next) {
        // Focus in, new text, focus out; processEvents delivers the focus change that triggers the
        // commit.
        f->box(field)->setFocus(Qt::MouseFocusReason);
        f->box(field)->setText(text);
        f->box(next)->setFocus(Qt::MouseFocusReason);
        QApplication::processEvents();
    }
    // The column name is joined into the SQL text, and the dimensions match null through IS.
    static Variant Column(const std::string& column, const std::string& name, const Variant& d1 = N,
                          const Variant& d2 = N) {
        return kv::store::ProjectDatabase->Scalar(
            "SELECT " + column + " FROM Project WHERE Name = ? AND Dim1 IS ? AND Dim2 IS ?",
            {Variant(name), d1, d2});
    }
    static void Store(const std::string& name, double v) { kv::store::SetProjectRValue(name, v); }

    // Members are destroyed in reverse order: main goes before busy and dialogs, and the scoped
    // dialogs before the dialogs they point to, and the temporary folder is removed last.
    TempDir dir;
    kv::sys::ScriptedDialogs dialogs;
    kv::sys::ScopedDialogs scopedDialogs{&dialogs};
    RecordingBusy busy;
    kv::sys::BusyPointer* previousBusy = nullptr;
    QMainWindow main;
    QMdiArea* area = nullptr;
};

}  // namespace kvtest
