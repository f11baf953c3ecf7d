/*
 * Holds the fixed texts the report tables, report runs, export and library locator show to the
 * user, as constants grouped by where they appear. Several messages come as head and tail pairs
 * that a caller wraps around a report name or list, so each head ends and each tail starts with
 * the line break that sets that inserted text on its own line. Four inline functions build whole
 * messages by joining their arguments between fixed words. No text here depends on another, except
 * where a file name is repeated inside a message.
 */
#pragma once
// Messages, titles and fixed texts of the reports and the export.
#include <string>

namespace kv::reports::text {

// Report tables.
inline constexpr const char* kErrorUpdating = "Error updating : ";
inline constexpr const char* kProjectNotSaved = "(project not saved)";
inline constexpr const char* kDesignLane = "Design Lane";
inline constexpr const char* kTotalTraffic2Way = "Total Traffic 2-way";
inline constexpr const char* kTotalTraffic1Way = "Total Traffic 1-way";
// After a percentage, on every report: the layouts write "%" too.
inline constexpr const char* kPercent = " %";
// The four durability texts run from no distress to the worst, as the three fatigue texts below
// do.
inline constexpr const char* kDurabilityNone = "No sign of PCC durability problems.";
inline constexpr const char* kDurabilityCracking = "Durability cracking exists, but no spalling.";
inline constexpr const char* kDurabilitySubstantial =
    "Substancial cracking and some spalling exists.";
inline constexpr const char* kDurabilityExtensive =
    "Extensive cracking and severe spalling exists.";
inline constexpr const char* kFatigueFew = "Few transverse cracks/punchouts exist.";
inline constexpr const char* kFatigueSignificant =
    "A significant number of transverse cracks/punchouts exist.";
inline constexpr const char* kFatigueLarge = "A large number of transverse cracks punchouts exist.";

// Report runs and preview windows.
inline constexpr const char* kReportsTitle = "Reports";
inline constexpr const char* kReportTitle = "Report";
inline constexpr const char* kProblemTitle = "Problem";
inline constexpr const char* kNotSolvedTitle = "Not Solved";
inline constexpr const char* kFileMissingTitle = "File is missing";
inline constexpr const char* kNoMoreReports = "No more reports to display.";
// The break, tabs and spaces put the OK request on its own indented line under the first sentence.
inline constexpr const char* kComponentMissing =
    "A necessary system component needed to run reports could not be found.\n\r\t\t"
    "        Press 'OK' to continue.";
inline constexpr const char* kNotBalanced =
    "The values for this input form were not balanced.\nPlease press 'Solve for' to balance.";
inline constexpr const char* kNoReportsSelected = "No reports selected";
inline constexpr const char* kReportDoesNotExist = "The specified report does not exist.";
// Joined as kReportRefusedHead + name + kReportRefusedTail, a name such as "Traffic" stands alone
// on the middle line, since this head ends and the tail starts with "\n".
inline constexpr const char* kReportRefusedHead =
    "The following report could not be printed, because the input form was not balanced:\n";
inline constexpr const char* kReportRefusedTail = "\nPlease go back and balance the form.";
// The plural form of the refusal above, for one or more names listed between head and tail.
inline constexpr const char* kReportsRefusedHead =
    "The following report(s) could not be printed, because not all input forms were "
    "balanced!\n";
inline constexpr const char* kReportsRefusedTail =
    "\nPlease go back and balance the form(s) first.";
// The same head and tail shape as the balance refusal, used when the form is still empty rather
// than unbalanced.
inline constexpr const char* kReportEmptyHead =
    "The following report could not be printed, because nothing has been entered on its input "
    "form yet:\n";
inline constexpr const char* kReportEmptyTail = "\nPlease go back and enter its values first.";
inline constexpr const char* kReportsEmptyHead =
    "The following report(s) could not be printed, because nothing has been entered on their "
    "input forms yet:\n";
// The export's empty-form head has no tail of its own here.
inline constexpr const char* kExportsEmptyHead =
    "The following report(s) could not be exported, because nothing has been entered on their "
    "input forms yet:\n";
inline constexpr const char* kReportsEmptyTail = "\nPlease go back and enter their values first.";
// The leading space lets a folder name go in front, and the path goes between the parentheses that
// this head opens and kDirectoryMissingTail closes.
inline constexpr const char* kDirectoryMissingHead = " directory is missing (";
inline constexpr const char* kDirectoryMissingTail = ").\n\nPlease reinstall program.";
// The head ends with "the " so that a folder name follows it, then kDatabaseMissingTail.
inline constexpr const char* kDatabaseMissingHead = "Karvel.mdb file does not exist in the ";
inline constexpr const char* kDatabaseMissingTail = " directory.\n\nPlease reinstall the program.";
// Something of a program subfolder's name that is no folder (reason as sys::NotFolderReason).
inline std::string FolderRefusedMessage(const std::string& name, const std::string& path,
                                        const std::string& reason) {
    // For example ("Data", "D:\kv\Data", "it is a file"), this gives "Data directory D:\kv\Data
    // cannot be used: it is a file."
    return name + " directory " + path + " cannot be used: " + reason + ".";
}
// Something of the report database's name that is no file (reason as common::NotAFileReason).
inline std::string ReportDatabaseRefusedMessage(const std::string& path,
                                                const std::string& reason) {
    return "The report database " + path + " cannot be used: " + reason + ".";
}
// The two leading spaces keep "Report" apart from any text joined before it.
inline constexpr const char* kReportCaptionMiddle = "  Report ";
inline constexpr const char* kReportCaptionOutOf = " out of ";
// The same file name is written out inside kDatabaseMissingHead, so a rename must change both.
inline constexpr const char* kReportDatabaseFile = "Karvel.mdb";
// What the Print Report button did, as a message of its failure names it.
inline constexpr const char* kPrintingReport = "Printing the report";
// Ends with ": " so that the reason for the failure can follow on the same line.
inline constexpr const char* kReportDatabaseUnreadable =
    "The report database could not be opened: ";
// The report database at path defines what Karvel's own definitions do not (holds: "a CHECK
// constraint in table Rigid, ...").
inline std::string ReportDatabaseForeignMessage(const std::string& path, const std::string& holds) {
    // The two line breaks leave a blank line before the reinstall request.
    return "The report database " + path + " cannot be used: it holds " + holds +
           ".\n\nPlease reinstall the program.";
}

// Export.
inline constexpr const char* kSaveFirst = "Please save the project first!";
inline constexpr const char* kExportFilesTitle = "Export Files";
inline constexpr const char* kSaveTitle = "Save";
// Uses "\r\n" line breaks, and its text states the exported file-name format the user's prefix
// goes into.
inline constexpr const char* kPrefixPrompt =
    "Using a prefix allows you to group the exported reports together by name.\r\n"
    "It allows a custom value (that you type in) to be appended to the name(s) of the files "
    "created.\r\n\r\n"
    "Enter a prefix below to use for naming the exported reports "
    "(the name format will be PREFIX_PROJECTNAME_REPORTNAME.RTF, "
    "if you enter none, the name format will be PROJECTNAME_REPORTNAME.RTF)";
inline constexpr const char* kPrefixRefused =
    "A prefix becomes part of the file names: it may not hold \\ / : * ? \" < > | or control "
    "characters.";
inline constexpr const char* kExportingReports = "Exporting reports....";
inline constexpr const char* kExportFinishedTitle = "Export finished";
inline constexpr const char* kExportsRefusedHead =
    "The following report(s) could not be exported, because not all input forms were "
    "balanced!\n";
// Ends with a line break so that what follows starts on a new line.
inline constexpr const char* kErrorExporting = "Error exporting files!\n";
// The two leading breaks leave a blank line between this list and the text before it.
inline constexpr const char* kFilesWritten = "\n\nFiles written:\n";
inline constexpr const char* kFilesNotWritten = "Files not written:\n";
inline constexpr const char* kFileExistsTitle = "File exists";
// Something of the export file's name that is no file (reason as common::NotAFileReason).
inline std::string ExportNotAFileMessage(const std::string& path, const std::string& reason) {
    // For example ("out.rtf", "it is a folder"), this gives "The export file out.rtf cannot be
    // replaced: it is a folder."
    return "The export file " + path + " cannot be replaced: " + reason + ".";
}
inline constexpr const char* kFileTitle = "File";

// Office locator.
inline constexpr const char* kLibraryFile = "MSACC8.OLB";
inline constexpr const char* kOfficeLocatorTitle = "Office Locator";
inline constexpr const char* kFileNotFoundTitle = "File not found";
// Uses "\r\n" breaks, and it ends with a question, so it is shown as a yes or no choice.
inline constexpr const char* kOfficeNotFound =
    "The default MS Office 97 installation was not found on your computer!\r\n"
    "Without locating 'MS Office' folder you will not be able to run Karvel Export "
    "function!\r\n\r\nDo you wish to locate MS Office folder yourself?\r\n";
// The library file name is written out here too, so it must stay in step with kLibraryFile.
inline constexpr const char* kLibraryNotFound =
    "File 'MSACC8.OLB' needed for Karvel not found in the selected MS Office 97 directory.\r\n"
    "Do you want to search for the MS Office 97 directory again?";
inline constexpr const char* kExitLocator =
    "Do you wish to exit MS Office 97 locator?\r\n"
    "Without locating 'Ms Office 97' folder you will not be able to run Karvel Export "
    "function!\r\n";
inline constexpr const char* kSelectLibrary = "Please select the file from Office directory";

}  // namespace kv::reports::text
