#pragma once
// Whether a printed or exported report lies inside its page's margins, as a reader checks it: the
// place of every word of a PDF file (pdftotext -bbox), and the cell edges and type size of every
// table row of an RTF file, against a letter page with 0.75 inch margins.
#include <cmath>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "pdf_text.h"
#include "platform/ui/report_layout.h"

namespace kvtest {

// A letter page in points (612 by 792) and its margins of 0.75 inch; half a point of slack for
// the rounding of the text's boxes.
constexpr double kPageWidthPt = 612;
constexpr double kPageHeightPt = 792;
constexpr double kMarginPt = 54;
constexpr double kSlackPt = 0.5;

// The words of a PDF file that lie, wholly or in part, outside the page's margins, each with its
// place ("5,0 at 590-612").
inline std::vector<std::string> WordsOutsideTheMargins(const std::vector<Box>& words) {
    std::vector<std::string> outside;
    for (const Box& w : words) {
        if (w.xMin < kMarginPt - kSlackPt || w.xMax > kPageWidthPt - kMarginPt + kSlackPt ||
            w.yMin < kMarginPt - kSlackPt || w.yMax > kPageHeightPt - kMarginPt + kSlackPt)
            outside.push_back(w.word + " at x " + std::to_string(w.xMin) + "-" +
                              std::to_string(w.xMax) + ", y " + std::to_string(w.yMin));
    }
    return outside;
}

// The text without its blanks.
inline std::string WithoutBlanks(const std::string& text) {
    std::string out;
    for (char c : text)
        if (c != ' ') out += c;
    return out;
}

// True when the text, its blanks left out, reads in the words of a PDF file one after the other
// (wrapped over lines, inside a word too): either as they come, or among the words that start at
// the left edge of the text's first word, as a text wrapped in a table's column does.
inline bool HoldsText(const std::vector<Box>& words, const std::string& text) {
    const std::string wanted = WithoutBlanks(text);
    std::string all;
    for (const Box& w : words) all += w.word;
    if (all.find(wanted) != std::string::npos) return true;
    for (const Box& first : words) {
        if (first.word.empty() || wanted.compare(0, first.word.size(), first.word) != 0) continue;
        std::string column;
        for (const Box& w : words)
            if (std::abs(w.xMin - first.xMin) < kSlackPt) column += w.word;
        if (column.find(wanted) != std::string::npos) return true;
    }
    return false;
}

// True when the word stands whole, as one word, in the PDF.
inline bool HoldsWord(const std::vector<Box>& words, const std::string& word) {
    for (const Box& w : words)
        if (w.word == word) return true;
    return false;
}

// One cell of an RTF table row: its left and right edges in twips from the left margin, its type
// in half points, its text as written, and whether it holds a figure (a right-aligned cell
// below the headings).
struct RtfCell {
    int left = 0;
    int right = 0;
    int halfPoints = 0;
    std::string text;
    bool figure = false;
};

// Every cell of every table row of an RTF document.
inline std::vector<RtfCell> RtfCells(const std::string& rtf) {
    std::vector<RtfCell> cells;
    const std::regex cellx(R"(\\cellx(\d+))");
    const std::regex cell(R"(\\pard\\plain\\intbl([^ ]*) (.*?)\\cell\n)");
    const std::regex size(R"(\\fs(\d+))");
    for (size_t at = rtf.find("\\trowd"); at != std::string::npos; at = rtf.find("\\trowd", at)) {
        const size_t end = rtf.find("\\row", at);
        const std::string row = rtf.substr(at, end - at);
        std::vector<int> edges{0};
        for (std::sregex_iterator it(row.begin(), row.end(), cellx), e; it != e; ++it)
            edges.push_back(std::stoi((*it)[1]));
        size_t c = 0;
        for (std::sregex_iterator it(row.begin(), row.end(), cell), e; it != e; ++it, ++c) {
            if (c + 1 >= edges.size()) continue;
            const std::string format = (*it)[1];
            std::smatch points;
            const int halfPoints =
                std::regex_search(format, points, size) ? std::stoi(points[1]) : 0;
            const bool figure =
                format.find("\\qr") != std::string::npos && format.find("\\b") == std::string::npos;
            cells.push_back({edges[c], edges[c + 1], halfPoints, (*it)[2], figure});
        }
        at = end;
    }
    return cells;
}

// The cells of an RTF document that reach past the text width of the page (12,240 twips less
// two margins of 1,080), or whose figures (the words of a figure cell) do not fit them on one
// line: a digit of the cell's type
// is 0.556 em wide (100 twips at 9 points) and the cell keeps a gap of 80 twips on both sides.
inline std::vector<std::string> RtfCellsPastTheirRoom(const std::string& rtf) {
    constexpr int kTextWidth = 12240 - 2 * 1080;
    std::vector<std::string> past;
    for (const RtfCell& c : RtfCells(rtf)) {
        const std::string where = "\"" + c.text + "\" in " + std::to_string(c.left) + "-" +
                                  std::to_string(c.right) + " at \\fs" +
                                  std::to_string(c.halfPoints);
        if (c.right > kTextWidth) past.push_back(where + " past the margin");
        std::istringstream words(c.text);
        for (std::string word; words >> word;) {
            const double twips = static_cast<double>(word.size()) * 100 * c.halfPoints / 18;
            if (c.figure && twips + 160 > c.right - c.left)
                past.push_back(where + ": " + word + " does not fit");
        }
    }
    return past;
}

}  // namespace kvtest
