#include "platform/ui/report_pages.h"

#include <sys/stat.h>

#include <QBuffer>
#include <QFont>
#include <QFontMetricsF>
#include <QPageLayout>
#include <QPageSize>
#include <QPagedPaintDevice>
#include <QPainter>
#include <QPdfWriter>
#include <QTextLayout>
#include <QTextOption>
#include <algorithm>
#include <cerrno>
#include <string_view>
#include <vector>

#include "platform/sys/regular_file.h"
#include "platform/sys/replace_file.h"
#include "platform/ui/column_widths.h"
#include "platform/vb/vb_error.h"

namespace kv::ui {

namespace {

// Error numbers of a file that cannot be written: the disk is full, any other reason.
constexpr int kDiskFull = 61;
constexpr int kFileAccess = 75;

QString Q(const std::string& s) {
    return QString::fromStdString(s);
}

// What one step of the page flow draws.
enum class ItemKind { Title, Heading, Field, Text, GridHeader, GridRow };

struct Item {
    ItemKind kind;
    int block = -1;  // index into the document's blocks; -1 for the title
    int row = -1;    // GridRow: index into the block's rows
    double height = 0;
    bool keepWithNext = false;
};

struct Placed {
    int item;
    double y;
};

constexpr double kLabelShare = 0.45;  // of the text width, for the labels of field lines
constexpr double kBodyPoints = 9.5;   // the type of field lines and texts
// A grid's type in points; where its figures do not fit the page it gets smaller by steps of this
// factor, down to the least size.
constexpr double kGridPoints = 9;
constexpr double kGridShrink = 0.95;
constexpr double kLeastGridPoints = 1;
// The margin of a grid's cell on each side, in points.
constexpr double kCellPadPoints = 3;
// The resolution at which a grid's printed columns are measured for their shares of the page.
constexpr int kShareResolution = 1200;
// The page number a page line is measured with: room for the widest one.
constexpr int kWidestPage = 9999;

// A text laid out in lines of a given width, drawn as it was measured: broken between words or
// after a hyphen, and inside a word only where that word alone is wider than a line, so that no
// text runs past its column or the margin.
class Wrapped {
  public:
    Wrapped(const QString& text, const QFont& font, QPaintDevice& device, double width,
            Qt::Alignment align = Qt::AlignLeft)
        : layout_(QString(text).replace(QLatin1Char('\n'), QChar::LineSeparator), font, &device) {
        QTextOption option(align & Qt::AlignHorizontal_Mask);
        option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
        layout_.setTextOption(option);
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
        }
        layout_.endLayout();
        height_ = std::max(y, metrics.height());
    }
    Wrapped(const Wrapped&) = delete;
    Wrapped& operator=(const Wrapped&) = delete;

    double height() const { return height_; }
    // Draws the text with its first line's top at y, or its last line's bottom at y + h when
    // the alignment says Qt::AlignBottom.
    void draw(QPainter& p, double x, double y, double h, Qt::Alignment align) const {
        layout_.draw(&p, QPointF(x, align & Qt::AlignBottom ? y + h - height_ : y));
    }

  private:
    QTextLayout layout_;
    double height_ = 0;
};

// A grid's type and the widths of its columns.
struct GridType {
    double points = kGridPoints;
    std::vector<double> widths;
};

// The report's type: DejaVu Sans, without ligatures, so that the text copied out of a PDF reads
// as it was written ("fi").
QFont ReportFont(double size, bool isBold) {
    QFont f(QStringLiteral("DejaVu Sans"));
    f.setStyleHint(QFont::SansSerif, QFont::PreferNoShaping);
    f.setPointSizeF(size);
    f.setBold(isBold);
    return f;
}

// A grid's columns on a device `width` pixels wide from what its cells and headings need
// (ShareColumnWidths), in the largest type up to the grid's own in which its figures fit whole.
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

}  // namespace

struct ReportPages::Layout {
    const ReportDocument& doc;
    QPaintDevice& device;
    double width = 0;  // printable area, device pixels
    double height = 0;
    double point = 1;  // device pixels per point
    QFont body, heading, title, small, continuedTitle;
    std::vector<GridType> grids;  // per block; grids only
    std::vector<Item> items;
    std::vector<std::vector<Placed>> pages;
    double headerHeight = 0;
    double footerHeight = 0;
    double continuedHeight = 0;

    Layout(const ReportDocument& d, QPaintDevice& dev) : doc(d), device(dev) {}

    QFont font(double size, bool isBold) const { return ReportFont(size, isBold); }

    double textHeight(const QFont& f, double w, const QString& text) const {
        return Wrapped(text, f, device, w).height();
    }

    void drawText(QPainter& p, const QFont& f, const QRectF& r, Qt::Alignment align,
                  const QString& text) const {
        Wrapped(text, f, device, r.width(), align).draw(p, r.left(), r.top(), r.height(), align);
    }

    double pad() const { return kCellPadPoints * point; }

    GridType gridColumns(const ReportBlock& b) const { return GridColumns(b, device, width); }

    double rowHeight(const QFont& f, const std::vector<double>& widths,
                     const std::vector<std::string>& cells) const {
        double h = QFontMetricsF(f, &device).height();
        for (size_t c = 0; c < cells.size() && c < widths.size(); ++c)
            h = std::max(h, textHeight(f, widths[c] - 2 * pad(), Q(cells[c])));
        return h + 2 * pad();
    }

    void buildItems() {
        const double labelWidth = width * kLabelShare;
        if (!doc.title.empty() || !doc.subtitle.empty()) {
            double h = 0;
            if (!doc.title.empty()) h += textHeight(title, width, Q(doc.title)) + 2 * point;
            if (!doc.subtitle.empty()) h += textHeight(body, width, Q(doc.subtitle));
            items.push_back({ItemKind::Title, -1, -1, h + 8 * point, false});
        }
        grids.assign(doc.blocks.size(), {});
        for (size_t i = 0; i < doc.blocks.size(); ++i) {
            const ReportBlock& b = doc.blocks[i];
            const int index = static_cast<int>(i);
            switch (b.kind) {
                case ReportBlock::Kind::Heading:
                    items.push_back({ItemKind::Heading, index, -1,
                                     textHeight(heading, width, Q(b.text)) + 9 * point,
                                     b.keepWithNext});
                    break;
                case ReportBlock::Kind::Field: {
                    const double h = std::max(textHeight(body, labelWidth - 6 * point, Q(b.label)),
                                              textHeight(body, width - labelWidth, Q(b.text)));
                    items.push_back({ItemKind::Field, index, -1, h + 1 * point, b.keepWithNext});
                    break;
                }
                case ReportBlock::Kind::Text:
                    items.push_back({ItemKind::Text, index, -1,
                                     textHeight(body, width, Q(b.text)) + 4 * point,
                                     b.keepWithNext});
                    break;
                case ReportBlock::Kind::Grid: {
                    grids[i] = gridColumns(b);
                    const GridType& type = grids[i];
                    items.push_back({ItemKind::GridHeader, index, -1,
                                     rowHeight(font(type.points, true), type.widths, b.headers),
                                     !b.rows.empty()});
                    for (size_t r = 0; r < b.rows.size(); ++r) {
                        double h = rowHeight(font(type.points, false), type.widths, b.rows[r]);
                        if (r + 1 == b.rows.size()) h += 6 * point;
                        items.push_back({ItemKind::GridRow, index, static_cast<int>(r), h,
                                         b.keepWithNext && r + 1 == b.rows.size()});
                    }
                    break;
                }
            }
        }
    }

    double bodyTop(size_t page) const { return headerHeight + (page > 0 ? continuedHeight : 0); }
    double bodyBottom() const { return height - footerHeight; }

    // The height of the item and of every item it keeps on its page.
    double chainHeight(size_t i) const {
        double h = items[i].height;
        while (items[i].keepWithNext && i + 1 < items.size()) h += items[++i].height;
        return h;
    }

    int headerItemOf(int block) const {
        for (size_t k = 0; k < items.size(); ++k)
            if (items[k].kind == ItemKind::GridHeader && items[k].block == block)
                return static_cast<int>(k);
        return -1;
    }

    // Whether the item cannot start at y: the lines it keeps with do not fit below it, and they
    // would fit on a page of their own; lines too many for any page only need the item itself,
    // and a heading its next line, to fit.
    bool breaksBefore(size_t i, double y) const {
        const double chain = chainHeight(i);
        if (chain <= bodyBottom() - bodyTop(1)) return y + chain > bodyBottom();
        double own = items[i].height;
        if (items[i].kind == ItemKind::Heading && i + 1 < items.size()) own += items[i + 1].height;
        return y + own > bodyBottom();
    }

    void paginate() {
        pages.assign(1, {});
        double y = bodyTop(0);
        for (size_t i = 0; i < items.size(); ++i) {
            const bool pageHasItems = !pages.back().empty();
            if (pageHasItems && breaksBefore(i, y)) {
                pages.emplace_back();
                y = bodyTop(pages.size() - 1);
                // A grid that runs on repeats its column headings.
                if (items[i].kind == ItemKind::GridRow) {
                    const int header = headerItemOf(items[i].block);
                    if (header >= 0) {
                        pages.back().push_back({header, y});
                        y += items[static_cast<size_t>(header)].height;
                    }
                }
            }
            pages.back().push_back({static_cast<int>(i), y});
            y += items[i].height;
        }
    }

    void measure() {
        const QRect area(0, 0, device.width(), device.height());
        width = area.width();
        height = area.height();
        point = device.logicalDpiY() / 72.0;
        body = font(kBodyPoints, false);
        heading = font(11, true);
        title = font(16, true);
        small = font(8, false);
        continuedTitle = font(11, true);
        headerHeight = doc.header.empty() ? 0 : pageLineHeight(doc.header) + 10 * point;
        footerHeight = doc.footer.empty() ? 0 : pageLineHeight(doc.footer) + 10 * point;
        continuedHeight =
            textHeight(continuedTitle, width, Q(doc.title + " (continued)")) +
            (doc.continued.empty()
                 ? 0
                 : textHeight(small, width, Q(PageText(doc.continued, kWidestPage, kWidestPage)))) +
            10 * point;
        buildItems();
        paginate();
    }

    // A page line's right text keeps its line; its left text wraps in the width beside it.
    double pageLineRightWidth(const PageLine& line) const {
        const QString right = Q(PageText(line.right, kWidestPage, kWidestPage));
        if (right.isEmpty()) return 0;
        return std::min(width / 2, QFontMetricsF(small, &device).horizontalAdvance(right) + point);
    }
    double pageLineLeftWidth(const PageLine& line) const {
        const double right = pageLineRightWidth(line);
        return right > 0 ? width - right - 12 * point : width;
    }
    double pageLineHeight(const PageLine& line) const {
        const auto text = [](const std::string& t) {
            return Q(PageText(t, kWidestPage, kWidestPage));
        };
        return std::max(textHeight(small, pageLineLeftWidth(line), text(line.left)),
                        textHeight(small, pageLineRightWidth(line), text(line.right)));
    }

    void paintPageLine(QPainter& p, const PageLine& line, double top, int page) const {
        const int count = static_cast<int>(pages.size());
        const double right = pageLineRightWidth(line);
        drawText(p, small, QRectF(0, top, pageLineLeftWidth(line), 0), Qt::AlignLeft,
                 Q(PageText(line.left, page, count)));
        drawText(p, small, QRectF(width - right, top, right, 0), Qt::AlignRight,
                 Q(PageText(line.right, page, count)));
    }

    void paintFurniture(QPainter& p, int page) const {
        const int count = static_cast<int>(pages.size());
        p.setPen(QPen(Qt::black, 0.5 * point));
        if (!doc.header.empty()) {
            paintPageLine(p, doc.header, 0, page);
            const double rule = pageLineHeight(doc.header) + 3 * point;
            p.drawLine(QPointF(0, rule), QPointF(width, rule));
        }
        if (!doc.footer.empty()) {
            const double top = height - pageLineHeight(doc.footer);
            p.drawLine(QPointF(0, top - 3 * point), QPointF(width, top - 3 * point));
            paintPageLine(p, doc.footer, top, page);
        }
        if (page > 1) {
            double y = headerHeight;
            const QString caption = Q(doc.title + " (continued)");
            drawText(p, continuedTitle, QRectF(0, y, width, 0), Qt::AlignLeft, caption);
            y += textHeight(continuedTitle, width, caption);
            if (!doc.continued.empty())
                drawText(p, small, QRectF(0, y, width, 0), Qt::AlignLeft,
                         Q(PageText(doc.continued, page, count)));
        }
    }

    void paintGridRow(QPainter& p, const ReportBlock& b, const GridType& type,
                      const std::vector<std::string>& cells, double y, double h,
                      bool isHeader) const {
        const QFont f = font(type.points, isHeader);
        double x = 0;
        for (size_t c = 0; c < cells.size() && c < type.widths.size(); ++c) {
            // A heading stands over its column as the numbers below it do.
            const bool right = c < b.numeric.size() && b.numeric[c];
            const Qt::Alignment align = (right ? Qt::AlignRight : Qt::AlignLeft) |
                                        (isHeader ? Qt::AlignBottom : Qt::AlignTop);
            drawText(p, f, QRectF(x + pad(), y + pad(), type.widths[c] - 2 * pad(), h - 2 * pad()),
                     align, Q(cells[c]));
            x += type.widths[c];
        }
    }

    void paintItem(QPainter& p, const Item& item, double y) const {
        const double labelWidth = width * kLabelShare;
        if (item.kind == ItemKind::Title) {
            double top = y;
            if (!doc.title.empty()) {
                drawText(p, title, QRectF(0, top, width, 0), Qt::AlignHCenter, Q(doc.title));
                top += textHeight(title, width, Q(doc.title)) + 2 * point;
            }
            if (!doc.subtitle.empty())
                drawText(p, body, QRectF(0, top, width, 0), Qt::AlignHCenter, Q(doc.subtitle));
            return;
        }
        const ReportBlock& b = doc.blocks[static_cast<size_t>(item.block)];
        switch (item.kind) {
            case ItemKind::Heading:
                drawText(p, heading, QRectF(0, y + 7 * point, width, 0), Qt::AlignLeft, Q(b.text));
                break;
            case ItemKind::Field:
                drawText(p, body, QRectF(0, y, labelWidth - 6 * point, 0), Qt::AlignLeft,
                         Q(b.label));
                drawText(p, body, QRectF(labelWidth, y, width - labelWidth, 0), Qt::AlignLeft,
                         Q(b.text));
                break;
            case ItemKind::Text:
                drawText(p, body, QRectF(0, y, width, 0), Qt::AlignLeft, Q(b.text));
                break;
            case ItemKind::GridHeader: {
                const GridType& type = grids[static_cast<size_t>(item.block)];
                paintGridRow(p, b, type, b.headers, y, item.height, true);
                p.setPen(QPen(Qt::black, 0.75 * point));
                p.drawLine(QPointF(0, y + item.height), QPointF(width, y + item.height));
                break;
            }
            case ItemKind::GridRow: {
                const GridType& type = grids[static_cast<size_t>(item.block)];
                const auto& cells = b.rows[static_cast<size_t>(item.row)];
                const double rowH = rowHeight(font(type.points, false), type.widths, cells);
                paintGridRow(p, b, type, cells, y, rowH, false);
                p.setPen(QPen(Qt::gray, 0.25 * point));
                p.drawLine(QPointF(0, y + rowH), QPointF(width, y + rowH));
                break;
            }
            case ItemKind::Title:
                break;
        }
        p.setPen(QPen(Qt::black));
    }
};

QPageLayout ReportPageLayout() {
    return QPageLayout(QPageSize(QPageSize::Letter), QPageLayout::Portrait,
                       QMarginsF(0.75, 0.75, 0.75, 0.75), QPageLayout::Inch);
}

ReportPages::ReportPages(const ReportDocument& doc, QPagedPaintDevice& device)
    : layout_(std::make_unique<Layout>(doc, device)) {
    layout_->measure();
}

ReportPages::~ReportPages() = default;

int ReportPages::pageCount() const {
    return static_cast<int>(layout_->pages.size());
}

void ReportPages::paintPage(QPainter& painter, int page) const {
    if (page < 1 || page > pageCount()) return;
    painter.save();
    painter.setPen(QPen(Qt::black));
    layout_->paintFurniture(painter, page);
    for (const Placed& placed : layout_->pages[static_cast<size_t>(page - 1)])
        layout_->paintItem(painter, layout_->items[static_cast<size_t>(placed.item)], placed.y);
    painter.restore();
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
    QString result;
    QString word;
    const auto flush = [&] {
        if (metrics.horizontalAdvance(word) <= column) {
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

int PrintReportPages(const ReportDocument& doc, QPagedPaintDevice& device) {
    device.setPageLayout(ReportPageLayout());
    const ReportPages pages(doc, device);
    QPainter painter;
    if (!painter.begin(&device)) return 0;
    for (int page = 1; page <= pages.pageCount(); ++page) {
        if (page > 1) device.newPage();
        pages.paintPage(painter, page);
    }
    painter.end();
    return pages.pageCount();
}

int PrintReportToPdf(const ReportDocument& doc, const QString& path, const QString& title,
                     int resolution) {
    // The pages are made in memory first, so that nothing but a whole PDF takes the name.
    QBuffer pdf;
    pdf.open(QIODevice::WriteOnly);
    int pages = 0;
    {
        QPdfWriter writer(&pdf);
        writer.setResolution(resolution);
        writer.setTitle(title);
        pages = PrintReportPages(doc, writer);
    }
    if (pages <= 0) return 0;
    const std::string target = path.toStdString();
    const auto refused = [&](const std::string& reason) {
        return "the report could not be written to " + target + " (" + reason + ")";
    };
    try {
        // Something that is no file (a named pipe, a folder) is never replaced by one.
        const std::string file = sys::FollowLinks(target);
        struct stat st {};
        if (::lstat(file.c_str(), &st) == 0 && !S_ISREG(st.st_mode))
            throw vb::VbError(kFileAccess, refused(sys::NotRegularFileReason(file)));
        // A link keeps its place: the file it leads to is written, as a project save does. Only
        // a stale temporary that is a PDF is a killed print's.
        sys::ReplaceFileSafely(
            file, std::string_view(pdf.data().constData(), static_cast<size_t>(pdf.data().size())),
            sys::Durability::Durable, 0, sys::kPdfSignature);
    } catch (const sys::FileReplaceError& e) {
        throw vb::VbError(e.code() == ENOSPC || e.code() == EDQUOT ? kDiskFull : kFileAccess,
                          refused(e.reason()));
    }
    return pages;
}

}  // namespace kv::ui
