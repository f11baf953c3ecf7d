#pragma once
// The notice of a window that opens on a project holding a value none of its codes for an input
// of codes (an older file, or one written elsewhere): the value is told with the codes it takes,
// so that no result goes missing without a word.
#include <string>
#include <vector>

#include "platform/vb/variant.h"

namespace kv::screens {

// "Warning: Bonding Condition holds 0.5, which is none of its values. Enter one of the values 0
// or 1"; an input whose box shows words names them: "... holds 1.5, which is none of its
// choices. Choose Day, Month or Year"; "" when `name` is no input of codes or `value` is Null, no
// number or one of its codes.
std::string HeldNonCodeMessage(const std::string& name, const vb::Variant& value);

// The messages of every input of codes that the screen shows or that the calculation keys of its
// Field rows read, whose stored value is none of its codes, in field order, each input once, then
// one for the axle-data rows whose type is none of the types ("Warning: Axle Type of row 3 holds
// Quad, which is none of its choices. Choose Single, Tandem or Tridem") where its keys read the
// axle types; none without a project or a program database. Read before the window loads,
// since loading may correct a value (a period to days, a traffic option to the design lane).
std::vector<std::string> HeldNonCodeMessages(const std::string& screen);

}  // namespace kv::screens
