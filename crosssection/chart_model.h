#pragma once
// The data behind a cross-section chart: title, a data sheet of cells (text, integer and double
// kept apart) and the band fills of the window's template, some of which a plot may recolour.
// A 100 percent stacked area chart draws row r (r >= 2) as band r - 1, bottom up.
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <utility>
#include <variant>
#include <vector>

namespace kv::crosssection {

struct Rgb {
    int r = 0, g = 0, b = 0;
    bool operator==(const Rgb&) const = default;
};
inline constexpr Rgb kWhite{255, 255, 255};
inline constexpr Rgb kBlack{0, 0, 0};

// Stripes are thin down-diagonal lines, grid a dark grid: each in `fore` on `back`.
enum class FillStyle { Solid, Stripes, Grid };
struct BandFill {
    FillStyle style = FillStyle::Solid;
    Rgb fore;
    Rgb back;
    bool operator==(const BandFill&) const = default;
};
inline BandFill Solid(Rgb c) {
    return {FillStyle::Solid, c, c};
}
inline BandFill Stripes(Rgb fore, Rgb back) {
    return {FillStyle::Stripes, fore, back};
}
inline BandFill Grid(Rgb fore, Rgb back) {
    return {FillStyle::Grid, fore, back};
}

// Empty, text, integer or double, stored as given.
using Cell = std::variant<std::monostate, std::string, int, double>;

class ChartModel {
  public:
    // The template: band fills bottom up; every band's row starts blank (" ", 0, 0).
    explicit ChartModel(std::vector<BandFill> fills = {});

    void setHasTitle(bool on) { hasTitle_ = on; }
    bool hasTitle() const { return hasTitle_; }
    void setTitle(std::string text) { title_ = std::move(text); }
    const std::string& title() const { return title_; }

    // Rows and columns count from 1. Reading a cell never written gives the empty cell.
    void setCell(int row, int column, Cell value);
    const Cell& cell(int row, int column) const;
    // The last row holding anything (at least the template's band rows plus row 1).
    int lastRow() const;

    // The fill of series n (n >= 1): a colour set by a plot, else the template's, else none
    // (the chart's automatic fill).
    std::optional<BandFill> seriesFill(int series) const;
    void setSeriesColor(int series, Rgb color);
    // Gives series n its template fill back.
    void restoreSeriesFill(int series);

    // A cell as the chart reads it: numbers as they are, text as a number when it is one, else 0.
    static double numberOf(const Cell& cell);
    // Column 1 of a row as text ("" when it holds none).
    std::string seriesName(int row) const;

    // Called after a plot has finished writing, so a view can redraw once.
    void setChangedHandler(std::function<void()> handler) { changed_ = std::move(handler); }
    void notifyChanged() const {
        if (changed_) changed_();
    }

  private:
    std::vector<BandFill> fills_;
    std::map<int, Rgb> colors_;
    std::map<std::pair<int, int>, Cell> cells_;
    bool hasTitle_ = false;
    std::string title_;
    std::function<void()> changed_;
};

}  // namespace kv::crosssection
