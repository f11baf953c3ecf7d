#pragma once
// The widths of a grid's columns on a page, shared by the printed pages and the RTF export: each
// column as wide as its cells want, giving way step by step where the page is too narrow (a text
// wraps between words, then after a hyphen, then inside a word), and never narrower than its
// widest figure, which no line ever breaks.
#include <functional>
#include <string>
#include <vector>

#include "platform/ui/report_layout.h"

namespace kv::ui {

// The width of a text on one line, in any unit.
using TextMeasure = std::function<double(const std::string&)>;

// How wide a column must be at each step of giving way, its cells' margins left out.
struct ColumnNeeds {
    double whole = 0;   // every cell on one line; a heading's words one to a line
    double word = 0;    // its longest word (a run without a blank)
    double piece = 0;   // its longest piece of a word, a word broken after its hyphens
    double figure = 0;  // its widest figure, and a text's room for a few characters
};

// What a cell holds: a text, which wraps; a figure, whose words are never broken; a heading, a
// text that wraps between its words, so that only its longest word counts as its whole.
enum class CellKind { Text, Figure, Heading };

// Adds a cell's text to the needs of its column. An empty text adds nothing.
void AddCell(ColumnNeeds& needs, const std::string& text, const TextMeasure& measure,
             CellKind kind);

// The needs of the first `columns` columns of a grid (a block of kind Grid): each column's
// heading, measured by `heading`, and its cells, measured by `cell`, figures where the block's
// column holds figures; every column holds at least `least` as a heading ("": nothing).
std::vector<ColumnNeeds> GridNeeds(const ReportBlock& grid, size_t columns, const TextMeasure& cell,
                                   const TextMeasure& heading, const std::string& least = "");

// The total width of the columns when every one has given way as far as it can: its figures
// whole and `gap` (both of a cell's margins) beside them. Wider than the page: the type must get
// smaller, or a figure would be cut.
double LeastTotal(const std::vector<ColumnNeeds>& needs, double gap);

// The columns' widths sharing out `width`, each with `gap` beside its needs: when every cell fits
// on its line, the width shared in proportion to them; otherwise the first step of giving way
// whose total fits (no word broken, then words broken only after their hyphens), each column
// widened toward the step before in proportion to what it gave; past those, the longest pieces
// of words are broken first, every column cut to one cap but not below its figures; when not even
// the figures fit, their widths, however wide.
std::vector<double> ShareColumnWidths(const std::vector<ColumnNeeds>& needs, double gap,
                                      double width);

}  // namespace kv::ui
