/*
 * Settles which file to update and runs the update of the configured application. ProcessDataBase,
 * called by the Continue button, goes through ChooseFile, which tries the typed path and then the
 * open dialog. For ".mdb" files it checks that the chosen file and the source database are free,
 * asks for confirmation and calls ProcessUpdates. ProcessUpdates opens the progress window, picks
 * a procedure by application name, and then reports the UpdateOutcome: a held database first, then
 * the notes, then the exit question. Failures anywhere in ProcessDataBase are shown by
 * ShowProcessError rather than passed to the caller.
 */
#include "updater/process.h"

#include <memory>
#include <optional>

#include "common/files.h"
#include "common/values.h"
#include "platform/db/database.h"
#include "platform/sys/dialogs.h"
#include "updater/database_changes.h"
#include "updater/karvel_files.h"
#include "updater/messages.h"

namespace kv::updater {

namespace {

bool EndsWith(const std::string& text, const std::string& tail) {
    // The size test comes first, so the subtraction cannot wrap when the text is shorter than the
    // tail.
    return text.size() >= tail.size() &&
           text.compare(text.size() - tail.size(), tail.size(), tail) == 0;
}

std::string JoinLines(const std::vector<std::string>& lines) {
    std::string text;
    // A separator goes only between lines: {"a", "b"} gives "a\n\rb", and an empty list gives "".
    for (const std::string& line : lines) text += (text.empty() ? "" : msg::kLfCr) + line;
    return text;
}

void ShowProcessError(const ErrorInfo& error) {
    // The box shows the heading, the error number and the description on three lines, under the
    // Copy table title.
    sys::MsgBox(NumberedErrorText(msg::kErrorInProcessDataBase, error.number, error.description),
                sys::Buttons::OK, sys::Icon::None, msg::kCopyTableTitle);
}

// Asks the user to close the database another program holds and run the update again.
void TellDatabaseHeld(const std::string& path) {
    sys::MsgBox("Please close the " + path + " database first" + msg::kLfCr +
                    "and then run the update again.",
                sys::Buttons::OK, sys::Icon::None, msg::kDatabaseOpenTitle);
}

// Opens a database exclusively and closes it at once. False when another user holds it (the
// message is shown and the update must not run); other failures are shown and passed over.
bool DatabaseIsFree(const std::string& path) {
    try {
        db::Database::Options options;
        options.exclusive = true;
        // An exclusive open fails while another user holds the database; a successful one is
        // closed at once, so the test leaves nothing open.
        auto database = db::Database::Open(path, options);
        database->Close();
    } catch (...) {
        // CurrentError rethrows the active exception, so it has to be called inside this handler.
        const ErrorInfo error = CurrentError();
        // Only a locked database stops the update; any other failure is shown and true is
        // returned, so the update goes on.
        if (error.number == vb::err::DatabaseLocked) {
            TellDatabaseHeld(path);
            return false;
        }
        ShowProcessError(error);
    }
    return true;
}

// The file to update, or nullopt when the user gives up.
std::optional<std::string> ChooseFile(Settings& settings, const std::string& typed) {
    // A typed path that names a file is the first candidate; it passes the same tests as a
    // picked one.
    std::optional<std::string> candidate;
    // The typed path is offered only once: after it is rejected, the candidate is reset and later
    // rounds use the dialog.
    if (common::FileExists(typed)) candidate = typed;
    for (;;) {
        if (!candidate) {
            sys::FileDialogRequest request;
            // The dialog opens in the folder of the remembered database path, for example "C:\db"
            // for "C:\db\prod.mdb".
            request.initialDir = GetFolderOfPath(vb::Variant(settings.prodDatabase)).toString();
            request.fileName = settings.prodDatabase;
            request.filter = OpenFilter(settings.desiredFileExtension);
            candidate = sys::dialogs().OpenFile(request);
            if (!candidate) return std::nullopt;  // cancelled: not a choice
        }
        const std::string path = *candidate;
        // Existence is checked again because a dialog may return a name that is not an existing
        // file.
        if (common::FileExists(path) && IsFileToUpdate(path, settings)) return path;

        const sys::Answer again =
            sys::MsgBox(std::string(msg::kWrongFile) + msg::kLfCr + msg::kSpecifyAgain,
                        sys::Buttons::YesNo, sys::Icon::Question, msg::kWrongFileTitle);
        // Any answer other than Yes ends the choice with no file.
        if (again != sys::Answer::Yes) return std::nullopt;
        // The rejected path becomes the dialog's starting name and folder on the next round; an
        // empty one keeps the previous path.
        if (!path.empty()) settings.prodDatabase = path;
        candidate.reset();
    }
}

}  // namespace

bool IsFileToUpdate(const std::string& path, const Settings& settings) {
    // Both are plain substring tests on the whole path. With ".mdb" and "Karvel",
    // "/data/Karvel/prod.mdb" passes because "Karvel" is in the folder. An empty setting matches
    // every path, since find("") returns 0.
    return path.find(settings.desiredFileExtension) != std::string::npos &&
           path.find(settings.applicationToProcess) != std::string::npos;
}

std::string OpenFilter(const std::string& extension) {
    // For example ".mdb" gives "Files (*.mdb)|*.mdb|All Files (*.*)|*.*".
    return "Files (*" + extension + ")|*" + extension + "|All Files (*.*)|*.*";
}

void ProcessDataBase(Session& session, Host& host, const vb::Variant& typedFileName) {
    try {
        const std::string typed = common::NullToEmpty(typedFileName).toString();
        const std::optional<std::string> chosen = ChooseFile(session.settings, typed);
        if (!chosen) return;
        const std::string& path = *chosen;

        // Only files ending in ".mdb" get the lock tests; the chosen file is tested first, then
        // the source database, and the first one held stops the update.
        if (EndsWith(path, ".mdb")) {
            if (!DatabaseIsFree(path)) return;
            if (!DatabaseIsFree(session.settings.sourceDatabase)) return;
            host.DoEvents();
        }

        const sys::Answer go = sys::MsgBox(
            "You selected " + path + " file to update." + msg::kLfCr + msg::kContinueQuestion,
            sys::Buttons::YesNo, sys::Icon::Question, msg::kFileNameTitle);
        // Declining leaves everything as it was.
        if (go != sys::Answer::Yes) return;

        ProcessUpdates(session, host, path, session.settings.applicationToProcess);
    } catch (...) {
        // Anything thrown while choosing, confirming or updating ends here as a box; nothing
        // reaches the caller.
        ShowProcessError(CurrentError());
    }
}

void ProcessUpdates(Session& session, Host& host, const std::string& fileName,
                    const std::string& application) {
    Progress& progress = host.ShowProgress();
    // The first progress text carries one dot, for example "Processing Karvel.".
    progress.SetMessage(ProgressText(application, 1));

    UpdateContext context{session.programFolder, session.settings, &progress};
    // The application passed in decides this run, overriding the configured name inside the
    // context.
    context.settings.applicationToProcess = application;

    UpdateOutcome outcome;
    // Names are compared exactly and case-sensitively; these two only get an information note.
    if (application == "Dorvan" || application == "Grasco") {
        outcome.notes.push_back(application + " needs no update: nothing was changed.");
        outcome.noteIcon = sys::Icon::Information;
    } else if (application == "Peltis") {
        outcome = ProcessPeltisUpdate(context, fileName);
    } else if (application == "Karvel") {
        outcome = ProcessKarvelUpdate(context, fileName);
    } else {
        // An unknown application returns here, before the progress window is closed and before any
        // outcome is shown.
        sys::MsgBox(msg::kUnableToUpdate, sys::Buttons::OK, sys::Icon::None, msg::kUpdateTitle);
        host.DoEvents();
        return;
    }

    // The progress window is closed before the result boxes so that they are not hidden behind it.
    host.CloseProgress();
    if (!outcome.heldDatabase.empty()) TellDatabaseHeld(outcome.heldDatabase);
    // All notes appear in one box, one per line, with the icon the outcome chose.
    if (!outcome.notes.empty())
        sys::MsgBox(JoinLines(outcome.notes), sys::Buttons::OK, outcome.noteIcon,
                    msg::kUpdateTitle);
    // The exit question appears only for an update that completed without failing; a Yes ends the
    // program once the running procedures return.
    if (outcome.completed && !outcome.failed) {
        const sys::Answer leave =
            sys::MsgBox(std::string(msg::kCompleted) + msg::kLfCr + msg::kExitQuestion,
                        sys::Buttons::YesNo, sys::Icon::None, msg::kCompletedTitle);
        if (leave == sys::Answer::Yes) host.EndProgram();
    }
    host.DoEvents();
}

UpdateOutcome ProcessKarvelUpdate(const UpdateContext& context, const std::string& fileName) {
    // Karvel's update is entirely the file replacement in UpdateKarvelFiles.
    return UpdateKarvelFiles(context, fileName);
}

}  // namespace kv::updater
