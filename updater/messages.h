/*
 * Felbrook's message texts and box titles, kept as constants so that the start-up, the file choice
 * and the update procedures share one wording. Texts that a message joins line by line are
 * combined with kLfCr, and each title is paired with its message where the box is shown. Head/Tail
 * pairs are halves of one sentence with a variable part between them, and each half carries the
 * space next to the joint. NotAFileMessage is the only function, and it builds the text for a path
 * whose place holds something other than a file.
 */
#pragma once
// Felbrook's captions and message texts, in one place.
#include <string>

namespace kv::updater::msg {

// Message boxes without a title of their own show the program's title.
inline constexpr const char* kProgramTitle = "Felbrook";

// Line breaks as the first version's messages put them.
inline constexpr const char* kLfCr = "\n\r";

// Start-up.
inline constexpr const char* kOpening = "Opening application...";
// Title of the box ReadSettings shows when nothing at all stands at the settings file's path.
inline constexpr const char* kIniMissingTitle = "Ini file missing";
// Added after a newline to both settings-file messages, the missing one and the not-a-file one.
inline constexpr const char* kIniSupport = "Please contact product support for assistance.";
// Title of every critical start-up box: the settings file or source not being a file, and either
// required setting being empty.
inline constexpr const char* kInitErrorTitle = "Init Error";
// Shown first, with kNoSourceName or kNoApplication on the next line naming which setting is
// empty.
inline constexpr const char* kIniReadError = "Error reading .INI values";
inline constexpr const char* kNoSourceName =
    "(please specify the Source Database File Name in the ini file)";
inline constexpr const char* kNoApplication =
    "(please specify which application to process in the ini file)";
// Shown when the source database named by SourceFileName is not found in the program folder.
inline constexpr const char* kNoSourceFile =
    "Source Database specified in the ini file does not exist!";
inline constexpr const char* kNoSourceFileTitle = "File does not exist.";
// A settings or source file whose place holds something else (reason as common::NotAFileReason).
inline std::string NotAFileMessage(const std::string& path, const std::string& reason) {
    // For example "/opt/fb/Felbrook.ini" and the reason "a folder" give "/opt/fb/Felbrook.ini
    // cannot be read: a folder.".
    return path + " cannot be read: " + reason + ".";
}
inline constexpr const char* kMainRoutine = "Main Function";
// Title of the box ShowRoutineError shows.
inline constexpr const char* kErrorTitle = "Error";

// Windows.
inline constexpr const char* kPleaseWaitCaption = "Please Wait";
inline constexpr const char* kPleaseWaitHeading = "Please Wait...";
inline constexpr const char* kFrameCaption = "Application to update";
// The ampersand marks the letter that serves as the button's keyboard accelerator.
inline constexpr const char* kContinue = "&Continue";
inline constexpr const char* kExit = "&Exit";
inline constexpr const char* kCancel = "&Cancel";

// Choosing the file.
inline constexpr const char* kWrongFile = "This is not the correct file to update!";
// Follows kWrongFile on a second line in the Yes/No box ChooseFile shows after a file fails the
// name tests.
inline constexpr const char* kSpecifyAgain = "Do you want to specify the file name again?";
inline constexpr const char* kWrongFileTitle = "Database File";
// Follows "You selected <path> file to update." in the last confirmation before the update runs.
inline constexpr const char* kContinueQuestion = "Do you wish to continue?";
inline constexpr const char* kFileNameTitle = "File Name";
// Title of the box asking the user to close a database another user holds.
inline constexpr const char* kDatabaseOpenTitle = "Database is open";
// Title under which ShowProcessError shows any failure of ProcessDataBase.
inline constexpr const char* kCopyTableTitle = "Copy table";

// Running the update.
inline constexpr const char* kUnableToUpdate = "We are unable to update this application";
inline constexpr const char* kUpdateTitle = "Update";
// Followed by kExitQuestion; a Yes ends the program.
inline constexpr const char* kCompleted = "Process completed!";
inline constexpr const char* kExitQuestion = "Do you wish to exit the update program?";
inline constexpr const char* kCompletedTitle = "Completed";
inline constexpr const char* kNothingReplaced = "No file was replaced.";
// Ends with a space so that the database path can follow directly; kKarvelRunningTail then begins
// with a space.
inline constexpr const char* kKarvelRunningHead = "Karvel is running: its program database ";
inline constexpr const char* kKarvelRunningTail =
    " is in use. Please close Karvel first and then run the update again.";
inline constexpr const char* kInstallationPrevious = "The installation is the previous one.";
// Together with kUpdateUnderWayTail, it surrounds the installation folder.
inline constexpr const char* kUpdateUnderWayHead = "An update of the installation in ";
inline constexpr const char* kUpdateUnderWayTail =
    " is under way. Please wait until it has finished.";
inline constexpr const char* kInterruptedFinished =
    "The update interrupted before was finished: the installation is the new one.";
// The trailing ": " leaves room for what was restored to follow on the same line.
inline constexpr const char* kInterruptedUndone = "The update interrupted before was undone: ";
inline constexpr const char* kInterruptedNotUndone =
    "The update interrupted before could not be undone: ";
inline constexpr const char* kTemporaryRemoved =
    "A temporary file left by an interrupted update was removed.";
// Begins with a space so that a count can stand before it; kTemporaryRemoved is the wording for a
// single file.
inline constexpr const char* kTemporariesRemovedTail =
    " temporary files left by an interrupted update were removed.";
inline constexpr const char* kChangesFailed =
    "Some of the changes could not be made. Please correct the problem and run the update again.";

// Database changes.
inline constexpr const char* kAppendFieldRoutine = "Error appending fields!";
// Headings that are joined above an error number and a description.
inline constexpr const char* kErrorInCopyTable = "Error in CopyTable!";
inline constexpr const char* kErrorCreatingTable = "Error creating table!";
// Heading ShowProcessError passes to NumberedErrorText.
inline constexpr const char* kErrorInProcessDataBase = "Error in ProcessDataBase!";

}  // namespace kv::updater::msg
