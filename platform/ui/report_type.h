#pragma once
// The type of a printed report and the widths of its grids' columns in it, shared by the page
// layout and by the screen's measures of the page (a grid's column shares, where a field's text
// breaks inside a word).
#include <QFont>
#include <vector>

#include "platform/ui/report_layout.h"

class QPaintDevice;

namespace kv::ui {

// Of the text width, the share of the labels of field lines.
inline constexpr double kLabelShare = 0.45;
// The type of field lines and texts, in points.
inline constexpr double kBodyPoints = 9.5;
// A grid's type in points.
inline constexpr double kGridPoints = 9;
// The margin of a grid's cell on each side, in points.
inline constexpr double kCellPadPoints = 3;

// A grid's type and the widths of its columns.
struct GridType {
    double points = kGridPoints;
    std::vector<double> widths;
};

// The report's type of that size in points, bold or not.
QFont ReportFont(double size, bool isBold);

// A grid's columns on a device `width` pixels wide from what its cells and headings need, in the
// largest type up to the grid's own in which its figures fit whole (none: the least type).
GridType GridColumns(const ReportBlock& b, QPaintDevice& device, double width);

}  // namespace kv::ui
