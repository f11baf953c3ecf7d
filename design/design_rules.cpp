/*
 * Classifies variable names as rigid or flexible design inputs by exact comparison with the design
 * equation names, and recognises the warning status caption by its prefix.
 */
#include "design/design_rules.h"

#include <initializer_list>

#include "design/design_equations.h"

namespace kv::design {

namespace {

bool IsOneOf(std::string_view name, std::initializer_list<const char*> names) {
    for (const char* n : names)
        if (n == name) return true;
    return false;
}

}  // namespace

bool IsRigidDesignVariable(std::string_view name) {
    const calc::RigidNames& v = kNewRigid;
    return IsOneOf(name, {v.d, v.w18, v.r, v.s0, v.sc, v.ec, v.j, v.k, v.cd, v.po, v.pt});
}

bool IsFlexibleDesignVariable(std::string_view name) {
    const calc::FlexibleNames& v = kNewFlexible;
    return IsOneOf(name, {v.sn, v.w18, v.r, v.s0, v.mr, v.po, v.pt});
}

bool IsWarningCaption(std::string_view caption) {
    // A caption shorter than eight characters is not a warning; substr does not throw for it.
    return caption.substr(0, 8) == "WARNING!";
}

}  // namespace kv::design
