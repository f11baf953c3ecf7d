#pragma once
// The windows that compare the two alternatives: the summary (LcS), the cost chart (CostChart)
// and the expenditure histogram (Histogr).
#include <QString>
#include <QVector>
#include <array>

#include "calc/cost_model.h"
#include "lcca/cost_results.h"
#include "screens/form.h"

class QChart;
class QChartView;
class QLabel;
class QLineEdit;
class QScatterSeries;
class QValueAxis;

namespace kv::lcca {

// Each result window shows the figures of the values in force: it draws them again when it is
// activated and after values are written (RefreshOpenResults).
class SummaryWindow : public screens::Form {
    Q_OBJECT
  public:
    SummaryWindow();
    void formLoad() override;
    void formActivate() override;
    void formKeyPress(int& keyAscii) override;
    QString boxText(const QString& name) const;
    // Fills every box from the cost model; on a math error empties every box and says so, once
    // for every result window until the figures can be computed again.
    void fillBoxes();

  private:
    void setBoxText(const char* name, const std::string& text);
};

class CostChartWindow : public screens::Form {
    Q_OBJECT
  public:
    CostChartWindow();
    void formLoad() override;
    void formActivate() override;
    // The figure the chart shows from now on (its launcher names it); none: the chart draws the
    // texts written into CostA and CostB.
    void setFigure(double calc::AlternativeCosts::*figure);
    // Writes the figure's values in force into CostA and CostB, which draws them; on a math
    // error draws no columns and says so, as the summary does.
    void refigure();
    // Draws the columns, their figures and the labels from the texts of CostA and CostB.
    void draw();
    const CostChartLayout& layoutShown() const { return shown_; }
    QString label(int index) const;

  private:
    QLineEdit* costA_;
    QLineEdit* costB_;
    QLabel* columnA_;
    QLabel* columnB_;
    QLabel* figureA_;  // each column's figure, over its top
    QLabel* figureB_;
    QVector<QLineEdit*> labels_;
    QWidget* canvas_;
    QLineEdit* title_;
    QWidget* ok_;
    CostChartLayout shown_;
    double calc::AlternativeCosts::*figure_ = nullptr;
};

class HistogramWindow : public screens::Form {
    Q_OBJECT
  public:
    HistogramWindow();
    void formLoad() override;
    void formActivate() override;
    // Builds the sheet again when the expenditures in force differ from those drawn; when they
    // cannot be drawn it says so and closes, as on opening.
    void redrawChanged();
    // The same after values were written elsewhere, a pass the user did not start: expenditures
    // that cannot be drawn leave the window open, empty, its title saying why, with no message.
    void followStoredValues();
    // What the window says instead of its bars; empty while it draws them.
    QString unavailableText() const { return unavailable_; }
    // The sheet drawn (empty before the first build or when there was nothing to draw).
    const std::optional<ExpenditureSheet>& sheet() const { return sheet_; }
    QChartView* chartView() const { return view_; }

  private:
    // The progress window while the sheet is built (when the program has one).
    void showProgress();
    void showProgressText(const std::string& text);  // into Msg, at once
    void closeProgress();
    // Builds and draws the sheet of the expenditures in force (with the progress window when
    // asked); when they cannot be read or nothing is to be drawn, says so and closes the window.
    void build(bool withProgress, bool quiet = false);
    void redraw(bool quiet);
    // Empties the chart and titles it with why the expenditures cannot be drawn.
    void showUnavailable(const std::string& why);
    void closeLater();
    void drawSheet();
    // Labels each of A's bars with its year; B's bars carry no label.
    void addYearLabels(QChart& chart, QValueAxis& yAxis);
    // Shows the year labels that fit side by side in the plot's width: every year, or every
    // 2nd, 5th, 10th ... year from year 0 when a label is wider than a year.
    void showFittingYearLabels();
    QChartView* view_;
    QScatterSeries* yearLabels_ = nullptr;
    std::optional<ExpenditureSheet> sheet_;
    std::array<ExpenditureAlternative, 3> drawnFrom_;
    bool closing_ = false;
    QString unavailable_;
};

// Draws every open result window again from the values in force.
void RefreshOpenResults();
// Has RefreshOpenResults run once the event being handled is done, however many values it
// writes (nothing without an application).
void ScheduleResultsRefresh();

}  // namespace kv::lcca
