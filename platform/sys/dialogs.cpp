/*
 * Routes every modal dialog through one process-wide Dialogs pointer, falling back to a built-in
 * implementation that answers without showing anything. The free MsgBox forwards to whichever
 * implementation is in force. ButtonAt maps a button set and a 0-based position to an Answer; both
 * the fallback and ScriptedDialogs use it for unscripted boxes. ScriptedDialogs appends a Call for
 * every request before answering, so tests can check both what was asked and in what order.
 */
#include "platform/sys/dialogs.h"

#include <atomic>

namespace kv::sys {

namespace {

// Without an installed implementation: the default button, every input and file dialog cancelled,
// nothing recorded (so a long run does not grow a call log).
class DefaultDialogs : public Dialogs {
  public:
    // Answers the box's default button; the text, icon and title are ignored.
    Answer MsgBox(const std::string&, Buttons buttons, Icon, const std::string&,
                  int defaultButton) override {
        return ButtonAt(buttons, defaultButton);
    }
    std::optional<std::string> InputBox(const std::string&, const std::string&,
                                        const std::string&) override {
        return std::nullopt;
    }
    std::optional<std::string> OpenFile(const FileDialogRequest&) override { return std::nullopt; }
    std::optional<std::string> SaveFile(const FileDialogRequest&) override { return std::nullopt; }
};

// A function-local static, so the fallback is built on first use and lives until exit.
DefaultDialogs& defaultDialogs() {
    static DefaultDialogs instance;
    return instance;
}

// Atomic so dialogs() and SetDialogs can run on different threads; this covers only the pointer,
// not the object it points to.
std::atomic<Dialogs*> installed{nullptr};

std::string ShownTitle(const std::string& title) {
    // Fills in the program's title, so recorded calls show the title a user would see.
    return title.empty() ? kAppTitle : title;
}

}  // namespace

Dialogs& dialogs() {
    Dialogs* d = installed.load();
    // The pointer is loaded once, so a concurrent SetDialogs yields either the old object or the
    // new one.
    return d ? *d : defaultDialogs();
}

Dialogs* SetDialogs(Dialogs* d) {
    // exchange returns the previous pointer in the same atomic step; ScopedDialogs relies on this
    // to restore it.
    return installed.exchange(d);
}

Answer MsgBox(const std::string& text, Buttons buttons, Icon icon, const std::string& title,
              int defaultButton) {
    return dialogs().MsgBox(text, buttons, icon, title, defaultButton);
}

Answer ButtonAt(Buttons buttons, int position) {
    static const std::vector<Answer> ok{Answer::OK}, okCancel{Answer::OK, Answer::Cancel},
        abortRetryIgnore{Answer::Abort, Answer::Retry, Answer::Ignore},
        yesNoCancel{Answer::Yes, Answer::No, Answer::Cancel}, yesNo{Answer::Yes, Answer::No},
        retryCancel{Answer::Retry, Answer::Cancel};
    // Starts at ok, so a Buttons value the switch does not list still gets a valid list.
    const std::vector<Answer>* list = &ok;
    switch (buttons) {
        case Buttons::OK:
            list = &ok;
            break;
        case Buttons::OKCancel:
            list = &okCancel;
            break;
        case Buttons::AbortRetryIgnore:
            list = &abortRetryIgnore;
            break;
        case Buttons::YesNoCancel:
            list = &yesNoCancel;
            break;
        case Buttons::YesNo:
            list = &yesNo;
            break;
        case Buttons::RetryCancel:
            list = &retryCancel;
            break;
    }
    // Clamps the position: -1 gives the first button, and 5 on a YesNo box gives No.
    if (position < 0) position = 0;
    if (position >= static_cast<int>(list->size())) position = static_cast<int>(list->size()) - 1;
    return (*list)[static_cast<size_t>(position)];
}

Answer ScriptedDialogs::MsgBox(const std::string& text, Buttons buttons, Icon icon,
                               const std::string& title, int defaultButton) {
    // The call is recorded before the script is consulted, so unscripted boxes appear in calls
    // too.
    Call call{Call::Kind::MsgBox, text, ShownTitle(title), buttons, icon, {}, defaultButton};
    calls.push_back(std::move(call));
    if (answers.empty()) return ButtonAt(buttons, defaultButton);
    Answer a = answers.front();
    answers.pop_front();
    return a;
}

std::optional<std::string> ScriptedDialogs::InputBox(const std::string& prompt,
                                                     const std::string& title,
                                                     const std::string& defaultText) {
    Call call{Call::Kind::InputBox, prompt, ShownTitle(title), Buttons::OKCancel, Icon::None, {}};
    call.file.fileName = defaultText;  // the suggested answer, kept where tests can see it
    calls.push_back(std::move(call));
    // Input boxes and file dialogs pop from the same inputs queue, so a script lists their answers
    // in the order the dialogs open. An entry holding nullopt scripts a cancel.
    if (inputs.empty()) return std::nullopt;
    auto value = inputs.front();
    inputs.pop_front();
    return value;
}

std::optional<std::string> ScriptedDialogs::OpenFile(const FileDialogRequest& request) {
    // A file dialog records its request title as both text and title, and keeps the whole request
    // for inspection.
    calls.push_back(Call{Call::Kind::OpenFile, request.title, request.title, Buttons::OKCancel,
                         Icon::None, request});
    if (inputs.empty()) return std::nullopt;
    auto value = inputs.front();
    inputs.pop_front();
    return value;
}

std::optional<std::string> ScriptedDialogs::SaveFile(const FileDialogRequest& request) {
    calls.push_back(Call{Call::Kind::SaveFile, request.title, request.title, Buttons::OKCancel,
                         Icon::None, request});
    if (inputs.empty()) return std::nullopt;
    auto value = inputs.front();
    inputs.pop_front();
    return value;
}

std::vector<std::string> ScriptedDialogs::Messages() const {
    std::vector<std::string> texts;
    for (const auto& call : calls)
        if (call.kind == Call::Kind::MsgBox) texts.push_back(call.text);
    return texts;
}

// Scans from the newest call backward and returns nullptr when no message box was recorded. The
// pointer points into calls, so any later push_back can invalidate it.
const ScriptedDialogs::Call* ScriptedDialogs::LastMessage() const {
    for (auto it = calls.rbegin(); it != calls.rend(); ++it)
        if (it->kind == Call::Kind::MsgBox) return &*it;
    return nullptr;
}

}  // namespace kv::sys
