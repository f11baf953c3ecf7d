#pragma once
// Felbrook's settings, progress reporting and the small helpers its procedures share.
#include <string>
#include <vector>

#include "platform/sys/dialogs.h"
#include "platform/vb/variant.h"

namespace kv::updater {

// What the settings file says, and what the start-up derives from it.
struct Settings {
    std::string prodDatabase;          // file proposed to the user; replaced by a picked name
    std::string desiredFileExtension;  // text a picked path must contain
    std::string sourceFileName;        // file name of the source database
    std::string sourceDatabase;        // program folder / sourceFileName
    std::string applicationToProcess;  // "Karvel", "Peltis", "Dorvan" or "Grasco"
    std::string updateCaption;         // applicationToProcess + " update"
};

// The progress window's message label. SetMessage repaints at once; DoEvents lets windows
// repaint between steps.
class Progress {
  public:
    virtual ~Progress() = default;
    virtual void SetMessage(const std::string& text) = 0;
    virtual void DoEvents() {}
};

// Progress that goes nowhere.
class NoProgress : public Progress {
  public:
    void SetMessage(const std::string&) override {}
};

// Everything an update routine reads: the program folder (where the new copies and the source
// database lie), the settings and the progress window.
struct UpdateContext {
    std::string programFolder;
    Settings settings;
    Progress* progress = nullptr;

    // "Processing <application>" followed by the dots.
    void Step(int dots) const;
};

// What an update did, so the completion question is asked only after real work.
struct UpdateOutcome {
    bool completed = false;          // the update did its work
    bool failed = false;             // a step failed (already reported where it failed)
    std::vector<std::string> notes;  // parts that were skipped, told to the user at the end
    sys::Icon noteIcon = sys::Icon::Exclamation;
    std::string heldDatabase;  // a database another program held: the update stopped there
};

// "Processing " + application + dots.
std::string ProgressText(const std::string& application, int dots);

// The text of path before its last separator ('\' or '/'); "" without one; Empty for an empty
// or Null path.
vb::Variant GetFolderOfPath(const vb::Variant& path);

// Joins a folder and a relative path with '/'; '\' in either part reads as a separator.
std::string JoinPath(const std::string& folder, const std::string& rest);

// "Error in routine <routine>\n\r<description>\n\r Error Number : <number>" (OK, title "Error").
std::string RoutineErrorText(const std::string& routine, const std::string& description,
                             long long number);
void ShowRoutineError(const std::string& routine, const std::string& description, long long number);

// The number and description of the exception being handled (inside a catch block): a
// vb::VbError's own, 7 for running out of memory, 51 (internal error) for anything else.
struct ErrorInfo {
    long long number = 0;
    std::string description;
};
ErrorInfo CurrentError();

// "<heading>\n\r<number>\n\r<description>", the layout of the procedures' own error boxes.
std::string NumberedErrorText(const std::string& heading, long long number,
                              const std::string& description);

}  // namespace kv::updater
