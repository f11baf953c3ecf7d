#pragma once
// Export of the reports ticked on the Reports tab as RTF files into the ExportDt folder beside
// the program, named <prefix>_<project>_<report>.rtf (or <project>_<report>.rtf).
#include <string>

namespace kv::reports {

// The Export button of the Reports tab.
void ExportReportsToRtf();

// mayWrite is true when no file is at path, or when the user agreed to replace it and it can be
// replaced; false otherwise. Nothing is deleted here: the new file replaces the old one only
// once it is written.
void ConfirmReplaceExportFile(const std::string& path, bool& mayWrite);

// Makes sure the INI file names a folder that holds the renderer's marker file MSACC8.OLB,
// asking the user to point at it when it does not; gaveUp is set when the user gives up.
void LocateOffice97(const std::string& iniFile, bool& gaveUp);

// The project name of a project file: without its folders, cut before its first "." (a name
// without "." stays whole).
std::string ExportProjectName(const std::string& projectFileName);

// False for a prefix that a file name cannot carry: path separators, wildcards, the characters
// : " < > | and control characters.
bool ExportPrefixAllowed(const std::string& prefix);

}  // namespace kv::reports
