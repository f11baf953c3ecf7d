#pragma once
// The deflection (NDT) screens: rigid (ReDfR) and composite (ReDfC) pavements share one window
// class with a layout each; the flexible pavement screen (ReDfF) has its own. Every test point is
// a grid row whose results the calculation keys of the screen's output Field rows compute; the
// averages follow the rows. Whenever an input a result depends on changes (a cell, the load plate
// radius, Poisson's ratio, the AC layer, the bond, the correction factor, the distance r), every
// row and every average is computed again.
#include <QString>
#include <QStringList>
#include <QVector>

#include "screens/screen_form.h"

class QLineEdit;
class QWidget;

namespace kv::screens {
class Grid;
}

namespace kv::evaluation {

inline constexpr const char* kRigidDeflectionWindow = "ReDfR";
inline constexpr const char* kCompositeDeflectionWindow = "ReDfC";
inline constexpr const char* kFlexibleDeflectionWindow = "ReDfF";
// The last grid column of ReDfR and ReDfC: why a point has no results or which of them are held
// at a limit, or nothing. It reads no project value of its own.
inline constexpr const char* kPointMessageColumn = "PointMessage";
// The separator column of ReDfF: why a point's Ep is no back-calculated one, or nothing.
inline constexpr const char* kFlexibleMessageColumn = "Msg";

// Computes every grid output of rows 1 to `rows` in the order of the screen's output Field rows,
// then its single outputs (the averages), and redisplays the screen once. An average that cannot
// be computed does not stop the others nor the redisplay; its failure is thrown afterwards.
void RecalcDeflectionScreen(screens::Form& form, int rows);

struct DeflectionLayout;

// ReDfR and ReDfC.
class SlabDeflectionScreen : public screens::ScreenForm {
    Q_OBJECT
  public:
    explicit SlabDeflectionScreen(bool composite);
    ~SlabDeflectionScreen() override;
    void formLoad() override;
    void formActivate() override;
    void controlLostFocus(QWidget* control) override;
    // The points and averages recomputed from the values as stored now (the slab thickness
    // entered on the existing pavement screens), as the activation does.
    void showStoredValues() override;
    screens::Grid* grid() const { return grid_; }

  protected:
    void helpClicked() override;

  private:
    // The columns as wide as their texts (a point's message included), the window around them.
    void layOutColumns();
    const DeflectionLayout& layout_;
    screens::Grid* grid_ = nullptr;
    QVector<QWidget*> unitSlots_;
    QVector<QWidget*> averageSlots_;
};

// ReDfF.
class FlexibleDeflectionScreen : public screens::ScreenForm {
    Q_OBJECT
  public:
    FlexibleDeflectionScreen();
    void formLoad() override;
    void formActivate() override;
    void controlLostFocus(QWidget* control) override;
    // The total thickness and the points recomputed from the existing layers as stored now, as
    // the activation does.
    void showStoredValues() override;
    screens::Grid* grid() const { return grid_; }

  protected:
    void helpClicked() override;

  private:
    // The columns as wide as their texts (a point's message included), the window around them.
    void layOutColumns();
    screens::Grid* grid_ = nullptr;
    QVector<QWidget*> unitSlots_;
    QVector<QWidget*> averageSlots_;
};

}  // namespace kv::evaluation
