#pragma once
// Small building blocks shared by the evaluation windows: the OK button, the widths of the rows
// of single fields and the grid column layout.
#include <QString>
#include <QStringList>
#include <QVector>
#include <string>

#include "screens/screen_form.h"

class QGridLayout;
class QLabel;
class QLineEdit;
class QPushButton;
class QWidget;

namespace kv::screens {
class Grid;
}  // namespace kv::screens

namespace kv::evaluation {

// The rows of single fields: boxes wide enough for the widest value, units captions with room
// for "per mile".
inline const screens::RowLook kEvaluationRows{
    .boxFitsNumbers = true, .unitsRoomFor = {QStringLiteral("per mile")}, .unitsMargin = 4};

// Column widths in twips (15 to a pixel), each widened to the longest word of its heading, the
// headings wrapped, and room for `rows` rows without scrolling.
void LayOutGridColumns(screens::Grid& grid, const QVector<int>& widthsTwips, int rows);

// The selected cell of a grid: row 1 when no row is selected, column 0 when no column is.
struct GridCell {
    int row;
    int column;
};
GridCell SelectedCell(const screens::Grid& grid);

// Help asked while the grid is the field in use (the screen's current field, or one of its
// columns' variables in SolveForField): a selected cell of an input column, or of one of the
// screen's computed grid columns (shown read-only), opens that cell's help; any other column,
// or no cell selected, says "Please select field first.". False, doing nothing, when a single
// field is in use.
bool ServeGridHelp(screens::ScreenForm& form, screens::Grid& grid, const QStringList& inputs);

// The caption of the open window named callerName, whose results a hand-back brings up to date;
// the caption of self when no such window is open.
std::string CallerCaption(const QString& callerName, const screens::Form& self);

}  // namespace kv::evaluation
