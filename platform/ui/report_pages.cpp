#include "platform/ui/report_pages.h"

#include <QFont>
#include <QFontMetricsF>
#include <QPagedPaintDevice>
#include <QPainter>
#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "platform/ui/report_text_lines.h"
#include "platform/ui/report_type.h"

namespace kv::ui {

namespace {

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
    // Where a page may end inside the item, from its top: the bottoms of its lines but the last
    // (none: the item stays whole).
    std::vector<double> breaks;
};

// The part of an item that one page holds, from `from` to `to` (from the item's top), its top
// at y on the page.
struct Placed {
    int item;
    double y;
    double from = 0;
    double to = 0;
};

// The page number a page line is measured with: room for the widest one.
constexpr int kWidestPage = 9999;

// A page line or continuation text keeps to this many lines, so that the page keeps its room for
// the report; a text cut there ends in an ellipsis (the body prints it whole).
constexpr int kFurnitureLines = 3;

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
    // Per item, its texts laid out once: a field's label and text, a text, a grid row's cells.
    std::vector<std::vector<std::unique_ptr<WrappedText>>> texts;
    std::vector<std::vector<Placed>> pages;
    double headerHeight = 0;
    double footerHeight = 0;
    double continuedHeight = 0;

    Layout(const ReportDocument& d, QPaintDevice& dev) : doc(d), device(dev) {}

    QFont font(double size, bool isBold) const { return ReportFont(size, isBold); }

    double textHeight(const QFont& f, double w, const QString& text) const {
        return WrappedText(text, f, device, w).height();
    }

    void drawText(QPainter& p, const QFont& f, const QRectF& r, Qt::Alignment align,
                  const QString& text) const {
        WrappedText(text, f, device, r.width(), align)
            .draw(p, r.left(), r.top(), r.height(), align);
    }

    // A page line's or continuation's text, cut to the lines it may take.
    QString furniture(const QString& text, double w) const {
        return CappedToLines(text, small, device, w, kFurnitureLines);
    }

    double pad() const { return kCellPadPoints * point; }

    GridType gridColumns(const ReportBlock& b) const { return GridColumns(b, device, width); }

    std::unique_ptr<WrappedText> lay(const QFont& f, double w, const std::string& text,
                                     Qt::Alignment align = Qt::AlignLeft) const {
        return std::make_unique<WrappedText>(Q(text), f, device, w, align);
    }

    // Adds the item with its texts laid out, as tall as the tallest of them (at least `least`)
    // and `extra` more. A page may end between the lines of that text, which starts `offset`
    // below the item's top, unless the item stays whole.
    void addItem(Item item, std::vector<std::unique_ptr<WrappedText>> laid, double offset = 0,
                 double extra = 0, double least = 0, bool whole = false) {
        const WrappedText* tallest = nullptr;
        for (const auto& w : laid)
            if (!tallest || w->height() > tallest->height()) tallest = w.get();
        item.height = std::max(least, tallest ? tallest->height() : 0) + extra;
        if (tallest && !whole) {
            const auto& bottoms = tallest->lineBottoms();
            for (size_t k = 0; k + 1 < bottoms.size(); ++k)
                item.breaks.push_back(offset + bottoms[k]);
        }
        items.push_back(std::move(item));
        texts.push_back(std::move(laid));
    }

    void addGridRow(size_t block, int row) {
        const ReportBlock& b = doc.blocks[block];
        const GridType& type = grids[block];
        const bool isHeader = row < 0;
        const auto& cells = isHeader ? b.headers : b.rows[static_cast<size_t>(row)];
        const QFont f = font(type.points, isHeader);
        std::vector<std::unique_ptr<WrappedText>> laid;
        for (size_t c = 0; c < cells.size() && c < type.widths.size(); ++c) {
            const bool right = c < b.numeric.size() && b.numeric[c];
            laid.push_back(lay(f, type.widths[c] - 2 * pad(), cells[c],
                               right ? Qt::AlignRight : Qt::AlignLeft));
        }
        const bool last = !isHeader && static_cast<size_t>(row) + 1 == b.rows.size();
        const Item item{isHeader ? ItemKind::GridHeader : ItemKind::GridRow,
                        static_cast<int>(block),
                        row,
                        0,
                        isHeader ? !b.rows.empty() : b.keepWithNext && last,
                        {}};
        addItem(item, std::move(laid), pad(), 2 * pad() + (last ? 6 * point : 0),
                QFontMetricsF(f, &device).height(), isHeader);
    }

    void buildItems() {
        const double labelWidth = width * kLabelShare;
        if (!doc.title.empty() || !doc.subtitle.empty()) {
            double h = 0;
            if (!doc.title.empty()) h += textHeight(title, width, Q(doc.title)) + 2 * point;
            if (!doc.subtitle.empty()) h += textHeight(body, width, Q(doc.subtitle));
            addItem({ItemKind::Title, -1, -1, 0, false, {}}, {}, 0, h + 8 * point);
        }
        grids.assign(doc.blocks.size(), {});
        for (size_t i = 0; i < doc.blocks.size(); ++i) {
            const ReportBlock& b = doc.blocks[i];
            const Item item{ItemKind::Text, static_cast<int>(i), -1, 0, b.keepWithNext, {}};
            std::vector<std::unique_ptr<WrappedText>> laid;
            switch (b.kind) {
                case ReportBlock::Kind::Heading:
                    addItem({ItemKind::Heading, item.block, -1, 0, b.keepWithNext, {}}, {}, 0,
                            textHeight(heading, width, Q(b.text)) + 9 * point);
                    break;
                case ReportBlock::Kind::Field:
                    laid.push_back(lay(body, labelWidth - 6 * point, b.label));
                    laid.push_back(lay(body, width - labelWidth, b.text));
                    addItem({ItemKind::Field, item.block, -1, 0, b.keepWithNext, {}},
                            std::move(laid), 0, 1 * point);
                    break;
                case ReportBlock::Kind::Text:
                    laid.push_back(lay(body, width, b.text));
                    addItem(item, std::move(laid), 0, 4 * point);
                    break;
                case ReportBlock::Kind::Grid:
                    grids[i] = gridColumns(b);
                    addGridRow(i, -1);
                    for (size_t r = 0; r < b.rows.size(); ++r) addGridRow(i, static_cast<int>(r));
                    break;
            }
        }
    }

    double bodyTop(size_t page) const { return headerHeight + (page > 0 ? continuedHeight : 0); }
    double bodyBottom() const { return height - footerHeight; }
    // The room for the report on a page after the first.
    double pageRoom() const { return bodyBottom() - bodyTop(1); }

    // The height of the item and of every item it keeps on its page.
    double chainHeight(size_t i) const {
        double h = items[i].height;
        while (items[i].keepWithNext && i + 1 < items.size()) h += items[++i].height;
        return h;
    }

    // What of the item must fit where it starts: an item taller than a page starts with its first
    // line wherever that fits; any other item stays whole.
    double leadHeight(size_t i) const {
        const Item& item = items[i];
        return item.height > pageRoom() && !item.breaks.empty() ? item.breaks.front() : item.height;
    }

    int headerItemOf(int block) const {
        for (size_t k = 0; k < items.size(); ++k)
            if (items[k].kind == ItemKind::GridHeader && items[k].block == block)
                return static_cast<int>(k);
        return -1;
    }

    // Whether the item cannot start at y: the lines it keeps with do not fit below it, and they
    // would fit on a page of their own; lines too many for any page only need the item's start,
    // and a heading the next line's start, to fit.
    bool breaksBefore(size_t i, double y) const {
        const double chain = chainHeight(i);
        if (chain <= pageRoom()) return y + chain > bodyBottom();
        double own = leadHeight(i);
        if (items[i].kind == ItemKind::Heading && i + 1 < items.size()) own += leadHeight(i + 1);
        return y + own > bodyBottom();
    }

    // Starts a page; a grid whose row runs on repeats its column headings there.
    double newPage(size_t i) {
        pages.emplace_back();
        double y = bodyTop(pages.size() - 1);
        if (items[i].kind == ItemKind::GridRow) {
            const int header = headerItemOf(items[i].block);
            if (header >= 0) {
                const double h = items[static_cast<size_t>(header)].height;
                pages.back().push_back({header, y, 0, h});
                y += h;
            }
        }
        return y;
    }

    // Where the part of the item from `from` ends on a page with `room` left: at the last line
    // that fits, or (when none does) -1, or on a page holding nothing else at its first line.
    double partEnd(const Item& item, double from, double room, bool pageHasItems) const {
        const auto& breaks = item.breaks;
        auto past = std::upper_bound(breaks.begin(), breaks.end(), from + room);
        if (past != breaks.begin() && *(past - 1) > from) return *(past - 1);
        if (pageHasItems) return -1;
        const auto next = std::upper_bound(breaks.begin(), breaks.end(), from);
        return next == breaks.end() ? item.height : *next;
    }

    void paginate() {
        pages.assign(1, {});
        double y = bodyTop(0);
        for (size_t i = 0; i < items.size(); ++i) {
            if (!pages.back().empty() && breaksBefore(i, y)) y = newPage(i);
            // An item taller than what is left of the page goes on over the following pages,
            // broken between its lines, so that no line lies over the footer or off the page.
            const Item& item = items[i];
            bool fresh = pages.back().empty();  // nothing but repeated column headings above
            for (double from = 0;;) {
                const double room = bodyBottom() - y;
                if (item.height - from <= room || item.breaks.empty()) {
                    pages.back().push_back({static_cast<int>(i), y, from, item.height});
                    y += item.height - from;
                    break;
                }
                const double to = partEnd(item, from, room, !fresh);
                if (to > from) {
                    pages.back().push_back({static_cast<int>(i), y, from, to});
                    from = to;
                }
                y = newPage(i);
                fresh = true;
            }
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
            textHeight(continuedTitle, width, continuedCaption()) +
            (doc.continued.empty()
                 ? 0
                 : textHeight(
                       small, width,
                       furniture(Q(PageText(doc.continued, kWidestPage, kWidestPage)), width))) +
            10 * point;
        buildItems();
        paginate();
    }

    // The title of the pages after the first, cut to the lines it may take.
    QString continuedCaption() const {
        return CappedToLines(Q(doc.title + " (continued)"), continuedTitle, device, width,
                             kFurnitureLines);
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
        const auto text = [&](const std::string& t, double w) {
            return furniture(Q(PageText(t, kWidestPage, kWidestPage)), w);
        };
        const double left = pageLineLeftWidth(line);
        const double right = pageLineRightWidth(line);
        return std::max(textHeight(small, left, text(line.left, left)),
                        textHeight(small, right, text(line.right, right)));
    }

    void paintPageLine(QPainter& p, const PageLine& line, double top, int page) const {
        const int count = static_cast<int>(pages.size());
        const double left = pageLineLeftWidth(line);
        const double right = pageLineRightWidth(line);
        drawText(p, small, QRectF(0, top, left, 0), Qt::AlignLeft,
                 furniture(Q(PageText(line.left, page, count)), left));
        drawText(p, small, QRectF(width - right, top, right, 0), Qt::AlignRight,
                 furniture(Q(PageText(line.right, page, count)), right));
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
            const QString caption = continuedCaption();
            drawText(p, continuedTitle, QRectF(0, y, width, 0), Qt::AlignLeft, caption);
            y += textHeight(continuedTitle, width, caption);
            if (!doc.continued.empty())
                drawText(p, small, QRectF(0, y, width, 0), Qt::AlignLeft,
                         furniture(Q(PageText(doc.continued, page, count)), width));
        }
    }

    // Draws the part of a grid row from `from` to `to` (from the row's top) with the row's top
    // at y; its rule under the row's last part.
    void paintGridRow(QPainter& p, const Placed& placed, const Item& item) const {
        const ReportBlock& b = doc.blocks[static_cast<size_t>(item.block)];
        const GridType& type = grids[static_cast<size_t>(item.block)];
        const auto& laid = texts[static_cast<size_t>(placed.item)];
        const bool isHeader = item.kind == ItemKind::GridHeader;
        const double top = placed.y - placed.from;
        const double rowH =
            item.height -
            (item.row >= 0 && static_cast<size_t>(item.row) + 1 == b.rows.size() ? 6 * point : 0);
        double x = 0;
        for (size_t c = 0; c < laid.size(); ++c) {
            // A heading stands over its column as the numbers below it do.
            if (isHeader)
                laid[c]->draw(p, x + pad(), top + pad(), rowH - 2 * pad(), Qt::AlignBottom);
            else
                laid[c]->drawLines(p, x + pad(), top + pad(), placed.from - pad(),
                                   placed.to - pad());
            x += type.widths[c];
        }
        if (placed.to < rowH) return;
        p.setPen(isHeader ? QPen(Qt::black, 0.75 * point) : QPen(Qt::gray, 0.25 * point));
        p.drawLine(QPointF(0, top + rowH), QPointF(width, top + rowH));
    }

    void paintItem(QPainter& p, const Placed& placed) const {
        const Item& item = items[static_cast<size_t>(placed.item)];
        const auto& laid = texts[static_cast<size_t>(placed.item)];
        const double top = placed.y - placed.from;
        const double labelWidth = width * kLabelShare;
        if (item.kind == ItemKind::Title) {
            double y = placed.y;
            if (!doc.title.empty()) {
                drawText(p, title, QRectF(0, y, width, 0), Qt::AlignHCenter, Q(doc.title));
                y += textHeight(title, width, Q(doc.title)) + 2 * point;
            }
            if (!doc.subtitle.empty())
                drawText(p, body, QRectF(0, y, width, 0), Qt::AlignHCenter, Q(doc.subtitle));
            return;
        }
        const ReportBlock& b = doc.blocks[static_cast<size_t>(item.block)];
        switch (item.kind) {
            case ItemKind::Heading:
                drawText(p, heading, QRectF(0, placed.y + 7 * point, width, 0), Qt::AlignLeft,
                         Q(b.text));
                break;
            case ItemKind::Field:
                laid[0]->drawLines(p, 0, top, placed.from, placed.to);
                laid[1]->drawLines(p, labelWidth, top, placed.from, placed.to);
                break;
            case ItemKind::Text:
                laid[0]->drawLines(p, 0, top, placed.from, placed.to);
                break;
            case ItemKind::GridHeader:
            case ItemKind::GridRow:
                paintGridRow(p, placed, item);
                break;
            case ItemKind::Title:
                break;
        }
        p.setPen(QPen(Qt::black));
    }
};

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
        layout_->paintItem(painter, placed);
    painter.restore();
}

}  // namespace kv::ui
