/*
 * Holds the two fixed lists of calculation keys: scalar-result keys and per-row-result keys. Each
 * list is built once in a function-local static and handed out by const reference.
 */
#include "calc/key_vocabulary.h"

namespace kv::calc {

const std::vector<std::string>& ScalarKeys() {
    // A function-local static is initialised on the first call only (thread-safely since C++11)
    // and lives until the program ends, so callers may keep the returned reference.
    static const std::vector<std::string> keys = {
        "TrRE18T",       "TrFE18T",      "TrRE18Tv",      "TrFE18Tv",      "BOLEFFDEPTH",
        "BOLDEPTH",      "UBOLEFFDEPTH", "UBOLDEPTH",     "ACACEFFSN",     "ACACPCEFFD",
        "ACACPCOLT",     "ACACTHICK",    "ACCSEFFSN",     "ACCSTHICK",     "ACPCEFFD",
        "ACPCOLT",       "DISCOUNTRATE", "EXISTEFSNSUM",  "BOLFUTDEPTH",   "UBOLFUTDEPTH",
        "ACCSFUTSN",     "ACACFUTSN",    "TrRE18tt",      "TrFE18tt",      "AVGNDTRM",
        "AVGNDTEFFEP",   "AVGBACKL",     "AVGSTATK",      "AVGBACKLC",     "AVGSTATKC",
        "AVGNDTEC",      "AVGNDTE",      "SSN",           "SNEFFTOT",      "ItemTotal2",
        "ItemTotal3",    "ItemTotal4",   "PrWorthTotal3", "PrWorthTotal4", "PWCostM",
        "MaintItemCost",
    };
    return keys;
}

const std::vector<std::string>& RowKeys() {
    // Row keys such as TrRE18 are separate from scalar keys such as TrRE18T, TrRE18Tv and
    // TrRE18tt, and the two lists share no entry.
    static const std::vector<std::string> keys = {
        "TrRE18",
        "TrFE18",
        "InitialItemCost",
        "RehabItemCost",
        "PWCostR",
        "EXISTEFSN",
        "NDTRM",
        "NDTEFFEP",
        "AREA",
        "BACKL",
        "DYNK",
        "STATK",
        "NDTE",
        "AREAC",
        "BACKLC",
        "STATKC",
        "DYNKC",
        "NDTEC",
        "LDLayerStructNo",
        "LDAdditThick",
        "InitialItem",
    };
    return keys;
}

}  // namespace kv::calc
