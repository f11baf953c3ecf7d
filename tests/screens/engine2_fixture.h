/*
 * Builds a throwaway program folder for the grid and help tests and opens it as the running
 * program would. SetUp copies the built DataBase files into a temp folder, rewrites the fixture's
 * Variable, Field and Screen rows in brax.tpl before OpenProgramDatabases opens the folder, then
 * opens a scratch copy of kvlwork.tpl as the project database and gives every fixture variable an
 * empty Project row. It then registers the fixture's equations and help hooks, puts scripted
 * dialogs in place, and shows a main window whose MDI area the window registry uses. The tests
 * read and write Project rows directly through R, S and Put. TearDown closes every window before
 * detaching the area and resetting the globals.
 */
#pragma once
// Fixture of the grid and help tests: a program folder copied from the build with fixture
// screens, fields and variables added, and an open work database holding their rows.
//
// Screens:
// - "E2Grid": a layer grid with an empty Dim2: EXISTMAT (text), EXISTLT (in, 0..20), EXISTDC,
//   ACSURFLC, E2LOAD (lbs, "#,##0", 0..50,000) and the output column EXISTEFSN.
// - "E2Cost": a grid at Dim2 1 or 2: E2QTY (sq yd) and E2UNIT (unit names).
// - "E2Single": single fields E2DEPTH (in, 0..20, solvable), E2MR, AT51 (axle-type code),
//   E2NOHELP (no help text).
#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QMainWindow>
#include <QMdiArea>
#include <QPushButton>
#include <QVBoxLayout>
#include <filesystem>
#include <string>

#include "fixture_equations.h"
#include "platform/db/database.h"
#include "platform/sys/dialogs.h"
#include "screens/engine_state.h"
#include "screens/field_protocol.h"
#include "screens/grid.h"
#include "screens/grid_binding.h"
#include "screens/help_state.h"
#include "screens/help_windows.h"
#include "screens/screen_form.h"
#include "screens/window_registry.h"
#include "store/globals.h"
#include "store/project_store.h"
#include "support/temp_dir.h"

namespace kvtest {

using kv::vb::Variant;

// The columns of the fixture's layer grid.
inline const QStringList kLayerColumns = {"EXISTMAT", "EXISTLT",   "EXISTDC", "ACSURFLC",
                                          "E2LOAD",   "EXISTEFSN", "AxleType"};

// A grid screen of the fixture: hidden Dim2, a grid bound with the default events.
class FixtureGridScreen : public kv::screens::ScreenForm {
  public:
    // Each name in fields becomes a column with the same name and caption, in order; only
    // EXISTEFSN, the fixture's output column, gets true as the third argument. rows goes to
    // setApproxCount, and exempt is the column the binding lets take text: 0 (EXISTMAT) in the
    // layer grid and 1 (E2UNIT) in the cost grid.
    FixtureGridScreen(const QString& name, const QStringList& fields, int rows, int exempt)
        : ScreenForm(name) {
        auto* layout = new QVBoxLayout(this);
        // The hidden Dim2 text that GridTest::Show fills; the test with an empty Dim2 shows that
        // it leaves rows that carry a second index untouched.
        addDim2();
        grid = new kv::screens::Grid(this);
        layout->addWidget(grid);
        for (const QString& f : fields) grid->addColumn(f, f, f == "EXISTEFSN");
        grid->setApproxCount(rows);
        addControl(grid, "Grid");
        kv::screens::GridBindingOptions options;
        options.exemptColumn = exempt;
        kv::screens::BindGridEvents(*this, *grid, options);
        solve = addStatusLabel("SolveFor");
        addHelpButton();
    }
    // Counts every press, so the grid tests can check F1 by counting; the default help runs only
    // when routeHelp is set.
    void helpClicked() override {
        ++helpPresses;
        if (routeHelp) kv::screens::DefaultHelpButton(*this);
    }
    // False by default, so helpClicked only counts.
    bool routeHelp = false;
    kv::screens::Grid* grid = nullptr;
    QLabel* solve = nullptr;
    // Raised once per helpClicked call, whatever routeHelp says.
    int helpPresses = 0;
};

// A single-field screen with a status display and a help button.
class FixtureSingleScreen : public kv::screens::ScreenForm {
  public:
    // Six single input boxes named after their variables, plus a unit label for E2DEPTH preset to
    // "in", a SolveFor status label and a help button; E2DEPTH is the first field and the screen
    // is solvable.
    explicit FixtureSingleScreen(const QString& name = "E2Single") : ScreenForm(name) {
        auto* layout = new QVBoxLayout(this);
        for (const char* v : {"E2DEPTH", "E2MR", "AT51", "E2NOHELP", "EC", "MR"}) {
            QLineEdit* box = addInput(v);
            layout->addWidget(box);
        }
        unit = addUnitLabel("E2DEPTH");
        unit->setText("in");
        layout->addWidget(unit);
        solve = addStatusLabel("SolveFor");
        layout->addWidget(solve);
        layout->addWidget(addHelpButton());
        setFirstField("E2DEPTH");
        setSolvable(true);
    }
    void helpClicked() override { kv::screens::DefaultHelpButton(*this); }
    // Null when no control has that name or the control is not a QLineEdit, because qobject_cast
    // gives nullptr on a mismatch.
    QLineEdit* box(const char* name) { return qobject_cast<QLineEdit*>(controlByName(name)); }
    QLabel* unit = nullptr;
    QLabel* solve = nullptr;
};

class Engine2Test : public ::testing::Test {
  protected:
    // The order matters: the program rows are written into brax.tpl before the program databases
    // are opened, and the work database is open before AddProjectRows writes through work().
    void SetUp() override {
        namespace fs = std::filesystem;
        fs::create_directories(dir_.path() / "DataBase");
        // Copies each file of the built DataBase folder into the fresh temp folder, which is
        // empty, so copy_file finds no existing targets.
        for (const auto& e : fs::directory_iterator(builtProgramDir() + "/DataBase")) {
            fs::copy_file(e.path(), dir_.path() / "DataBase" / e.path().filename());
        }
        AddProgramRows(dir_.file("DataBase/brax.tpl"));
        kv::store::OpenProgramDatabases(dir_.str());
        const std::string work = dir_.file("kvlwork.tmp");
        // The template is copied, so the project rows the tests change never reach kvlwork.tpl.
        fs::copy_file(dir_.file("DataBase/kvlwork.tpl"), work);
        kv::db::Database::Options options;
        options.scratch = true;
        kv::store::ProjectDatabase = kv::db::Database::Open(work, options);
        // Project rows are reached through the Lookup index of this table.
        kv::store::ProjectLookup = kv::store::ProjectDatabase->OpenTable("Project");
        kv::store::ProjectLookup->SetIndex("Lookup");
        // English units and an unchanged project, so each test starts from the same flags.
        kv::store::MetricFlag = 0;
        kv::store::ProjectChanged = false;
        AddProjectRows();
        RegisterFixtureEquations();
        // What the subsystems of the fixture's windows and variables register.
        kv::screens::RegisterGridHelpCaller("ExF");
        kv::screens::RegisterGridHelpSource("ACsurfLC", "EXISTMAT_EACSL");
        kv::screens::RegisterAxleTypeVariables("AT");
        kv::screens::RegisterAxleTypeVariables("AxleType");
        kv::screens::ResetEngineState();
        kv::screens::InstallScreenContext();
        // The tests script answers and read the recorded calls through dialogs(); guard_ keeps
        // scripted_ in use until TearDown resets it.
        scripted_ = std::make_unique<kv::sys::ScriptedDialogs>();
        guard_ = std::make_unique<kv::sys::ScopedDialogs>(scripted_.get());

        main_.resize(1000, 800);
        area_ = new QMdiArea(&main_);
        main_.setCentralWidget(area_);
        main_.show();
        QApplication::setActiveWindow(&main_);
        // Windows the registry shows open inside area_, which main_ owns as its central widget.
        auto& reg = kv::screens::WindowRegistry::instance();
        reg.setMdiArea(area_);
    }

    // Engine state is reset before the windows close, and the events are pumped so the closes
    // finish before the area is detached and the dialog guard dropped.
    void TearDown() override {
        auto& reg = kv::screens::WindowRegistry::instance();
        kv::screens::ResetEngineState();
        reg.closeAll();
        QApplication::processEvents();
        reg.setMdiArea(nullptr);
        guard_.reset();
        kv::store::ResetGlobals();
    }

    kv::sys::ScriptedDialogs& dialogs() { return *scripted_; }
    kv::db::Database& work() { return *kv::store::ProjectDatabase; }

    // Five passes, so events posted while another event is handled also run.
    static void Pump() {
        for (int i = 0; i < 5; ++i) QApplication::processEvents();
    }

    // Raw stored values of one row.
    Variant R(const std::string& name, const Variant& d1 = kv::vb::Null,
              const Variant& d2 = kv::vb::Null) {
        // Dim1 and Dim2 are compared with IS, so a Null index matches a row whose index is null,
        // which = would not.
        return work().Scalar(
            "SELECT RValue FROM Project WHERE Name = ? AND Dim1 IS ? AND Dim2 IS ?",
            {Variant(name), d1, d2});
    }
    Variant S(const std::string& name, const Variant& d1 = kv::vb::Null,
              const Variant& d2 = kv::vb::Null) {
        return work().Scalar(
            "SELECT SValue FROM Project WHERE Name = ? AND Dim1 IS ? AND Dim2 IS ?",
            {Variant(name), d1, d2});
    }
    // Writes both values at once, so a Put that gives only r clears the text value. It updates an
    // existing row only, so the row must come from AddProjectRows or be inserted first.
    void Put(const std::string& name, const Variant& d1, const Variant& d2, const Variant& r,
             const Variant& s = kv::vb::Null) {
        work().Execute(
            "UPDATE Project SET RValue = ?, SValue = ? WHERE Name = ? AND Dim1 IS ? "
            "AND Dim2 IS ?",
            {r, s, Variant(name), d1, d2});
    }

  private:
    // Each variable's row is deleted and then inserted, so a row of the same name already in the
    // copied template is replaced rather than duplicated. The metric bounds follow the English
    // ones, e.g. EXISTLT 0 to 20 in becomes 0 to 20 × 25.4 = 508.
    static void AddProgramRows(const std::string& path) {
        auto db = kv::db::Database::Open(path);
        // name, format, dim1, dim2, units, low, high, lowMetric, highMetric, desc, help, head
        struct V {
            const char* name;
            const char* format;
            Variant dim1, dim2;
            const char* units;
            Variant low, high, lowM, highM;
            const char* desc;
            Variant help;
            const char* head;
        };
        const Variant N = kv::vb::Null;
        const V vars[] = {
            {"EXISTMAT", "", 6, N, "No Units", N, N, N, N, "Layer material",
             Variant("Material help"), "Layer Material"},
            {"EXISTLT", "#,##0.0", 6, N, "in", 0, 20, 0, 508, "Layer thickness",
             Variant("Thickness help"), "Layer Thickness"},
            {"EXISTDC", "0.00", 6, N, "No Units", 0, 1.5, 0, 1.5, "Drainage coefficient",
             Variant("Drainage help"), "Drainage Coefficient"},
            {"ACSURFLC", "0.00", 6, N, "No Units", 0, 0.5, 0, 0.5, "Layer coefficient",
             Variant("Coefficient help"), "Layer Coefficient"},
            {"EXISTMAT_EACSL", "0.00", N, N, "No Units", N, N, N, N, "Coefficient from the chart",
             Variant("Chart help"), "Chart"},
            {"E2LOAD", "#,##0", 6, N, "lbs", 1000, 50000, 4448, 222411, "Axle load",
             Variant("Load help"), "Axle Load"},
            {"EXISTEFSN", "0.00", 6, N, "No Units", N, N, N, N, "Layer SN", N, "Layer SN"},
            {"AxleType", "", 6, N, "No Units", N, N, N, N, "Axle type", Variant("Axle help"),
             "Axle Type"},
            {"E2QTY", "#,##0.00", 5, 2, "sq yd", 0, N, 0, N, "Quantity", Variant("Quantity help"),
             "Quantity"},
            {"E2UNIT", "", 5, 2, "No Units", N, N, N, N, "Unit", Variant("Unit help"), "Unit"},
            {"E2DEPTH", "#,##0.0", N, N, "in", 0, 20, 0, 508, "Slab thickness",
             Variant("Depth help"), "Slab Thickness"},
            {"E2MR", "#,##0", N, N, "psi", 0, 1200, 0, 8.27, "Modulus of rupture",
             Variant("MR help"), "Modulus"},
            {"AT51", "0", N, N, "No Units", 0, 3, 0, 3, "Axle type 1", Variant("AT help"),
             "Axle Type"},
            {"E2NOHELP", "0.0", N, N, "in", N, N, N, N, "Field without help", N, "None"},
            {"EC", "#,###,##0", N, N, "psi", N, N, N, N, "Elastic modulus", Variant("EC help"),
             "Elastic Modulus"},
            {"MR", "#,##0", N, N, "psi", N, N, N, N, "Modulus of rupture", Variant("MR help"),
             "Rupture"},
            {"FLEXREL", "#0.0", N, N, "percent", 50, 99.99, 50, 99.99, "Flexible reliability",
             Variant("Reliability help"), "Reliability"},
            {"RIGREL", "#0.0", N, N, "percent", 50, 99.99, 50, 99.99, "Rigid reliability",
             Variant("Reliability help"), "Reliability"},
        };
        for (const V& v : vars) {
            db->Execute("DELETE FROM Variable WHERE Name = ?", {Variant(v.name)});
            db->Execute(
                "INSERT INTO Variable (Name, Format, Dim1, Dim2, Units, Low, High, LowMetric, "
                "HighMetric, \"Desc\", HelpText, HelpHead) VALUES (?,?,?,?,?,?,?,?,?,?,?,?)",
                {Variant(v.name), Variant(v.format), v.dim1, v.dim2, Variant(v.units), v.low,
                 v.high, v.lowM, v.highM, Variant(v.desc), v.help, Variant(v.head)});
        }
        // cls "C" marks a grid column and type "o" marks EXISTEFSN, the one output field. solveFor
        // is 1 for E2DEPTH, E2MR and RIGREL and 2 for FLEXREL. Empty strings are stored as Null.
        struct F {
            const char* screen;
            const char* name;
            const char* cls;
            const char* type;
            int seq;
            Variant solveFor;
            const char* equation;
        };
        const F fields[] = {
            {"E2Grid", "EXISTMAT", "C", "", 1, N, ""},
            {"E2Grid", "EXISTLT", "C", "", 2, N, ""},
            {"E2Grid", "EXISTDC", "C", "", 3, N, ""},
            {"E2Grid", "ACSURFLC", "C", "", 4, N, ""},
            {"E2Grid", "E2LOAD", "C", "", 5, N, ""},
            {"E2Grid", "EXISTEFSN", "C", "o", 6, N, "EXISTEFSN"},
            {"E2Grid", "AxleType", "C", "", 7, N, ""},
            {"E2Cost", "E2QTY", "C", "", 1, N, ""},
            {"E2Cost", "E2UNIT", "C", "", 2, N, ""},
            {"E2Single", "E2DEPTH", "", "", 1, 1, ""},
            {"E2Single", "E2MR", "", "", 2, 1, ""},
            {"E2Single", "AT51", "", "", 3, N, ""},
            {"E2Single", "E2NOHELP", "", "", 4, N, ""},
            {"E2Single", "EC", "", "", 5, N, ""},
            {"E2Single", "MR", "", "", 6, N, ""},
            {"DeS", "RIGREL", "", "", 3, 1, ""},
            {"DeS", "FLEXREL", "", "", 14, 2, ""},
        };
        // FieldOrder runs from 1 across all fields in the order of the array, not per screen.
        int order = 1;
        // E2Other gets a Screen row but no fields.
        for (const char* s : {"E2Grid", "E2Cost", "E2Single", "E2Other", "DeS"}) {
            db->Execute("DELETE FROM Screen WHERE Name = ?", {Variant(s)});
            db->Execute("INSERT INTO Screen (Name) VALUES (?)", {Variant(s)});
        }
        for (const F& f : fields) {
            db->Execute("DELETE FROM Field WHERE Screen = ? AND Name = ?",
                        {Variant(f.screen), Variant(f.name)});
            db->Execute(
                "INSERT INTO Field (Screen, Name, Class, Type, Seq, SolveFor, Equation, "
                "FieldOrder) VALUES (?,?,?,?,?,?,?,?)",
                {Variant(f.screen), Variant(f.name), *f.cls ? Variant(f.cls) : N,
                 *f.type ? Variant(f.type) : N, Variant(f.seq), f.solveFor,
                 *f.equation ? Variant(f.equation) : N, Variant(order++)});
        }
        db->Close();
    }

    // Each row is inserted only if it is missing, then both of its values are cleared, so rows
    // taken over from the template also start empty. Layer variables get rows 1 to 6 plus one
    // without an index; cost variables get rows 1 to 5 at Dim2 1 and 2.
    void AddProjectRows() {
        auto row = [&](const std::string& name, const Variant& d1, const Variant& d2) {
            work().Execute(
                "INSERT INTO Project (Name, Dim1, Dim2) SELECT ?, ?, ? WHERE NOT EXISTS "
                "(SELECT 1 FROM Project WHERE Name = ? AND Dim1 IS ? AND Dim2 IS ?)",
                {Variant(name), d1, d2, Variant(name), d1, d2});
            work().Execute(
                "UPDATE Project SET RValue = Null, SValue = Null WHERE Name = ? AND Dim1 IS ? "
                "AND Dim2 IS ?",
                {Variant(name), d1, d2});
        };
        for (const char* n :
             {"EXISTMAT", "EXISTLT", "EXISTDC", "ACSURFLC", "E2LOAD", "EXISTEFSN", "AxleType"}) {
            for (int r = 1; r <= 6; ++r) row(n, r, kv::vb::Null);
            row(n, kv::vb::Null, kv::vb::Null);
        }
        for (const char* n : {"E2QTY", "E2UNIT"}) {
            for (int r = 1; r <= 5; ++r) {
                row(n, r, 1);
                row(n, r, 2);
            }
        }
        for (const char* n : {"E2DEPTH", "E2MR", "AT51", "E2NOHELP", "EC", "MR", "EXISTMAT_EACSL",
                              "FLEXREL", "RIGREL", "FieldChanged", "FieldName", "FormName",
                              "FieldName2", "FormName2", "Dim1", "MetricMode"}) {
            row(n, kv::vb::Null, kv::vb::Null);
        }
        // E2DEPTH and E2MR also get a row at Dim1 1, Dim2 2, on top of their unindexed row.
        for (const char* n : {"E2DEPTH", "E2MR"}) row(n, 1, 2);
    }

    // Holds the copied program folder and the work database for the whole test.
    TempDir dir_;
    std::unique_ptr<kv::sys::ScriptedDialogs> scripted_;
    std::unique_ptr<kv::sys::ScopedDialogs> guard_;
    QMainWindow main_;
    QMdiArea* area_ = nullptr;
};

}  // namespace kvtest
