#include "store/project_files.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <exception>
#include <filesystem>
#include <functional>
#include <map>
#include <optional>

#include "common/files.h"
#include "platform/db/database.h"
#include "platform/sys/environment.h"
#include "platform/sys/replace_file.h"
#include "platform/vb/convert.h"
#include "platform/vb/skip_failure.h"
#include "store/globals.h"
#include "store/project_copy.h"
#include "store/project_lock.h"
#include "store/project_store.h"
#include "store/safe_copy.h"
#include "store/store_messages.h"

namespace kv::store {

namespace fs = std::filesystem;

// ---------------------------------------------------------------- windows hook

void ProjectUi::ApplyUnits(bool metric) {
    MetricFlag = metric ? -1 : 0;
}

namespace {

ProjectUi gDefaultUi;
ProjectUi* gUi = nullptr;

// The extension of a project file; Save As adds it.
constexpr const char* kProjectExtension = ".kvl";

void ShowMessage(const std::string& text) {
    Tell({.text = text});
}

std::string Description(const std::exception& e) {
    if (auto* vbe = dynamic_cast<const vb::VbError*>(&e)) return vbe->description();
    return e.what();
}

// The recent-file list is a convenience: a step of it that fails changes no project.
constexpr const char* kRecentFilesStep = "recent files";

}  // namespace

ProjectUi& projectUi() {
    return gUi ? *gUi : gDefaultUi;
}

ProjectUi* SetProjectUi(ProjectUi* ui) {
    ProjectUi* previous = gUi;
    gUi = ui;
    return previous;
}

// ---------------------------------------------------------------- places and texts

std::string WorkFilePath() {
    return sys::JoinPath(sys::ProgramFolder(), "kvlwork.tmp");
}
std::string TemplatePath() {
    return sys::JoinPath(sys::JoinPath(sys::ProgramFolder(), "DataBase"), "kvlwork.tpl");
}
std::string ProjectsFolder() {
    return sys::JoinPath(sys::ProgramFolder(), "Projects");
}
std::string WorkFileLockPath() {
    return WorkFilePath() + ".lock";
}

std::string WorkFolderNotWritableMessage(const std::string& reason) {
    return "The work file " + WorkFilePath() + " cannot be kept in the program folder " +
           sys::ProgramFolder() + ": the folder cannot be written (" + reason +
           ").\nMake the folder writable and try again.";
}

std::string WorkFileInUseMessage() {
    return "The work file " + WorkFilePath() +
           " is in use by another running copy of Karvel.\nClose the other copy and try again.";
}

std::string WorkFileLockFailedMessage(const std::string& reason) {
    return "The work file " + WorkFilePath() + " cannot be kept from other running copies of " +
           "Karvel: its lock " + WorkFileLockPath() + " cannot be taken (" + reason +
           ").\nRemove or repair the lock and try again.";
}

namespace {

// names joined by commas, at most kMostUnreadableNamed of them, then how many more.
std::string NamedList(const std::vector<std::string>& names) {
    std::string list;
    const size_t shown = std::min<size_t>(names.size(), kMostUnreadableNamed);
    for (size_t i = 0; i < shown; ++i) list += (i ? ", " : "") + names[i];
    if (names.size() > shown) list += " and " + std::to_string(names.size() - shown) + " more";
    return list;
}

}  // namespace

std::string UnreadableValuesMessage(const std::string& path,
                                    const std::vector<std::string>& names) {
    return "These values of " + path + " are not numbers and are left empty: " + NamedList(names) +
           ".";
}

std::string UnshowableValuesMessage(const std::string& path,
                                    const std::vector<std::string>& names) {
    return "These values of " + path +
           " are numbers too large or too small for their boxes to show and take back; they are "
           "kept as stored: " +
           NamedList(names) + ".";
}

std::string LongTextsMessage(const std::string& path, const std::vector<std::string>& names) {
    const std::string most = vb::Format(static_cast<double>(kLongestBoxText), "#,##0");
    return "These texts of " + path + " are longer than a box takes (" + most +
           " characters) and are kept as stored; their boxes show the first " + most +
           " characters, and an entry typed into such a box replaces the whole text: " +
           NamedList(names) + ".";
}

std::string LeftOutObjectsMessage(const std::string& path,
                                  const std::vector<std::string>& objects) {
    std::string list;
    for (size_t i = 0; i < objects.size(); ++i) list += (i ? ", " : "") + objects[i];
    return "The project " + path +
           " holds what a project file does not have, which was left out of the opened project: " +
           list + ".";
}

std::string MissingObjectsMessage(const std::string& path,
                                  const std::vector<std::string>& objects) {
    std::string list;
    for (size_t i = 0; i < objects.size(); ++i) list += (i ? ", " : "") + objects[i];
    return "The project " + path +
           " is missing what a project file has, which the opened project has again: " + list + ".";
}

std::string UnstoredValuesMessage(const std::string& path, const std::vector<std::string>& values) {
    std::string list;
    for (size_t i = 0; i < values.size(); ++i) list += (i ? ", " : "") + values[i];
    return "The project was saved to " + path +
           " without these values, which could not be stored since the last save: " + list +
           ". The file holds their earlier values; enter them again.";
}

std::string UnsavedChangesMessage() {
    const std::string name = ProjectFileName.empty() ? "<unnamed project>" : ProjectFileName;
    return "The contents of " + name + " has changed. Do you want to save your changes?";
}

std::string ReplaceFileQuestion(const std::string& path) {
    return path + " already exists.\nDo you want to replace it?";
}

std::string SavedButNotReopenedMessage(const std::string& path, const std::string& reason) {
    return "The project was saved to " + path + ".\n" + ReopenFailedMessage(reason);
}

std::string ReopenFailedMessage(const std::string& reason) {
    std::string why = reason;
    while (!why.empty() && why.back() == '.') why.pop_back();
    return "The work file " + WorkFilePath() + " could not be opened again: " + why +
           ". No project is open; open or start one before going on.";
}

std::string RecentFilesFailedMessage(const std::string& reason) {
    std::string why = reason;
    while (!why.empty() && why.back() == '.') why.pop_back();
    return "The list of recent files in the program database could not be updated: " + why +
           ". It stays as it was.";
}

std::string WithProjectExtension(const std::string& path) {
    if (path.size() >= 4 && vb::ToUpper(path.substr(path.size() - 4)) == ".KVL") return path;
    return path + kProjectExtension;
}

// ---------------------------------------------------------------- work-file lock

namespace {
int gLockFd = -1;

// EACCES when path does not exist and its folder has no write permission at all, which makes it
// read-only also for the superuser, whom the permission bits do not stop; else 0.
int FolderRefusesNewFile(const std::string& path) {
    struct stat st {};
    if (::lstat(path.c_str(), &st) == 0) return 0;
    const std::string folder = fs::path(path).parent_path().string();
    if (::stat(folder.c_str(), &st) != 0 || !S_ISDIR(st.st_mode)) return 0;
    return (st.st_mode & 0222) == 0 ? EACCES : 0;
}
}  // namespace

bool HoldsWorkFileLock() {
    return gLockFd >= 0;
}

bool AcquireWorkFileLock() {
    if (gLockFd >= 0) return true;
    const std::string path = WorkFileLockPath();
    // Without the lock nothing keeps a second running copy off the work file: refuse to go on.
    if (const int error = FolderRefusesNewFile(path); error != 0) {
        Tell({.text = WorkFolderNotWritableMessage(std::strerror(error)), .warning = true});
        return false;
    }
    const int fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0666);
    if (fd < 0) {
        const int error = errno;
        const bool noLock = ::access(path.c_str(), F_OK) != 0;
        const bool folderRefused = error == EACCES || error == EPERM || error == EROFS;
        Tell({.text = noLock && folderRefused ? WorkFolderNotWritableMessage(std::strerror(error))
                                              : WorkFileLockFailedMessage(std::strerror(error)),
              .warning = true});
        return false;
    }
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        const int error = errno;
        ::close(fd);
        Tell({.text = error == EWOULDBLOCK ? WorkFileInUseMessage()
                                           : WorkFileLockFailedMessage(std::strerror(error)),
              .warning = true});
        return false;
    }
    gLockFd = fd;
    return true;
}

void ReleaseWorkFileLock() {
    if (gLockFd < 0) return;
    ::close(gLockFd);  // releases the flock
    gLockFd = -1;
}

// ---------------------------------------------------------------- work database

bool ProjectIsOpen() {
    return ProjectRecordset != nullptr;
}

void OpenWorkFile() {
    // Exclusive: this program is the work file's only user (see the work-file lock), and SQLite
    // then keeps its file lock instead of taking it again for every statement.
    db::Database::Options options;
    options.scratch = true;
    options.exclusive = true;
    auto database = db::Database::Open(WorkFilePath(), options);
    auto recordset = database->OpenTable("Project");
    auto lookup = database->OpenTable("Project");
    lookup->SetIndex("Lookup");
    ProjectDatabase = std::move(database);
    ProjectRecordset = std::move(recordset);
    ProjectLookup = std::move(lookup);
    ProjectChanged = false;
    ForgetToldWrites();
    const bool metric = GetProjectRValue("MetricMode") == -1;
    vb::SkipFailure("apply the project's units", [&] { projectUi().ApplyUnits(metric); });
    // Results that waited while the work file was closed (a save copies it) are shown now.
    NotifyProjectWriteListener();
}

void CloseProjectDatabase() {
    if (ProjectRecordset) {
        vb::SkipFailure("close the project rows", [] { ProjectRecordset->Close(); });
        vb::SkipFailure("close the project rows", [] {
            if (ProjectLookup) ProjectLookup->Close();
        });
    }
    ProjectRecordset.reset();
    ProjectLookup.reset();
    vb::SkipFailure("close the work file", [] {
        if (ProjectDatabase) ProjectDatabase->Close();
    });
    ProjectDatabase.reset();
    vb::SkipFailure("let the windows catch up", [] { projectUi().ProcessEvents(); });
}

void CloseChildForms() {
    vb::SkipFailure("close the child windows", [] { projectUi().CloseChildForms(); });
}

namespace {

// Reopens the work file after a failed save or open, with the changed flag it had.
void ReopenWorkFile(bool wasOpen, bool changed) {
    if (!wasOpen) return;
    try {
        OpenWorkFile();
    } catch (const std::exception& e) {
        // Left without a project the user must know: nothing typed now would be kept.
        ShowMessage(ReopenFailedMessage(Description(e)));
    }
    if (ProjectIsOpen()) ProjectChanged = changed;
}

void WriteMetricMode() {
    SetProjectRValue("MetricMode", MetricFlag == -1 ? -1.0 : 0.0);
}

// The first look at a file the user chose: a database with table Project and its index Lookup.
// Throws vb::VbError when the file cannot be read at all.
ProjectCheck CheckProjectFile(const std::string& path) {
    if (const std::string reason = common::NotAFileReason(path); !reason.empty())
        throw vb::VbError(vb::err::FileNotFound, reason);
    db::Database::Options options;
    options.readOnly = true;
    options.untrusted = true;
    std::shared_ptr<db::Database> database;
    try {
        database = db::Database::Open(path, options);
    } catch (const vb::VbError& e) {
        if (e.number() == vb::err::NotADatabase) return ProjectCheck::NotProject;
        throw;
    }
    bool ok = false;
    try {
        ok = HasProjectTable(*database);
    } catch (const vb::VbError& e) {
        vb::SkipFailure("close a checked file", [&] { database->Close(); });
        if (e.number() == vb::err::NotADatabase) return ProjectCheck::NotProject;
        throw;
    }
    vb::SkipFailure("close a checked file", [&] { database->Close(); });
    return ok ? ProjectCheck::Project : ProjectCheck::NotProject;
}

// Takes path's lock for an open or a save unless this program holds it: "" when the command may
// go on (lock receives a new lock, if one was taken), else why not: kProjectInUse, or why the
// file cannot be locked, since a file that cannot be locked cannot keep another copy out. A file
// this program may not write, or no plain file, needs no lock: a save over it fails anyway, and
// an open says what it is.
std::string TakeProjectLock(const std::string& path, std::unique_ptr<ProjectFileLock>& lock) {
    int error = 0;
    switch (LockProjectFile(path, lock, error)) {
        case ProjectFileLock::State::InUse:
            return kProjectInUse;
        case ProjectFileLock::State::Unavailable:
            return ProjectLockFailure(error);
        case ProjectFileLock::State::Held:
        case ProjectFileLock::State::ReadOnly:
        case ProjectFileLock::State::NoFile:
            break;
    }
    return "";
}

// Tells once, after an opening, which variables hold a stored value that is no number.
std::map<std::string, std::function<void()>>& OpenedHooks() {
    static std::map<std::string, std::function<void()>> hooks;
    return hooks;
}

std::map<std::string, std::function<void()>>& ReplacedHooks() {
    static std::map<std::string, std::function<void()>> hooks;
    return hooks;
}

void RunReplacedHooks() {
    for (const auto& [owner, hook] : ReplacedHooks()) vb::SkipFailure(owner, hook);
}

// Tells, after a save to path, the values that could not be stored since the last save, so that
// a file saved without them is not taken for one with them; the list then starts over.
void TellUnstoredValues(const std::string& path) {
    const std::vector<std::string> values = UnstoredValues();
    ForgetUnstoredValues();
    if (!values.empty()) Tell({.text = UnstoredValuesMessage(path, values), .warning = true});
}

namespace {

using vb::Variant;

// The long texts of a project (ProjectValuesToTell's tooLong) by where they show: a box shows
// the first kLongestBoxText characters of its text, a grid cell its whole text.
struct LongTexts {
    std::vector<std::string> boxes;  // by window and caption: "Project Identification, Agency"
    std::vector<std::string> cells;  // named by window, column and row
};

// The window and the column of a grid that shows the variable, "" when no grid shows it. The
// cost pages show one pavement alternative at a time, Dim2 1 (A) or 2 (B).
std::string GridColumnPlace(const std::string& name, const Variant& dim2) {
    auto rs = ProgramDatabase->OpenRecordset(
        "SELECT s.Description, v.\"Desc\" FROM Field f JOIN Screen s ON s.Name = f.Screen JOIN "
        "Variable v ON v.Name = f.Name WHERE f.Name = ? AND f.Class = 'C' ORDER BY f.rowid",
        db::RecordsetType::Snapshot, {Variant(name)});
    if (rs->Eof()) return std::string();
    std::string window = rs->Field(0).toString();
    if (!dim2.isNull() && !dim2.isEmpty()) window += dim2.toDoubleOr(0) == 1 ? " (A)" : " (B)";
    return window + ", " + rs->Field(1).toString();
}

// The window and the caption of the box that shows the variable, "" when no box shows it, so
// that the user finds the text under the words beside it rather than under its variable.
std::string BoxPlace(const std::string& name) {
    auto rs = ProgramDatabase->OpenRecordset(
        "SELECT s.Description, v.\"Desc\" FROM Field f JOIN Screen s ON s.Name = f.Screen JOIN "
        "Variable v ON v.Name = f.Name WHERE f.Name = ? AND ifnull(f.Class, '') NOT IN ('C', "
        "'G') AND s.Description IS NOT NULL AND v.\"Desc\" IS NOT NULL ORDER BY f.rowid",
        db::RecordsetType::Snapshot, {Variant(name)});
    if (rs->Eof()) return std::string();
    return rs->Field(0).toString() + ", " + rs->Field(1).toString();
}

LongTexts PlaceLongTexts(const std::vector<std::string>& keys) {
    LongTexts placed;
    if (keys.empty()) return placed;
    auto rs = ProjectDatabase->OpenRecordset(
        "SELECT Name, Dim1, Dim2 FROM Project WHERE length(SValue) > ? ORDER BY Name, Dim1, Dim2",
        db::RecordsetType::Snapshot, {Variant(kLongestBoxText)});
    for (; !rs->Eof(); rs->MoveNext()) {
        const std::string name = rs->Field(0).toString();
        const Variant dim1 = rs->Field(1), dim2 = rs->Field(2);
        // Named as ProjectValuesToTell names it, so that a value it leaves out stays out.
        std::string key = name;
        for (const Variant* dim : {&dim1, &dim2})
            if (!dim->isNull() && !dim->isEmpty()) key += " " + vb::CStr(*dim);
        if (std::find(keys.begin(), keys.end(), key) == keys.end()) continue;
        const std::string place = GridColumnPlace(name, dim2);
        std::vector<std::string>& list = place.empty() ? placed.boxes : placed.cells;
        std::string named = place.empty() ? key : place + ", row " + vb::CStr(dim1);
        if (place.empty() && key == name) {
            const std::string box = BoxPlace(name);
            if (!box.empty()) named = box;
        }
        if (list.empty() || list.back() != named) list.push_back(named);
    }
    return placed;
}

std::string LongCellTextsMessage(const std::string& path, const std::vector<std::string>& cells) {
    std::string list;
    for (size_t i = 0; i < cells.size(); ++i) list += (i ? "; " : "") + cells[i];
    return "These texts of " + path + " are longer than " +
           vb::Format(static_cast<double>(kLongestBoxText), "#,##0") +
           " characters and are kept as stored; their grid cells hold them whole (the cell's "
           "tooltip shows the whole text): " +
           list + ".";
}

}  // namespace

void TellUnreadableValues(const std::string& path) {
    ValuesToTell values;
    vb::SkipFailure("unreadable values", [&] { values = ProjectValuesToTell(); });
    LongTexts placed;
    vb::SkipFailure("long texts", [&] { placed = PlaceLongTexts(values.tooLong); });
    // One note for all.
    std::string told;
    if (!values.unreadable.empty()) told = UnreadableValuesMessage(path, values.unreadable);
    if (!values.unshowable.empty())
        told += (told.empty() ? "" : "\n") + UnshowableValuesMessage(path, values.unshowable);
    if (!placed.boxes.empty())
        told += (told.empty() ? "" : "\n") + LongTextsMessage(path, placed.boxes);
    if (!placed.cells.empty())
        told += (told.empty() ? "" : "\n") + LongCellTextsMessage(path, placed.cells);
    if (!told.empty()) ShowMessage(told);
}

// The opened file becomes the open project: its name and lock, what windows keep about the
// project started over, and what the user must know of the file told.
void FinishOpening(const std::string& path, std::unique_ptr<ProjectFileLock> lock,
                   const TakenProject& taken) {
    ProjectFileName = path;
    KeepProjectLock(path, std::move(lock));
    ForgetUnstoredValues();
    vb::SkipFailure("show the project name", [&] { projectUi().SetMainCaption("KVL - " + path); });
    RunReplacedHooks();
    for (const auto& [owner, hook] : OpenedHooks()) vb::SkipFailure(owner, hook);
    // One note for both, what the file held beyond a project file first.
    std::string told;
    if (!taken.leftOut.empty()) told = LeftOutObjectsMessage(path, taken.leftOut);
    if (!taken.missing.empty())
        told += (told.empty() ? "" : "\n") + MissingObjectsMessage(path, taken.missing);
    if (!told.empty()) ShowMessage(told);
    TellUnreadableValues(path);
}

}  // namespace

void OnProjectOpened(const std::string& owner, std::function<void()> hook) {
    if (hook) {
        OpenedHooks()[owner] = std::move(hook);
    } else {
        OpenedHooks().erase(owner);
    }
}

void OnProjectReplaced(const std::string& owner, std::function<void()> hook) {
    if (hook) {
        ReplacedHooks()[owner] = std::move(hook);
    } else {
        ReplacedHooks().erase(owner);
    }
}

bool NewProject() {
    if (!AcquireWorkFileLock()) return false;
    if (ProjectDatabase || ProjectRecordset) CloseProjectDatabase();
    ReplaceWithTemporary(MakeWorkFileFromTemplate(), WorkFilePath(), Durability::Scratch);
    OpenWorkFile();
    ForgetUnstoredValues();
    RunReplacedHooks();
    return true;
}

bool OpenProject(const std::string& path) {
    // The file goes to a temporary copy beside the work file first, and its rows from there
    // into a new work file made from the template; only a work file made whole replaces the
    // open one.
    std::string copy;
    std::unique_ptr<ProjectFileLock> lock;
    TakenProject taken;
    auto removeCopies = [&] {
        vb::SkipFailure("remove a temporary copy", [&] { RemoveTemporary(copy); });
        vb::SkipFailure("remove a temporary copy", [&] { RemoveTemporary(taken.workFile); });
    };
    auto refuse = [&](const std::string& message) {
        removeCopies();
        ShowMessage(message);
        return false;
    };
    try {
        if (!AcquireWorkFileLock()) return false;
        // Another running copy that has the file open would overwrite what is saved here.
        if (const std::string reason = TakeProjectLock(path, lock); !reason.empty()) {
            return refuse(reason == kProjectInUse ? ProjectInUseMessage(path)
                                                  : "Error loading from " + path + ": " + reason);
        }
        // A temporary of the file older than this program is a killed save's.
        vb::SkipFailure("remove the temporaries of killed saves",
                        [&] { RemoveTemporariesOfKilledSavesOf(path); });
        if (CheckProjectFile(path) == ProjectCheck::NotProject) {
            return refuse("File " + path + kNotAProjectFile);
        }
        copy = CopyToTemporary(path, WorkFilePath(), Durability::Scratch);
        taken = TakeProject(copy);
        vb::SkipFailure("remove a temporary copy", [&] { RemoveTemporary(copy); });
        copy.clear();
        switch (taken.check) {
            case ProjectCheck::NotProject:
                return refuse("File " + path + kNotAProjectFile +
                              (taken.why.empty() ? "" : ": " + taken.why + "."));
            case ProjectCheck::Damaged:
                return refuse("Error loading from " + path + ": " + kDamagedFile);
            case ProjectCheck::Project:
                break;
        }
    } catch (const std::exception& e) {
        return refuse("Error loading from " + path + ": " + Description(e));
    }
    if (ProjectIsOpen() && !QuerySaveChanges(true)) {
        removeCopies();
        return false;
    }
    CloseChildForms();
    const bool wasOpen = ProjectIsOpen();
    const bool changed = ProjectChanged;
    CloseProjectDatabase();
    try {
        ReplaceWithTemporary(taken.workFile, WorkFilePath(), Durability::Scratch);
    } catch (const std::exception& e) {
        ShowMessage("Error loading from " + path + ": " + Description(e));
        ReopenWorkFile(wasOpen, changed);
        return false;
    }
    try {
        OpenWorkFile();
    } catch (const std::exception& e) {
        ShowMessage("Error loading from " + path + ": " + Description(e));
        // The work file was replaced by what cannot be opened: start a new project instead.
        CloseProjectDatabase();
        vb::SkipFailure("start a new project instead", [] { NewProject(); });
        ProjectFileName.clear();
        return false;
    }
    FinishOpening(path, std::move(lock), taken);
    return true;
}

void OpenProjectDialog() {
    CloseChildForms();
    vb::SkipFailure("make the projects folder", [] {
        std::error_code ec;
        fs::create_directories(ProjectsFolder(), ec);
    });
    std::optional<std::string> chosen;
    vb::SkipFailure("choose a project to open", [&] {
        chosen =
            projectUi().ChooseProjectFile({.filter = kOpenFilter, .initialDir = ProjectsFolder()});
    });
    if (!chosen || chosen->empty()) return;
    if (OpenProject(*chosen)) AddRecentFile(*chosen);
}

bool SaveProjectCommand() {
    if (!ProjectFileName.empty()) return SaveProject(ProjectFileName);
    return SaveProjectAsDialog();
}

bool SaveProjectAsDialog() {
    std::error_code ec;
    fs::create_directories(ProjectsFolder(), ec);
    for (;;) {
        std::optional<std::string> chosen;
        vb::SkipFailure("choose a file to save to", [&] {
            chosen = projectUi().ChooseProjectFile(
                {.filter = kSaveFilter, .initialDir = ProjectsFolder(), .save = true});
        });
        if (!chosen || chosen->empty()) return false;
        // The dialog knows nothing of the extension added here, so the file really written is
        // asked about here, by its own name; a folder there is refused by the save itself.
        const std::string path = WithProjectExtension(*chosen);
        std::error_code statusEc;
        const bool taken = fs::exists(path, statusEc) && !fs::is_directory(path, statusEc);
        bool replace = !taken;
        if (taken) {
            vb::SkipFailure("ask before replacing a file", [&] {
                replace = projectUi().AskToReplaceFile(ReplaceFileQuestion(path));
            });
        }
        if (replace) return SaveProject(path);
    }
}

bool SaveProject(const std::string& pathIn) {
    const std::string path = pathIn;  // may alias ProjectFileName
    // The file saved over may be open in another running copy.
    std::unique_ptr<ProjectFileLock> lock;
    if (const std::string reason = TakeProjectLock(path, lock); !reason.empty()) {
        ShowMessage("Error saving to " + path + ": " + reason);
        return false;
    }
    const bool wasOpen = ProjectIsOpen();
    const bool changed = ProjectChanged;
    WriteMetricMode();
    CloseProjectDatabase();
    // The new file is locked before it takes the name, so that no other copy opens it between.
    std::unique_ptr<ProjectFileLock> saved;
    try {
        CopyFileSafely(WorkFilePath(), path, Durability::Durable,
                       [&](const std::string& temp) { saved = LockNewProjectFile(temp); });
    } catch (const std::exception& e) {
        ShowMessage("Error saving to " + path + ": " + Description(e));
        ReopenWorkFile(wasOpen, changed);
        return false;
    }
    // A save into this folder killed before its rename, perhaps under a name never saved again,
    // left its temporary file: once this save is written, none but this program's stale ones
    // are removed, so that a save that fails touches no file but its own.
    vb::SkipFailure("remove the temporaries of killed saves", [&] {
        RemoveTemporariesOfKilledSavesOf(path);
        RemoveTemporariesOfKilledSavesIn(path);
    });
    AddRecentFile(path);
    // The file is written whatever follows: the save is never told as failed from here on.
    std::string reopenFailure;
    try {
        OpenWorkFile();
    } catch (const std::exception& e) {
        reopenFailure = Description(e);
    }
    ProjectFileName = path;
    KeepProjectLock(path, std::move(saved));
    vb::SkipFailure("show the project name", [&] { projectUi().SetMainCaption("KVL - " + path); });
    TellUnstoredValues(path);
    // Left without a project the user must know: nothing typed now would be kept.
    if (!ProjectIsOpen()) ShowMessage(SavedButNotReopenedMessage(path, reopenFailure));
    return true;
}

bool CloseProject(std::string& path) {
    const std::string target = path;  // may alias ProjectFileName
    const bool wasOpen = ProjectIsOpen();
    const bool changed = ProjectChanged;
    WriteMetricMode();
    CloseProjectDatabase();
    if (!target.empty()) {
        try {
            CopyFileSafely(WorkFilePath(), target);
        } catch (const std::exception& e) {
            ShowMessage("Error saving to " + target + ": " + Description(e));
            ReopenWorkFile(wasOpen, changed);
            return false;
        }
    }
    if (!target.empty()) TellUnstoredValues(target);
    vb::SkipFailure("remove the work file", [] {
        std::error_code ec;
        fs::remove(WorkFilePath(), ec);
    });
    path.clear();
    ProjectFileName.clear();
    ReleaseProjectLock();
    return true;
}

bool QuerySaveChanges(bool abortWhenNotSaved) {
    if (!ProjectChanged) return true;
    SaveAnswer answer = SaveAnswer::Cancel;
    vb::SkipFailure("ask to save the changes",
                    [&] { answer = projectUi().AskToSaveChanges(UnsavedChangesMessage()); });
    if (answer == SaveAnswer::Discard) return true;
    if (answer != SaveAnswer::Save) return false;
    const bool saved =
        ProjectFileName.empty() ? SaveProjectAsDialog() : SaveProject(ProjectFileName);
    return saved || !abortWhenNotSaved;
}

bool NewProjectCommand() {
    CloseChildForms();
    if (ProjectIsOpen()) {
        if (ProjectFileName.empty() && !QuerySaveChanges(true)) return false;
        if (!CloseProject(ProjectFileName)) return false;
    }
    try {
        return NewProject();
    } catch (const std::exception&) {
        return false;
    }
}

// ---------------------------------------------------------------- recent files

namespace {

struct RecentRow {
    int64_t rowid = 0;
    Variant fileName;
    int64_t sortOrder = 0;
    Variant openDate;
};

std::vector<RecentRow> ReadRecentRows() {
    std::vector<RecentRow> rows;
    db::Statement& st = ProgramDatabase->Prepared(
        "SELECT rowid, FileName, SortOrder, OpenDate FROM RecentFiles ORDER BY SortOrder, rowid");
    st.Reset();
    try {
        while (st.Step()) {
            RecentRow row;
            row.rowid = static_cast<int64_t>(st.Column(0).toDoubleOr(0));
            row.fileName = st.Column(1);
            row.sortOrder = static_cast<int64_t>(st.Column(2).toDoubleOr(0));
            row.openDate = st.Column(3);
            rows.push_back(std::move(row));
        }
    } catch (...) {
        st.Reset();
        throw;
    }
    st.Reset();
    return rows;
}

void UpdateRecentRow(const std::string& sql, const std::vector<Variant>& params) {
    db::Statement& st = ProgramDatabase->Prepared(sql);
    st.Reset();
    st.BindAll(params);
    try {
        st.Run();
    } catch (...) {
        st.Reset();
        throw;
    }
    st.Reset();
}

// Dates are kept as sortable text "YYYY-MM-DD HH:MM:SS.mmm" in local time.
using Millis = std::chrono::sys_time<std::chrono::milliseconds>;

std::string FormatStamp(Millis t) {
    using namespace std::chrono;
    const auto day = floor<days>(t);
    const year_month_day ymd(day);
    const hh_mm_ss<milliseconds> hms(t - day);
    char buf[40];
    std::snprintf(buf, sizeof buf, "%04d-%02u-%02u %02d:%02d:%02d.%03d", int(ymd.year()),
                  unsigned(ymd.month()), unsigned(ymd.day()), int(hms.hours().count()),
                  int(hms.minutes().count()), int(hms.seconds().count()),
                  int(hms.subseconds().count()));
    return buf;
}

std::optional<Millis> ParseStamp(const Variant& v) {
    using namespace std::chrono;
    if (!v.isText()) return std::nullopt;
    int y = 0, mo = 0, d = 0, h = 0, mi = 0, s = 0, ms = 0;
    const int n =
        std::sscanf(v.text().c_str(), "%d-%d-%d %d:%d:%d.%d", &y, &mo, &d, &h, &mi, &s, &ms);
    if (n < 3) return std::nullopt;
    const year_month_day ymd{year(y), month(unsigned(mo)), day(unsigned(d))};
    if (!ymd.ok()) return std::nullopt;
    return Millis(sys_days(ymd)) + hours(h) + minutes(mi) + seconds(s) + milliseconds(ms);
}

Millis LocalNow() {
    using namespace std::chrono;
    const auto now = system_clock::now();
    const std::time_t tt = system_clock::to_time_t(now);
    std::tm tm{};
    localtime_r(&tt, &tm);
    const year_month_day ymd{year(tm.tm_year + 1900), month(unsigned(tm.tm_mon + 1)),
                             day(unsigned(tm.tm_mday))};
    const auto ms = duration_cast<milliseconds>(now.time_since_epoch()) % 1000;
    return Millis(sys_days(ymd)) + hours(tm.tm_hour) + minutes(tm.tm_min) + seconds(tm.tm_sec) + ms;
}

// The same date and time the given number of calendar years earlier (29 February -> 28).
Variant YearsEarlier(const Variant& stamp, int count) {
    using namespace std::chrono;
    const auto t = ParseStamp(stamp);
    if (!t) return stamp;
    const auto day = floor<days>(*t);
    year_month_day ymd(day);
    ymd = (ymd.year() - std::chrono::years(count)) / ymd.month() / ymd.day();
    if (!ymd.ok()) ymd = ymd.year() / ymd.month() / last;
    return Variant(FormatStamp(Millis(sys_days(ymd)) + (*t - day)));
}

// Newest first; a row without a date counts as oldest; equal dates keep their menu order.
bool NewerThan(const RecentRow& a, const RecentRow& b) {
    const bool aNull = a.openDate.isNull() || a.openDate.isEmpty();
    const bool bNull = b.openDate.isNull() || b.openDate.isEmpty();
    if (aNull || bNull) return !aNull && bNull;
    return a.openDate.toString() > b.openDate.toString();
}

// Gives the rows SortOrder 0, 1, ... by date, newest first.
void Renumber(std::vector<RecentRow>& rows) {
    std::vector<RecentRow*> order;
    for (RecentRow& row : rows) order.push_back(&row);
    std::stable_sort(order.begin(), order.end(),
                     [](const RecentRow* a, const RecentRow* b) { return NewerThan(*a, *b); });
    for (size_t i = 0; i < order.size(); ++i) order[i]->sortOrder = static_cast<int64_t>(i);
}

// Writes the rows that differ from what was read in one transaction, so that the list changes
// whole or not at all (a row that cannot be written rolls back the others and the failure is
// passed on), and a save syncs the program database once at most and not at all when the list
// is unchanged.
void WriteRecentChanges(const std::vector<RecentRow>& read, const std::vector<RecentRow>& rows) {
    auto same = [](const Variant& a, const Variant& b) {
        return a.type() == b.type() && (a.isNull() || a.isEmpty() || a.toString() == b.toString());
    };
    std::vector<size_t> changed;
    for (size_t i = 0; i < rows.size(); ++i) {
        if (rows[i].sortOrder != read[i].sortOrder || !same(rows[i].fileName, read[i].fileName) ||
            !same(rows[i].openDate, read[i].openDate)) {
            changed.push_back(i);
        }
    }
    if (changed.empty()) return;
    ProgramDatabase->BeginTrans();
    try {
        for (size_t i : changed) {
            UpdateRecentRow(
                "UPDATE RecentFiles SET FileName = ?, OpenDate = ?, SortOrder = ? WHERE rowid = ?",
                {rows[i].fileName, rows[i].openDate,
                 Variant(static_cast<long long>(rows[i].sortOrder)),
                 Variant(static_cast<long long>(rows[i].rowid))});
        }
        ProgramDatabase->CommitTrans();
    } catch (...) {
        vb::SkipFailure("roll back the recent files", [&] { ProgramDatabase->Rollback(); });
        throw;
    }
}

// Reads the list, lets change alter it, numbers it by date and writes what changed, whole or
// not at all; a failure is told, as the list then stays as it was.
void ChangeRecentFiles(const std::function<void(std::vector<RecentRow>&)>& change) {
    try {
        const std::vector<RecentRow> read = ReadRecentRows();
        std::vector<RecentRow> rows = read;
        change(rows);
        Renumber(rows);
        WriteRecentChanges(read, rows);
    } catch (const std::exception& e) {
        Tell({.text = RecentFilesFailedMessage(Description(e)), .warning = true});
    }
}

// Records path in rows: a row of that file gets the stamp, else the least recently used of four
// rows or the first empty one gets the file and the stamp.
void RecordRecent(std::vector<RecentRow>& rows, const std::string& path) {
    // A stamp later than every recorded one, so the newest file always sorts first.
    Millis now = LocalNow();
    for (const RecentRow& row : rows) {
        if (auto t = ParseStamp(row.openDate); t && *t >= now) {
            now = *t + std::chrono::milliseconds(1);
        }
    }
    const Variant stamp(FormatStamp(now));
    for (RecentRow& row : rows) {
        if (row.fileName.isText() && row.fileName.text() == path) {
            row.openDate = stamp;
            return;
        }
    }
    RecentRow* slot = nullptr;
    if (rows.size() == 4) {
        slot = &rows.back();
    } else {
        for (RecentRow& row : rows) {
            if (row.fileName.isNull() || row.fileName.isEmpty()) {
                slot = &row;
                break;
            }
        }
    }
    if (!slot) return;
    slot->fileName = Variant(path);
    slot->openDate = stamp;
}

}  // namespace

void AddRecentFile(const std::string& path) {
    if (!ProgramDatabase || path.empty()) return;
    sys::BusyScope busy;
    ChangeRecentFiles([&](std::vector<RecentRow>& rows) { RecordRecent(rows, path); });
    RefreshRecentFilesMenu();
}

void RenumberRecentFiles() {
    if (!ProgramDatabase) return;
    sys::BusyScope busy;
    ChangeRecentFiles([](std::vector<RecentRow>&) {});
}

std::vector<std::string> RecentFiles() {
    std::vector<std::string> files(4);
    if (!ProgramDatabase) return files;
    vb::SkipFailure(kRecentFilesStep, [&] {
        for (const RecentRow& row : ReadRecentRows()) {
            if (row.sortOrder < 0 || row.sortOrder >= 4) continue;
            files[static_cast<size_t>(row.sortOrder)] =
                row.fileName.isText() ? row.fileName.text() : std::string();
        }
    });
    return files;
}

void RefreshRecentFilesMenu() {
    sys::BusyScope busy;
    const std::vector<std::string> files = RecentFiles();
    vb::SkipFailure(kRecentFilesStep, [&] { projectUi().RefreshRecentFilesMenu(files); });
}

void OpenRecentFile(int k) {
    if (!ProgramDatabase) return;
    std::string name;
    vb::SkipFailure(kRecentFilesStep, [&] {
        for (const RecentRow& row : ReadRecentRows()) {
            if (row.sortOrder == k && row.fileName.isText()) name = row.fileName.text();
        }
    });
    std::error_code ec;
    if (!name.empty() && fs::is_regular_file(name, ec)) {
        if (OpenProject(name)) AddRecentFile(name);
        return;
    }
    Tell({.text = kRecentMissingText, .title = kRecentMissingTitle});
    {
        sys::BusyScope busy;
        ChangeRecentFiles([&](std::vector<RecentRow>& rows) {
            for (RecentRow& row : rows) {
                if (row.sortOrder != k) continue;
                row.fileName = vb::Null;
                row.openDate = YearsEarlier(row.openDate, 10);
            }
        });
    }
    RefreshRecentFilesMenu();
}

void RemoveTemporariesOfKilledSavesOf(const std::string& path) {
    // A save writes beside the file its name finally leads to; a project file, as the work file,
    // is a database, whose header tells its temporaries from another program's files.
    std::error_code ec;
    const fs::path target = fs::weakly_canonical(path, ec);
    if (!ec) sys::RemoveStaleTemporariesOf(target.string(), sys::kSqliteSignature);
}

void RemoveTemporariesOfKilledSavesIn(const std::string& path) {
    std::error_code ec;
    const fs::path target = fs::weakly_canonical(path, ec);
    // Only a project file's temporaries: a file of another name is no save's of this program.
    if (!ec)
        sys::RemoveStaleTemporariesIn(target.parent_path().string(), kProjectExtension,
                                      sys::kSqliteSignature);
}

void RemoveTemporariesOfKilledSaves() {
    // The program folder's own files first: the work file. The INI file's temporary stays:
    // its text cannot be told from another program's file of the same name.
    RemoveTemporariesOfKilledSavesOf(WorkFilePath());
    // Projects are saved into the Projects folder and beside the recent files: a save there
    // killed under a name never saved since left its temporary for no later save to remove.
    sys::RemoveStaleTemporariesIn(ProjectsFolder(), kProjectExtension, sys::kSqliteSignature);
    for (const std::string& file : RecentFiles()) {
        if (file.empty()) continue;
        // A recent file of another extension has temporaries of its own name only.
        RemoveTemporariesOfKilledSavesOf(file);
        RemoveTemporariesOfKilledSavesIn(file);
    }
}

}  // namespace kv::store
