/*
 * Helpers the update procedures share: progress texts, folder and path handling, formats for error
 * texts, and CurrentError. CurrentError turns the exception being handled into a number and a
 * description.
 */
#include "updater/updater_core.h"

#include <new>
#include <stdexcept>

#include "platform/sys/environment.h"
#include "platform/vb/vb_error.h"
#include "updater/messages.h"

namespace kv::updater {

void UpdateContext::Step(int dots) const {
    // With no progress window, a step shows nothing.
    if (progress) progress->SetMessage(ProgressText(settings.applicationToProcess, dots));
}

std::string ProgressText(const std::string& application, int dots) {
    // A negative count is treated as zero: ("Karvel", 3) gives "Processing Karvel...".
    return "Processing " + application + std::string(dots > 0 ? dots : 0, '.');
}

vb::Variant GetFolderOfPath(const vb::Variant& path) {
    // Null, empty or blank input gives an empty Variant, while a path with no separator gives an
    // empty string, so the two cases stay distinct. "/x" also gives an empty string, because the
    // slash is at index 0.
    if (path.isNull() || path.isEmpty()) return vb::Variant();
    const std::string text = path.toString();
    if (text.empty()) return vb::Variant();
    const size_t last = text.find_last_of("\\/");
    if (last == std::string::npos) return vb::Variant(std::string());
    return vb::Variant(text.substr(0, last));
}

std::string JoinPath(const std::string& folder, const std::string& rest) {
    return sys::JoinPath(folder, rest);
}

std::string RoutineErrorText(const std::string& routine, const std::string& description,
                             long long number) {
    // For example ("Main", "Bad", 5) gives "Error in routine Main", "Bad" and " Error Number : 5"
    // on three lines joined by kLfCr.
    return "Error in routine " + routine + msg::kLfCr + description + msg::kLfCr +
           " Error Number : " + std::to_string(number);
}

void ShowRoutineError(const std::string& routine, const std::string& description,
                      long long number) {
    sys::MsgBox(RoutineErrorText(routine, description, number), sys::Buttons::OK, sys::Icon::None,
                msg::kErrorTitle);
}

ErrorInfo CurrentError() {
    try {
        // The bare throw rethrows the exception being handled, so the caller has to be inside a
        // catch handler; outside one, std::terminate is called.
        throw;
    } catch (const vb::VbError& e) {
        return {e.number(), e.description()};
    } catch (const std::bad_alloc&) {
        return {7, "Out of memory"};
    } catch (const std::exception& e) {
        return {51, std::string("Internal error: ") + e.what()};
    } catch (...) {
        return {51, "Internal error"};
    }
}

std::string NumberedErrorText(const std::string& heading, long long number,
                              const std::string& description) {
    // The heading, the number and the description go on three lines joined by kLfCr.
    return heading + msg::kLfCr + std::to_string(number) + msg::kLfCr + description;
}

}  // namespace kv::updater
