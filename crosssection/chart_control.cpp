/*
 * Shows a ChartModel as a 100 percent stacked area chart, with a title label above it and a
 * hand-built legend beside it. bands() turns data rows 2 and up into cumulative percentages of
 * their two value columns. redraw builds a fresh QChart from those bands, swaps it into the view
 * and then rebuilds the legend. The model's change handler calls redraw, so a finished plot
 * redraws the control once.
 */
#include "crosssection/chart_control.h"

#include <QAreaLegendMarker>
#include <QAreaSeries>
#include <QBrush>
#include <QChart>
#include <QChartView>
#include <QHBoxLayout>
#include <QLabel>
#include <QLegend>
#include <QLineSeries>
#include <QPainter>
#include <QPixmap>
#include <QVBoxLayout>
#include <QValueAxis>

namespace kv::crosssection {

namespace {

QColor ToColor(Rgb c) {
    return QColor(c.r, c.g, c.b);
}

// Stripes and grids as a small tile of the fore colour on the back colour.
QBrush BrushOf(const BandFill& fill) {
    // A solid fill uses only the fore colour.
    if (fill.style == FillStyle::Solid) return QBrush(ToColor(fill.fore));
    // The 8 by 8 tile repeats across the band, so each pattern line is drawn to meet itself at the
    // tile edges.
    QPixmap tile(8, 8);
    tile.fill(ToColor(fill.back));
    QPainter p(&tile);
    p.setPen(QPen(ToColor(fill.fore), 1));
    if (fill.style == FillStyle::Stripes) {
        // Down-diagonal: from top left to bottom right, repeating across the tile's edges.
        p.drawLine(0, 0, 7, 7);
        // The two offset diagonals carry the stripe across the tile's corners, so the tiled lines
        // join without gaps.
        p.drawLine(-4, 4, 3, 11);
        p.drawLine(4, -4, 11, 3);
    } else {
        // Lines at 0 and 4 in each direction make a grid with a 4-pixel pitch once tiled.
        p.drawLine(0, 0, 7, 0);
        p.drawLine(0, 0, 0, 7);
        p.drawLine(0, 4, 7, 4);
        p.drawLine(4, 0, 4, 7);
    }
    return QBrush(tile);
}

}  // namespace

ChartControl::ChartControl(std::vector<BandFill> fills, bool legendLeft, QWidget* parent)
    : QWidget(parent), model_(std::move(fills)), legendLeft_(legendLeft), view_(new QChartView) {
    // An auto-filled white window palette gives the control a white background behind chart, title
    // and legend.
    setAutoFillBackground(true);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, Qt::white);
    setPalette(pal);
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(4, 4, 4, 4);
    outer->setSpacing(0);
    // The title above chart and legend, so that it shows whole at any width.
    title_ = new QLabel;
    title_->setAlignment(Qt::AlignCenter);
    title_->setWordWrap(true);
    QFont bold = title_->font();
    bold.setBold(true);
    title_->setFont(bold);
    outer->addWidget(title_);
    auto* layout = new QHBoxLayout;
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    outer->addLayout(layout, 1);
    legend_ = new QWidget;
    new QVBoxLayout(legend_);
    // The legend goes on the left or the right of the view depending on legendLeft_; the view
    // takes all the spare width.
    if (legendLeft_) layout->addWidget(legend_);
    layout->addWidget(view_, 1);
    if (!legendLeft_) layout->addWidget(legend_);
    view_->setRenderHint(QPainter::Antialiasing);
    // The handler captures this. It is installed on the member model, so it lives no longer than
    // the control.
    model_.setChangedHandler([this] { redraw(); });
    redraw();
}

QChart* ChartControl::qchart() const {
    return view_->chart();
}

QVector<ChartControl::Band> ChartControl::bands() const {
    QVector<Band> out;
    // Data rows start at row 2, and the two value columns are cells 2 and 3.
    const int last = model_.lastRow();
    double sum[2] = {0, 0};
    for (int row = 2; row <= last; ++row)
        for (int c = 0; c < 2; ++c) sum[c] += ChartModel::numberOf(model_.cell(row, c + 2));
    double level[2] = {0, 0};
    for (int row = 2; row <= last; ++row) {
        Band b;
        b.name = QString::fromStdString(model_.seriesName(row));
        for (int c = 0; c < 2; ++c) {
            const double v = ChartModel::numberOf(model_.cell(row, c + 2));
            b.lower[c] = level[c];
            // Each value becomes a share of its column's total, stacked on the bands below it. For
            // example, values 1 and 3 in a column give bands 0–25 and 25–100. When a column sums
            // to zero, every band there stays flat at 0.
            if (sum[c] != 0) level[c] += 100.0 * v / sum[c];
            b.upper[c] = level[c];
        }
        out.append(b);
    }
    return out;
}

void ChartControl::redraw() {
    auto* chart = new QChart;
    title_->setText(model_.hasTitle() ? QString::fromStdString(model_.title()) : QString());
    title_->setVisible(model_.hasTitle());
    // The legend is drawn beside the chart so that two-line captions show whole.
    chart->legend()->setVisible(false);
    chart->setMargins(QMargins(2, 2, 2, 2));

    auto* x = new QValueAxis;
    // The two categories sit at x = 0 and x = 1 with two ticks, so each band is a straight edge
    // between the two columns.
    x->setRange(0, 1);
    x->setLabelsVisible(false);
    x->setTickCount(2);
    x->setGridLineVisible(false);
    auto* y = new QValueAxis;
    // Six ticks over 0 to 100 give labels every 20 percent.
    y->setRange(0, 100);
    y->setLabelFormat("%.0f%");
    y->setTickCount(6);
    chart->addAxis(x, Qt::AlignBottom);
    chart->addAxis(y, Qt::AlignLeft);

    int series = 0;
    for (const Band& b : bands()) {
        // Series are numbered from 1 for row 2, matching the fill numbering that fillLegend uses
        // with i + 1.
        ++series;
        auto* upper = new QLineSeries;
        auto* lower = new QLineSeries;
        upper->append(0, b.upper[0]);
        upper->append(1, b.upper[1]);
        lower->append(0, b.lower[0]);
        lower->append(1, b.lower[1]);
        auto* area = new QAreaSeries(upper, lower);
        QString name = b.name;
        // A carriage return in a row name becomes a line break, so a caption splits across lines.
        name.replace(QLatin1Char('\r'), QLatin1Char('\n'));
        area->setName(name);
        // Without a fill, the chart picks its own colour for the band.
        if (auto fill = model_.seriesFill(series)) area->setBrush(BrushOf(*fill));
        area->setPen(QPen(Qt::black, 0.5));
        chart->addSeries(area);
        area->attachAxis(x);
        area->attachAxis(y);
    }
    // The old chart is deleted only after the view holds the new one.
    QChart* old = view_->chart();
    view_->setChart(chart);
    delete old;
    fillLegend();
}

void ChartControl::fillLegend() {
    auto* layout = static_cast<QVBoxLayout*>(legend_->layout());
    // Removes every item, the stretches included, and deletes each entry widget before building
    // anew.
    while (QLayoutItem* item = layout->takeAt(0)) {
        delete item->widget();
        delete item;
    }
    // Stretches above and below the entries keep the legend centred vertically.
    layout->addStretch(1);
    const QVector<Band> all = bands();
    // The top band first, as the bands are stacked.
    for (int i = all.size() - 1; i >= 0; --i) {
        // A row without thickness draws no band, so it has no key either.
        if (all[i].upper[0] == all[i].lower[0] && all[i].upper[1] == all[i].lower[1]) continue;
        auto* entry = new QWidget;
        auto* row = new QHBoxLayout(entry);
        row->setContentsMargins(0, 0, 0, 0);
        auto* key = new QLabel;
        QPixmap swatch(12, 12);
        swatch.fill(Qt::white);
        // The swatch stays white when the series has no fill.
        if (auto fill = model_.seriesFill(i + 1)) {
            QPainter p(&swatch);
            p.fillRect(swatch.rect(), BrushOf(*fill));
        }
        {
            // A second painter draws the border over the fill. drawRect(0, 0, 11, 11) outlines the
            // full 12-pixel square.
            QPainter p(&swatch);
            p.setPen(Qt::black);
            p.drawRect(0, 0, 11, 11);
        }
        key->setPixmap(swatch);
        key->setAlignment(Qt::AlignTop);
        QString name = all[i].name;
        name.replace(QLatin1Char('\r'), QLatin1Char('\n'));
        auto* text = new QLabel(name);
        row->addWidget(key, 0, Qt::AlignTop);
        row->addWidget(text, 1);
        layout->addWidget(entry);
    }
    layout->addStretch(1);
}

}  // namespace kv::crosssection
