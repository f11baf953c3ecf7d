#include "shell/startup.h"

#include <QApplication>
#include <exception>
#include <filesystem>
#include <functional>
#include <memory>

#include "calc/dispatch.h"
#include "common/errors.h"
#include "common/files.h"
#include "common/ini.h"
#include "common/installation_update.h"
#include "common/own_definitions.h"
#include "common/own_schema.h"
#include "common/program_database.h"
#include "common/values.h"
#include "platform/sys/dialogs.h"
#include "platform/sys/environment.h"
#include "platform/vb/convert.h"
#include "platform/vb/skip_failure.h"
#include "platform/vb/vb_error.h"
#include "screens/engine_state.h"
#include "screens/form.h"
#include "screens/told_failures.h"
#include "screens/window_registry.h"
#include "shell/components.h"
#include "shell/main_window.h"
#include "shell/shell_services.h"
#include "shell/shell_texts.h"
#include "store/globals.h"
#include "store/project_files.h"

namespace kv::shell {

namespace {

void Message(const std::string& text, sys::Icon icon, const std::string& title) {
    vb::SkipFailure("start-up message", [&] { sys::MsgBox(text, sys::Buttons::OK, icon, title); });
}

enum class Outcome { Done, Next, End };

// The error number of a copy that found the disk full (store/safe_copy.h).
constexpr int kDiskFull = 61;

// A database name of brax.ini must be the name of a database file in the DataBase folder: a
// name with a path could lead to any file of the machine, and a folder, a named pipe or a device
// is no database. Refused names and missing files end start-up with their message.
Outcome CheckDatabaseName(const std::string& dataFolder, const std::string& key,
                          const std::string& name) {
    std::string fault;
    const std::string path = sys::JoinPath(dataFolder, name);
    std::error_code ec;
    if (name.find_first_of("/\\") != std::string::npos) {
        fault = text::kNameWithPath;
    } else if (std::filesystem::status(path, ec).type() != std::filesystem::file_type::not_found) {
        fault = common::NotAFileReason(path);
    }
    if (!fault.empty()) {
        Message(text::DatabaseNameRefusedMessage(key, name, fault), sys::Icon::Critical,
                text::kInitErrorTitle);
        return Outcome::End;
    }
    // Fidelity: a name that leads to no file is a missing file of the installation.
    if (!common::FileExists(path)) {
        Message(text::kFileMissingHead + name + text::kFileMissingTail, sys::Icon::None, "");
        return Outcome::End;
    }
    return Outcome::Done;
}

class Startup {
  public:
    explicit Startup(ComponentProvider& provider) : provider_(provider) {}
    Mdi* run(const std::string& commandLine);

  private:
    // Runs one step of the guarded part: a component failure registers the components and
    // retries once; any other failure shows the common error box and ends start-up.
    Outcome guarded(const std::function<void()>& step);
    void cleanUp();
    // Ends start-up after a failure: nothing stays open.
    Mdi* end();
    void repaintCheck();
    // Opens a project: the command-line file, or a new one. False when none could be opened.
    bool openProject(std::string path);
    bool newProject();

    ComponentProvider& provider_;
    bool registered_ = false;
    bool reportsMessageShown_ = false;
    std::unique_ptr<CheckOcx> check_;
    std::unique_ptr<Mdi> mdi_;
};

Outcome Startup::guarded(const std::function<void()>& step) {
    for (;;) {
        try {
            step();
            return Outcome::Done;
        } catch (const vb::VbError& e) {
            if (IsComponentError(e.number())) {
                if (!registered_) {
                    RegisterComponents(provider_);
                    registered_ = true;
                    continue;
                }
                if (store::ReportsUnavailable) {
                    if (!reportsMessageShown_) {
                        Message(text::kReportsMissing, sys::Icon::None, text::kProblemTitle);
                        reportsMessageShown_ = true;
                    }
                    return Outcome::Next;
                }
                Message(text::kComponentMissing, sys::Icon::None, text::kProblemTitle);
                return Outcome::End;
            }
            common::ShowErrorMessage(text::kMainPlace, e);
            return Outcome::End;
        } catch (const std::exception& e) {
            common::ShowErrorMessage(text::kMainPlace, vb::Variant(std::string(e.what())),
                                     vb::Variant(0));
            return Outcome::End;
        }
    }
}

void Startup::cleanUp() {
    if (check_) {
        vb::SkipFailure("start-up: clean up", [&] { check_->hide(); });
        check_.reset();
    }
    vb::SkipFailure("start-up: pointer", [] { sys::busyPointer().SetBusy(false); });
}

Mdi* Startup::end() {
    cleanUp();
    if (mdi_) {
        vb::SkipFailure("start-up: clean up", [&] { mdi_->abandon(); });
        mdi_.reset();
    }
    vb::SkipFailure("start-up: clean up", [] { store::CloseProjectDatabase(); });
    return nullptr;
}

void Startup::repaintCheck() {
    if (check_) check_->repaint();
}

bool Startup::newProject() {
    vb::SkipFailure("start-up: show the project window", [] { CloseChildForms(); });
    screens::Form* tab = nullptr;
    vb::SkipFailure("start-up: show the project window", [&] { tab = ShowTabForm(); });
    vb::SkipFailure("start-up: show the project window", [&] { repaintCheck(); });
    vb::SkipFailure("start-up: show the project window", [&] {
        if (tab) SetCurrentForm(tab);
    });
    // The program cannot work without a project: a template that is missing or cannot be
    // opened ends start-up with a message.
    try {
        if (!store::NewProject()) return false;  // the store has said why
    } catch (const vb::VbError& e) {
        Message(e.number() == kDiskFull
                    ? text::NoProjectDiskFullMessage(sys::ProgramFolder())
                    : text::kNoProjectHead + e.description() + text::kNoProjectTail,
                sys::Icon::Critical, text::kInitErrorTitle);
        return false;
    } catch (const std::exception& e) {
        Message(text::kNoProjectHead + std::string(e.what()) + text::kNoProjectTail,
                sys::Icon::Critical, text::kInitErrorTitle);
        return false;
    }
    return store::ProjectIsOpen();
}

bool Startup::openProject(std::string path) {
    // Another running program holds the work file: one message (from the store), then the end.
    if (!store::AcquireWorkFileLock()) return false;
    if (path.empty()) return newProject();
    // The path exactly as the shell passed it names the file when there is one (quotes,
    // backslashes, spaces and a leading dot are part of a name); otherwise the path is read
    // without its double quotes and surrounding blanks, as a path quoted for a shell is meant.
    // Only a path that leads nowhere is a file that does not exist; a folder, a named pipe or a
    // device goes to the store, which says what it is as the Open dialog does.
    const auto leadsNowhere = [](const std::string& p) {
        std::error_code ec;
        return std::filesystem::status(p, ec).type() == std::filesystem::file_type::not_found;
    };
    if (leadsNowhere(path)) {
        common::RemoveQuotes(path);
        path = vb::Trim(path);
        if (leadsNowhere(path)) {
            Message(path + text::kFileDoesNotExist, sys::Icon::None, text::kOpeningFileTitle);
            return newProject();
        }
    }
    vb::SkipFailure("start-up: show the project window", [] { ShowTabForm(); });
    vb::SkipFailure("start-up: show the project window", [] {
        if (screens::Form* tab = screens::WindowRegistry::instance().find(kTabFormName)) {
            SetCurrentForm(tab);
        }
    });
    vb::SkipFailure("start-up: show the project window", [&] { repaintCheck(); });
    bool opened = false;
    // The file the user named must not give way to a new project without a word.
    screens::RunOrTell("Opening the project", [&] { opened = store::OpenProject(path); });
    if (opened) {
        vb::SkipFailure("start-up: recent files", [&] { store::AddRecentFile(path); });
        return true;
    }
    // The file is no project (the store has said so): go on with a new one.
    return store::ProjectIsOpen() || newProject();
}

Mdi* Startup::run(const std::string& commandLine) {
    store::ReportsUnavailable = false;
    reportsMessageShown_ = false;
    // What the store cannot do is told from the first step on.
    store::SetTeller(&screens::TellStoreMessage);
    const std::string& path = commandLine;
    vb::SkipFailure("start-up: pointer", [] { sys::busyPointer().SetBusy(true); });
    registered_ = false;
    if (guarded([] { common::SetIniFileName(text::kIniFile); }) == Outcome::End) return end();
    if (!common::FileExists(common::IniFileName)) {
        // A folder, a named pipe or a link that leads nowhere in its place is said for what it
        // is: reinstalling the program would not remove it.
        std::error_code ec;
        const bool there = std::filesystem::symlink_status(common::IniFileName, ec).type() !=
                           std::filesystem::file_type::not_found;
        const std::string reason = there ? common::NotAFileReason(common::IniFileName) : "";
        Message(reason.empty() ? std::string(text::kNoIniFile)
                               : text::IniFileRefusedMessage(common::IniFileName, reason),
                sys::Icon::Critical, text::kInitErrorTitle);
        return end();
    }

    // The installation is never run as a mix of two versions.
    if (const common::UpdateState update = common::InstallationUpdateState(sys::ProgramFolder());
        update != common::UpdateState::None) {
        Message(update == common::UpdateState::UnderWay ? text::kUpdateUnderWay
                                                        : text::kUpdateInterrupted,
                sys::Icon::Critical, "");
        return end();
    }

    const std::string dataFolder = sys::JoinPath(sys::ProgramFolder(), "DataBase");
    std::string application;
    std::string custom;
    const std::vector<std::function<Outcome()>> steps = {
        // The component check window: making it makes one of each component.
        [&] {
            return guarded([&] {
                auto window = std::make_unique<CheckOcx>(provider_);
                window->load();
                window->show();
                check_ = std::move(window);
            });
        },
        [&] { return guarded([&] { repaintCheck(); }); },
        [&] {
            if (guarded([&] {
                    application = common::GetIniString("brax", "Application", common::IniFileName);
                }) == Outcome::End) {
                return Outcome::End;
            }
            if (application.empty()) {
                Message(text::kNoApplicationKey, sys::Icon::Critical, text::kInitErrorTitle);
                return Outcome::End;
            }
            return Outcome::Done;
        },
        [&] {
            if (guarded([&] {
                    custom = common::GetIniString("brax", "Custom", common::IniFileName);
                }) == Outcome::End) {
                return Outcome::End;
            }
            if (custom.empty()) {
                Message(text::kNoApplicationKey, sys::Icon::Critical, text::kInitErrorTitle);
                return Outcome::End;
            }
            return Outcome::Done;
        },
        [&] { return CheckDatabaseName(dataFolder, "Application", application); },
        // Another running program holds the folder: one message (from the store), then the end.
        // Held from here on, it lets the program database be opened exclusively.
        [&] { return store::AcquireWorkFileLock() ? Outcome::Done : Outcome::End; },
        [&] {
            return guarded([&] {
                store::ProgramDatabase =
                    db::Database::Open(sys::JoinPath(dataFolder, application),
                                       store::ProgramDatabaseOptions(sys::ProgramFolder()));
            });
        },
        // A program database that holds SQL of its own or lacks rows the windows show cannot
        // serve: an entry in a window without its rows would never be stored.
        [&] {
            std::string fault;
            if (guarded([&] { fault = common::ProgramDatabaseFault(*store::ProgramDatabase); }) ==
                Outcome::End) {
                return Outcome::End;
            }
            if (fault.empty()) return Outcome::Done;
            Message(text::ProgramDatabaseFaultMessage(application, fault), sys::Icon::Critical, "");
            return Outcome::End;
        },
        [&] {
            return guarded([] {
                store::FieldRecordset =
                    store::ProgramDatabase->OpenRecordset("Field", db::RecordsetType::Snapshot);
            });
        },
        [&] {
            return guarded([] {
                store::VariableRecordset =
                    store::ProgramDatabase->OpenRecordset("Variable", db::RecordsetType::Snapshot);
            });
        },
        [&] {
            return guarded(
                [] { store::VariableTable = store::ProgramDatabase->OpenTable("Variable"); });
        },
        [&] { return guarded([] { store::VariableTable->SetIndex("Name"); }); },
        [&] {
            return guarded(
                [] { store::ConvertByMetric = store::ProgramDatabase->OpenTable("Convert"); });
        },
        [&] { return guarded([] { store::ConvertByMetric->SetIndex("Metric"); }); },
        [&] {
            return guarded(
                [] { store::ConvertByEnglish = store::ProgramDatabase->OpenTable("Convert"); });
        },
        [&] { return guarded([] { store::ConvertByEnglish->SetIndex("English"); }); },
        [&] { return CheckDatabaseName(dataFolder, "Custom", custom); },
        // The lists file must be a file of its own: the program database is open exclusively,
        // and opening it a second time would be refused as if another user held it.
        [&] {
            std::error_code ec;
            if (std::filesystem::equivalent(sys::JoinPath(dataFolder, custom),
                                            sys::JoinPath(dataFolder, application), ec)) {
                Message(text::CustomIsApplicationMessage(custom, application), sys::Icon::Critical,
                        text::kInitErrorTitle);
                return Outcome::End;
            }
            return Outcome::Done;
        },
        [&] {
            return guarded([&] {
                store::CustomDatabase = db::Database::Open(sys::JoinPath(dataFolder, custom),
                                                           store::ShippedDatabaseOptions());
            });
        },
        // A lists database whose own definitions would refuse, change or drop what the list
        // maintenance writes cannot serve.
        [&] {
            std::string holds;
            if (guarded([&] {
                    holds = common::JoinPhrases(common::DefinitionsUnlikeOwn(
                        *store::CustomDatabase,
                        {.sql = common::CustomSchemaSql(), .everyTableWritten = true}));
                }) == Outcome::End) {
                return Outcome::End;
            }
            if (holds.empty()) return Outcome::Done;
            Message(text::CustomDatabaseFaultMessage(custom, holds), sys::Icon::Critical, "");
            return Outcome::End;
        },
        [&] {
            return guarded([] {
                calc::InitCalcConstants();
                screens::InstallScreenContext();
            });
        },
        // The main window: maximised, with the recent files.
        [&] {
            return guarded([&] {
                if (!mdi_) mdi_ = std::make_unique<Mdi>();
                mdi_->showMaximized();
                store::RefreshRecentFilesMenu();
            });
        },
        [&] { return guarded([] { QCoreApplication::processEvents(); }); },
    };
    for (const auto& step : steps) {
        if (step() == Outcome::End) return end();
    }

    // From here on a failing step is skipped, except that the program never runs without a
    // project.
    vb::SkipFailure("start-up: show the project window", [&] { repaintCheck(); });
    if (!openProject(path)) return end();
    vb::SkipFailure("start-up: temporaries of killed saves",
                    [] { store::RemoveTemporariesOfKilledSaves(); });
    vb::SkipFailure("start-up: show the project window", [] { SelectProductTab(); });
    screens::RunOrTell("Bringing the results up to date", [] { BalanceAll(); });
    cleanUp();
    return mdi_.release();
}

}  // namespace

Mdi* Main(const std::string& commandLine, ComponentProvider& components) {
    try {
        Startup startup(components);
        return startup.run(commandLine);
    } catch (...) {
        vb::ReportSkippedFailure("start-up", std::current_exception());
        vb::SkipFailure("start-up: normal pointer", [] { sys::busyPointer().SetBusy(false); });
        return nullptr;
    }
}

Mdi* Main(const std::string& commandLine) {
    return Main(commandLine, componentProvider());
}

void CloseProgramDatabases() {
    vb::SkipFailure("start-up: clean up", [] { screens::OutputFieldRecordset.reset(); });
    vb::SkipFailure("start-up: clean up", [] { store::ResetGlobals(); });
}

}  // namespace kv::shell
