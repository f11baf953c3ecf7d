#include "platform/ui/column_widths.h"

#include <algorithm>
#include <array>
#include <sstream>

namespace kv::ui {

namespace {

// The least room of a text column: a text wraps inside its words down to this width.
constexpr const char* kTextRoom = "000000";

// The pieces of a word broken after each hyphen that a letter follows ("Full-Depth" gives
// "Full-" and "Depth"); a hyphen before a digit stays, so that "I-94" and "-3" hold together.
std::vector<std::string> Pieces(const std::string& word) {
    std::vector<std::string> pieces;
    size_t start = 0;
    for (size_t i = 1; i + 1 < word.size(); ++i) {
        const char next = word[i + 1];
        if (word[i] != '-' || (next >= '0' && next <= '9') || next == '-') continue;
        pieces.push_back(word.substr(start, i + 1 - start));
        start = i + 1;
    }
    pieces.push_back(word.substr(start));
    return pieces;
}

// The steps of giving way, widest first.
enum Step : size_t { kWhole, kWord, kPiece, kFigure };

// The needs of one column at each step, each at least as wide as the next step's.
std::array<double, 4> Steps(const ColumnNeeds& n, double gap) {
    std::array<double, 4> steps = {n.whole, n.word, n.piece, n.figure};
    for (size_t s = steps.size() - 1; s-- > 0;) steps[s] = std::max(steps[s], steps[s + 1]);
    for (double& w : steps) w += gap;
    return steps;
}

}  // namespace

void AddCell(ColumnNeeds& needs, const std::string& text, const TextMeasure& measure,
             CellKind kind) {
    std::istringstream words(text);
    for (std::string word; words >> word;) {
        const double wordWidth = measure(word);
        needs.word = std::max(needs.word, wordWidth);
        if (kind == CellKind::Figure) {
            needs.piece = std::max(needs.piece, wordWidth);
            needs.figure = std::max(needs.figure, wordWidth);
            continue;
        }
        for (const std::string& piece : Pieces(word)) {
            const double pieceWidth = measure(piece);
            needs.piece = std::max(needs.piece, pieceWidth);
            needs.figure = std::max(needs.figure, std::min(pieceWidth, measure(kTextRoom)));
        }
    }
    needs.whole = std::max(needs.whole, kind == CellKind::Heading ? needs.word : measure(text));
}

std::vector<ColumnNeeds> GridNeeds(const ReportBlock& grid, size_t columns, const TextMeasure& cell,
                                   const TextMeasure& heading, const std::string& least) {
    std::vector<ColumnNeeds> needs(columns);
    for (size_t c = 0; c < columns; ++c) {
        AddCell(needs[c], least, heading, CellKind::Heading);
        if (c < grid.headers.size()) AddCell(needs[c], grid.headers[c], heading, CellKind::Heading);
        const CellKind kind =
            c < grid.numeric.size() && grid.numeric[c] ? CellKind::Figure : CellKind::Text;
        for (const auto& row : grid.rows)
            if (c < row.size()) AddCell(needs[c], row[c], cell, kind);
    }
    return needs;
}

double LeastTotal(const std::vector<ColumnNeeds>& needs, double gap) {
    double total = 0;
    for (const ColumnNeeds& n : needs) total += Steps(n, gap).back();
    return total;
}

std::vector<double> ShareColumnWidths(const std::vector<ColumnNeeds>& needs, double gap,
                                      double width) {
    std::vector<std::array<double, 4>> steps;
    std::array<double, 4> totals{};
    for (const ColumnNeeds& n : needs) {
        steps.push_back(Steps(n, gap));
        for (size_t s = 0; s < totals.size(); ++s) totals[s] += steps.back()[s];
    }
    std::vector<double> widths;
    if (totals[kWhole] > 0 && totals[kWhole] <= width) {
        for (const auto& column : steps) widths.push_back(column[kWhole] * width / totals[kWhole]);
        return widths;
    }
    if (totals[kFigure] >= width) {
        for (const auto& column : steps) widths.push_back(column[kFigure]);
        return widths;
    }
    if (totals[kPiece] > width) {
        // Words break inside, the longest first: every column wider than a cap gives way down
        // to it (not below its figures), so that short words, the headings' among them, stay
        // whole while a long one wraps.
        const auto capped = [&](double cap) {
            double total = 0;
            for (const auto& column : steps)
                total += std::max(column[kFigure], std::min(column[kPiece], cap));
            return total;
        };
        double low = 0, high = width;
        for (int i = 0; i < 60; ++i) {
            const double cap = (low + high) / 2;
            if (capped(cap) > width)
                high = cap;
            else
                low = cap;
        }
        for (const auto& column : steps)
            widths.push_back(std::max(column[kFigure], std::min(column[kPiece], low)));
        return widths;
    }
    // Each column gets back a share of what it gave between the step that fits and the one
    // before it.
    const size_t step = totals[kWord] <= width ? kWord : kPiece;
    const double gave = totals[step - 1] - totals[step];
    const double share = gave > 0 ? (width - totals[step]) / gave : 0;
    for (const auto& column : steps)
        widths.push_back(column[step] + (column[step - 1] - column[step]) * share);
    return widths;
}

}  // namespace kv::ui
