#pragma once
// Small building blocks shared by the evaluation windows: the OK button, the caption rows of the
// single fields and the grid column layout.
#include <QString>
#include <QVector>

class QGridLayout;
class QLabel;
class QLineEdit;
class QPushButton;
class QWidget;

namespace kv::screens {
class Form;
class Grid;
class ScreenForm;
}  // namespace kv::screens

namespace kv::evaluation {

// A button that takes the focus before its click (so the field being left is stored first) and
// closes the window through its Unload handling; registered under `name`.
QPushButton* AddCloseButton(screens::Form& form, const QString& name);

// One row of a single field: caption, input box (name and Tag the variable) and, when
// unitsCaption is not null, the units label tagged "u" + variable with that caption as laid out.
// Returns the box; output rows get a grey box.
QLineEdit* AddFieldRow(screens::ScreenForm& form, QGridLayout* rows, const QString& variable,
                       const QString& caption, const char* unitsCaption, bool output = false);

// Column widths in twips (15 to a pixel), each widened to the longest word of its heading, the
// headings wrapped, and room for `rows` rows without scrolling.
void LayOutGridColumns(screens::Grid& grid, const QVector<int>& widthsTwips, int rows);

// The selected cell of a grid: row 1 when no row is selected, column 0 when no column is.
struct GridCell {
    int row;
    int column;
};
GridCell SelectedCell(const screens::Grid& grid);

}  // namespace kv::evaluation
