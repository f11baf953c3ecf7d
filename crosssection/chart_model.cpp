/*
 * Stores the data sheet as a sparse map keyed by row and column, plus the template fills and any
 * colours a plot sets. The constructor seeds one row per template band, and reads go through cell,
 * lastRow and seriesName. seriesFill gives a plot's colour first, then the template fill.
 */
#include "crosssection/chart_model.h"

#include <algorithm>

#include "platform/vb/convert.h"

namespace kv::crosssection {

ChartModel::ChartModel(std::vector<BandFill> fills) : fills_(std::move(fills)) {
    for (int series = 1; series <= static_cast<int>(fills_.size()); ++series) {
        // Series n lives in row n + 1: name " " in column 1 and zeros in columns 2 and 3. These
        // seeded rows count toward lastRow.
        const int row = series + 1;
        cells_[{row, 1}] = std::string(" ");
        cells_[{row, 2}] = 0;
        cells_[{row, 3}] = 0;
    }
}

void ChartModel::setCell(int row, int column, Cell value) {
    // A row or column below 1 is ignored.
    if (row < 1 || column < 1) return;
    cells_[{row, column}] = std::move(value);
}

const Cell& ChartModel::cell(int row, int column) const {
    // A cell never written reads as a shared empty cell.
    static const Cell empty;
    auto it = cells_.find({row, column});
    return it == cells_.end() ? empty : it->second;
}

int ChartModel::lastRow() const {
    int last = 1;
    for (const auto& [key, value] : cells_)
        if (!std::holds_alternative<std::monostate>(value)) last = std::max(last, key.first);
    return last;
}

std::optional<BandFill> ChartModel::seriesFill(int series) const {
    // A plot's colour wins over the template and is drawn solid. Series outside the template with
    // no colour get none.
    if (auto it = colors_.find(series); it != colors_.end()) return Solid(it->second);
    if (series >= 1 && series <= static_cast<int>(fills_.size())) return fills_[series - 1];
    return std::nullopt;
}

void ChartModel::setSeriesColor(int series, Rgb color) {
    if (series >= 1) colors_[series] = color;
}

void ChartModel::restoreSeriesFill(int series) {
    colors_.erase(series);
}

double ChartModel::numberOf(const Cell& cell) {
    if (const int* i = std::get_if<int>(&cell)) return *i;
    if (const double* d = std::get_if<double>(&cell)) return *d;
    if (const std::string* s = std::get_if<std::string>(&cell)) {
        // Text that does not parse as a number, and an empty cell, both count as 0.
        if (auto n = vb::ParseNumber(*s)) return *n;
    }
    return 0.0;
}

std::string ChartModel::seriesName(int row) const {
    const Cell& c = cell(row, 1);
    if (const std::string* s = std::get_if<std::string>(&c)) return *s;
    return {};
}

}  // namespace kv::crosssection
