/*
 * Keeps a process-wide list of pointers to the subsystems' equation rows and looks rows up by
 * screen and label or by screen and solve index. The rows stay owned by their subsystems, so a
 * balanced flag changed through one lookup shows in every other. Each lookup scans the list in
 * registration order.
 */
#include "screens/solve_bindings.h"

#include <algorithm>

namespace kv::screens {

namespace {

// Built on first use, so registering works whatever order static objects start in.
std::vector<EquationBinding*>& Registered() {
    static std::vector<EquationBinding*> rows;
    return rows;
}

bool Same(const EquationBinding& a, const EquationBinding& b) {
    return a.label == b.label && QLatin1String(a.screen) == QLatin1String(b.screen);
}

}  // namespace

void RegisterEquationBindings(std::span<EquationBinding> rows) {
    auto& registered = Registered();
    for (EquationBinding& row : rows) {
        const auto it = std::find_if(registered.begin(), registered.end(),
                                     [&](const EquationBinding* b) { return Same(*b, row); });
        // A replaced row keeps the old row's place in the order.
        if (it != registered.end()) {
            *it = &row;
        } else {
            registered.push_back(&row);
        }
    }
}

std::vector<EquationBinding*> EquationBindings() {
    return Registered();
}

EquationBinding* FindEquationBinding(const QString& screen, int label) {
    for (EquationBinding* b : Registered()) {
        if (b->label == label && screen == QLatin1String(b->screen)) return b;
    }
    return nullptr;
}

EquationBinding* EquationBindingForIndex(const QString& screen, int index) {
    EquationBinding* first = nullptr;
    EquationBinding* found = nullptr;
    for (EquationBinding* b : Registered()) {
        if (screen != QLatin1String(b->screen)) continue;
        // Example: with rows at firstIndex 1 and 5, index 3 gives the first, index 7 the second,
        // and index 0 falls back to the lower one.
        if (!first || b->firstIndex < first->firstIndex) first = b;
        if (b->firstIndex <= index && (!found || b->firstIndex > found->firstIndex)) found = b;
    }
    return found ? found : first;
}

std::vector<std::string> EquationVariables(const EquationBinding& binding) {
    if (const auto* f = std::get_if<calc::FlexibleNames>(&binding.names))
        return {f->sn, f->w18, f->r, f->s0, f->mr, f->po, f->pt};
    const auto& r = std::get<calc::RigidNames>(binding.names);
    return {r.d, r.w18, r.r, r.s0, r.sc, r.ec, r.j, r.k, r.cd, r.po, r.pt};
}

}  // namespace kv::screens
