#include "lcca/lcca_windows.h"

#include <string>

#include "lcca/cost_lists.h"
#include "lcca/cost_pages.h"
#include "lcca/lcca_texts.h"
#include "lcca/result_windows.h"
#include "screens/field_protocol.h"
#include "screens/told_failures.h"
#include "screens/unit_switch.h"
#include "screens/window_registry.h"
#include "store/project_store.h"

namespace kv::lcca {

void RegisterLccaWindows() {
    auto& registry = screens::WindowRegistry::instance();
    registry.registerWindow(kPavementPageName, [] { return new PavementInfoPage(); });
    registry.registerWindow(kInitialPageName, [] { return new InitialCostsPage(); });
    registry.registerWindow(kRehabPageName, [] { return new RehabCostsPage(); });
    registry.registerWindow(kSummaryName, [] { return new SummaryWindow(); });
    registry.registerWindow(kChartName, [] { return new CostChartWindow(); });
    registry.registerWindow(kHistogramName, [] { return new HistogramWindow(); });
    // The open result windows follow every value written.
    static const std::string owner = "cost results";
    store::SetProjectWriteListener(owner, &ScheduleResultsRefresh);
    // The pavement's description takes any text.
    screens::RegisterFreeTextField("PavDesc");
    // Every cost list follows a switch, also one made while no cost page is current, so that
    // the cost reports print each row as its page shows it.
    screens::RegisterUnitSwitchStep("cost lists", [] {
        for (int alternative : {1, 2}) {
            for (const CostListNames& list : {kInitialList, kRehabList}) {
                screens::RecalculateOrTell(ListCaption(list, alternative),
                                           [&] { ConvertCostList(list, alternative); });
            }
        }
    });
    // A switch of the unit system converts the cost list of the page in force and refills its
    // by-unit lists.
    screens::RegisterUnitRedisplay(kInitialPageName, [](screens::Form& form) {
        if (auto* page = qobject_cast<InitialCostsPage*>(&form)) page->applyUnits();
    });
    screens::RegisterUnitRedisplay(kRehabPageName, [](screens::Form& form) {
        if (auto* page = qobject_cast<RehabCostsPage*>(&form)) page->applyUnits();
    });
}

}  // namespace kv::lcca
