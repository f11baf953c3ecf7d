/*
 * Describes each overlay screen's equation as one row of a table that the screen engine solves
 * against: the screen's name, two integers passed through as given, and the project variable names
 * feeding either the flexible, the rigid or the whitetopping equation. Several rows share names
 * such as RIGE18 or EXISTMR, so one stored value feeds every equation that names it. The named
 * balanced flags are references into the rows' `balanced` slots, not separate variables, and
 * registration hands the same table to the engine.
 */
#include "overlay/overlay_equations.h"

#include "screens/solve_bindings.h"

namespace kv::overlay {

namespace {

using calc::FlexibleNames;
using calc::RigidNames;
using screens::EquationBinding;

// The order is that of the named balanced flags below.
constinit EquationBinding gBindings[] = {
    {"OvAA", 1, 1,
     FlexibleNames{.sn = "ACACFUTSN",
                   .w18 = "FLEXE18",
                   .r = "ACACREL",
                   .s0 = "ACACDEV",
                   .mr = "EXISTRM",
                   .po = "ACACPO",
                   .pt = "ACACPT"}},
    {"OvAAP", 1, 1,
     RigidNames{.d = "ACACPCFUTD",
                .w18 = "RIGE18",
                .r = "ACACPCREL",
                .s0 = "ACACPCDEV",
                .sc = "EXISTMR",
                .ec = "EXISTEC",
                .j = "EXISTJ",
                .k = "EXISTK",
                .cd = "EXISTC",
                .po = "ACACPCPO",
                .pt = "ACACPCPT"}},
    {"OvAFP", 1, 1,
     FlexibleNames{.sn = "ACCSFUTSN",
                   .w18 = "FLEXE18",
                   .r = "ACCSREL",
                   .s0 = "ACCSDEV",
                   .mr = "EXISTRM2",
                   .po = "ACCSPO",
                   .pt = "ACCSPT"}},
    {"OvAP", 1, 1,
     RigidNames{.d = "ACPCFUTD",
                .w18 = "RIGE18",
                .r = "ACPCREL",
                .s0 = "ACPCDEV",
                .sc = "EXISTMR",
                .ec = "EXISTEC",
                .j = "EXISTJ",
                .k = "EXISTK",
                .cd = "EXISTC",
                .po = "ACPCPO",
                .pt = "ACPCPT"}},
    {"OvBP", 1, 1,
     RigidNames{.d = "BOLFUTDEPTH",
                .w18 = "RIGE18",
                .r = "OLRIGREL",
                .s0 = "OLRIGDEV",
                .sc = "EXISTMR",
                .ec = "EXISTEC",
                .j = "EXISTJ",
                .k = "EXISTK",
                .cd = "EXISTC",
                .po = "OLFUTPO",
                .pt = "OLFUTPT"}},
    {"OvUP", 1, 1,
     RigidNames{.d = "UBOLFUTDEPTH",
                .w18 = "RIGE18",
                .r = "OLRIGREL",
                .s0 = "OLRIGDEV",
                .sc = "OLMR",
                .ec = "OLEC",
                .j = "OLJ",
                .k = "EXISTK",
                .cd = "EXISTC",
                .po = "OLFUTPO",
                .pt = "OLFUTPT"}},
    {"OvWT", 1, 1, calc::kWhitetoppingNames},
};

}  // namespace

// Each flag is bound to its row by index, so the rows must stay in this order: inserting or moving
// a row without changing these indices would make a flag read or set another screen's slot.
// Because the table is constinit, its storage is ready before any dynamic initializer reads a flag
// through these names.
bool& FormBalancedOvAA = gBindings[0].balanced;
bool& FormBalancedOvAAP = gBindings[1].balanced;
bool& FormBalancedOvAFP = gBindings[2].balanced;
bool& FormBalancedOvAP = gBindings[3].balanced;
bool& FormBalancedOvBP = gBindings[4].balanced;
bool& FormBalancedOvUP = gBindings[5].balanced;
bool& FormBalancedOvWT = gBindings[6].balanced;

void RegisterOverlayEquations() {
    // Passes all seven rows at once, in the order the flags above rely on.
    screens::RegisterEquationBindings(gBindings);
}

}  // namespace kv::overlay
