#pragma once
// Report layouts (Reports/Rep_<code>.vsr) and the report they make over the report database.
//
// A layout is plain text, one statement per line; blank lines and lines starting with '#' are
// skipped, and "|" separates the parts of a statement:
//
// clang-format off
//   title    <text>                    the report's title (first line of the page)
//   subtitle <text>                    a line under the title
//   heading  <text>                    a section heading
//   field    <label> | <text> [| <Table.Field>]
//                                      a labelled line, e.g.
//                                      "Slab thickness | {Rigid.DEPTH:0.00} {Rigid.uDEPTH}";
//                                      with a third part, the line says "not used" unless
//                                      that field holds a value other than 0
//   text     <text>                    a paragraph
//   grid     <Table> [| <Field> ...]   a table over the rows of <Table>, in stored order; with
//                                      fields, rows where one of them is empty or 0 are left out;
//                                      a part naming several fields ("Item, Cost") leaves out
//                                      the rows where all of them are
//   column   <heading> | <text> [| figure | text]
//                                      a column of the grid above; in <text>, {Field} and
//                                      {Field:format} name fields of the grid's row. Its cells
//                                      are figures (right-aligned, never broken over lines)
//                                      when its third part says "figure", texts when it says
//                                      "text", and else as the first field it names is a
//                                      field of numbers or of texts
//   end                                closes the grid
//   group                              starts a group of the lines that follow it, up to the
//                                      next group or heading: a section holding groups breaks
//                                      between pages only between them (e.g. one vehicle and
//                                      its axles)
//   header   <left> [| <right>]        a line at the top of every page, ruled off below
//   footer   <left> [| <right>]        a line at the bottom of every page, ruled off above
//   continued <text> [| <text> ...]    on every page after the first, under the header: the
//                                      title followed by "(continued)", then this line, its
//                                      parts four spaces apart; a part whose first name shows
//                                      nothing is left out
//   only [!]<Table.Field> <statement>  the statement when that field holds a value other than 0
//                                      (with "!": when it does not); else the line is left out
// clang-format on
//
// In <text> and in a field's <label>, {Table.Field} is the field of the first row of the table and
// {Table.Field:format} the same shown with a number pattern ("#,##0.0", "0.00" ...); Null shows as
// nothing, and a field's value or grid cell whose first name shows nothing is empty as a whole
// (no unit beside a blank value); any other name that shows nothing takes the blanks before it
// along, so that a value beside an empty unit ("{SN:0.00} {GenInfo.uSN}") ends without one. A name
// the database does not hold shows as nothing too, so that a layout never stops a report. In
// header, footer and continued texts, {page} is the number of the page and {pages} the number of
// pages ("Page {page} of {pages}").
//
// Pages: a section (a heading and the lines up to the next heading) stays whole on one page, in
// print and in RTF, so that a result is never parted from its heading or from its block; a section
// with groups breaks only between them, and one with a grid only between grid rows, its heading
// and the lines before the grid kept with the first rows and the lines after it with the last
// row. A grid that runs onto a following page repeats its column headings there; a section or
// group taller than a page breaks where the page ends.
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/vb/variant.h"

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
    std::vector<bool> numeric;  // Grid: per column, its cells are figures: right-aligned, whole
    bool keepWithNext = false;  // printed on the page of the block after it (a grid: its last row)
};

// A line at the top or bottom of every page: one text at the left margin, one at the right.
struct PageLine {
    std::string left;
    std::string right;
    bool empty() const { return left.empty() && right.empty(); }
};

struct ReportDocument {
    std::string title;
    std::string subtitle;
    std::vector<ReportBlock> blocks;
    PageLine header;        // every page; its texts may hold {page} and {pages}
    PageLine footer;        // every page, likewise
    std::string continued;  // pages after the first, under the title; likewise
};

struct LayoutError {
    int line = 0;
    std::string message;
};

// Parses the layout text and fills it from the database. Statements it does not know are
// reported in errors (when given) and skipped; a grid whose table cannot be read is reported
// there too, and the report says so in its place; a table whose values a statement cannot read
// is reported likewise, and the report says so after that statement.
ReportDocument BuildReport(const std::string& layoutText, db::Database& db,
                           std::vector<LayoutError>* errors = nullptr);

// How a number of the report database is shown in place of the layout's pattern: given the
// table, the field and the value, the text, or nullopt to keep the layout's pattern. Names are
// as the layout writes them (grid fields: the grid's table).
using NumberText = std::function<std::optional<std::string>(
    const std::string& table, const std::string& field, const vb::Variant& value)>;
// Every report built from now on shows its numbers through numberText (none: the layout's
// patterns alone).
void SetReportNumberText(NumberText numberText);

// Builds the report as BuildReport does, its numbers shown through numberText instead of the one
// set for every report.
ReportDocument BuildReport(const std::string& layoutText, db::Database& db,
                           const NumberText& numberText,
                           std::vector<LayoutError>* errors = nullptr);

// What one report is made from, taken once its tables are written: a copy of the report database
// in memory and how its numbers are shown, so that a later report of the same run, which
// rewrites the tables they share, changes nothing of it.
struct ReportData {
    std::shared_ptr<db::Database> db;
    NumberText numberText;
};
// The report database as it stands now, with numberText. Throws what db::CopyInMemory throws.
ReportData TakeReportData(const db::Database& db, NumberText numberText);

// The text with {page} and {pages} replaced by the page's number and the number of pages.
std::string PageText(const std::string& text, int page, int pages);

// Why the bytes of a file are no report layout, so that a damaged layout is never printed as
// made: "it is not text" (a control character, or a byte neither UTF-8 nor Windows-1252 has),
// "it ends inside a character" (UTF-8 cut short), "it holds no statement of a report layout", or
// what a cut or broken file leaves: a "{" never closed or opened inside a placeholder, a grid
// without "end", a field without its "|", named by line; "" for a layout.
std::string LayoutProblem(const std::string& text);
// The message naming the layout at path that cannot be read, and why.
std::string LayoutNotReadMessage(const std::string& path, const std::string& problem);
// The largest layout read: the shipped ones are under 10 KB, so that a far larger file is refused
// before it is read instead of holding the window for minutes.
inline constexpr size_t kLayoutMaxBytes = 1024 * 1024;
// Reads a whole layout file as UTF-8 (a Windows-1252 file converted), opened only when it is a
// regular file, never waiting on a named pipe; throws vb::VbError 53 (file not found) when
// nothing is there and vb::VbError 321 (bad file format, LayoutNotReadMessage) when something
// else stands there (a folder, a pipe, a link that leads nowhere or round a loop), it is larger
// than kLayoutMaxBytes, or it cannot be read as a layout.
std::string ReadLayoutFile(const std::string& path);

// True when the text looks like a number as a report shows it, alone or followed by a unit
// ("1,250.5", "-3", "0.44", "4.00 in"); a unit with a digit in it makes it text.
bool LooksNumeric(const std::string& text);

}  // namespace kv::ui
