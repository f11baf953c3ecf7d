#pragma once
// The message column of the deflection screens' test points: why a point has no results, or
// which of its results are held at a limit because the deflections cannot be matched within it.
#include <QString>
#include <QVector>
#include <functional>

#include "screens/grid_binding.h"

namespace kv::screens {
class Form;
class Grid;
}  // namespace kv::screens

namespace kv::evaluation {

// A point of the rigid screen (composite: of the composite one) whose basin AREA is 36 or more
// has no l, k and Ec; otherwise the message names the results held at a limit. Empty when
// neither holds.
QString SlabPointMessage(screens::Form& form, long row, bool composite);

// Why a slab point whose basin AREA is kRigidPlateArea or more has no l, k and Ec, the limit in
// the units AREA shows in force ("AREA 36 in or more: ...", "AREA 914.4 mm or more: ...").
QString AreaOutOfRangeMessage();

// Why the Ep of a flexible point is no back-calculated one (a correction factor of 0, no
// pavement thickness, or an Ep at a bound of its search); empty when it is, or when the point has
// none.
QString EffectiveModulusMessage(screens::Form& form, long row);

// The cells of a deflection screen: the column of `messageColumn` shows `message` of the row,
// every other column its stored value.
screens::GridBindingOptions MessageGridBinding(
    const char* messageColumn, const std::function<QString(screens::Form&, long)>& message);

// `widths` (twips) with the message column as wide as the widest text of its rows 1 to `rows`,
// and at least as wide as `least` and as its own width.
QVector<int> WithMessageWidth(QVector<int> widths, const screens::Grid& grid, int column,
                              const QString& least, int rows);

}  // namespace kv::evaluation
