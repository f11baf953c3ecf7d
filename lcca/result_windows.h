#pragma once
// The windows that compare the two alternatives: the summary (LcS), the cost chart (CostChart)
// and the expenditure histogram (Histogr).
#include <QString>
#include <QVector>

#include "calc/cost_model.h"
#include "lcca/cost_results.h"
#include "screens/form.h"

class QChartView;
class QLabel;
class QLineEdit;

namespace kv::lcca {

class SummaryWindow : public screens::Form {
    Q_OBJECT
  public:
    SummaryWindow();
    void formLoad() override;
    void formKeyPress(int& keyAscii) override;
    QString boxText(const QString& name) const;
    // Fills every box from the cost model; on a math error says so and fills none.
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
    // Draws the columns and labels from the texts of CostA and CostB.
    void draw();
    const CostChartLayout& layoutShown() const { return shown_; }
    QString label(int index) const;

  private:
    QLineEdit* costA_;
    QLineEdit* costB_;
    QLabel* columnA_;
    QLabel* columnB_;
    QVector<QLineEdit*> labels_;
    QWidget* canvas_;
    QLineEdit* title_;
    QWidget* ok_;
    CostChartLayout shown_;
};

class HistogramWindow : public screens::Form {
    Q_OBJECT
  public:
    HistogramWindow();
    void formLoad() override;
    // The sheet drawn (empty before the first build or when there was nothing to draw).
    const std::optional<ExpenditureSheet>& sheet() const { return sheet_; }
    QChartView* chartView() const { return view_; }

  private:
    // The progress window while the sheet is built (when the program has one).
    void showProgress();
    void showProgressText(const std::string& text);  // into Msg, at once
    void closeProgress();
    void drawSheet();
    QChartView* view_;
    std::optional<ExpenditureSheet> sheet_;
};

}  // namespace kv::lcca
