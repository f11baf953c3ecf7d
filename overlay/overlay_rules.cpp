/*
 * Holds the overlay screens' bounds check and the two texts the joint and crack calculator shows
 * on opening; nothing here touches a window.
 */
#include "overlay/overlay_rules.h"

namespace kv::overlay {

namespace {

// Three CR LF pairs, which the messages use to separate paragraphs.
constexpr const char* kThreeBreaks = "\r\n\r\n\r\n";

}  // namespace

// Both bounds are inclusive: with low 0.56, a value of 0.56 passes and 0.55 fails. With neither
// bound given, every value passes.
bool WithinBounds(double value, std::optional<double> low, std::optional<double> high) {
    if (low && value < *low) return false;
    if (high && value > *high) return false;
    return true;
}

// Fidelity: the spelling of both messages is the program's own.
std::string JointCrackMessage() {
    return std::string(
               "This factor adjusts for the extra loss in PSI caused by deteriorated reflected "
               "cracks in the overlay that could result from any unrepaired deteriorated joints, "
               "cracks, and other discontinuities i the existing slab.") +
           kThreeBreaks +
           "  According to figure 5.12 in the AASHTO Guide, the minimum for Fjc is 0.56." +
           "  It is recomended that all deteriorated joints and cracks and any other major "
           "discountinuities in the existing PCC slab be repaired full-depth prior to placing "
           "the overlay so that Fjc = 1.0." +
           "  If it is not possible to repair all deteriorated areas , the following "
           "information is needed to determine Fjc:";
}

// Unlike JointCrackMessage, every sentence opens with two spaces, and the closing request stands
// in a paragraph of its own.
std::string UnbondedJointCrackMessage() {
    return std::string(
               "  This factor adjusts for the extra loss in PSI caused by deteriorated reflected "
               "cracks in the overlay that could result from any unrepaired deteriorated joints, "
               "cracks, and other discontinuities i the existing slab.") +
           kThreeBreaks +
           "  Very little such loss in PSI has ben observed for JPCP and JRCP unbonded " +
           "overlays.  According to figure 5.13 in the Guide, the minimum value for " +
           "Fjc is 0.90." + kThreeBreaks +
           "  The following information is needed to determine Fjcu:";
}

}  // namespace kv::overlay
