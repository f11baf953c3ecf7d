#pragma once
// Report texts laid out in lines of a page's column: wrapped between words (inside a word only
// where it alone is wider than a line) and drawn as measured, a page's part at a time, and texts
// cut to a few lines with an ellipsis for the running page lines; the words of scripts whose
// letters take their forms from their neighbours are shaped, the rest is not.
#include <QList>
#include <QString>
#include <QTextLayout>
#include <Qt>
#include <vector>

class QFont;
class QPaintDevice;
class QPainter;

namespace kv::ui {

// A run of a text: where it starts and how many UTF-16 units it holds.
struct TextRun {
    qsizetype start = 0;
    qsizetype length = 0;
};
// The runs of the text that must be shaped to read: the words holding a letter of a script whose
// letters join, reorder or combine (Arabic, Hebrew, the Indic scripts, Thai ...) or a combining
// mark, neighbouring ones together; none for a text of Latin, Greek or Cyrillic letters alone.
// Type is laid out without shaping elsewhere, so that a long text costs little and Latin keeps
// no ligature ("fi" copied out of a PDF reads as written).
std::vector<TextRun> ShapedRuns(const QString& text);
// The format ranges that shape the runs of the text that need it, over type without shaping.
QList<QTextLayout::FormatRange> ShapedFormats(const QString& text);

// The text cut so that, wrapped in lines of the width, it takes at most maxLines of them: its
// last line ends in an ellipsis where the text goes on; a text that fits is returned as it is.
QString CappedToLines(const QString& text, const QFont& font, QPaintDevice& device, double width,
                      int maxLines);

// A text laid out in lines of a given width, drawn as it was measured: broken between words or
// after a hyphen, and inside a word only where that word alone is wider than a line, so that no
// text runs past its column or the margin. It is laid out once, however many pages it runs
// over, so that a long text costs its length once.
class WrappedText {
  public:
    WrappedText(const QString& text, const QFont& font, QPaintDevice& device, double width,
                Qt::Alignment align = Qt::AlignLeft);
    WrappedText(const WrappedText&) = delete;
    WrappedText& operator=(const WrappedText&) = delete;

    double height() const { return height_; }
    // The bottom of each line, from the text's top.
    const std::vector<double>& lineBottoms() const { return bottoms_; }
    // Draws the text with its first line's top at y, or its last line's bottom at y + h when
    // the alignment says Qt::AlignBottom.
    void draw(QPainter& p, double x, double y, double h, Qt::Alignment align) const;
    // Draws the lines whose tops lie from `from` to before `to` (from the text's top), the text's
    // top at (x, y): the part of a text that one page holds.
    void drawLines(QPainter& p, double x, double y, double from, double to) const;

  private:
    // Of the place of a line, what rounding may move it by, in device pixels.
    static constexpr double kEdge = 0.01;
    QTextLayout layout_;
    std::vector<double> bottoms_;
    double height_ = 0;
};

}  // namespace kv::ui
