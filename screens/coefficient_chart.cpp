/*
 * Builds the layer coefficient bar chart from the columns declared in the header. It uses one bar
 * set whose bars and x-axis categories come from kLayerCoefColumns in the same order, and a value
 * axis from 0 to kLayerCoefAxisMax. The view is parented to the caller's widget.
 */
#include "screens/coefficient_chart.h"

#include <QBarCategoryAxis>
#include <QBarSeries>
#include <QBarSet>
#include <QChart>
#include <QChartView>
#include <QFontMetrics>
#include <QValueAxis>

namespace kv::screens {

QChartView* MakeLayerCoefficientChart(QWidget* parent) {
    auto* set = new QBarSet(kLayerCoefSeries);
    QStringList categories;
    for (const ChartColumn& c : kLayerCoefColumns) {
        *set << c.value;
        categories << c.category;
    }
    auto* series = new QBarSeries;
    series->append(set);
    auto* chart = new QChart;
    chart->addSeries(series);
    auto* x = new QBarCategoryAxis;
    x->append(categories);
    x->setTitleText(QString::fromUtf8(kLayerCoefAxisTitle));
    auto* y = new QValueAxis;
    y->setRange(0, kLayerCoefAxisMax);
    y->setTickInterval(kLayerCoefAxisStep);
    // TicksDynamic makes the axis keep the 0.1 interval from 0, so the range 0 to 0.5 gives six
    // labels, 0.0 to 0.5.
    y->setTickType(QValueAxis::TicksDynamic);
    y->setMinorTickCount(0);
    y->setLabelFormat("%.1f");
    chart->addAxis(x, Qt::AlignBottom);
    chart->addAxis(y, Qt::AlignLeft);
    series->attachAxis(x);
    series->attachAxis(y);
    chart->legend()->setVisible(true);
    chart->setMargins(QMargins(4, 4, 4, 4));
    // The axis title is shown whole: a plain font, and a view wide enough for it.
    QFont titleFont = x->titleFont();
    titleFont.setBold(false);
    x->setTitleFont(titleFont);
    // The view takes ownership of the chart, and the parent owns the view.
    auto* view = new QChartView(chart, parent);
    view->setRenderHint(QPainter::Antialiasing);
    // The width is the title's pixel advance in the unbolded font plus 80 pixels, with 220 as the
    // minimum height.
    view->setMinimumSize(QFontMetrics(titleFont).horizontalAdvance(x->titleText()) + 80, 220);
    return view;
}

}  // namespace kv::screens
