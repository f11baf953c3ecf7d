#pragma once
// The grey read-only box in which a window shows a result.
#include <Qt>

class QColor;
class QLineEdit;
class QString;
class QWidget;

namespace kv::screens {

// The window grey (RGB 192, 192, 192): output boxes, locked grid cells, the waiting status and
// the grey windows' background. Every grey of the program is this one.
QColor WindowGrey();
// Paints the widget's role (QPalette::Base for a box, Window for a background) in WindowGrey.
void PaintWindowGrey(QWidget* widget, int role);

// A read-only box on the window grey that takes no focus.
QLineEdit* GreyOutputBox(QWidget* parent,
                         Qt::Alignment alignment = Qt::AlignRight | Qt::AlignVCenter);
// Turns an existing box into a grey output box, right-aligned.
void MakeGreyOutput(QLineEdit* box);
// The width in pixels a box needs to show `text` whole (frame and inner margins included).
int BoxWidthForText(const QLineEdit& box, const QString& text);
// Widens the box (its minimum width) until its whole text shows; never narrows it, so that a
// box keeps its laid-out width.
void WidenToShowText(QLineEdit* box);
// From now on the box widens whenever its text changes to one it cannot show whole, a box of
// fixed width included, so that a large figure is never cut; it never narrows. A text typed or
// pasted widens nothing until the entry is over, as with KeepFigureWhole.
void KeepTextWhole(QLineEdit* box);
// From now on the box widens whenever it shows a figure it cannot show whole (a text with
// letters is left as it is), a box of fixed width included, and its window grows when its layout
// then needs more room; it never narrows. A figure of more than 15 whole digits widens the box
// only as far as its window then stays within the screen's width, and shows in part. A figure
// typed or pasted widens nothing until the entry is over (Enter, or the box left), so that a
// refused one, given way to the stored figure, leaves no width behind.
void KeepFigureWhole(QLineEdit* box);

}  // namespace kv::screens
