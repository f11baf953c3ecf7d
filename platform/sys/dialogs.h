#pragma once
// The one seam for every modal dialog: message box, input box, open and save dialogs.
// The program installs the Qt implementation; tests install ScriptedDialogs.
#include <deque>
#include <optional>
#include <string>
#include <vector>

namespace kv::sys {

enum class Buttons { OK, OKCancel, AbortRetryIgnore, YesNoCancel, YesNo, RetryCancel };
enum class Icon { None, Critical, Question, Exclamation, Information };
enum class Answer {
    None = 0,
    OK = 1,
    Cancel = 2,
    Abort = 3,
    Retry = 4,
    Ignore = 5,
    Yes = 6,
    No = 7
};

// The program's title, used by message boxes shown without a title of their own.
inline constexpr const char* kAppTitle = "Karvel";

struct FileDialogRequest {
    std::string title;
    std::string filter;  // "Karvel Files (*.kvl)|*.kvl|All Files (*.*)|*.*"
    std::string initialDir;
    std::string fileName;    // suggested name
    std::string defaultExt;  // without dot
};

class Dialogs {
  public:
    virtual ~Dialogs() = default;
    // title empty = the program's title.
    // defaultButton: 0-based position of the button that Enter presses.
    virtual Answer MsgBox(const std::string& text, Buttons buttons = Buttons::OK,
                          Icon icon = Icon::None, const std::string& title = "",
                          int defaultButton = 0) = 0;
    // nullopt when cancelled.
    virtual std::optional<std::string> InputBox(const std::string& prompt, const std::string& title,
                                                const std::string& defaultText) = 0;
    // Chosen path, nullopt when cancelled.
    virtual std::optional<std::string> OpenFile(const FileDialogRequest& request) = 0;
    virtual std::optional<std::string> SaveFile(const FileDialogRequest& request) = 0;
};

// The dialogs in force (never null: without an installed one, a scripted one that answers the
// first button of each box and cancels every file dialog).
Dialogs& dialogs();
// Installs d (not owned); nullptr restores the default. Returns the previous one.
Dialogs* SetDialogs(Dialogs* d);

// Shorthand for dialogs().MsgBox(...).
Answer MsgBox(const std::string& text, Buttons buttons = Buttons::OK, Icon icon = Icon::None,
              const std::string& title = "", int defaultButton = 0);

// The answer of the button at a 0-based position of a box (the last one when out of range).
Answer ButtonAt(Buttons buttons, int position);

// Records every call and answers from a script; an unscripted box gets its default button
// (the first unless the box names another), an unscripted input or file dialog is cancelled.
class ScriptedDialogs : public Dialogs {
  public:
    struct Call {
        enum class Kind { MsgBox, InputBox, OpenFile, SaveFile } kind;
        std::string text;   // message or prompt
        std::string title;  // as shown (the program's title filled in)
        Buttons buttons = Buttons::OK;
        Icon icon = Icon::None;
        FileDialogRequest file;
        int defaultButton = 0;
    };

    std::vector<Call> calls;
    std::deque<Answer> answers;                     // for message boxes
    std::deque<std::optional<std::string>> inputs;  // for input boxes and file dialogs

    Answer MsgBox(const std::string& text, Buttons buttons, Icon icon, const std::string& title,
                  int defaultButton) override;
    std::optional<std::string> InputBox(const std::string& prompt, const std::string& title,
                                        const std::string& defaultText) override;
    std::optional<std::string> OpenFile(const FileDialogRequest& request) override;
    std::optional<std::string> SaveFile(const FileDialogRequest& request) override;

    // Message texts shown so far, in order.
    std::vector<std::string> Messages() const;
    const Call* LastMessage() const;
};

// Installs a ScriptedDialogs for the lifetime of the guard (tests).
class ScopedDialogs {
  public:
    explicit ScopedDialogs(Dialogs* d) : previous_(SetDialogs(d)) {}
    ~ScopedDialogs() { SetDialogs(previous_); }

  private:
    Dialogs* previous_;
};

}  // namespace kv::sys
