#include "platform/ui/report_type.h"

#include <QBuffer>
#include <QFontMetricsF>
#include <QPaintDevice>
#include <QPdfWriter>
#include <algorithm>
#include <string>

#include "platform/ui/column_widths.h"
#include "platform/ui/report_pages.h"

namespace kv::ui {

namespace {

// Where its figures do not fit the page a grid's type gets smaller by steps of this factor, down
// to the least size.
constexpr double kGridShrink = 0.95;
constexpr double kLeastGridPoints = 1;
// The resolution at which a grid's printed columns are measured for their shares of the page.
constexpr int kShareResolution = 1200;

QString Q(const std::string& s) {
    return QString::fromStdString(s);
}

}  // namespace

// The report's type: DejaVu Sans, without ligatures, so that the text copied out of a PDF reads
// as it was written ("fi").
QFont ReportFont(double size, bool isBold) {
    QFont f(QStringLiteral("DejaVu Sans"));
    f.setStyleHint(QFont::SansSerif, QFont::PreferNoShaping);
    f.setPointSizeF(size);
    f.setBold(isBold);
    return f;
}

GridType GridColumns(const ReportBlock& b, QPaintDevice& device, double width) {
    const double point = device.logicalDpiY() / 72.0;
    // A cell's margins, and a point to spare, so that a figure measured to its width is not
    // wrapped by rounding.
    const double gap = 2 * kCellPadPoints * point + point;
    GridType type;
    std::vector<ColumnNeeds> needs;
    for (double size = kGridPoints;; size *= kGridShrink) {
        const QFontMetricsF cell(ReportFont(size, false), &device);
        const QFontMetricsF head(ReportFont(size, true), &device);
        const auto cellWidth = [&](const std::string& t) { return cell.horizontalAdvance(Q(t)); };
        const auto headWidth = [&](const std::string& t) { return head.horizontalAdvance(Q(t)); };
        needs = GridNeeds(b, b.headers.size(), cellWidth, headWidth);
        type.points = size;
        if (LeastTotal(needs, gap) <= width || size < kLeastGridPoints) break;
    }
    type.widths = ShareColumnWidths(needs, gap, width);
    return type;
}

std::vector<double> PrintedColumnShares(const ReportBlock& grid) {
    QBuffer sink;
    sink.open(QIODevice::WriteOnly);
    QPdfWriter writer(&sink);
    writer.setResolution(kShareResolution);
    writer.setPageLayout(ReportPageLayout());
    const double width = writer.width();
    std::vector<double> shares;
    if (width <= 0) return shares;
    for (double w : GridColumns(grid, writer, width).widths) shares.push_back(w / width);
    return shares;
}

double FieldLabelShare() {
    return kLabelShare;
}

QString FieldTextBreakable(const QString& text) {
    QBuffer sink;
    sink.open(QIODevice::WriteOnly);
    QPdfWriter writer(&sink);
    writer.setResolution(kShareResolution);
    writer.setPageLayout(ReportPageLayout());
    const double column = writer.width() * (1 - kLabelShare);
    const QFontMetricsF metrics(ReportFont(kBodyPoints, false), &writer);
    // A word of no more characters than the widest character fits is never measured, so that
    // a long text of words costs its length alone.
    const double widest = std::max(metrics.maxWidth(), 1.0);
    const auto fits = [&](const QString& w) {
        return w.size() * widest <= column || metrics.horizontalAdvance(w) <= column;
    };
    QString result;
    QString word;
    const auto flush = [&] {
        if (fits(word)) {
            result += word;
        } else {
            for (qsizetype i = 0; i < word.size(); ++i) {
                result += word[i];
                // Never between the halves of a character outside the basic plane.
                if (!word[i].isHighSurrogate() && i + 1 < word.size()) result += QChar(0x200B);
            }
        }
        word.clear();
    };
    for (const QChar c : text) {
        if (c.isSpace()) {
            flush();
            result += c;
        } else {
            // A line may end after a hyphen: each piece of a word counts by itself.
            word += c;
            if (c == QLatin1Char('-')) flush();
        }
    }
    flush();
    return result;
}

}  // namespace kv::ui
