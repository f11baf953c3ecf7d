/*
 * Registers each cross-section window name with a factory that builds a CrossSectionWindow. Each
 * name also gets a units-switch redraw through DrawCrossSection, whether or not it was already
 * registered.
 */
#include "crosssection/crosssection_windows.h"

#include "crosssection/cross_section_windows.h"
#include "screens/unit_switch.h"
#include "screens/window_registry.h"

namespace kv::crosssection {

void RegisterCrossSectionWindows() {
    auto& registry = screens::WindowRegistry::instance();
    for (const QString& name : CrossSectionWindowNames()) {
        if (!registry.isRegistered(name))
            registry.registerWindow(name, [name] { return new CrossSectionWindow(name); });
        screens::RegisterUnitRedisplay(name, [](screens::Form& form) { DrawCrossSection(form); });
    }
}

}  // namespace kv::crosssection
