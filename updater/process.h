#pragma once
// Settling the file to update, confirming it and running the update of the configured
// application.
#include <string>

#include "platform/vb/variant.h"
#include "updater/updater_core.h"

namespace kv::updater {

// Felbrook's state while it runs: its program folder and its settings.
struct Session {
    std::string programFolder;
    Settings settings;
};

// What the procedures need of the windows.
class Host {
  public:
    virtual ~Host() = default;
    // Loads the progress window anew (sized and centred) and returns it.
    virtual Progress& ShowProgress() = 0;
    virtual void CloseProgress() = 0;
    // Unloads the file-name window and the main window: the program ends once the running
    // procedures have returned.
    virtual void EndProgram() = 0;
    virtual void DoEvents() = 0;
};

// True when a path passes the name tests: it contains the desired extension and the name of
// the application (both case-sensitive, anywhere in the path).
bool IsFileToUpdate(const std::string& path, const Settings& settings);

// The open dialog's filter for an extension: "Files (*<ext>)|*<ext>|All Files (*.*)|*.*".
std::string OpenFilter(const std::string& extension);

// The Continue button: takes the typed path when it names an existing file that passes the name
// tests, else offers the open dialog until a file passes or the user gives up (a cancelled
// dialog ends the choice); tests that a database and the source database are free; asks for
// confirmation and runs the update. Reports every failure itself.
void ProcessDataBase(Session& session, Host& host, const vb::Variant& typedFileName);

// Runs the update of application on fileName with the progress window open, then asks whether
// to leave when the update did its work, or says what was not done.
void ProcessUpdates(Session& session, Host& host, const std::string& fileName,
                    const std::string& application);

UpdateOutcome ProcessKarvelUpdate(const UpdateContext& context, const std::string& fileName);

}  // namespace kv::updater
