/*
 * Reads Felbrook's start-up settings from the .ini file named after the executable, which lies in
 * the program folder. ReadSettings checks the settings file and then the source database for
 * something other than a file, before it checks for their absence. It points the shared ini name
 * at the file before any value is read. It stops at the first missing piece with a message,
 * returning the matching StartupStop. Settings that come before a failed test are left filled in.
 */
#include "updater/startup.h"

#include <filesystem>

#include "common/files.h"
#include "common/ini.h"
#include "platform/sys/dialogs.h"
#include "updater/messages.h"

namespace kv::updater {

std::string IniPathFor(const std::string& programFolder, const std::string& exeName) {
    // For example, "/opt/fb" and "Felbrook" give the folder joined with "Felbrook.ini".
    return JoinPath(programFolder, exeName + ".ini");
}

std::string ExecutableBaseName(const std::string& fileName) {
    // The folder is cut off first, so a dot in a folder name such as "v.2/Felbrook" is not taken
    // as an extension.
    std::string name = fileName;
    if (const size_t slash = name.find_last_of("\\/"); slash != std::string::npos)
        name = name.substr(slash + 1);
    // Only the last dot counts ("a.b.exe" gives "a.b"), and dot > 0 keeps a name that starts with
    // a dot, such as ".cfg", whole.
    if (const size_t dot = name.find_last_of('.'); dot != std::string::npos && dot > 0)
        name = name.substr(0, dot);
    return name;
}

namespace {

// What stands at path in place of a file (a folder, a named pipe, a link that leads nowhere or
// round a loop), so that it is not called missing; "" for a file or for nothing at all.
std::string NotAFileThere(const std::string& path) {
    std::error_code ec;
    // symlink_status does not follow links, so a link that leads nowhere is not reported as not
    // found and gets a reason instead. The error_code form does not throw.
    if (std::filesystem::symlink_status(path, ec).type() == std::filesystem::file_type::not_found)
        return "";
    return common::NotAFileReason(path);
}

}  // namespace

StartupStop ReadSettings(const std::string& programFolder, const std::string& exeName,
                         Settings& settings) {
    const std::string iniPath = IniPathFor(programFolder, exeName);
    // The not-a-file test comes before the existence test, so a folder in the settings file's
    // place gets its own message rather than "missing"; both cases return IniMissing.
    if (const std::string other = NotAFileThere(iniPath); !other.empty()) {
        sys::MsgBox(msg::NotAFileMessage(iniPath, other) + "\n" + msg::kIniSupport,
                    sys::Buttons::OK, sys::Icon::Critical, msg::kInitErrorTitle);
        return StartupStop::IniMissing;
    }
    if (!common::FileExists(iniPath)) {
        sys::MsgBox("The " + exeName + ".ini file is missing.\n" + msg::kIniSupport,
                    sys::Buttons::OK, sys::Icon::None, msg::kIniMissingTitle);
        return StartupStop::IniMissing;
    }

    // Every GetIniString below reads the file set here, so this call has to come first.
    common::SetIniFileName(iniPath);
    const std::string& ini = common::IniFileName;
    // ProdDatabase and DesiredFileExtension may be empty without stopping the start-up; only
    // SourceFileName and ApplicationToProcess are required.
    settings.prodDatabase = common::GetIniString("ProdDatabase", "ProdDatabase", ini);
    settings.desiredFileExtension =
        common::GetIniString("ProdDatabase", "DesiredFileExtension", ini);
    settings.sourceFileName = common::GetIniString("SourceFileName", "SourceFileName", ini);

    if (settings.sourceFileName.empty()) {
        sys::MsgBox(std::string(msg::kIniReadError) + "\n" + msg::kNoSourceName, sys::Buttons::OK,
                    sys::Icon::Critical, msg::kInitErrorTitle);
        return StartupStop::NoSourceName;
    }

    // The source database is always looked for in the program folder, under the name from the
    // settings.
    settings.sourceDatabase = JoinPath(programFolder, settings.sourceFileName);
    if (const std::string other = NotAFileThere(settings.sourceDatabase); !other.empty()) {
        sys::MsgBox(msg::NotAFileMessage(settings.sourceDatabase, other), sys::Buttons::OK,
                    sys::Icon::Critical, msg::kInitErrorTitle);
        return StartupStop::NoSourceDatabase;
    }
    if (!common::FileExists(settings.sourceDatabase)) {
        sys::MsgBox(msg::kNoSourceFile, sys::Buttons::OK, sys::Icon::Critical,
                    msg::kNoSourceFileTitle);
        return StartupStop::NoSourceDatabase;
    }

    // The application is read only once the source database is found, so an earlier stop leaves it
    // unset.
    settings.applicationToProcess =
        common::GetIniString("ApplicationToProcess", "ApplicationToProcess", ini);
    if (settings.applicationToProcess.empty()) {
        sys::MsgBox(std::string(msg::kIniReadError) + "\n" + msg::kNoApplication, sys::Buttons::OK,
                    sys::Icon::Critical, msg::kInitErrorTitle);
        return StartupStop::NoApplication;
    }

    // For example "Karvel" gives "Karvel update".
    settings.updateCaption = settings.applicationToProcess + " update";
    return StartupStop::None;
}

}  // namespace kv::updater
