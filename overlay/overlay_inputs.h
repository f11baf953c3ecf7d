#pragma once
// What the results of each overlay screen follow from: the values of its boxes as the screen
// last knew them, kept in the project (saved and opened with it), so that a value changed
// elsewhere (the existing pavement, the design traffic, a calculator's factor) is noticed and
// never reported as solved.
#include <vector>

namespace kv::overlay {

struct OverlayDescriptor;

// What an activation found: whether a value changed since the screen last knew it, and whether
// the screen had results from the values it knew.
struct InputsSeen {
    bool changed = false;
    bool results = false;
};

// The stored values of the screen's input and carried boxes, in descriptor order; an empty value
// reads 0.
std::vector<double> CurrentInputs(const OverlayDescriptor& d);
// Takes the current values as known. Known for the first time in this project, the screen has
// results when its result is stored (a project solved earlier); nothing changed then.
InputsSeen SeeInputs(const OverlayDescriptor& d);
// Takes the current values as known; solved: the screen's results now follow from them.
void RememberInputs(const OverlayDescriptor& d, bool solved);
// A project opened from a file written before the screen kept its record there: its values as
// opened are taken as known, with results when its result is stored. A recorded screen: nothing.
void KnowInputsAsOpened(const OverlayDescriptor& d);
// Whether the screen's results may be reported: not when they were never computed (a screen
// opened but never solved, or never opened with no result stored), nor when a value changed
// since they were (the balanced flag is then cleared).
bool OverlayResultsCurrent(const OverlayDescriptor& d);

}  // namespace kv::overlay
