#pragma once
// Report layouts (Reports/Rep_<code>.vsr) and the report they make over the report database.
//
// A layout is plain text, one statement per line; blank lines and lines starting with '#' are
// skipped, and "|" separates the parts of a statement:
//
//   title    <text>                    the report's title (first line of the page)
//   subtitle <text>                    a line under the title
//   heading  <text>                    a section heading
//   field    <label> | <text>          a labelled line, e.g. "Slab thickness | {Rigid.DEPTH:0.00}
//   {Rigid.uDEPTH}" text     <text>                    a paragraph grid     <Table> [| <Field>] a
//   table over the rows of <Table>, in stored order; with a
//                                      field, rows where that field is empty or 0 are left out
//   column   <heading> | <text>        a column of the grid above; in <text>, {Field} and
//                                      {Field:format} name fields of the grid's row
//   end                                closes the grid
//
// In <text>, {Table.Field} is the field of the first row of the table and {Table.Field:format}
// the same shown with a number pattern ("#,##0.0", "0.00" ...); Null shows as nothing. A name
// the database does not hold shows as nothing too, so that a layout never stops a report.
#include <string>
#include <vector>

namespace kv::db {
class Database;
}

namespace kv::ui {

// A report resolved against the database: plain texts, ready to draw or to write as RTF.
struct ReportBlock {
    enum class Kind { Heading, Field, Text, Grid };
    Kind kind = Kind::Text;
    std::string label;                           // Field
    std::string text;                            // Heading, Field (its value), Text
    std::vector<std::string> headers;            // Grid
    std::vector<std::vector<std::string>> rows;  // Grid
    std::vector<bool> numeric;                   // Grid: per column, right-aligned
};

struct ReportDocument {
    std::string title;
    std::string subtitle;
    std::vector<ReportBlock> blocks;
};

struct LayoutError {
    int line = 0;
    std::string message;
};

// Parses the layout text and fills it from the database. Statements it does not know are
// reported in errors (when given) and skipped.
ReportDocument BuildReport(const std::string& layoutText, db::Database& db,
                           std::vector<LayoutError>* errors = nullptr);

// Reads a whole file as text; throws vb::VbError 53 (file not found) when it cannot.
std::string ReadLayoutFile(const std::string& path);

// True when the text looks like a number as a report shows it ("1,250.5", "-3", "0.44").
bool LooksNumeric(const std::string& text);

}  // namespace kv::ui
