#pragma once
// Messages, captions and titles of the shell.
#include <string>

namespace kv::shell::text {

inline constexpr const char* kTitle = "Karvel";

// Start-up.
inline constexpr const char* kIniFile = "brax.ini";
inline constexpr const char* kInitErrorTitle = "Init Error";
inline constexpr const char* kNoIniFile =
    "Error reading .INI values\n(unable to locate ini file)\n\nPlease reinstall Karvel";
inline constexpr const char* kNoApplicationKey =
    "Error reading .INI values\n(unable to locate application file)";
// brax.ini in place, but no file (a folder, a named pipe): reason as common::NotAFileReason.
inline std::string IniFileRefusedMessage(const std::string& path, const std::string& reason) {
    return "Error reading .INI values\n(" + path + ": " + reason + ")";
}
// The help page in place, but no file (a folder, a named pipe): reason as
// sys::NotRegularFileReason.
inline std::string HelpPageRefusedMessage(const std::string& path, const std::string& reason) {
    return "The help page " + path + " cannot be shown: " + reason + ".";
}
// A database name of brax.ini that names no database file of the DataBase folder.
inline constexpr const char* kNameWithPath =
    "a name with a path; brax.ini names each database by its file name in the DataBase folder";
inline std::string DatabaseNameRefusedMessage(const std::string& key, const std::string& name,
                                              const std::string& reason) {
    return "Error reading .INI values\n(" + key + "=" + name + ": " + reason + ")";
}
inline constexpr const char* kFileMissingHead = "One file is missing (";
inline constexpr const char* kFileMissingTail = ").\n\nPlease reinstall program.";
// An update of the installation is running, or was killed before its files were all replaced
// or put back: the program file and the program database may be of two versions.
inline constexpr const char* kUpdateUnderWay =
    "An update of Karvel is under way: Felbrook is replacing its files.\n\nPlease start Karvel "
    "again when the update has finished.";
inline constexpr const char* kUpdateInterrupted =
    "An update of Karvel was interrupted before its files were all replaced: the program and "
    "its program database may be of different versions.\n\nPlease run Felbrook again to finish "
    "the update (or to put the previous files back), then start Karvel.";
// The program database cannot serve (common::ProgramDatabaseFault gives fault).
inline std::string ProgramDatabaseFaultMessage(const std::string& application,
                                               const std::string& fault) {
    return "The program database " + application + " cannot be used: it " + fault +
           ".\n\nPlease reinstall program.";
}
// The lists database custom defines what Karvel's own definitions do not (holds: "a CHECK
// constraint in table Value, ...").
inline std::string CustomDatabaseFaultMessage(const std::string& custom, const std::string& holds) {
    return "The lists database " + custom + " cannot be used: it holds " + holds +
           ".\n\nPlease reinstall program.";
}
// brax.ini names one file for both databases.
inline std::string CustomIsApplicationMessage(const std::string& custom,
                                              const std::string& application) {
    return "Error reading .INI values\n(Custom names " + custom + ", the application file " +
           application + "; it must name the lists file of its own, custom.tpl)";
}
inline constexpr const char* kProblemTitle = "Problem";
inline constexpr const char* kReportsMissing =
    "A necessary system component needed to run reports could not be found.\n\r\t\t"
    "        Press 'OK' to continue.";
inline constexpr const char* kComponentMissing =
    "A necessary system component could not be found.\n\r"
    "  Please contact Product Support for assistance.\n\r\n\r"
    "        Press 'OK' to shut down the application.";
inline constexpr const char* kMainPlace = "MainFunction";
inline constexpr const char* kCheckPlace = "Check OCX form";
inline constexpr const char* kFileDoesNotExist = " file does not exist!";
inline constexpr const char* kOpeningFileTitle = "Opening file";
inline constexpr const char* kNoProjectHead = "Karvel cannot open a project: ";
inline constexpr const char* kNoProjectTail = "\n\nPlease reinstall Karvel.";
// No project could be made because the disk of the program folder is full: reinstalling would
// not help.
inline std::string NoProjectDiskFullMessage(const std::string& folder) {
    return "Karvel cannot open a project: the disk of " + folder +
           " is full.\n\nMake room on that disk and start Karvel again.";
}

// Component check window.
inline constexpr const char* kLoadingCaption = "Loading...";
inline constexpr const char* kPleaseWaitDots = "Please Wait.......";

// "Please Wait" window.
inline constexpr const char* kPleaseWaitCaption = "Please Wait";
inline constexpr const char* kOpeningReports = "Opening Reports.......";

// About box.
inline constexpr const char* kAboutPrefix = "About ";
inline constexpr const char* kVersionPrefix = "Version ";
inline constexpr const char* kSysInfoUnavailable = "System Information Is Unavailable At This Time";

}  // namespace kv::shell::text

namespace kv::shell::text {
// Product content of the About box and of the project window's product tab: the association the
// program was made for, its address and web address, and its logo among the shell's pictures.
inline constexpr const char* kAssociationName = "Association of Pavement Engineers";
inline constexpr const char* kAssociationAddress = "1200 Roadway Avenue, Suite 400, Springfield";
inline constexpr const char* kAssociationWeb = "www.pavement-engineers.example.org";
inline constexpr const char* kAssociationLogo = ":/shell/association_logo.png";
inline constexpr const char* kPreparedFor = "Prepared for the ";
inline constexpr const char* kProductDescription =
    "Pavement design and evaluation after the 1993 AASHTO Guide";
inline constexpr const char* kAboutProduct = "Karvel";
}  // namespace kv::shell::text
