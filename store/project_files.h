#pragma once
// The life cycle of the open project: the work file that the value store works on, the project
// template, project files (new, open, save, save as), the work-file lock and the recent files.
//
// The project is never edited in place: the program works on one work file in the program
// folder; a new project is a copy of the template, opening copies a project file over the work
// file, saving copies the work file out (to a temporary file beside the target, flushed, then
// renamed over it).
#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace kv::store {

// A project file to choose: the filter ("Label|*.kvl|..."), the folder to start in, and whether
// the file is to be written.
struct FileChoice {
    std::string filter;
    std::string initialDir;
    bool save = false;
};

enum class SaveAnswer { Save, Discard, Cancel };

// What the project files need of the windows. The shell installs its own; the default sets the
// unit-system flag, chooses no file and answers Cancel, and does nothing else.
class ProjectUi {
  public:
    virtual ~ProjectUi() = default;
    // The file the user chose; nullopt when cancelled.
    virtual std::optional<std::string> ChooseProjectFile(const FileChoice& choice) {
        (void)choice;
        return std::nullopt;
    }
    // Yes, No or Cancel to question (UnsavedChangesMessage).
    virtual SaveAnswer AskToSaveChanges(const std::string& question) {
        (void)question;
        return SaveAnswer::Cancel;
    }
    // True for Yes to question (ReplaceFileQuestion); No keeps the file.
    virtual bool AskToReplaceFile(const std::string& question) {
        (void)question;
        return false;
    }
    // Unloads the child windows except the project window (a child may refuse and stay).
    virtual void CloseChildForms() {}
    // Entries of the recent-file menu by menu position 0..3; "" = hidden entry. The separators
    // are shown when at least one entry is.
    virtual void RefreshRecentFilesMenu(const std::vector<std::string>& files) { (void)files; }
    // Applies a unit system to the current screen (the unit switch with "M" or "E"); it sets
    // MetricFlag.
    virtual void ApplyUnits(bool metric);
    // The main window's caption.
    virtual void SetMainCaption(const std::string& caption) { (void)caption; }
    // Lets the window system process pending events once.
    virtual void ProcessEvents() {}
};

ProjectUi& projectUi();
// Installs ui (not owned); nullptr restores the default. Returns the previous one.
ProjectUi* SetProjectUi(ProjectUi* ui);

// Places: <program folder>/kvlwork.tmp, <program folder>/DataBase/kvlwork.tpl,
// <program folder>/Projects, and the lock file beside the work file.
std::string WorkFilePath();
std::string TemplatePath();
std::string ProjectsFolder();
std::string WorkFileLockPath();

// Message texts.
inline constexpr const char* kNotAProjectFile = " is not a brax file";
inline constexpr const char* kDamagedFile = "The file is damaged";
inline constexpr const char* kOpenFilter = "KVL projects (*.kvl)|*.kvl|All Files (*.*)|*.*";
inline constexpr const char* kSaveFilter = "KVL projects (*.kvl)|*.kvl";
inline constexpr const char* kRecentMissingText = "Selected file was not found.";
inline constexpr const char* kRecentMissingTitle = "File is missing";
std::string WorkFileInUseMessage();
// Told when the work file's lock cannot be taken for another reason (a folder in its place):
// reason is the system's words.
std::string WorkFileLockFailedMessage(const std::string& reason);
// Told when the program folder cannot be written, so that the work file's lock cannot be made
// there: reason is the system's words.
std::string WorkFolderNotWritableMessage(const std::string& reason);
inline constexpr const char* kProjectInUse = "the file is open in another running copy of Karvel";
std::string UnsavedChangesMessage();
// Asked before a Save As replaces the file at path, named as it will be written.
std::string ReplaceFileQuestion(const std::string& path);
// Told after a save to path that wrote the project without values that could not be stored
// since the last save (store::UnstoredValues).
std::string UnstoredValuesMessage(const std::string& path, const std::vector<std::string>& values);
// Told when the recent-file list could not be changed (it then stays whole as it was): reason
// is the database's words.
std::string RecentFilesFailedMessage(const std::string& reason);
// Told when the work file cannot be opened again after a failed save or open.
std::string ReopenFailedMessage(const std::string& reason);
// Told when a save wrote path but the work file could not be opened again.
std::string SavedButNotReopenedMessage(const std::string& path, const std::string& reason);
// Names the values of path (with their rows) whose stored values are no numbers (at most
// kMostUnreadableNamed of them, then how many more).
inline constexpr size_t kMostUnreadableNamed = 20;
std::string UnreadableValuesMessage(const std::string& path, const std::vector<std::string>& names);
// Names, as UnreadableValuesMessage does, the numbers of path that their boxes cannot show and
// take back (ProjectValuesToTell), which are kept as stored.
std::string UnshowableValuesMessage(const std::string& path, const std::vector<std::string>& names);
// Names, as UnreadableValuesMessage does, the texts of path longer than a box takes
// (kLongestBoxText characters), which are kept as stored and shown cut.
std::string LongTextsMessage(const std::string& path, const std::vector<std::string>& names);
// Names the schema objects of path that a project file does not have (triggers, views, other
// tables, each as "<type> <name>"), which opening left out.
std::string LeftOutObjectsMessage(const std::string& path, const std::vector<std::string>& objects);
// Names what path lacks that a project file has (an index, a column, each with its table), which
// the opened project has again.
std::string MissingObjectsMessage(const std::string& path, const std::vector<std::string>& objects);

// The work-file lock: held from the first project this program opens until it ends, so that a
// second running program cannot take over the same work file. Acquire tells the in-use message
// (store::Tell) and returns false when another program holds it, the folder message when the
// program folder cannot be written, and the lock-failed message when the lock cannot be taken
// for another reason.
bool AcquireWorkFileLock();
bool HoldsWorkFileLock();
void ReleaseWorkFileLock();

// True while a project is open (ProjectRecordset set).
bool ProjectIsOpen();

// Opens the work file, its record sets, clears ProjectChanged and applies the project's unit
// system (MetricMode -1 metric, else English). Throws vb::VbError on failure.
void OpenWorkFile();
// Releases the record sets and closes the work database (each step guarded).
void CloseProjectDatabase();
// Template copied over the work file, work file opened. The caller has closed or written back
// the open project. False (with the in-use message) when another program holds the work file;
// other failures throw vb::VbError.
bool NewProject();
// Copies path beside the work file and checks the copy whole (every page and index sound, table
// Project with its index, readable and writable by the store), drops from it what a project file
// does not have (triggers, views, other tables: told once opened), adds the template rows it lacks,
// asks about unsaved changes, closes the child windows, puts the copy in place of the work file and
// opens it. False when nothing was opened; the project that was open then stays open. Failures
// are told (store::Tell) naming the file: "File <path> is not a brax file",
// "Error loading from <path>: The file is damaged" or "Error loading from <path>: <reason>".
bool OpenProject(const std::string& path);
// Runs hook each time OpenProject opened a file, once its values can be read, so that what a
// window keeps about the values starts from those of the file. A later hook of the same owner
// replaces the earlier one; an empty hook removes it.
void OnProjectOpened(const std::string& owner, std::function<void()> hook);
// Runs hook each time another project took the place of the open one (NewProject, or a file
// opened by OpenProject), once its values can be read, so that what the program keeps about a
// project does not pass to the next one. Same ownership rules as OnProjectOpened.
void OnProjectReplaced(const std::string& owner, std::function<void()> hook);
// File > Open Project: open dialog in Projects; a chosen file is opened and, when opened,
// recorded in the recent files. Cancelling changes nothing.
void OpenProjectDialog();
// File > Save Project: SaveProject(ProjectFileName), or Save As for an unnamed project.
// True when the project was saved.
bool SaveProjectCommand();
// File > Save Project As: save dialog in Projects; ".kvl" appended unless the name ends in it
// in any letter case. A file that name already has is replaced only on Yes to
// ReplaceFileQuestion; No shows the dialog again. False when cancelled or the save failed.
bool SaveProjectAsDialog();
// Writes the work file to path safely, records it, reopens the work file under the new name,
// and tells the values that could not be stored since the last save (UnstoredValuesMessage).
// A failure says "Error saving to <path>: ..." and keeps the open project as it was. Once the
// file is written the save counts as done (true): a work file that cannot be opened again is
// told as such (SavedButNotReopenedMessage), no project then being open.
bool SaveProject(const std::string& path);
// Writes a named project back to path, deletes the work file and empties path and
// ProjectFileName; an unnamed project (empty path) is dropped. When writing back fails the
// failure is reported, the work file is kept and reopened, and the result is false.
bool CloseProject(std::string& path);
// File > New Project: closes child windows, writes a named project back to its file, asks about
// an unnamed changed project (Yes saves through Save As, Cancel or a failed save stops), then
// starts a new project from the template.
bool NewProjectCommand();
// Asks about unsaved changes of the open project. Yes saves (Save As for an unnamed project),
// No discards. Returns false when the caller must stop: Cancel, or, with abortWhenNotSaved, a
// save that was cancelled or failed. Does not ask when ProjectChanged is false.
bool QuerySaveChanges(bool abortWhenNotSaved = true);
// Unloads the child windows through the installed ProjectUi (guarded).
void CloseChildForms();

// ".kvl" appended unless the name already ends in it (any letter case).
std::string WithProjectExtension(const std::string& path);

// Recent files (table RecentFiles of the program database): paths compared exactly. Each change
// of the list is written whole or not at all; a failure is told (RecentFilesFailedMessage).
void AddRecentFile(const std::string& path);
void RenumberRecentFiles();
void RefreshRecentFilesMenu();
// The recorded files by menu position 0..3 ("" for an empty slot).
std::vector<std::string> RecentFiles();
// File > recent file k: opens and records it, or, when the file is gone, says so and empties
// the entry (its date set back ten years so that its slot is reused first).
void OpenRecentFile(int k);
// Removes the temporary files that writes killed before this program started left: those of
// the work file and each recent file, and every project file's ("*.kvl") in the Projects folder
// and in the folders of the recent files (each save removes those of its folder as well, and
// opening a project its own). Only a file whose name and database header are the program's
// goes; nothing else, whatever its name, and never the INI file's, whose text tells nothing.
void RemoveTemporariesOfKilledSaves();
// The same for the one file path (through its links, beside the file a save writes).
void RemoveTemporariesOfKilledSavesOf(const std::string& path);
// The same for every project file ("*.kvl") of the folder a save of path writes into (through
// path's links); a temporary of a file of another name stays.
void RemoveTemporariesOfKilledSavesIn(const std::string& path);

}  // namespace kv::store
