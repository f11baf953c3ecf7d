/*
 * Turns failures and store messages into message boxes. Each Tell function builds its sentence
 * from the caller's subject and a reason, then shows it through TellStoreMessage as a warning.
 * FailureReason gets that reason by rethrowing the captured exception. A shared count of open
 * OneRecalculationTell scopes lets only the first failed recalculation inside them be shown.
 */
#include "screens/told_failures.h"

#include "platform/sys/dialogs.h"
#include "platform/vb/skip_failure.h"
#include "platform/vb/vb_error.h"
#include "screens/form.h"
#include "store/project_store.h"

namespace kv::screens {

namespace {

// The messages end the reason with their own full stop.
std::string WithoutFullStop(std::string text) {
    while (!text.empty() && (text.back() == '.' || text.back() == ' ')) text.pop_back();
    return text.empty() ? "unknown" : text;
}

}  // namespace

std::string ShownName(const Form& form) {
    const QString caption = form.windowTitle().isEmpty() ? form.screenName() : form.windowTitle();
    return caption.toStdString();
}

void TellStoreMessage(const store::StoreMessage& message) {
    vb::SkipFailure("tell a store message", [&] {
        sys::MsgBox(message.text, sys::Buttons::OK,
                    message.warning ? sys::Icon::Exclamation : sys::Icon::None, message.title);
    });
}

std::string FailureReason(const std::exception_ptr& error) {
    if (!error) return "unknown";
    try {
        // Rethrowing is the way to learn the stored exception's type; anything that is neither a
        // VbError nor a std::exception falls through to "unknown".
        std::rethrow_exception(error);
    } catch (const vb::VbError& e) {
        return WithoutFullStop(e.description());
    } catch (const std::exception& e) {
        return WithoutFullStop(e.what());
    } catch (...) {
    }
    return "unknown";
}

namespace {

void Tell(const std::string& text) {
    TellStoreMessage({.text = text, .warning = true});
}

}  // namespace

void TellNotStored(const std::string& name, const std::exception_ptr& error) {
    Tell(store::FailedWriteMessage(name, FailureReason(error)));
}

void TellNotStored(const std::string& name, const std::string& reason) {
    Tell(store::FailedWriteMessage(name, reason));
}

std::string NotRecalculatedMessage(const std::string& screen, const std::string& reason) {
    return "The results of " + screen + " could not be brought up to date: " + reason + ".";
}

namespace {

// The scopes of OneRecalculationTell open, and whether one of them has told already.
struct RecalculationTells {
    int scopes = 0;
    bool told = false;
};

RecalculationTells& Recalculations() {
    // One function-local instance is shared by every scope and every tell, so nested scopes count
    // together.
    static RecalculationTells tells;
    return tells;
}

}  // namespace

void TellNotRecalculated(const std::string& screen, const std::exception_ptr& error) {
    RecalculationTells& tells = Recalculations();
    // Inside any open scope only the first failure is shown; with no scope open, every failure is
    // shown and told stays untouched.
    if (tells.scopes > 0 && tells.told) return;
    if (tells.scopes > 0) tells.told = true;
    Tell(NotRecalculatedMessage(screen, FailureReason(error)));
}

OneRecalculationTell::OneRecalculationTell() {
    ++Recalculations().scopes;
}

OneRecalculationTell::~OneRecalculationTell() {
    // When the outermost scope closes, told is cleared, so the first failure of the next action is
    // shown again.
    if (--Recalculations().scopes == 0) Recalculations().told = false;
}

std::string NotMadeMessage(const std::string& what, const std::string& reason) {
    return what + " could not be made: " + reason + ".";
}

void TellNotMade(const std::string& what, const std::exception_ptr& error) {
    Tell(NotMadeMessage(what, FailureReason(error)));
}

void TellNotMade(const std::string& what, const std::string& reason) {
    Tell(NotMadeMessage(what, reason));
}

std::string FailedMessage(const std::string& what, const std::string& reason) {
    return what + " failed: " + reason + ".";
}

void TellFailed(const std::string& what, const std::exception_ptr& error) {
    Tell(FailedMessage(what, FailureReason(error)));
}

}  // namespace kv::screens
