// A report layout rendered over a report database whose every field holds a hostile value, then
// written as RTF. Input: the layout text, then a line "%%", then the hostile text (without the
// line the whole input is the layout and the hostile text is fixed). The RTF must be ASCII with
// balanced braces, and the hostile text, stored, rendered and written, must decode back whole.
#include <sqlite3.h>
#include <unistd.h>

#include <cctype>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/db/database.h"
#include "platform/ui/report_layout.h"
#include "platform/ui/rtf_writer.h"
#include "platform/vb/convert.h"

namespace {

namespace fs = std::filesystem;
namespace db = kv::db;
using kv::vb::Variant;

void check(bool ok, const char* what, const std::string& detail = "") {
    if (ok) return;
    std::fprintf(stderr, "report_layout_fuzz: %s\n%s\n", what, detail.c_str());
    std::abort();
}

// A copy of the shipped report database, opened as the program opens it and then moved into
// memory, open for the whole run, so that no input writes a page to a file. The hostile values
// are filled in a transaction that is rolled back when an input brings other ones, so that every
// filling starts from the shipped rows; inputs with the same values (rendering only reads) share
// one filling.
struct ReportDatabase {
    std::shared_ptr<db::Database> database;
    std::optional<std::string> filledWith{};  // the hostile text the open transaction holds

    void Fill(const std::string& hostile);
    ReportDatabase() {
        const char* tmp = std::getenv("TMPDIR");
        const fs::path copy =
            fs::path(tmp && *tmp ? tmp : "/tmp") / ("kv-layout-fuzz-" + std::to_string(getpid()));
        fs::copy_file(fs::path(KV_FUZZ_PROGRAM_DIR) / "DataBase" / "Karvel.mdb", copy,
                      fs::copy_options::overwrite_existing);
        database = db::Database::Open(copy.string());
        sqlite3* handle = database->Handle();
        sqlite3_int64 size = 0;
        unsigned char* image = sqlite3_serialize(handle, "main", &size, 0);
        check(image != nullptr, "the report database cannot be read into memory");
        check(sqlite3_deserialize(handle, "main", image, size, size,
                                  SQLITE_DESERIALIZE_FREEONCLOSE | SQLITE_DESERIALIZE_RESIZEABLE) ==
                  SQLITE_OK,
              "the report database cannot be opened in memory");
        fs::remove(copy);
    }
};

// A number as hostile as a field can hold: huge, tiny, negative zero, or read from the text.
double HostileNumber(const std::string& text) {
    static const double kNumbers[] = {1e308, -1e308, 5e-324, -0.0, 123456789012345.678, -0.5};
    if (auto n = kv::vb::ParseNumber(text); n && std::isfinite(*n)) return *n;
    return kNumbers[text.size() % std::size(kNumbers)];
}

// Runs an UPDATE of the program's dialect through the database's cache of prepared statements:
// each text is translated and prepared once for the whole run, not once per input.
void Update(db::Database& database, const std::string& sql, const std::vector<Variant>& values) {
    db::Statement& statement = database.Prepared(sql);
    statement.Reset();
    statement.BindAll(values);
    try {
        statement.Run();
    } catch (...) {
        statement.Reset();
        throw;
    }
    statement.Reset();
}

// Every field of every row gets the hostile text, or a hostile number in a number field: one
// statement per table, field by field only where a field refuses its value.
void FillEveryField(db::Database& database, const std::string& text) {
    static const std::vector<db::TableDef> tables = database.TableDefs();
    const double number = HostileNumber(text);
    auto valueFor = [&](const db::FieldDef& field) {
        switch (field.type) {
            case db::FieldType::Text:
            case db::FieldType::Memo:
                return Variant(text);
            case db::FieldType::Integer:
            case db::FieldType::Long:
            case db::FieldType::Byte:
            case db::FieldType::Boolean:
                return Variant(static_cast<int64_t>(text.size() % 100));
            default:
                return Variant(number);
        }
    };
    database.BeginTrans();
    for (const db::TableDef& table : tables) {
        std::string sets;
        std::vector<Variant> values;
        for (const db::FieldDef& field : table.fields) {
            sets += (sets.empty() ? "[" : ", [") + field.name + "] = ?";
            values.push_back(valueFor(field));
        }
        if (sets.empty()) continue;
        try {
            Update(database, "UPDATE [" + table.name + "] SET " + sets, values);
            continue;
        } catch (const kv::vb::VbError&) {
            // Some field refuses its value: the others take theirs one by one.
        }
        for (const db::FieldDef& field : table.fields) {
            try {
                Update(database, "UPDATE [" + table.name + "] SET [" + field.name + "] = ?",
                       {valueFor(field)});
            } catch (const kv::vb::VbError&) {
                // A value the field's type refuses (a text too long for it) leaves it as it was.
            }
        }
    }
    database.CommitTrans();
}

void ReportDatabase::Fill(const std::string& hostile) {
    if (filledWith == hostile) return;
    if (filledWith) database->Rollback();
    filledWith.reset();
    database->BeginTrans();
    FillEveryField(*database, hostile);
    filledWith = hostile;
}

// Appends a code point as UTF-8.
void PutUtf8(std::string& out, uint32_t cp) {
    if (cp < 0x80) {
        out += static_cast<char>(cp);
    } else if (cp < 0x800) {
        out += static_cast<char>(0xC0 | (cp >> 6));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else if (cp < 0x10000) {
        out += static_cast<char>(0xE0 | (cp >> 12));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (cp >> 18));
        out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    }
}

// The text of an escaped RTF run, as a reader of RTF gets it back.
std::string DecodeRtfText(const std::string& rtf) {
    std::string out;
    uint32_t high = 0;  // a high surrogate waiting for its pair
    for (size_t i = 0; i < rtf.size();) {
        const char c = rtf[i];
        if (c != '\\') {
            check(c != '{' && c != '}', "an unescaped brace in a text", rtf);
            out += c;
            ++i;
            continue;
        }
        check(i + 1 < rtf.size(), "a text ends in a backslash", rtf);
        const char next = rtf[i + 1];
        if (next == '\\' || next == '{' || next == '}') {
            out += next;
            i += 2;
        } else if (rtf.compare(i, 6, "\\line ") == 0) {
            out += '\n';
            i += 6;
        } else if (rtf.compare(i, 5, "\\tab ") == 0) {
            out += '\t';
            i += 5;
        } else if (next == 'u') {
            size_t end = i + 2;
            if (end < rtf.size() && rtf[end] == '-') ++end;
            while (end < rtf.size() && std::isdigit(static_cast<unsigned char>(rtf[end]))) ++end;
            check(end < rtf.size() && rtf[end] == '?', "\\u without its replacement", rtf);
            const int v = std::atoi(rtf.substr(i + 2, end - i - 2).c_str());
            check(v >= -32768 && v <= 32767, "\\u outside 16 bits", rtf);
            const uint32_t unit = static_cast<uint16_t>(v);
            if (unit >= 0xD800 && unit < 0xDC00) {
                check(high == 0, "two high surrogates in a row", rtf);
                high = unit;
            } else if (unit >= 0xDC00 && unit < 0xE000) {
                check(high != 0, "a low surrogate alone", rtf);
                PutUtf8(out, 0x10000 + ((high - 0xD800) << 10) + (unit - 0xDC00));
                high = 0;
            } else {
                check(high == 0, "a high surrogate alone", rtf);
                PutUtf8(out, unit);
            }
            i = end + 1;
            continue;
        } else {
            check(false, "an unknown control word in a text", rtf);
        }
        check(high == 0, "a high surrogate alone", rtf);
    }
    check(high == 0, "a high surrogate at the end", rtf);
    return out;
}

// True for well-formed UTF-8 (no overlong forms, no surrogates, nothing above U+10FFFF) without
// control characters other than line feed and tab.
bool PlainUtf8(const std::string& s) {
    for (size_t i = 0; i < s.size();) {
        const unsigned char c = static_cast<unsigned char>(s[i]);
        if (c < 0x80) {
            if ((c < 0x20 && c != '\n' && c != '\t') || c == 0x7F) return false;
            ++i;
            continue;
        }
        const int extra = (c & 0xE0) == 0xC0   ? 1
                          : (c & 0xF0) == 0xE0 ? 2
                          : (c & 0xF8) == 0xF0 ? 3
                                               : -1;
        if (extra < 0) return false;
        uint32_t cp = c & (extra == 1 ? 0x1F : extra == 2 ? 0x0F : 0x07);
        for (int k = 1; k <= extra; ++k) {
            if (i + static_cast<size_t>(k) >= s.size()) return false;
            const unsigned char b = static_cast<unsigned char>(s[i + static_cast<size_t>(k)]);
            if ((b & 0xC0) != 0x80) return false;
            cp = (cp << 6) | (b & 0x3F);
        }
        static const uint32_t kLeast[] = {0, 0x80, 0x800, 0x10000};
        if (cp < kLeast[extra] || cp > 0x10FFFF || (cp >= 0xD800 && cp < 0xE000)) return false;
        i += static_cast<size_t>(extra) + 1;
    }
    return true;
}

void CheckRtf(const std::string& rtf) {
    int depth = 0;
    for (size_t i = 0; i < rtf.size(); ++i) {
        const unsigned char c = static_cast<unsigned char>(rtf[i]);
        check(c < 0x80, "a byte beyond ASCII in the RTF", rtf);
        if (c == '\\') {
            ++i;  // the escaped character or the control word's first letter
            continue;
        }
        if (c == '{') ++depth;
        if (c == '}') check(--depth >= 0, "a closing brace without its opening one", rtf);
    }
    check(depth == 0, "braces not balanced", rtf);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static ReportDatabase reports;
    const std::string input(reinterpret_cast<const char*>(data), size);
    const size_t split = input.find("\n%%\n");
    const std::string layout = input.substr(0, split);
    const std::string hostile = split == std::string::npos
                                    ? std::string("{\\}\\par \n\t\xC3\xA9 \xE4\xB8\xAD \x01")
                                    : input.substr(split + 4);
    reports.Fill(hostile);

    const kv::ui::ReportDocument doc = kv::ui::BuildReport(layout, *reports.database);
    CheckRtf(kv::ui::ReportToRtf(doc));
    // A layout with a NUL byte in it is never taken for text.
    const std::string problem = kv::ui::LayoutProblem(layout);
    check(!problem.empty() || layout.find('\0') == std::string::npos, "a NUL taken for text",
          layout);

    // The hostile text read back from the database, rendered and written, decodes whole.
    const kv::ui::ReportDocument echo =
        kv::ui::BuildReport("text {GenInfo.Agency}\n", *reports.database);
    check(echo.blocks.size() == 1, "one text block");
    const std::string& shown = echo.blocks[0].text;
    const std::string escaped = kv::ui::RtfEscape(shown);
    CheckRtf("{" + escaped + "}");
    const std::string decoded = DecodeRtfText(escaped);
    check(PlainUtf8(decoded), "the decoded text is no well-formed UTF-8", decoded);
    if (PlainUtf8(hostile) && shown == hostile) {
        check(decoded == hostile, "the value does not decode back whole", hostile);
    }
    return 0;
}
