// Format patterns as the program database holds them, crossed with values. Input: a pattern on
// the first line, the value's text after it. The value is shown with that pattern and with every
// pattern of table Variable of the built program database. A shown number never reads "nan" or
// "inf", and with a pattern of the program's own kind (digits, grouping, decimals, percent) it
// reads back as the value rounded to the pattern's decimals.
#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <set>
#include <string>
#include <vector>

#include "platform/db/database.h"
#include "platform/vb/convert.h"

namespace {

using kv::vb::Variant;

void check(bool ok, const char* what, const std::string& pattern, const std::string& shown) {
    if (ok) return;
    std::fprintf(stderr, "format_pattern_fuzz: %s: pattern [%s] shows [%s]\n", what,
                 pattern.c_str(), shown.c_str());
    std::abort();
}

// Every distinct pattern of table Variable, read once.
const std::vector<std::string>& ProgramPatterns() {
    static const std::vector<std::string> patterns = [] {
        std::set<std::string> found;
        kv::db::Database::Options options;
        options.readOnly = true;
        auto program = kv::db::Database::Open(
            std::string(KV_FUZZ_PROGRAM_DIR) + "/DataBase/brax.tpl", options);
        auto rs = program->OpenRecordset("SELECT DISTINCT Format FROM Variable",
                                         kv::db::RecordsetType::Snapshot);
        for (; !rs->Eof(); rs->MoveNext()) {
            const Variant v = rs->Field(0);
            found.insert(v.isNull() ? std::string() : v.toString());
        }
        return std::vector<std::string>(found.begin(), found.end());
    }();
    return patterns;
}

// The decimals of a pattern of the program's kind ("#,##0.00" 2, "0%" 0), -1 for any other.
int Decimals(const std::string& pattern, bool& percent) {
    percent = !pattern.empty() && pattern.back() == '%';
    const std::string body = percent ? pattern.substr(0, pattern.size() - 1) : pattern;
    if (body.empty()) return -1;
    const size_t dot = body.find('.');
    for (size_t i = 0; i < body.size(); ++i) {
        const char c = body[i];
        const bool integerPart = dot == std::string::npos || i < dot;
        if (i == dot) continue;
        if (c == '0' || c == '#') continue;
        // Grouping stands between digit placeholders, as in "#,##0"; a comma at an end is not ours.
        const auto digitAt = [&](size_t k) {
            return k < body.size() && (body[k] == '0' || body[k] == '#');
        };
        if (c == ',' && integerPart && i > 0 && digitAt(i - 1) && digitAt(i + 1)) continue;
        return -1;
    }
    if (body.find('0') == std::string::npos && body.find('#') == std::string::npos) return -1;
    return dot == std::string::npos ? 0 : static_cast<int>(body.size() - dot - 1);
}

bool LooksNonFinite(const std::string& s) {
    for (const char* word : {"nan", "inf", "NaN", "Inf", "INF", "NAN"})
        if (s.find(word) != std::string::npos) return true;
    return false;
}

void Show(double value, const std::string& pattern) {
    const std::string shown = kv::vb::Format(value, pattern);
    // A pattern's literal letters may spell the words themselves, even between digits.
    const bool letters = std::any_of(pattern.begin(), pattern.end(),
                                     [](unsigned char c) { return std::isalpha(c) != 0; });
    check(letters || !LooksNonFinite(shown), "a non-finite text", pattern, shown);
    bool percent = false;
    const int decimals = Decimals(pattern, percent);
    // Beyond 15 digits a double has no more to show; the program's values stay far below.
    if (decimals < 0 || decimals > 15 || std::fabs(value) > 1e15) return;
    std::string digits = shown;
    if (percent) {
        check(!digits.empty() && digits.back() == '%', "percent sign lost", pattern, shown);
        digits.pop_back();
    }
    // A pattern of '#' digits alone shows no digit for a value that rounds to 0 ("#," and "#."
    // of 0 show "" and ".").
    if (digits.find_first_of("0123456789") == std::string::npos &&
        pattern.find('0') == std::string::npos &&
        std::fabs(percent ? value * 100 : value) < std::pow(10.0, -decimals) / 2 * (1 + 1e-9))
        return;
    const auto back = kv::vb::ParseNumber(digits);
    check(back.has_value(), "does not read back as a number", pattern, shown);
    const double expected = percent ? value * 100 : value;
    const double step = std::pow(10.0, -decimals);
    const double slack = step / 2 * (1 + 1e-9) + std::fabs(expected) * 1e-14;
    check(std::fabs(*back - expected) <= slack, "reads back as another number", pattern, shown);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string input(reinterpret_cast<const char*>(data), size);
    const size_t newline = input.find('\n');
    const std::string pattern = input.substr(0, newline);
    const std::string text = newline == std::string::npos ? "" : input.substr(newline + 1);

    double value = 0;
    if (const auto n = kv::vb::ParseNumber(text); n && std::isfinite(*n)) value = *n;
    Show(value, pattern);
    for (const std::string& p : ProgramPatterns()) Show(value, p);

    // The value as text, as a field holds it: a number is shown as one, other text unchanged.
    const std::string shown = kv::vb::Format(Variant(text), pattern);
    if (!kv::vb::ParseNumber(text)) check(shown == text, "text changed", pattern, shown);
    return 0;
}
