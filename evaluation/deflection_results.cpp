#include "evaluation/deflection_results.h"

#include <QCoreApplication>
#include <QTimer>
#include <map>
#include <vector>

#include "calc/dispatch.h"
#include "evaluation/deflection_screens.h"
#include "platform/db/database.h"
#include "platform/vb/skip_failure.h"
#include "screens/form.h"
#include "screens/told_failures.h"
#include "screens/window_registry.h"
#include "store/globals.h"
#include "store/project_files.h"
#include "store/project_store.h"

namespace kv::evaluation {

namespace {

constexpr int kTestPoints = 5;

// The deflection screens whose stored results follow their inputs; the flexible one takes its
// total pavement thickness from the existing layers, as at its activation.
const struct {
    const char* screen;
    bool takesLayerThickness;
} kFollowedScreens[] = {{kRigidDeflectionWindow, false},
                        {kCompositeDeflectionWindow, false},
                        {kFlexibleDeflectionWindow, true}};

// The single inputs of each screen as last followed, so that only a change recomputes.
std::map<std::string, std::vector<double>>& FollowedInputs() {
    static std::map<std::string, std::vector<double>> inputs;
    return inputs;
}

// True while the screens are computed again: their own writes ask for no second pass.
bool gFollowing = false;

// The screen's rows of table Field: names of one kind ("single": no grid column, no output).
std::vector<std::string> FieldNames(const std::string& screen, const char* condition) {
    std::vector<std::string> names;
    auto rs = store::ProgramDatabase->OpenRecordset(
        std::string("SELECT Name FROM Field WHERE Screen = ? AND ") + condition +
            " ORDER BY FieldOrder",
        db::RecordsetType::Snapshot, {vb::Variant(screen)});
    for (; !rs->Eof(); rs->MoveNext()) names.push_back(rs->Field("Name").toString());
    rs->Close();
    return names;
}

// The values of the screen's single inputs, then the total layer thickness when it takes one.
std::vector<double> SingleInputs(const std::string& screen, bool layerThickness) {
    std::vector<double> values =
        store::GetProjectRValues(FieldNames(screen, "Class IS NULL AND Type IS NULL"));
    if (layerThickness) values.push_back(ExistingLayerThickness());
    return values;
}

// Whether the project holds any point or average of the screen, so that a project without
// deflection tests gets no results written into it.
bool HoldsPoints(const std::string& screen) {
    const std::vector<std::string> names =
        FieldNames(screen, "(Class IS NOT NULL OR Type IS NOT NULL)");
    for (const std::string& name : names) {
        const vb::Variant held = store::ProjectDatabase->Scalar(
            "SELECT count(*) FROM Project WHERE Name = ? AND RValue IS NOT NULL",
            {vb::Variant(name)});
        if (held.toDoubleOr(0) > 0) return true;
    }
    return false;
}

// The screen's caption from table Screen, its name when it has none, for the failure told.
std::string CaptionOf(const std::string& screen) {
    const vb::Variant caption = store::ProgramDatabase->Scalar(
        "SELECT Description FROM Screen WHERE Name = ?", {vb::Variant(screen)});
    return caption.isNull() ? screen : caption.toString();
}

// One screen: its results computed again when an input changed and it holds points.
void Follow(const std::string& screen, bool layerThickness, const screens::Form* active) {
    const bool own = active && active->screenName().toStdString() == screen;
    std::vector<double> now = SingleInputs(screen, layerThickness);
    auto& seen = FollowedInputs();
    const auto earlier = seen.find(screen);
    const bool changed = earlier != seen.end() && earlier->second != now;
    // Only a change of the existing layers takes their total: a thickness typed elsewhere (the
    // SNeff calculator's D) stands until the screen is next activated.
    const bool layersChanged = changed && layerThickness && earlier->second.back() != now.back();
    seen[screen] = now;
    // The active screen computes its own points as its inputs are entered.
    if (!changed || own || !HoldsPoints(screen)) return;
    screens::RecalculateOrTell(CaptionOf(screen), [&] {
        if (layersChanged) store::SetProjectRValue("NDTEFFD", ExistingLayerThickness());
        if (std::exception_ptr failure = RecalcDeflectionResults(screen, vb::Null, kTestPoints))
            std::rethrow_exception(failure);
    });
    // The thickness just taken is no change of the next pass.
    seen[screen] = SingleInputs(screen, layerThickness);
}

void FollowAll() {
    if (gFollowing) return;
    gFollowing = true;
    struct Done {
        ~Done() { gFollowing = false; }
    } done;
    const screens::Form* active = screens::WindowRegistry::instance().activeForm();
    for (const auto& f : kFollowedScreens)
        vb::SkipFailure("deflection results: follow the inputs",
                        [&] { Follow(f.screen, f.takesLayerThickness, active); });
}

void ScheduleFollowing() {
    static bool pending = false;
    QCoreApplication* app = QCoreApplication::instance();
    if (pending || gFollowing || !app) return;
    pending = true;
    QTimer::singleShot(0, app, [] {
        pending = false;
        // While a save or an open copies the work file no project is open: the reopening asks
        // again.
        if (!store::ProjectIsOpen()) return;
        FollowAll();
    });
}

}  // namespace

std::exception_ptr RecalcDeflectionResults(const std::string& screen, const vb::Variant& second,
                                           int rows) {
    struct Output {
        std::string name, key, cls;
    };
    std::vector<Output> outputs;
    {
        auto rs = store::ProgramDatabase->OpenRecordset(
            "SELECT Name, Class, Equation FROM Field WHERE Screen = ? AND Type = 'O' "
            "ORDER BY FieldOrder",
            db::RecordsetType::Snapshot, {vb::Variant(screen)});
        for (; !rs->Eof(); rs->MoveNext()) {
            const vb::Variant cls = rs->Field("Class");
            const vb::Variant eq = rs->Field("Equation");
            outputs.push_back({rs->Field("Name").toString(), eq.isNull() ? "" : eq.toString(),
                               cls.isNull() ? "" : cls.toString()});
        }
    }
    for (int row = 1; row <= rows; ++row) {
        for (const Output& o : outputs) {
            if (o.cls == "C" || o.cls == "c")
                calc::CalcRowVariable(o.name, vb::Variant(row), second, o.key);
        }
    }
    std::exception_ptr failure;
    for (const Output& o : outputs) {
        if (!o.cls.empty()) continue;
        try {
            calc::CalcVariable(o.name, vb::Variant(o.key));
        } catch (...) {
            if (!failure) failure = std::current_exception();
        }
    }
    return failure;
}

double ExistingLayerThickness() {
    const vb::Variant sum = store::ProjectDatabase->Scalar(
        "SELECT sum(RValue) FROM Project WHERE Name = ?", {vb::Variant("ExistLT")});
    return sum.isNull() ? 0.0 : sum.toDoubleOr(0);
}

void FollowDeflectionInputs() {
    static const std::string owner = "deflection results";
    store::SetProjectWriteListener(owner, &ScheduleFollowing);
    // The results of a new or opened project are its own: only a later change recomputes them.
    store::OnProjectReplaced(owner, [] {
        vb::SkipFailure("deflection results: take the inputs as computed", [] {
            for (const auto& f : kFollowedScreens)
                FollowedInputs()[f.screen] = SingleInputs(f.screen, f.takesLayerThickness);
        });
    });
}

}  // namespace kv::evaluation
