#pragma once
// The one place where a failure that leaves the user with a value not stored, or a result not
// brought up to date, becomes the message the user sees: the store's failed-write message, with
// the reason. Steps whose failure changes nothing the user relies on stay skipped
// (vb::SkipFailure).
#include <exception>
#include <string>
#include <utility>

#include "store/store_messages.h"

namespace kv::screens {

class Form;

// The window as the user knows it in a message: its caption, or its screen name when it has none.
std::string ShownName(const Form& form);

// Shows a message of the store with an OK button: a warning with the exclamation icon. The
// shell installs it as the store's teller (store::SetTeller).
void TellStoreMessage(const store::StoreMessage& message);

// The reason a failure gives: a VbError's description, another exception's text, else "unknown".
std::string FailureReason(const std::exception_ptr& error);

// Shows "The value of <name> could not be stored: <reason>." with an OK button.
void TellNotStored(const std::string& name, const std::exception_ptr& error);
// The same with a reason of the caller's own.
void TellNotStored(const std::string& name, const std::string& reason);

// "The results of <screen> could not be brought up to date: <reason>.", shown with an OK button
// when a recalculation fails and the screen's outputs may be stale.
std::string NotRecalculatedMessage(const std::string& screen, const std::string& reason);
void TellNotRecalculated(const std::string& screen, const std::exception_ptr& error);

// While one lives, results that cannot be brought up to date are told once, however many steps
// of one user action fail (a field left recalculates the screen's outputs, then the screen its
// own result from them).
class OneRecalculationTell {
  public:
    OneRecalculationTell();
    ~OneRecalculationTell();
    OneRecalculationTell(const OneRecalculationTell&) = delete;
    OneRecalculationTell& operator=(const OneRecalculationTell&) = delete;
};

// "<what> could not be made: <reason>.", shown with an OK button when something the user asked
// for (a report) is left empty by a failure.
std::string NotMadeMessage(const std::string& what, const std::string& reason);
void TellNotMade(const std::string& what, const std::exception_ptr& error);
// The same with a reason of the caller's own.
void TellNotMade(const std::string& what, const std::string& reason);

// "<what> failed: <reason>.", shown with an OK button when a command the user gave (a save, an
// open, a unit switch) stopped part way.
std::string FailedMessage(const std::string& what, const std::string& reason);
void TellFailed(const std::string& what, const std::exception_ptr& error);

// Runs step; when it throws, tell(subject, the failure) and the result is false.
template <typename F>
bool RunTelling(void (*tell)(const std::string&, const std::exception_ptr&),
                const std::string& subject, F&& step) {
    try {
        step();
        return true;
    } catch (...) {
        tell(subject, std::current_exception());
        return false;
    }
}

// Runs a command; when it throws, the failure is told as TellFailed and the result is false.
template <typename F>
bool RunOrTell(const std::string& what, F&& step) {
    return RunTelling(TellFailed, what, std::forward<F>(step));
}

// Runs step; when it throws, the failure is told as a value of name not stored and the result
// is false, so that the caller does not go on as if it had been stored.
template <typename F>
bool StoreOrTell(const std::string& name, F&& step) {
    return RunTelling(TellNotStored, name, std::forward<F>(step));
}

// Runs a recalculation of screen; when it throws, the failure is told and the result is false.
template <typename F>
bool RecalculateOrTell(const std::string& screen, F&& step) {
    return RunTelling(TellNotRecalculated, screen, std::forward<F>(step));
}

// As RecalculateOrTell for a window that recalculates on every keystroke or activation: a
// failure is told once until a recalculation works again (told keeps that state); onFailure
// runs first, to empty the results the failure left stale.
template <typename F, typename G>
bool RecalculateOrTellOnce(bool& told, const std::string& screen, F&& step, G&& onFailure) {
    try {
        step();
        told = false;
        return true;
    } catch (...) {
        onFailure();
        if (!told) TellNotRecalculated(screen, std::current_exception());
        told = true;
        return false;
    }
}

}  // namespace kv::screens
