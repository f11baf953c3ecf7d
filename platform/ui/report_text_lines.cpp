#include "platform/ui/report_text_lines.h"

#include <QFont>
#include <QFontMetricsF>
#include <QPaintDevice>
#include <QPainter>
#include <QTextCharFormat>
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

// Whether a character needs shaping to read: a combining mark, or a letter of a script other
// than those whose letters stand alone. Below U+0300 (Latin and its extensions) none does.
bool NeedsShaping(char32_t c) {
    if (c < 0x0300) return false;
    const QChar::Category category = QChar::category(c);
    if (category == QChar::Mark_NonSpacing || category == QChar::Mark_SpacingCombining ||
        category == QChar::Mark_Enclosing)
        return true;
    switch (QChar::script(c)) {
        case QChar::Script_Common:
        case QChar::Script_Inherited:
        case QChar::Script_Latin:
        case QChar::Script_Greek:
        case QChar::Script_Cyrillic:
        case QChar::Script_Armenian:
        case QChar::Script_Georgian:
        case QChar::Script_Han:
        case QChar::Script_Hiragana:
        case QChar::Script_Katakana:
        case QChar::Script_Bopomofo:
        case QChar::Script_Yi:
            return false;
        default:
            return true;
    }
}

}  // namespace

std::vector<TextRun> ShapedRuns(const QString& text) {
    std::vector<TextRun> runs;
    const qsizetype n = text.size();
    for (qsizetype i = 0; i < n; ++i) {
        if (text[i].unicode() < 0x0300) continue;
        char32_t c = text[i].unicode();
        if (text[i].isHighSurrogate() && i + 1 < n && text[i + 1].isLowSurrogate())
            c = QChar::surrogateToUcs4(text[i], text[i + 1]);
        if (!NeedsShaping(c)) continue;
        // The whole word is shaped, so that its letters join across a sign of no script.
        qsizetype start = i;
        while (start > 0 && !text[start - 1].isSpace()) --start;
        qsizetype end = i + 1;
        while (end < n && !text[end].isSpace()) ++end;
        // A word after the last run with nothing but blanks between joins it.
        bool joins = !runs.empty();
        for (qsizetype k = joins ? runs.back().start + runs.back().length : 0; joins && k < start;
             ++k)
            joins = text[k].isSpace();
        if (joins)
            runs.back().length = end - runs.back().start;
        else
            runs.push_back({start, end - start});
        i = end - 1;
    }
    return runs;
}

QList<QTextLayout::FormatRange> ShapedFormats(const QString& text) {
    QList<QTextLayout::FormatRange> formats;
    QTextCharFormat shaped;
    shaped.setFontStyleStrategy(QFont::PreferDefault);
    for (const TextRun& run : ShapedRuns(text))
        formats.append({static_cast<int>(run.start), static_cast<int>(run.length), shaped});
    return formats;
}

// The text cut so that, wrapped in lines of the width, it takes at most maxLines of them: its
// last line ends in an ellipsis where the text goes on; a text that fits is returned as it is.
QString CappedToLines(const QString& text, const QFont& font, QPaintDevice& device, double width,
                      int maxLines) {
    bool cut = text.size() > kFurnitureChars;
    const QString laid = LaidText(text.left(kFurnitureChars));
    QTextLayout layout(laid, font, &device);
    layout.setTextOption(WrapOption(Qt::AlignLeft));
    layout.setFormats(ShapedFormats(laid));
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
    layout_.setFormats(ShapedFormats(layout_.text()));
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
