#pragma once
// The stored results of the deflection screens: every point's results and the averages over the
// points, computed from the stored inputs with or without the screen open, and kept those of the
// inputs in force when an input changes on another window while the screen is not the active one.
#include <exception>
#include <string>

#include "platform/vb/variant.h"

namespace kv::evaluation {

// Computes every grid output of rows 1 to `rows` of the screen (second index `second`) in the
// order of its output Field rows, then its single outputs (the averages). A point that cannot be
// computed throws; an average that cannot be computed does not stop the others and its failure
// is returned (nullptr when every average was computed).
std::exception_ptr RecalcDeflectionResults(const std::string& screen, const vb::Variant& second,
                                           int rows);

// The stored total thickness of the existing flexible layers (sum of EXISTLT, 0 without any).
double ExistingLayerThickness();

// From now on, once the event that wrote values is done, every deflection screen that holds
// points or results and is not the active window has them computed again when one of its single
// inputs (the total layer thickness of the flexible screen included) changed since; a project
// taking the place of another is taken as computed. Idempotent.
void FollowDeflectionInputs();

}  // namespace kv::evaluation
