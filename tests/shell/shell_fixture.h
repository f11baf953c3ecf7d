/*
 * Sets up the surroundings every shell test runs in. SetUp copies brax.ini, the DataBase folder
 * and, when the build has it, the help page into a temporary program folder, points the program at
 * it, sends message boxes to scripted dialogs and registers TabForm, Fx and Fy with the window
 * registry. A test then calls start() to run start-up and keep the main window, and drives screens
 * through the Gestures helpers. TearDown undoes all of it in a fixed order: windows closed, main
 * window dropped, events drained, globals and services reset, dialogs released, program folder
 * cleared. storedValue reads a project file on disk to check what a save really wrote.
 */
#pragma once
// A temporary program folder copied from the build, scripted dialogs and a stand-in project
// window for the shell's tests.
#include <gtest/gtest.h>

#include <QApplication>
#include <QLineEdit>
#include <QVBoxLayout>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "platform/db/database.h"
#include "platform/sys/dialogs.h"
#include "platform/sys/environment.h"
#include "screens/engine_state.h"
#include "screens/field_protocol.h"
#include "screens/form.h"
#include "screens/window_registry.h"
#include "shell/main_window.h"
#include "shell/shell_services.h"
#include "shell/startup.h"
#include "store/globals.h"
#include "store/project_files.h"
#include "store/project_store.h"
#include "support/gestures.h"
#include "support/temp_dir.h"

namespace shelltest {

namespace fs = std::filesystem;
using kv::screens::Form;
using kv::screens::WindowRegistry;

// The project window as start-up sees it: a window named TabForm with index tabs.
class FakeTabForm : public Form, public kv::shell::TabHost {
  public:
    FakeTabForm() : Form("TabForm") { setWindowTitle("Project"); }
    // Keeps the last tab chosen in selected and every choice in order in selections; the tests
    // read selections.back() to see which tab start-up or a command chose.
    void selectTab(int index) override {
        selected = index;
        selections.push_back(index);
    }
    int selected = -1;
    std::vector<int> selections;
};

// An input screen with one field bound to a project variable; leaving the field stores it.
class FakeScreen : public Form {
  public:
    // The field's object name and its bound variable are both the variable name (DEPTH unless
    // given), and formActivate and controlLostFocus use the object name as the project variable to
    // read and write.
    explicit FakeScreen(const QString& name, const QString& variable = "DEPTH") : Form(name) {
        auto* layout = new QVBoxLayout(this);
        field = new QLineEdit(this);
        other = new QLineEdit(this);
        layout->addWidget(field);
        layout->addWidget(other);
        addControl(field, variable, variable);
        addControl(other, "Other", "Other");
        addHiddenText("FieldChanged");
        addHiddenText("SolveForField");
    }
    // As an input screen does: it becomes the current screen and records its fields' positions.
    void controlGotFocus(QWidget* control) override {
        kv::screens::FindControlIndex(control->objectName(), *this);
    }
    // Sets CurrentForm, which tests check to know Activate ran, and refills the field from the
    // stored project value, so an activation shows what the store holds.
    void formActivate() override {
        kv::screens::CurrentForm = this;
        field->setText(QString::fromStdString(kv::store::GetProjectValueText(
            field->objectName().toStdString(), kv::vb::Null, kv::vb::Null)));
    }
    // Every focus loss is recorded in commits, but only the bound field writes the project value
    // and marks the project changed; other is recorded and nothing more.
    void controlLostFocus(QWidget* control) override {
        commits.push_back(control->objectName().toStdString());
        if (control != field) return;
        kv::store::SetProjectValue(field->objectName().toStdString(), kv::vb::Null, kv::vb::Null,
                                   kv::vb::Variant(field->text().toStdString()));
        kv::store::ProjectChanged = true;
    }
    // While refuseClose is set the unload is cancelled and the window stays open, which the tests
    // use to block New, Open and Exit.
    void formUnload(bool& cancel) override { cancel = refuseClose; }

    QLineEdit* field = nullptr;
    QLineEdit* other = nullptr;
    std::vector<std::string> commits;
    bool refuseClose = false;
};

class ShellTest : public ::testing::Test, protected kvtest::Gestures {
  protected:
    // The program runs against a copy in the temporary folder, so files it writes there, such as
    // kvlwork.tmp checked on exit, never land in the build folder.
    void SetUp() override {
        const fs::path built = kvtest::builtProgramDir();
        fs::copy_file(built / "brax.ini", dir.path() / "brax.ini");
        fs::create_directories(dir.path() / "DataBase");
        for (const auto& entry : fs::directory_iterator(built / "DataBase")) {
            fs::copy_file(entry.path(), dir.path() / "DataBase" / entry.path().filename());
        }
        fs::create_directories(dir.path() / "Help");
        fs::create_directories(dir.path() / "Projects");
        // The help page is copied only when the build has one; tests that need a particular page
        // write or remove it themselves.
        if (fs::exists(built / "Help" / "Karvel.html")) {
            fs::copy_file(built / "Help" / "Karvel.html", dir.path() / "Help" / "Karvel.html");
        }
        kv::sys::SetProgramFolder(dir.str());
        // Held in a unique_ptr so TearDown can end the scripted dialogs at a chosen point, after
        // the windows are closed and the globals reset.
        dialogsScope = std::make_unique<kv::sys::ScopedDialogs>(&dialogs);
        auto& registry = WindowRegistry::instance();
        // Each factory builds a new window whenever the registry shows that name.
        registry.registerWindow("TabForm", [] { return new FakeTabForm(); });
        registry.registerWindow("Fx", [] { return new FakeScreen("Fx"); });
        registry.registerWindow("Fy", [] { return new FakeScreen("Fy"); });
    }

    void TearDown() override {
        auto& registry = WindowRegistry::instance();
        // refuseClose is cleared on every FakeScreen first, or closeAll would be cancelled and
        // windows would outlive the test.
        for (Form* f : registry.openForms()) {
            if (auto* s = dynamic_cast<FakeScreen*>(f)) s->refuseClose = false;
        }
        registry.closeAll();
        mdi.reset();
        // The main window is dropped only after its children are closed; the event pass then lets
        // pending events run before the global state is reset.
        QApplication::processEvents();
        kv::store::ResetGlobals();
        kv::shell::ResetScreenServices();
        kv::screens::ResetEngineState();
        dialogsScope.reset();
        kv::sys::SetProgramFolder("");
    }

    // Start-up with a command line; keeps the main window.
    kv::shell::Mdi* start(const std::string& commandLine = "") {
        // Main's window is taken into mdi, and the reset destroys any window kept from an earlier
        // start.
        mdi.reset(kv::shell::Main(commandLine));
        return mdi.get();
    }

    FakeTabForm* tabForm() const {
        return dynamic_cast<FakeTabForm*>(WindowRegistry::instance().find("TabForm"));
    }

    std::string programFile(const std::string& relative) const {
        return (dir.path() / relative).string();
    }

    // A project file made from the template.
    std::string makeProject(const std::string& name) const {
        const std::string path = programFile("Projects/" + name);
        // overwrite_existing lets a test make the same name again, as the Save As cases do with
        // a.kvl on every round.
        fs::copy_file(dir.path() / "DataBase" / "kvlwork.tpl", path,
                      fs::copy_options::overwrite_existing);
        return path;
    }

    // RValue of a scalar row in a project file on disk.
    static kv::vb::Variant storedValue(const std::string& file, const std::string& name) {
        // Opened read-only, so the check cannot change the file it inspects.
        kv::db::Database::Options options;
        options.readOnly = true;
        auto database = kv::db::Database::Open(file, options);
        // A scalar row is the one whose Dim1 and Dim2 are both NULL; when no row matches the
        // result is Null, which some tests expect.
        kv::db::Statement& st = database->Prepared(
            "SELECT RValue FROM Project WHERE Name = ? AND Dim1 IS NULL AND Dim2 IS NULL");
        // Reset before binding so the statement starts clean, and again after reading, so it is
        // left unstepped when the database closes.
        st.Reset();
        st.BindAll({kv::vb::Variant(name)});
        kv::vb::Variant v = st.Step() ? st.Column(0) : kv::vb::Null;
        st.Reset();
        database->Close();
        return v;
    }

    kvtest::TempDir dir;
    kv::sys::ScriptedDialogs dialogs;
    std::unique_ptr<kv::sys::ScopedDialogs> dialogsScope;
    std::unique_ptr<kv::shell::Mdi> mdi;
};

}  // namespace shelltest
