/*
 * Checks a database for everything the program reads from it, and reports what it holds that the
 * program's own schema does not define. MissingProgramDatabaseParts walks ProgramDatabaseNeeds in
 * order and collects one phrase per missing table, column, index or row set. Only when none is
 * missing does it go on to MissingWindowRows, because that check queries the Screen, Field and
 * Variable name columns. ProgramDatabaseFault runs both checks and joins their phrases into one
 * reason.
 */
#include "common/program_database.h"

#include <algorithm>

#include "common/own_definitions.h"
#include "common/own_schema.h"
#include "common/window_rows.h"
#include "platform/vb/convert.h"

namespace kv::common {

// Built once on the first call and handed out by reference, so every caller sees the same list in
// the same order.
const std::vector<ProgramTableNeed>& ProgramDatabaseNeeds() {
    static const std::vector<ProgramTableNeed> needs = {
        {.table = "Screen", .columns = {"Name"}, .needsRows = true},
        {.table = "Field",
         .columns = {"Screen", "Name", "Class", "Type", "Seq", "SolveFor", "Equation",
                     "FieldOrder"},
         .needsRows = true},
        {.table = "Variable",
         .columns = {"Name", "Format", "Dim1", "Dim2", "Units", "Low", "High", "LowMetric",
                     "HighMetric", "Desc", "HelpText", "HelpHead"},
         .indexes = {{"Name", "Name"}},
         .needsRows = true},
        {.table = "Convert",
         .columns = {"English", "Metric", "Factor"},
         .indexes = {{"English", "English"}, {"Metric", "Metric"}}},
        {.table = "Value", .columns = {"Name", "Value", "Sort", "UnitSystem"}},
        {.table = "RecentFiles", .columns = {"FileName", "SortOrder", "OpenDate"}},
    };
    return needs;
}

namespace {

// True when any item's name, as read by the name accessor, equals wanted ignoring case; false for
// an empty list.
template <typename List, typename Name>
bool Holds(const List& list, const std::string& wanted, Name name) {
    return std::any_of(list.begin(), list.end(),
                       [&](const auto& item) { return vb::EqualsNoCase(name(item), wanted); });
}

}  // namespace

std::vector<std::string> MissingProgramDatabaseParts(db::Database& database) {
    std::vector<std::string> missing;
    for (const ProgramTableNeed& need : ProgramDatabaseNeeds()) {
        // Copied into a std::string so that the phrases below can be built with +.
        const std::string table = need.table;
        // A missing table is reported once, and its columns, indexes and rows are skipped.
        if (!database.TableExists(table)) {
            missing.push_back("the table " + table);
            continue;
        }
        const db::TableDef def = database.GetTableDef(table);
        for (const char* column : need.columns) {
            if (!Holds(def.fields, column, [](const db::FieldDef& f) { return f.name; }))
                missing.push_back("the column " + std::string(column) + " of table " + table);
        }
        for (const ProgramIndexNeed& index : need.indexes) {
            // Only an index whose first column is the one sought on finds its rows.
            const bool found =
                std::any_of(def.indexes.begin(), def.indexes.end(), [&](const db::IndexDef& ix) {
                    // An index with the right name but a different first column, or with no
                    // columns at all, still counts as missing.
                    return vb::EqualsNoCase(ix.name, index.name) && !ix.fields.empty() &&
                           vb::EqualsNoCase(ix.fields.front(), index.column);
                });
            if (!found) {
                missing.push_back("the index " + std::string(index.name) + " of table " + table +
                                  ", over its column " + index.column);
            }
        }
        // The table name is bracket-quoted in the count query. A count that cannot be read as a
        // number falls back to 0, so it is reported as missing rows.
        if (need.needsRows &&
            database.Scalar("SELECT count(*) FROM [" + table + "]").toDoubleOr(0) == 0)
            missing.push_back("rows in table " + table);
    }
    // Rows are looked for only where their tables and columns are.
    if (missing.empty()) missing = MissingWindowRows(database);
    return missing;
}

std::vector<std::string> ProgramDatabaseDefinitions(db::Database& database) {
    // Besides the schema SQL, RecentFiles is passed as the table the program writes, so that its
    // definition is compared as well.
    return DefinitionsUnlikeOwn(database, {.sql = ProgramSchemaSql(), .written = {"RecentFiles"}});
}

std::string ProgramDatabaseFault(db::Database& database) {
    // The separator goes only between parts, so one part comes back unchanged and an empty list
    // gives "".
    auto join = [](const std::vector<std::string>& parts, const char* between) {
        std::string text;
        for (const std::string& part : parts) text += (text.empty() ? "" : between) + part;
        return text;
    };
    std::string fault;
    // Foreign definitions are checked first so that "holds" comes before "lacks".
    if (const auto foreign = ProgramDatabaseDefinitions(database); !foreign.empty())
        fault = "holds " + join(foreign, ", ");
    if (const auto missing = MissingProgramDatabaseParts(database); !missing.empty())
        fault += (fault.empty() ? "lacks " : " and lacks ") + join(missing, "; ");
    return fault;
}

}  // namespace kv::common
