#include "platform/ui/report_text_lines.h"

#include <QFont>
#include <QFontMetricsF>
#include <QPaintDevice>
#include <QPainter>
#include <QTextOption>
#include <algorithm>

namespace kv::ui {

namespace {

// Of a text cut to a few lines, no more than this many characters are measured, so that a text
// of a megabyte is cut as fast as a short one: far more than a few lines hold.
constexpr qsizetype kFurnitureChars = 4096;
constexpr QChar kEllipsis(0x2026);

QTextOption WrapOption(Qt::Alignment align) {
    QTextOption option(align & Qt::AlignHorizontal_Mask);
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    return option;
}

// The text as it is wrapped: a line break is a line separator of the layout.
QString LaidText(const QString& text) {
    return QString(text).replace(QLatin1Char('\n'), QChar::LineSeparator);
}

}  // namespace

// The text cut so that, wrapped in lines of the width, it takes at most maxLines of them: its
// last line ends in an ellipsis where the text goes on; a text that fits is returned as it is.
QString CappedToLines(const QString& text, const QFont& font, QPaintDevice& device, double width,
                      int maxLines) {
    bool cut = text.size() > kFurnitureChars;
    const QString laid = LaidText(text.left(kFurnitureChars));
    QTextLayout layout(laid, font, &device);
    layout.setTextOption(WrapOption(Qt::AlignLeft));
    // The lines before the last one stay as they are.
    qsizetype start = 0;
    layout.beginLayout();
    for (int n = 0; n + 1 < maxLines; ++n) {
        QTextLine line = layout.createLine();
        if (!line.isValid()) break;
        line.setLineWidth(std::max(width, 1.0));
        start = line.textStart() + line.textLength();
    }
    layout.endLayout();
    QString last = laid.mid(start);
    if (const qsizetype end = last.indexOf(QChar::LineSeparator); end >= 0) {
        cut = cut || end + 1 < last.size();
        last.truncate(end);
    }
    const QFontMetricsF metrics(font, &device);
    if (!cut && metrics.horizontalAdvance(last) <= width) return text;
    last = metrics.elidedText(cut ? last + kEllipsis : last, Qt::ElideRight, width);
    QString kept = laid.left(start);
    if (!kept.isEmpty() && kept.back() != QChar::LineSeparator) kept += QChar::LineSeparator;
    return kept + last;
}

WrappedText::WrappedText(const QString& text, const QFont& font, QPaintDevice& device, double width,
                         Qt::Alignment align)
    : layout_(LaidText(text), font, &device) {
    layout_.setTextOption(WrapOption(align));
    const QFontMetricsF metrics(font, &device);
    // Lines spaced as QPainter spaces wrapped text.
    const double leading = metrics.leading();
    double y = -leading;
    const QString& laid = layout_.text();
    layout_.beginLayout();
    for (QTextLine line = layout_.createLine(); line.isValid(); line = layout_.createLine()) {
        line.setLineWidth(std::max(width, 1.0));
        // A word broken right before one of its hyphens would leave the hyphen alone on the
        // next line (the word breaks after it again): the hyphen takes the letter before it.
        const int end = line.textStart() + line.textLength();
        if (end < laid.size() && laid[end] == QLatin1Char('-') && line.textLength() > 1 &&
            !laid[end - 1].isSpace())
            line.setNumColumns(line.textLength() - 1);
        y += leading;
        line.setPosition(QPointF(0, y));
        y += line.height();
        bottoms_.push_back(y);
    }
    layout_.endLayout();
    height_ = std::max(y, metrics.height());
}

void WrappedText::draw(QPainter& p, double x, double y, double h, Qt::Alignment align) const {
    layout_.draw(&p, QPointF(x, align & Qt::AlignBottom ? y + h - height_ : y));
}

void WrappedText::drawLines(QPainter& p, double x, double y, double from, double to) const {
    // The first line whose bottom lies below `from`.
    auto at = std::upper_bound(bottoms_.begin(), bottoms_.end(), from + kEdge);
    for (int i = static_cast<int>(at - bottoms_.begin()); i < layout_.lineCount(); ++i) {
        const QTextLine line = layout_.lineAt(i);
        if (line.y() >= to - kEdge) break;
        if (line.y() >= from - kEdge) line.draw(&p, QPointF(x, y));
    }
}

}  // namespace kv::ui
