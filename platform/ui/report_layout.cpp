#include "platform/ui/report_layout.h"

#include <algorithm>
#include <map>
#include <optional>
#include <sstream>
#include <string_view>
#include <utility>

#include "platform/db/database.h"
#include "platform/db/memory_copy.h"
#include "platform/vb/convert.h"
#include "platform/vb/vb_error.h"

namespace kv::ui {

using vb::Variant;

namespace {

using Row = std::map<std::string, Variant>;  // field name in upper case -> value

constexpr const char* kPageField = "{page}";
constexpr const char* kNotUsed = "not used";
constexpr const char* kPagesField = "{pages}";
// Between the parts of a continuation line.
constexpr const char* kContinuedGap = "    ";

NumberText& ReportNumberText() {
    static NumberText numberText;
    return numberText;
}

bool IsPageField(const std::string& inside) {
    return inside == "page" || inside == "pages";
}

bool IsBlankOrZero(const Variant& v) {
    if (v.isNull() || v.isEmpty()) return true;
    if (v.isText() && vb::Trim(v.text()).empty()) return true;
    return v.isNumber() && v.toDouble() == 0;
}

PageLine ReadPageLine(const std::vector<std::string>& parts) {
    return {parts.empty() ? std::string() : parts[0], parts.size() > 1 ? parts[1] : std::string()};
}

Row ReadRow(const db::Recordset& rs) {
    Row row;
    for (int i = 0; i < rs.FieldCount(); ++i) row[vb::ToUpper(rs.FieldName(i))] = rs.Field(i);
    return row;
}

std::vector<std::string> SplitParts(const std::string& s) {
    std::vector<std::string> parts;
    std::string part;
    std::istringstream in(s);
    while (std::getline(in, part, '|')) parts.push_back(vb::Trim(part));
    if (!s.empty() && s.back() == '|') parts.push_back("");
    return parts;
}

std::string Shown(const Variant& v, const std::string& format) {
    if (v.isNull() || v.isEmpty()) return "";
    if (!format.empty()) return vb::Format(v, format);
    if (v.isText()) return v.text();
    return vb::CStr(v);
}

// "The rows of T could not be read: why." (what = "rows"), the text a report shows in place of
// what it could not read.
std::string ReadFailureText(const char* what, const std::string& table,
                            const std::exception& error) {
    const auto* vbe = dynamic_cast<const vb::VbError*>(&error);
    return std::string("The ") + what + " of " + table +
           " could not be read: " + (vbe ? vbe->description() : error.what()) + ".";
}

// A grid column's kind as its layout names it; without a name, that of the field it shows first.
enum class ColumnKind { OfField, Figure, Text };

struct PendingColumn {
    std::string heading;
    std::string text;
    ColumnKind kind = ColumnKind::OfField;
};

// The table and field of the first {name} of a column's text ("" when it names none); a name
// without a table is one of the grid's table.
std::pair<std::string, std::string> FirstField(const std::string& text, const std::string& table) {
    const size_t open = text.find('{');
    const size_t close = open == std::string::npos ? open : text.find('}', open);
    if (close == std::string::npos) return {};
    std::string name = text.substr(open + 1, close - open - 1);
    name = vb::Trim(name.substr(0, name.find(':')));
    if (const size_t dot = name.find('.'); dot != std::string::npos)
        return {vb::Trim(name.substr(0, dot)), vb::Trim(name.substr(dot + 1))};
    return {table, name};
}

// True for a field that holds numbers (dates and Yes/No among them), false for a text or memo.
bool IsNumberType(db::FieldType type) {
    return type != db::FieldType::Text && type != db::FieldType::Memo;
}

class Builder {
  public:
    Builder(db::Database& db, const NumberText& numberText) : db_(db), numberText_(numberText) {}

    // Replaces every {name} / {name:format}; names without a table read `row`. With pageFields,
    // {page} and {pages} stay as they are, to be filled in page by page.
    std::string Resolve(const std::string& text, const Row* row, bool pageFields = false) {
        return ResolveParts(text, row, pageFields).text;
    }

    // A value's text: empty when its first name is, so that a blank value does not print its
    // unit or other words beside it ("{Life:0} years" of an empty life is "", not " years").
    std::string ResolveValue(const std::string& text, const Row* row) {
        const Resolved r = ResolveParts(text, row, false);
        return r.firstEmpty ? std::string() : r.text;
    }

    struct Resolved {
        std::string text;
        bool firstEmpty = false;  // the first name resolved to nothing
    };
    Resolved ResolveParts(const std::string& text, const Row* row, bool pageFields) {
        std::string out;
        bool first = true;
        bool firstEmpty = false;
        size_t i = 0;
        while (i < text.size()) {
            const size_t open = text.find('{', i);
            if (open == std::string::npos) break;
            const size_t close = text.find('}', open);
            if (close == std::string::npos) break;
            const size_t literal = out.size();
            out.append(text, i, open - i);
            const std::string inside = text.substr(open + 1, close - open - 1);
            if (pageFields && IsPageField(inside)) {
                out += "{" + inside + "}";
            } else {
                const std::string value = Placeholder(inside, row);
                const bool empty = vb::Trim(value).empty();
                if (first) firstEmpty = empty;
                first = false;
                // A name that shows nothing takes the blanks before it along, so that a value
                // beside an empty unit ends at its last digit and lines up under its heading.
                if (empty) {
                    const size_t end = out.find_last_not_of(' ');
                    out.erase(end == std::string::npos || end < literal ? literal : end + 1);
                } else {
                    out += value;
                }
            }
            i = close + 1;
        }
        out.append(text, i, std::string::npos);
        return {out, firstEmpty};
    }

    const Row& FirstRow(const std::string& table) {
        auto it = firstRows_.find(vb::ToUpper(table));
        if (it != firstRows_.end()) return it->second;
        Row row;
        try {
            if (db_.TableExists(table)) {
                auto rs = db_.OpenRecordset(table, db::RecordsetType::Snapshot);
                if (rs->HasCurrent()) row = ReadRow(*rs);
            }
        } catch (const std::exception& e) {
            // Its fields print empty: the report says why, once per table.
            row.clear();
            failures_.push_back(ReadFailureText("values", table, e));
        }
        return firstRows_.emplace(vb::ToUpper(table), std::move(row)).first->second;
    }

    // What FirstRow could not read since the last call, one text per table.
    std::vector<std::string> takeReadFailures() { return std::exchange(failures_, {}); }

    // The rows of a table in stored order; none when it does not exist. A table that cannot be
    // read throws.
    std::vector<Row> Rows(const std::string& table) {
        std::vector<Row> rows;
        if (!db_.TableExists(table)) return rows;
        auto rs = db_.OpenRecordset(table, db::RecordsetType::Snapshot);
        while (!rs->Eof()) {
            rows.push_back(ReadRow(*rs));
            rs->MoveNext();
        }
        return rows;
    }

    // True when Table.Field is a field of numbers; false for a text field and for a name the
    // database does not hold. A table that cannot be read throws.
    bool IsNumberField(const std::string& table, const std::string& field) {
        if (table.empty() || field.empty() || !db_.TableExists(table)) return false;
        for (const db::FieldDef& f : db_.GetTableDef(table).fields)
            if (vb::ToUpper(f.name) == vb::ToUpper(field)) return IsNumberType(f.type);
        return false;
    }

    // True when Table.Field holds a value other than Null, empty text or 0.
    bool Holds(const std::string& tableField) {
        const size_t dot = tableField.find('.');
        if (dot == std::string::npos) return false;
        const Row& row = FirstRow(tableField.substr(0, dot));
        const auto it = row.find(vb::ToUpper(vb::Trim(tableField.substr(dot + 1))));
        return it != row.end() && !IsBlankOrZero(it->second);
    }

  private:
    std::string Placeholder(const std::string& inside, const Row* row) {
        std::string name = inside;
        std::string format;
        if (const size_t colon = inside.find(':'); colon != std::string::npos) {
            name = inside.substr(0, colon);
            format = inside.substr(colon + 1);
        }
        name = vb::Trim(name);
        const Row* source = row;
        std::string table = rowTable_;
        if (const size_t dot = name.find('.'); dot != std::string::npos) {
            table = name.substr(0, dot);
            source = &FirstRow(table);
            name = name.substr(dot + 1);
        }
        if (!source) return "";
        auto it = source->find(vb::ToUpper(name));
        if (it == source->end()) return std::string();
        // A number is shown as its program shows it, when the program says how.
        if (!format.empty() && it->second.isNumber() && numberText_) {
            if (auto text = numberText_(table, name, it->second)) return *text;
        }
        return Shown(it->second, format);
    }

  public:
    // The table whose rows the row-relative names of the following texts read.
    void setRowTable(std::string table) { rowTable_ = std::move(table); }

  private:
    std::string rowTable_;

    db::Database& db_;
    const NumberText& numberText_;
    std::map<std::string, Row> firstRows_;
    std::vector<std::string> failures_;
};

struct PendingGrid {
    std::string table;
    // Per filter part, its fields: a row is left out when every field of one part is blank.
    std::vector<std::vector<std::string>> skipFields;
    std::vector<PendingColumn> columns;
};

// Adds the grid to the report. A table that cannot be read is said in the report in place of
// the grid, so that a printed report never shows it empty; the text is returned as well.
std::optional<std::string> FinishGrid(Builder& b, PendingGrid& g, ReportDocument& doc) {
    ReportBlock block;
    block.kind = ReportBlock::Kind::Grid;
    for (const PendingColumn& column : g.columns) block.headers.push_back(column.heading);
    std::vector<Row> rows;
    try {
        rows = b.Rows(g.table);
        // A cell is a figure when its column is one, whatever its text looks like: an item name
        // of digits and dots is still a name, which wraps.
        for (const PendingColumn& column : g.columns) {
            const auto [table, field] = FirstField(column.text, g.table);
            block.numeric.push_back(column.kind == ColumnKind::OfField
                                        ? b.IsNumberField(table, field)
                                        : column.kind == ColumnKind::Figure);
        }
    } catch (const std::exception& e) {
        ReportBlock said;
        said.kind = ReportBlock::Kind::Text;
        said.text = ReadFailureText("rows", g.table, e);
        doc.blocks.push_back(said);
        g = PendingGrid{};
        return said.text;
    }
    b.setRowTable(g.table);
    for (const Row& row : rows) {
        const auto blank = [&](const std::string& f) {
            const auto it = row.find(vb::ToUpper(f));
            return it == row.end() || IsBlankOrZero(it->second);
        };
        const bool skipped = std::any_of(g.skipFields.begin(), g.skipFields.end(),
                                         [&](const std::vector<std::string>& part) {
                                             return std::all_of(part.begin(), part.end(), blank);
                                         });
        if (skipped) continue;
        std::vector<std::string> cells;
        for (const PendingColumn& column : g.columns)
            cells.push_back(b.ResolveValue(column.text, &row));
        block.rows.push_back(std::move(cells));
    }
    doc.blocks.push_back(std::move(block));
    g = PendingGrid{};
    return std::nullopt;
}

// A line "only [!]Table.Field <statement>" stands for its statement when the field holds a value
// other than 0 (with "!": when it does not); the line is cut to the statement. False when the
// line is left out.
bool TakeCondition(Builder& b, std::string& line) {
    constexpr std::string_view kOnly = "only ";
    if (vb::ToLower(line.substr(0, kOnly.size())) != kOnly) return true;
    std::string rest = vb::Trim(line.substr(kOnly.size()));
    const size_t space = rest.find_first_of(" \t");
    std::string condition = rest.substr(0, space);
    line = space == std::string::npos ? std::string() : vb::Trim(rest.substr(space));
    const bool negated = !condition.empty() && condition[0] == '!';
    if (negated) condition.erase(0, 1);
    return b.Holds(condition) != negated && !line.empty();
}

// Keeps every section (a heading and the lines up to the next heading) on one page, so that no
// result is parted from its heading or from the other lines of its block, in print and in RTF:
// each line keeps with the next one of its section. A grid keeps only its ends so: its heading row
// and first row stay with the lines before it, its last row with the lines after it, and its rows
// may break between pages. A section cut into groups (the "group" statement) breaks only between
// its groups: the heading and the lines before the second group stay together, and each later
// group stays whole. A section too tall for a page breaks where the page ends.
void KeepSectionsTogether(std::vector<ReportBlock>& blocks, const std::vector<bool>& groupStarts) {
    size_t start = 0;
    for (size_t i = 0; i <= blocks.size(); ++i) {
        if (i < blocks.size() && (i == start || blocks[i].kind != ReportBlock::Kind::Heading))
            continue;
        bool grouped = false;  // a group of this section has started
        for (size_t k = start; k < i; ++k) {
            const bool nextStartsGroup = k + 1 < i && groupStarts[k + 1];
            blocks[k].keepWithNext = k + 1 < i && !(nextStartsGroup && grouped);
            grouped = grouped || groupStarts[k] || nextStartsGroup;
        }
        // A heading with nothing under it stays with the next section.
        if (i > start && blocks[i - 1].kind == ReportBlock::Kind::Heading)
            blocks[i - 1].keepWithNext = true;
        start = i;
    }
}

}  // namespace

bool LooksNumeric(const std::string& text) {
    std::string t = vb::Trim(text);
    // A unit after the number ("4.00 in", "11.0 kips") leaves it a number.
    if (const size_t space = t.find(' '); space != std::string::npos) {
        const std::string unit = vb::Trim(t.substr(space));
        if (unit.find_first_of("0123456789") != std::string::npos) return false;
        t = t.substr(0, space);
    }
    if (t.empty()) return false;
    bool digit = false;
    for (size_t i = 0; i < t.size(); ++i) {
        const char c = t[i];
        if (c >= '0' && c <= '9')
            digit = true;
        else if (c == ',' || c == '.')
            continue;
        else if ((c == '-' || c == '+') && i == 0)
            continue;
        else if (c == '%' && i == t.size() - 1)
            continue;
        else
            return false;
    }
    return digit;
}

void SetReportNumberText(NumberText numberText) {
    ReportNumberText() = std::move(numberText);
}

ReportDocument BuildReport(const std::string& layoutText, db::Database& db,
                           std::vector<LayoutError>* errors) {
    return BuildReport(layoutText, db, ReportNumberText(), errors);
}

ReportData TakeReportData(const db::Database& db, NumberText numberText) {
    return {db::CopyInMemory(db), std::move(numberText)};
}

ReportDocument BuildReport(const std::string& layoutText, db::Database& db,
                           const NumberText& numberText, std::vector<LayoutError>* errors) {
    ReportDocument doc;
    Builder b(db, numberText);
    PendingGrid grid;
    bool inGrid = false;
    std::vector<size_t> groupStarts;  // the blocks that start a group
    std::istringstream in(layoutText);
    std::string line;
    int number = 0;
    auto fail = [&](const std::string& message) {
        if (errors) errors->push_back({number, message});
    };
    // A table whose values a statement could not read is said after it, so that the printed
    // report never shows those values empty without a word.
    auto sayReadFailures = [&] {
        for (std::string& text : b.takeReadFailures()) {
            fail(text);
            ReportBlock said;
            said.kind = ReportBlock::Kind::Text;
            said.text = std::move(text);
            doc.blocks.push_back(std::move(said));
        }
    };
    auto finishGrid = [&] {
        if (auto failed = FinishGrid(b, grid, doc)) fail(*failed);
        sayReadFailures();
    };
    while (std::getline(in, line)) {
        sayReadFailures();
        ++number;
        if (!line.empty() && line.back() == '\r') line.pop_back();
        std::string trimmed = vb::Trim(line);
        if (trimmed.empty() || trimmed[0] == '#') continue;
        if (!TakeCondition(b, trimmed)) continue;
        const size_t space = trimmed.find_first_of(" \t");
        const std::string keyword = vb::ToLower(trimmed.substr(0, space));
        const std::string rest =
            space == std::string::npos ? std::string() : vb::Trim(trimmed.substr(space));
        const std::vector<std::string> parts = SplitParts(rest);
        if (inGrid && keyword != "column") {
            finishGrid();
            inGrid = false;
            if (keyword == "end") continue;
        }
        if (keyword == "title") {
            doc.title = b.Resolve(rest, nullptr);
        } else if (keyword == "subtitle") {
            doc.subtitle = b.Resolve(rest, nullptr);
        } else if (keyword == "heading" || keyword == "text") {
            ReportBlock block;
            block.kind =
                keyword == "heading" ? ReportBlock::Kind::Heading : ReportBlock::Kind::Text;
            block.text = b.Resolve(rest, nullptr);
            block.keepWithNext = keyword == "heading";
            doc.blocks.push_back(std::move(block));
        } else if (keyword == "field") {
            ReportBlock block;
            block.kind = ReportBlock::Kind::Field;
            block.label = parts.empty() ? std::string() : b.Resolve(parts[0], nullptr);
            block.text = parts.size() > 1 ? b.ResolveValue(parts[1], nullptr) : std::string();
            if (parts.size() > 2 && !b.Holds(parts[2])) block.text = kNotUsed;
            doc.blocks.push_back(std::move(block));
        } else if (keyword == "grid") {
            if (parts.empty() || parts[0].empty()) {
                fail("grid without a table");
                continue;
            }
            grid.table = parts[0];
            for (size_t k = 1; k < parts.size(); ++k) {
                std::vector<std::string> fields;
                std::stringstream names(parts[k]);
                for (std::string f; std::getline(names, f, ',');) {
                    if (!vb::Trim(f).empty()) fields.push_back(vb::Trim(f));
                }
                if (!fields.empty()) grid.skipFields.push_back(std::move(fields));
            }
            inGrid = true;
        } else if (keyword == "column") {
            if (!inGrid) {
                fail("column outside a grid");
                continue;
            }
            PendingColumn column{parts.empty() ? std::string() : parts[0],
                                 parts.size() > 1 ? parts[1] : std::string()};
            const std::string kind = parts.size() > 2 ? vb::ToLower(parts[2]) : std::string();
            if (kind == "figure")
                column.kind = ColumnKind::Figure;
            else if (kind == "text")
                column.kind = ColumnKind::Text;
            else if (!kind.empty())
                fail("unknown column kind '" + parts[2] + "'");
            grid.columns.push_back(std::move(column));
        } else if (keyword == "header" || keyword == "footer") {
            PageLine& target = keyword == "header" ? doc.header : doc.footer;
            target = ReadPageLine(parts);
            target.left = b.Resolve(target.left, nullptr, true);
            target.right = b.Resolve(target.right, nullptr, true);
        } else if (keyword == "continued") {
            // A label whose value was not entered is left out, so that the line names nothing
            // without its value.
            std::string joined;
            for (const std::string& part : SplitParts(rest)) {
                const Builder::Resolved r = b.ResolveParts(part, nullptr, true);
                if (r.firstEmpty || vb::Trim(r.text).empty()) continue;
                joined += (joined.empty() ? "" : kContinuedGap) + r.text;
            }
            doc.continued = joined;
        } else if (keyword == "group") {
            groupStarts.push_back(doc.blocks.size());
        } else if (keyword == "end") {
            fail("end without a grid");
        } else {
            fail("unknown statement '" + keyword + "'");
        }
    }
    if (inGrid) finishGrid();
    sayReadFailures();
    std::vector<bool> startsGroup(doc.blocks.size(), false);
    for (size_t at : groupStarts)
        if (at < startsGroup.size()) startsGroup[at] = true;
    KeepSectionsTogether(doc.blocks, startsGroup);
    return doc;
}

std::string PageText(const std::string& text, int page, int pages) {
    std::string out = text;
    const std::pair<std::string, std::string> fields[] = {{kPageField, std::to_string(page)},
                                                          {kPagesField, std::to_string(pages)}};
    for (const auto& [field, number] : fields) {
        size_t at = 0;
        while ((at = out.find(field, at)) != std::string::npos) {
            out.replace(at, field.size(), number);
            at += number.size();
        }
    }
    return out;
}

}  // namespace kv::ui
