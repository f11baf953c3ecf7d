#pragma once
// Small building blocks shared by the evaluation windows: grey output boxes, the OK button, the
// caption rows of the single fields and fitting a window's frame to its contents.
#include <QString>

class QGridLayout;
class QLabel;
class QLineEdit;
class QPushButton;
class QWidget;

namespace kv::screens {
class Form;
class ScreenForm;
}  // namespace kv::screens

namespace kv::evaluation {

// A read-only box on the output grey (RGB 192, 192, 192), out of the tab order.
QLineEdit* GreyOutputBox(QWidget* parent);
// Turns an existing box into a grey output box.
void MakeGreyOutput(QLineEdit* box);

// A button that takes the focus before its click (so the field being left is stored first) and
// closes the window through its Unload handling; registered under `name`.
QPushButton* AddCloseButton(screens::Form& form, const QString& name);

// One row of a single field: caption, input box (name and Tag the variable) and, when
// unitsCaption is not null, the units label tagged "u" + variable with that design caption.
// Returns the box; output rows get a grey box.
QLineEdit* AddFieldRow(screens::ScreenForm& form, QGridLayout* rows, const QString& variable,
                       const QString& caption, const char* unitsCaption, bool output = false);

// Grows the window's frame where its size is too small for its contents (a larger font) and
// centres it again; never shrinks it.
void FitFrameToContents(screens::Form& form);

}  // namespace kv::evaluation
