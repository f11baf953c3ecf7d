#include "screens/solve_bindings.h"

#include "screens/engine_state.h"

namespace kv::screens {

namespace {

using calc::FlexibleNames;
using calc::RigidNames;

constexpr FlexibleNames kNewFlexible{.sn = "SN",
                                     .w18 = "FLEXE18",
                                     .r = "FLEXREL",
                                     .s0 = "FLEXDEV",
                                     .mr = "RM",
                                     .po = "FLEXPO",
                                     .pt = "FLEXPT"};
constexpr RigidNames kNewRigid{.d = "DEPTH",
                               .w18 = "RIGE18",
                               .r = "RIGREL",
                               .s0 = "RIGDEV",
                               .sc = "MR",
                               .ec = "EC",
                               .j = "J",
                               .k = "K",
                               .cd = "C",
                               .po = "RIGPO",
                               .pt = "RIGPT"};

// The order is that of the named balanced flags below.
constinit EquationBinding gBindings[] = {
    {"DeF", 1, 1, kNewFlexible},
    {"DeR", 1, 1, kNewRigid},
    {"DeS", 1, 1, kNewRigid},
    {"DeS", 2, 12, kNewFlexible},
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
    {"OvWT", 1, 1,
     RigidNames{.d = "WTDEPTH",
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
};

}  // namespace

bool& FormBalancedDeF = gBindings[0].balanced;
bool& FormBalancedDeR = gBindings[1].balanced;
bool& FormBalancedDeS = gBindings[2].balanced;
bool& FormBalancedDeS2 = gBindings[3].balanced;
bool& FormBalancedOvAA = gBindings[4].balanced;
bool& FormBalancedOvAAP = gBindings[5].balanced;
bool& FormBalancedOvAFP = gBindings[6].balanced;
bool& FormBalancedOvAP = gBindings[7].balanced;
bool& FormBalancedOvBP = gBindings[8].balanced;
bool& FormBalancedOvUP = gBindings[9].balanced;
bool& FormBalancedOvWT = gBindings[10].balanced;

std::span<EquationBinding> EquationBindings() {
    return gBindings;
}

EquationBinding* FindEquationBinding(const QString& screen, int label) {
    for (EquationBinding& b : gBindings) {
        if (b.label == label && screen == QLatin1String(b.screen)) return &b;
    }
    return nullptr;
}

EquationBinding* EquationBindingForIndex(const QString& screen, int index) {
    EquationBinding* first = nullptr;
    EquationBinding* found = nullptr;
    for (EquationBinding& b : gBindings) {
        if (screen != QLatin1String(b.screen)) continue;
        if (!first || b.firstIndex < first->firstIndex) first = &b;
        if (b.firstIndex <= index && (!found || b.firstIndex > found->firstIndex)) found = &b;
    }
    return found ? found : first;
}

}  // namespace kv::screens
