#pragma once
// The ten cross-section windows: each shows the layers of one design or overlay as a chart with
// the total thickness under it, drawn from the project values when it loads and by the units
// switch while it is the current screen.
#include <QRect>
#include <QString>
#include <QStringList>
#include <vector>

#include "screens/form.h"

class QLabel;
class QPushButton;

namespace kv::crosssection {

class ChartControl;

class CrossSectionWindow : public screens::Form {
    Q_OBJECT
  public:
    explicit CrossSectionWindow(const QString& windowName);

    void formLoad() override;
    // Draws the chart(s) from the project values (the window's plot calls).
    void draw();

    ChartControl* chartControl(const QString& name) const;
    QLabel* label(const QString& name) const;
};

// Draws the window by its name (used by loading and by the units switch).
void DrawCrossSection(screens::Form& window);

// The ten window names.
QStringList CrossSectionWindowNames();

// Registers every cross-section window by name (registering again is harmless).
void RegisterCrossSectionWindows();

}  // namespace kv::crosssection
