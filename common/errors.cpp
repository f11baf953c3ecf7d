#include "common/errors.h"

#include "platform/sys/dialogs.h"
#include "platform/vb/convert.h"
#include "platform/vb/skip_failure.h"

namespace kv::common {

namespace {

// A value as text in a concatenation: Null and Empty add nothing.
std::string Text(const vb::Variant& v) {
    if (v.isNull() || v.isEmpty()) return {};
    try {
        return vb::CStr(v);
    } catch (...) {
        return {};
    }
}

}  // namespace

std::string ErrorMessageText(const vb::Variant& place, const vb::Variant& description,
                             const vb::Variant& number) {
    return "Error in " + Text(place) + "\n\r" + Text(description) + "\n\r" +
           " Error Number : " + Text(number);
}

void ShowErrorMessage(const vb::Variant& place, const vb::Variant& description,
                      const vb::Variant& number) {
    try {
        kv::sys::dialogs().MsgBox(ErrorMessageText(place, description, number),
                                  kv::sys::Buttons::OK, kv::sys::Icon::None, "Error");
    } catch (...) {
        // The error box is the last resort; nothing more can be shown.
        vb::ReportSkippedFailure("error message box", std::current_exception());
    }
}

void ShowErrorMessage(const vb::Variant& place, const vb::VbError& error) {
    ShowErrorMessage(place, vb::Variant(error.description()), vb::Variant(error.number()));
}

}  // namespace kv::common
