#include "design/help_calculators.h"

#include <QObject>

#include "design/help_handover.h"
#include "platform/vb/skip_failure.h"
#include "screens/engine_state.h"
#include "screens/field_protocol.h"
#include "screens/help_windows.h"
#include "screens/unit_switch.h"
#include "screens/window_registry.h"
#include "store/project_store.h"

namespace kv::design {

namespace {

// Follows window activation so that a calculator can tell which window opened it: the registry
// reports an activation after the window's own Activate has run, so while a calculator
// activates, the window recorded last is the one that was active before it.
class ActivationTracker : public QObject {
  public:
    ActivationTracker() {
        connect(&screens::WindowRegistry::instance(), &screens::WindowRegistry::formActivated, this,
                [this](screens::Form* form) { last_ = form; });
    }
    screens::Form* last() const { return last_; }

  private:
    QPointer<screens::Form> last_;
};

ActivationTracker& Tracker() {
    static ActivationTracker* tracker = new ActivationTracker();
    return *tracker;
}

}  // namespace

screens::Form* PreviousActiveForm() {
    return Tracker().last();
}

void ApplyHandBackRule(const std::string& calculator, const std::string& caller,
                       const std::string& target, bool differs) {
    WarningFlags flags{screens::InputChangedWarning, screens::InputChangedWarning2};
    const auto fieldChanged = ApplyChangeRule(RuleOf(calculator, caller, target), differs, flags);
    screens::InputChangedWarning = flags.first;
    screens::InputChangedWarning2 = flags.second;
    if (fieldChanged) {
        // A project without the row takes no hand-back.
        vb::SkipFailure("hand-back FieldChanged",
                        [&] { store::SetProjectRValue("FieldChanged", *fieldChanged); });
    }
}

void RegisterHelpCalculators() {
    Tracker();
    auto& registry = screens::WindowRegistry::instance();
    registry.registerWindow(kKValueWindow, [] { return new KValueHelp(); });
    registry.registerWindow(kSoilModulusWindow, [] { return new SoilModulusHelp(); });
    registry.registerWindow(kStructuralNumberWindow, [] { return new DataHelpScreen(false); });
    registry.registerWindow(kSecondLevelWindow, [] { return new DataHelpScreen(true); });
    registry.registerWindow(kLayerThicknessWindow, [] { return new LayerThicknessScreen(); });
    registry.registerWindow(kLayerCoefWindow, [] { return new LayerCoefChart(); });
    // A unit switch shows the soil modulus calculator's captions in the new units with its values.
    screens::RegisterUnitRedisplay(kSoilModulusWindow, [](screens::Form& form) {
        screens::RefreshScreenFields(form);
        if (auto* srm = qobject_cast<SoilModulusHelp*>(&form)) srm->showUnitCaptions();
    });
    // The layer screen's row follows a value its grid help hands back.
    screens::RegisterGridHelpCaller(kLayerThicknessWindow);
}

}  // namespace kv::design
