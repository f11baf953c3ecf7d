// Reading a report layout file: its bytes taken as UTF-8 or, failing that, as Windows-1252 text,
// and checked for what a cut or broken file shows, so that a damaged layout is told and never
// printed as made.
#include <algorithm>
#include <cctype>
#include <optional>
#include <set>
#include <sstream>
#include <string_view>

#include "platform/sys/regular_file.h"
#include "platform/ui/report_layout.h"
#include "platform/vb/convert.h"
#include "platform/vb/vb_error.h"

namespace kv::ui {

namespace {

// True when a byte is a control character no layout holds (tabs, line ends and form feeds are
// text).
bool IsForeignControl(unsigned char c) {
    return (c < 0x20 && c != '\t' && c != '\n' && c != '\r' && c != '\f') || c == 0x7f;
}

// True when text is well-formed UTF-8.
bool IsUtf8(std::string_view text) {
    size_t i = 0;
    while (i < text.size()) {
        const auto c = static_cast<unsigned char>(text[i]);
        if (c < 0x80) {
            ++i;
            continue;
        }
        // The length of the sequence its first byte announces; overlong and surrogate forms
        // are refused by the ranges of the second byte.
        int more = 0;
        unsigned char low = 0x80, high = 0xbf;
        if (c >= 0xc2 && c <= 0xdf) {
            more = 1;
        } else if (c >= 0xe0 && c <= 0xef) {
            more = 2;
            if (c == 0xe0) low = 0xa0;
            if (c == 0xed) high = 0x9f;
        } else if (c >= 0xf0 && c <= 0xf4) {
            more = 3;
            if (c == 0xf0) low = 0x90;
            if (c == 0xf4) high = 0x8f;
        } else {
            return false;
        }
        if (i + more >= text.size()) return false;  // cut short at the end
        for (int k = 1; k <= more; ++k) {
            const auto b = static_cast<unsigned char>(text[i + k]);
            if (k == 1 ? (b < low || b > high) : (b < 0x80 || b > 0xbf)) return false;
        }
        i += more + 1;
    }
    return true;
}

// True when bytes are UTF-8 that holds characters of several bytes but ends inside one, as a
// UTF-8 file cut short does; such bytes are no Windows-1252 text.
bool EndsInsideUtf8Character(std::string_view bytes) {
    size_t start = bytes.size();
    while (start > 0 && bytes.size() - start < 4) {
        --start;
        if ((static_cast<unsigned char>(bytes[start]) & 0xc0) != 0x80) break;
    }
    if (start == bytes.size()) return false;
    const auto lead = static_cast<unsigned char>(bytes[start]);
    if (lead < 0xc2 || lead > 0xf4) return false;
    const size_t length = lead >= 0xf0 ? 4 : lead >= 0xe0 ? 3 : 2;
    if (bytes.size() - start >= length) return false;
    const std::string_view before = bytes.substr(0, start);
    return IsUtf8(before) && std::any_of(before.begin(), before.end(), [](char c) {
               return static_cast<unsigned char>(c) >= 0x80;
           });
}

// The characters of Windows-1252's bytes 0x80 to 0x9F; 0 where the code page has none. Every
// byte from 0xA0 on is the character of its own number.
constexpr char32_t kWindows1252High[32] = {
    0x20AC, 0,      0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0,      0x017D, 0,      0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0,      0x017E, 0x0178};

void AppendUtf8(std::string& out, char32_t cp) {
    if (cp < 0x80) {
        out += static_cast<char>(cp);
    } else if (cp < 0x800) {
        out += static_cast<char>(0xc0 | (cp >> 6));
        out += static_cast<char>(0x80 | (cp & 0x3f));
    } else {
        out += static_cast<char>(0xe0 | (cp >> 12));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3f));
        out += static_cast<char>(0x80 | (cp & 0x3f));
    }
}

// The text as UTF-8: UTF-8 as it is, else read as Windows-1252 (a layout written on Windows, its
// degree sign one byte); nullopt when it holds a control character or a byte neither of them
// has.
std::optional<std::string> LayoutUtf8(std::string_view bytes) {
    for (const char c : bytes)
        if (IsForeignControl(static_cast<unsigned char>(c))) return std::nullopt;
    if (IsUtf8(bytes)) return std::string(bytes);
    std::string out;
    out.reserve(bytes.size() + bytes.size() / 4);
    for (const char c : bytes) {
        const auto b = static_cast<unsigned char>(c);
        const char32_t cp = b >= 0x80 && b < 0xa0 ? kWindows1252High[b - 0x80] : b;
        if (cp == 0) return std::nullopt;
        AppendUtf8(out, cp);
    }
    return out;
}

// The first word of a statement, in lower case.
std::string Keyword(const std::string& statement) {
    return vb::ToLower(statement.substr(0, statement.find_first_of(" \t")));
}

// True when a line of text starts with a statement of a layout.
bool HoldsStatement(const std::string& text) {
    static const std::set<std::string> kStatements = {
        "title", "subtitle", "heading", "field", "text",      "grid", "column",
        "end",   "header",   "footer",  "group", "continued", "only"};
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) {
        if (!line.empty() && line.back() == '\r') line.pop_back();
        const std::string trimmed = vb::Trim(line);
        if (trimmed.empty() || trimmed[0] == '#') continue;
        if (kStatements.count(Keyword(trimmed))) return true;
    }
    return false;
}

// What is wrong with the placeholders of a line, read as the report reads names (each "{" up to
// the first "}" after it): a "{" with no "}" after it, or a "{" inside a placeholder, which would
// swallow the text up to the next "}" into a name or a format; "" when nothing is.
std::string BraceProblem(const std::string& line) {
    size_t at = 0;
    while ((at = line.find('{', at)) != std::string::npos) {
        const size_t close = line.find('}', at);
        if (close == std::string::npos) return "opens a \"{\" it never closes";
        if (line.find('{', at + 1) < close) return "holds a \"{\" inside a placeholder";
        at = close + 1;
    }
    return {};
}

// The statement of a line without its "only [!]Table.Field" condition; "" when the line is only
// a condition.
std::string WithoutCondition(const std::string& line) {
    if (Keyword(line) != "only") return line;
    const std::string rest = vb::Trim(line.substr(4));
    const size_t space = rest.find_first_of(" \t");
    return space == std::string::npos ? std::string() : vb::Trim(rest.substr(space));
}

// What makes a layout's statements unreadable, as a cut or broken file leaves them: a "{" that is
// never closed or opened inside a placeholder, a grid that is not closed by "end" before the next
// statement, a field line without the "|" after its label. "" when there is none.
std::string StatementProblem(const std::string& text) {
    std::istringstream in(text);
    int number = 0;
    int gridLine = 0;  // the line of the grid whose columns are being read
    for (std::string line; std::getline(in, line);) {
        ++number;
        if (!line.empty() && line.back() == '\r') line.pop_back();
        const std::string trimmed = vb::Trim(line);
        if (trimmed.empty() || trimmed[0] == '#') continue;
        const std::string at = std::to_string(number);
        if (const std::string brace = BraceProblem(trimmed); !brace.empty())
            return "line " + at + " " + brace;
        const std::string statement = WithoutCondition(trimmed);
        const std::string keyword = Keyword(statement);
        if (gridLine != 0) {
            if (keyword == "column") continue;
            if (keyword != "end")
                return "the grid of line " + std::to_string(gridLine) + " has no \"end\"";
            gridLine = 0;
        } else if (keyword == "grid") {
            gridLine = number;
        } else if (keyword == "field" && statement.find('|') == std::string::npos) {
            return "the field of line " + at + " has no \"|\" between its label and its value";
        }
    }
    if (gridLine != 0) return "the grid of line " + std::to_string(gridLine) + " has no \"end\"";
    return {};
}

}  // namespace

std::string LayoutProblem(const std::string& text) {
    const std::optional<std::string> utf8 = LayoutUtf8(text);
    if (!utf8) return "it is not text";
    if (EndsInsideUtf8Character(text)) return "it ends inside a character";
    if (!HoldsStatement(*utf8)) return "it holds no statement of a report layout";
    return StatementProblem(*utf8);
}

std::string ReadLayoutFile(const std::string& path) {
    std::string bytes;
    try {
        bytes = sys::ReadRegularFile(path, kLayoutMaxBytes);
    } catch (const sys::RegularFileError& e) {
        if (e.missing()) throw vb::VbError(vb::err::FileNotFound, "File not found");
        // Said as a part of the message's sentence: "it is a folder, not a file".
        std::string reason = e.reason();
        if (!reason.empty()) reason[0] = static_cast<char>(std::tolower(reason[0]));
        throw vb::VbError(vb::err::BadFileFormat, LayoutNotReadMessage(path, reason));
    }
    if (const std::string problem = LayoutProblem(bytes); !problem.empty())
        throw vb::VbError(vb::err::BadFileFormat, LayoutNotReadMessage(path, problem));
    return *LayoutUtf8(bytes);
}

std::string LayoutNotReadMessage(const std::string& path, const std::string& problem) {
    return "The report layout " + path + " cannot be read: " + problem + ".";
}

}  // namespace kv::ui
