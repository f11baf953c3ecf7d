#pragma once
// A chart control: holds a cross-section chart's model and draws it as a 100 percent stacked
// area chart (one band per data-sheet row from row 2 up, two categories, legend at one side).
#include <QWidget>

#include "crosssection/chart_model.h"

class QChart;
class QChartView;
class QLabel;

namespace kv::crosssection {

class ChartControl : public QWidget {
    Q_OBJECT
  public:
    ChartControl(std::vector<BandFill> fills, bool legendLeft, QWidget* parent = nullptr);

    // The chart object the plot routines fill; the view redraws when a plot has finished.
    ChartModel& chart() { return model_; }
    const ChartModel& chart() const { return model_; }

    // Rebuilds the drawing from the model.
    void redraw();
    // The band tops in percent of each column, bottom band first (for checks and drawing).
    struct Band {
        QString name;
        double lower[2];
        double upper[2];
    };
    QVector<Band> bands() const;
    QChart* qchart() const;

  private:
    void fillLegend();

    ChartModel model_;
    QWidget* legend_ = nullptr;
    QLabel* title_ = nullptr;
    bool legendLeft_;
    QChartView* view_;
};

}  // namespace kv::crosssection
