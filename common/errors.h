#pragma once
// The common error box.
#include <string>

#include "platform/vb/variant.h"
#include "platform/vb/vb_error.h"

namespace kv::common {

// The text of the common error box:
// "Error in <place>\n\r<description>\n\r Error Number : <number>".
std::string ErrorMessageText(const vb::Variant& place, const vb::Variant& description,
                             const vb::Variant& number);

// Shows the common error box (OK only, no icon, title "Error") and returns when it is closed.
void ShowErrorMessage(const vb::Variant& place, const vb::Variant& description,
                      const vb::Variant& number);
void ShowErrorMessage(const vb::Variant& place, const vb::VbError& error);

}  // namespace kv::common
