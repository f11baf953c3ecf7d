/*
 * Holds the catalog of screens and their field variables, and compares it with the Screen, Field
 * and Variable rows of a database. MissingWindowRows reads each table's names into a
 * case-insensitive set. It then walks the catalog once, collecting what each set lacks, and
 * renders the three lists as phrases through RowsPhrase. IsWindowField answers single lookups
 * against the same catalog.
 */
#include "common/window_rows.h"

#include <set>

#include "platform/vb/convert.h"

namespace kv::common {

// A screen with an empty field list, like TabForm, needs only its own row in table Screen.
const std::vector<WindowRows>& ProgramWindowRows() {
    // Checked against the windows and the shipped program database by
    // tests/shell/program_database_needs_test.cpp.
    static const std::vector<WindowRows> rows = {
        {"DeF", {"SN", "FLEXE18", "FLEXREL", "FLEXDEV", "RM", "FLEXPO", "FLEXPT"}},
        {"DeR",
         {"DEPTH", "RIGE18", "RIGREL", "RIGDEV", "MR", "EC", "J", "K", "C", "RIGPO", "RIGPT"}},
        {"DeS",
         {"DEPTH", "RIGE18", "RIGREL", "RIGDEV", "MR", "EC", "J", "C", "K", "RIGPO", "RIGPT", "SN",
          "FLEXE18", "FLEXREL", "FLEXDEV", "RM", "FLEXPO", "FLEXPT"}},
        {"EcFa",
         {"InterestRate", "InflationRate", "AnalysisPeriodA", "AnalysisPeriodB", "DiscountRate"}},
        {"ExC", {"ACACPCACT", "EXISTDEPTH", "EXISTMR", "EXISTEC", "EXISTJ", "EXISTK", "EXISTC"}},
        {"ExF",
         {"EXISTMAT", "ExistLT", "ExistDC", "ACsurfLC", "EXISTEFSN", "EXISTEFSNSUM", "EXISTRM",
          "EXISTEP"}},
        {"ExR", {"EXISTDEPTH", "EXISTMR", "EXISTEC", "EXISTJ", "EXISTK", "EXISTC"}},
        {"FjcHelp", {"APDETJTS", "APDETCRKS", "APDETPNCH", "APDETEXP", "APDETTOT"}},
        {"H_K", {"MRSG", "MRSB", "SBD", "SGD", "LS"}},
        {"H_SN", {"SN"}},
        {"H_SRM", {"CBR", "RVAL", "OCBR", "ORVAL", "V"}},
        {"H_TrDLD", {"TRLANDIS", "TRDIRDIS"}},
        {"H_TrFa", {"TrInRESAL", "TrInFESAL"}},
        {"H_TrIn", {"TrInADT", "TrInPerTruck", "TrInADTT"}},
        {"Help_ACACOLLC", {"ACACOLLC"}},
        {"InfForm",
         {"Agency", "Company", "Contractor", "JobNumber", "Location", "Engineer", "State"}},
        {"LayDet",
         {"SN", "SNCarry", "LDLayerMat", "LDLayerCoef", "LDDrainCoef", "LDLayerThick",
          "LDLayerStructNo", "SSN", "LDAdditThick"}},
        {"LcA1",
         {"PavDesc", "LayerItem", "LayerType", "LayerWidth", "LayerThickness", "UnitWeight",
          "ProjectLength", "JointSpacing", "ProjectLength2"}},
        {"LcA1_2",
         {"PavDesc", "InitialItem", "InitialQuantity", "InitialUnit", "InitialUnitCost",
          "InitialItemCost", "ItemTotal2"}},
        {"LcA1_4",
         {"PavDesc", "RehabItem", "RehabYear", "RehabQuantity", "RehabUnit", "RehabUnitCost",
          "RehabItemCost", "PWCostR", "ItemTotal4", "PrWorthTotal4"}},
        {"OvAA",
         {"ACACFUTSN", "FLEXE18", "ACACREL", "ACACDEV", "EXISTRM", "ACACPO", "ACACPT", "NDTEFFSN",
          "CONDEFFSN", "ACACOLLC", "ACACEFFSN", "ACACTHICK"}},
        {"OvAAP",
         {"ACACPCFUTD", "RIGE18", "ACACPCREL", "ACACPCDEV", "EXISTMR", "EXISTEC", "EXISTJ",
          "EXISTK", "EXISTC", "ACACPCPO", "ACACPCPT", "EXISTDEPTH", "ACACPCFJC", "ACACPCFDUR",
          "ACACPCACT", "ACACPCFAC", "ACACPCEFFD", "ACACPCOLT"}},
        {"OvAFP",
         {"ACCSFUTSN", "FLEXE18", "ACCSREL", "ACCSDEV", "EXISTRM2", "ACCSPO", "ACCSPT", "CSPCLT",
          "CSPCLC", "CSPCDC", "SUBLT", "SUBLC", "SUBDC", "ACCSOLLC", "ACCSEFFSN", "ACCSTHICK"}},
        {"OvAP",
         {"ACPCFUTD", "RIGE18", "ACPCREL", "ACPCDEV", "EXISTMR", "EXISTEC", "EXISTJ", "EXISTK",
          "EXISTC", "ACPCPO", "ACPCPT", "EXISTDEPTH", "ACPCFJC", "ACPCFDUR", "ACPCFFAT", "ACPCEFFD",
          "ACPCOLT"}},
        {"OvBP",
         {"BOLFUTDEPTH", "RIGE18", "OLRIGREL", "OLRIGDEV", "EXISTMR", "EXISTEC", "EXISTJ", "EXISTK",
          "EXISTC", "OLFUTPO", "OLFUTPT", "EXISTDEPTH", "BOLFJC", "BOLFDUR", "BOLFFAT",
          "BOLEFFDEPTH", "BOLDEPTH"}},
        {"OvUP",
         {"UBOLFUTDEPTH", "RIGE18", "OLRIGREL", "OLRIGDEV", "OLMR", "OLEC", "OLJ", "EXISTK",
          "EXISTC", "OLFUTPO", "OLFUTPT", "EXISTDEPTH", "UBOLFJCU", "UBOLEFFDEPTH", "UBOLDEPTH"}},
        {"OvWT",
         {"WTDEPTH", "RIGE18", "OLRIGREL", "OLRIGDEV", "OLMR", "OLEC", "OLJ", "EXISTK", "EXISTC",
          "OLFUTPO", "OLFUTPT"}},
        {"ReDfC",
         {"EXISTDEPTH", "POISSON", "RADIUS", "ACACPCACT", "NDTEAC", "BOND", "NDTLOADC", "D0C",
          "D12C", "D24C", "D36C", "AREAC", "BACKLC", "DYNKC", "STATKC", "NDTEC", "AVGBACKLC",
          "AVGSTATKC", "AVGNDTEC"}},
        {"ReDfF",
         {"NDTEFFD", "RADIUS", "NDTRMC", "NDTR", "NDTLOADF", "D0F", "DR", "NDTRM", "NDTEFFEP",
          "AVGNDTRM", "AVGNDTEFFEP"}},
        {"ReDfR",
         {"EXISTDEPTH", "Poisson", "Radius", "NDTLOAD", "D0", "D12", "D24", "D36", "AREA", "BACKL",
          "DYNK", "STATK", "NDTE", "AVGBACKL", "AVGSTATK", "AVGNDTE"}},
        {"SNCHELP", {"EXISTMAT", "EXISTLT", "EXISTDC", "ACSURFLC", "EXISTEFSN", "SNEFFTOT"}},
        {"SNHelp", {"NDTEFFD", "NDTEFFEP2"}},
        {"TabForm", {}},
        {"TrAx",
         {"TRAFFICDEPTH", "TRAFFICSN", "PT", "LIFE", "GROWTHRATE", "TrPer", "AxleType",
          "AxleWeight", "NumOfAxles", "RE18", "FE18", "RIGE18", "FLEXE18"}},
        {"TrFa",
         {"TRAFFICDEPTH", "TRAFFICSN", "PT", "LIFE", "GROWTHRATE", "TrPer", "TRFACTYPE", "TRWAY",
          "TRLANDIS", "TRDIRDIS"}},
        {"TrTr",
         {"LIFE", "GROWTHRATE", "TrInADTT", "TrInADT", "TrInPerTruck", "TrInRESAL", "TrInFESAL",
          "RIGE18", "FLEXE18"}},
        {"TrVe",
         {"TRAFFICDEPTH", "TRAFFICSN", "PT",   "TrPer", "LIFE",   "GROWTHRATE", "AW51", "AT51",
          "AW52",         "AT52",      "AW53", "AT53",  "NA53",   "AW54",       "AT54", "AW55",
          "AT55",         "AW56",      "AT56", "NA56",  "AW57",   "AT57",       "AW58", "AT58",
          "AW59",         "AT59",      "NA59", "AW60",  "AT60",   "AW61",       "AT61", "AW62",
          "AT62",         "NA62",      "AW63", "AT63",  "AW64",   "AT64",       "AW65", "AT65",
          "NA65",         "AW66",      "AT66", "AW67",  "AT67",   "AW68",       "AT68", "AW69",
          "AT69",         "AW70",      "AT70", "NA70",  "RIGE18", "FLEXE18"}},
    };
    return rows;
}

namespace {

struct NoCase {
    // Compares uppercase copies of the names, so the set treats "Sn" and "SN" as one name and
    // keeps whichever spelling was inserted first.
    bool operator()(const std::string& a, const std::string& b) const {
        return vb::ToUpper(a) < vb::ToUpper(b);
    }
};
using NameSet = std::set<std::string, NoCase>;

// The texts of the first column of sql's rows.
NameSet Names(db::Database& database, const char* sql) {
    NameSet names;
    // Runs the SQL directly on the database handle and reads column 0 of each row as text. Names
    // that differ only in case collapse into one entry.
    db::Statement st(database.Handle(), sql);
    while (st.Step()) names.insert(st.Column(0).toString());
    return names;
}

// "the rows of <what> a, b, ... and n more in table <table>"; "" for no names.
std::string RowsPhrase(const char* what, const std::vector<std::string>& names, const char* table) {
    if (names.empty()) return "";
    std::string list;
    // At most kMostRowsNamed names are listed. For example, 13 names give the first 10, then " and
    // 3 more".
    const size_t shown = std::min(names.size(), kMostRowsNamed);
    for (size_t i = 0; i < shown; ++i) list += (i ? ", " : "") + names[i];
    if (names.size() > shown) list += " and " + std::to_string(names.size() - shown) + " more";
    return std::string("the rows of ") + what + " " + list + " in table " + table;
}

}  // namespace

bool IsWindowField(const std::string& screen, const std::string& field) {
    // Every catalog entry is scanned, and the first screen-and-field match returns true. An
    // unknown screen or field gives false.
    for (const WindowRows& window : ProgramWindowRows()) {
        if (!vb::EqualsNoCase(window.screen, screen)) continue;
        for (const char* f : window.fields) {
            if (vb::EqualsNoCase(f, field)) return true;
        }
    }
    return false;
}

std::vector<std::string> MissingWindowRows(db::Database& database) {
    // NULL names are left out in SQL, so they can never match a catalog name.
    const NameSet screens = Names(database, "SELECT Name FROM Screen WHERE Name IS NOT NULL");
    // Each field row is keyed as screen, a blank, then name ("DeF SN"). The key at the lookup
    // below is built the same way, so both sides compare alike.
    const NameSet fields = Names(
        database,
        "SELECT Screen || ' ' || Name FROM Field WHERE Screen IS NOT NULL AND Name IS NOT NULL");
    const NameSet variables = Names(database, "SELECT Name FROM Variable WHERE Name IS NOT NULL");
    std::vector<std::string> lackedScreens, lackedFields, lackedVariables;
    NameSet namedVariables;
    for (const WindowRows& window : ProgramWindowRows()) {
        // Screens are compared by name only, ignoring case, like every set here.
        if (!screens.contains(window.screen)) lackedScreens.push_back(window.screen);
        for (const char* field : window.fields) {
            const std::string key = std::string(window.screen) + " " + field;
            // Missing fields are listed per screen, so "RIGE18" can appear under several screens.
            if (!fields.contains(key)) lackedFields.push_back(key);
            // Many screens share a variable, such as RIGE18 or FLEXE18. insert().second is true
            // only the first time, so each missing variable is listed once, in the order it is
            // first met.
            if (!variables.contains(field) && namedVariables.insert(field).second)
                lackedVariables.push_back(field);
        }
    }
    std::vector<std::string> missing;
    // Phrases always come in the order screens, fields, variables; a list with nothing missing
    // gives "" and is dropped.
    for (std::string phrase : {RowsPhrase("screens", lackedScreens, "Screen"),
                               RowsPhrase("fields", lackedFields, "Field"),
                               RowsPhrase("variables", lackedVariables, "Variable")}) {
        if (!phrase.empty()) missing.push_back(std::move(phrase));
    }
    return missing;
}

}  // namespace kv::common
