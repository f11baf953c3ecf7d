#include "overlay/overlay_inputs.h"

#include <iomanip>
#include <locale>
#include <optional>
#include <sstream>
#include <string>

#include "overlay/overlay_screen.h"
#include "screens/engine_state.h"
#include "store/project_notes.h"
#include "store/project_store.h"

namespace kv::overlay {

namespace {

struct Known {
    std::vector<double> values;
    bool results = false;
};

bool ResultStored(const OverlayDescriptor& d) {
    return !store::GetProjectRawRValueAt(d.result, vb::Null, vb::Null).isNull();
}

// The screen's record lives in the project, so that it is saved and opened with the values it
// describes: "<results 0|1> <value> <value> ...".
std::string NoteName(const OverlayDescriptor& d) {
    return std::string("KnownInputs.") + d.name;
}

// The screen's record in the open project; nullopt when it has none (or an unreadable one).
std::optional<Known> Find(const OverlayDescriptor& d) {
    const std::optional<std::string> note = store::ReadProjectNote(NoteName(d));
    if (!note) return std::nullopt;
    std::istringstream in(*note);
    in.imbue(std::locale::classic());
    int results = 0;
    if (!(in >> results)) return std::nullopt;
    Known k{.values = {}, .results = results != 0};
    for (double v = 0; in >> v;) k.values.push_back(v);
    if (!in.eof()) return std::nullopt;
    return k;
}

void Write(const OverlayDescriptor& d, const Known& k) {
    std::ostringstream out;
    out.imbue(std::locale::classic());
    out << std::setprecision(17) << (k.results ? 1 : 0);
    for (const double v : k.values) out << ' ' << v;
    store::WriteProjectNote(NoteName(d), out.str());
}

// The screen's record; known for the first time, it has results when its result is stored (a
// project solved before records were kept).
Known Record(const OverlayDescriptor& d) {
    if (std::optional<Known> k = Find(d)) return *k;
    return Known{.values = {}, .results = ResultStored(d)};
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
    const bool first = !Find(d);
    Known k = Record(d);
    std::vector<double> now = CurrentInputs(d);
    const bool changed = !first && now != k.values;
    k.values = std::move(now);
    Write(d, k);
    return {.changed = changed, .results = k.results};
}

void RememberInputs(const OverlayDescriptor& d, bool solved) {
    Known k = Record(d);
    k.values = CurrentInputs(d);
    if (solved) k.results = true;
    Write(d, k);
}

void KnowInputsAsOpened(const OverlayDescriptor& d) {
    if (Find(d)) return;
    Write(d, Known{.values = CurrentInputs(d), .results = ResultStored(d)});
}

bool OverlayResultsCurrent(const OverlayDescriptor& d) {
    const std::optional<Known> k = Find(d);
    if (!k) return ResultStored(d);
    if (!k->results) return false;
    if (k->values == CurrentInputs(d)) return true;
    if (bool* flag = screens::FormBalancedFlag(QString::fromUtf8(d.name), 1)) *flag = false;
    return false;
}

}  // namespace kv::overlay
