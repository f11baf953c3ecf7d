#include "overlay/overlay_inputs.h"

#include <map>
#include <memory>
#include <string>

#include "overlay/overlay_screen.h"
#include "screens/engine_state.h"
#include "store/globals.h"
#include "store/project_store.h"

namespace kv::overlay {

namespace {

struct Known {
    std::weak_ptr<db::Database> project;
    std::vector<double> values;
    bool results = false;
};

std::map<std::string, Known>& KnownInputs() {
    static std::map<std::string, Known> known;
    return known;
}

bool ResultStored(const OverlayDescriptor& d) {
    return !store::GetProjectRawRValueAt(d.result, vb::Null, vb::Null).isNull();
}

// The screen's record in the open project; nullptr when it has none (a record of another
// project is dropped).
Known* Find(const OverlayDescriptor& d) {
    auto& known = KnownInputs();
    const auto it = known.find(d.name);
    if (it == known.end()) return nullptr;
    const auto project = it->second.project.lock();
    if (!project || project != store::ProjectDatabase) {
        known.erase(it);
        return nullptr;
    }
    return &it->second;
}

Known& Record(const OverlayDescriptor& d) {
    if (Known* k = Find(d)) return *k;
    Known& k = KnownInputs()[d.name];
    k = Known{.project = store::ProjectDatabase, .values = {}, .results = ResultStored(d)};
    return k;
}

}  // namespace

std::vector<double> CurrentInputs(const OverlayDescriptor& d) {
    std::vector<std::string> names;
    for (const BoxFrame& f : d.frames) {
        for (const screens::BoxRow& r : f.rows) {
            if (r.variable && r.kind != screens::BoxKind::Output) names.emplace_back(r.variable);
        }
    }
    return store::GetProjectRValues(names);
}

InputsSeen SeeInputs(const OverlayDescriptor& d) {
    const bool first = Find(d) == nullptr;
    Known& k = Record(d);
    std::vector<double> now = CurrentInputs(d);
    const bool changed = !first && now != k.values;
    k.values = std::move(now);
    return {.changed = changed, .results = k.results};
}

void RememberInputs(const OverlayDescriptor& d, bool solved) {
    Known& k = Record(d);
    k.values = CurrentInputs(d);
    if (solved) k.results = true;
}

bool OverlayResultsCurrent(const OverlayDescriptor& d) {
    const Known* k = Find(d);
    if (!k) return ResultStored(d);
    if (!k->results) return false;
    if (k->values == CurrentInputs(d)) return true;
    if (bool* flag = screens::FormBalancedFlag(QString::fromUtf8(d.name), 1)) *flag = false;
    return false;
}

}  // namespace kv::overlay
