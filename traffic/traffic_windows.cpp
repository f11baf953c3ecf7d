#include "traffic/traffic_windows.h"

#include "screens/field_protocol.h"
#include "screens/help_windows.h"
#include "screens/unit_switch.h"
#include "screens/window_registry.h"
#include "traffic/axle_data.h"
#include "traffic/pavement_inputs.h"
#include "traffic/traffic_factor.h"
#include "traffic/traffic_helps.h"
#include "traffic/traffic_texts.h"
#include "traffic/vehicle_data.h"

namespace kv::traffic {

void RegisterTrafficWindows() {
    auto& registry = screens::WindowRegistry::instance();
    registry.registerWindow(kPavementInputsName, [] { return new PavementInputsScreen(); });
    registry.registerWindow(kLaneDistributionHelpName, [] {
        return new TrafficHelpWindow(TrafficHelpWindow::Kind::LaneDistribution);
    });
    registry.registerWindow(kTrafficFactorName, [] { return new TrafficFactorScreen(); });
    registry.registerWindow(kTrafficInputHelpName, [] {
        return new TrafficHelpWindow(TrafficHelpWindow::Kind::TrafficInputs);
    });
    registry.registerWindow(kTrafficFactorHelpName, [] {
        return new TrafficHelpWindow(TrafficHelpWindow::Kind::TrafficFactors);
    });
    registry.registerWindow(kAxleDataName, [] { return new AxleDataScreen(); });
    registry.registerWindow(kVehicleDataName, [] { return new VehicleDataScreen(); });
    // The estimated SN follows the unit system with its units caption.
    screens::RegisterUnitRedisplay(kPavementInputsName, [](screens::Form& form) {
        screens::RefreshScreenFields(form);
        if (auto* inputs = qobject_cast<PavementInputsScreen*>(&form)) inputs->showSnUnits();
    });
    RegisterEsalUnitRedisplay(kTrafficFactorName);
    RegisterEsalUnitRedisplay(kVehicleDataName);
    RegisterEsalUnitRedisplay(kAxleDataName);
    // The axle grid's row follows a value its grid help hands back; the axle types of the
    // vehicle fields (AT51 ...) and of the axle grid are chosen from the list.
    screens::RegisterGridHelpCaller(kAxleDataName);
    screens::RegisterAxleTypeVariables("AT");
    screens::RegisterAxleTypeVariables("AxleType");
    InstallTrafficContext();
}

}  // namespace kv::traffic
