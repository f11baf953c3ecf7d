#pragma once
// The shipped report layouts as the build wrote them, and the project variable each field of
// their report tables copies.
#include <map>
#include <string>

#include "platform/ui/report_layout.h"
#include "platform/vb/convert.h"
#include "support/program_folder.h"

namespace kvtest {

inline const char* const kCodes[] = {"DeF",  "DeR",  "OvAA", "OvAAP",     "OvAFP",
                                     "OvAP", "OvBP", "OvUP", "OvUP_Part", "OvWT",
                                     "TrAx", "TrVe", "TrTr", "LCA1",      "LCA2"};

inline std::string Layout(const std::string& code) {
    return kv::ui::ReadLayoutFile(kvtest::builtProgramDir() + "/Reports/Rep_" + code + ".vsr");
}

// The project variable a report field copies: its own name, or the source its writer names.
inline std::string SourceVariable(const std::string& table, const std::string& field) {
    static const std::map<std::string, std::string> kOther = {
        {"LAYERTHICKNESS.SN", "LDLayerStructNo"},
        {"LAYERTHICKNESS.LDADDITTHICKNESS", "LDAdditThick"},
        {"PAVEMENTA.MAINTQUANTITY", "RehabQuantity"},
        {"PAVEMENTA.MAINTUNITCOST", "RehabUnitCost"},
        {"PAVEMENTA.MAINTITEMCOST", "RehabItemCost"},
        {"PAVEMENTA.PWCOSTM", "PWCostR"},
        {"OVAA.ACEFFSN", "ACACEFFSN"},
        {"OVAFP.EXISTRM", "EXISTRM2"},
        {"OVUP.UBOLFUTDEPTH", "UBOLFUTDEPTH"},
        {"OVUP.UBOLEFFD", "UBOLEFFDEPTH"},
        {"OVUP.UBOLDEPT", "UBOLDEPTH"},
        {"OVERLAYADJFACTOR.APDETTOT", "ACACPCFDUR"},
        {"OVERLAYADJFACTOR.APBOLFJC", "ACPCFFAT"},
        {"INITIALITEMSA.QUANTITY", "InitialQuantity"},
        {"INITIALITEMSA.UNITCOST", "InitialUnitCost"},
        {"INITIALITEMSA.ITEMCOST", "InitialItemCost"},
    };
    std::string t = kv::vb::ToUpper(table);
    if (t == "PAVEMENTB") t = "PAVEMENTA";
    if (t == "INITIALITEMSB") t = "INITIALITEMSA";
    const auto it = kOther.find(t + "." + kv::vb::ToUpper(field));
    return it == kOther.end() ? field : it->second;
}

}  // namespace kvtest
