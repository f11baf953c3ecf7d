#pragma once
// The grey read-only box in which a window shows a result.
#include <Qt>

class QLineEdit;
class QWidget;

namespace kv::screens {

// A read-only box on the output grey (RGB 192, 192, 192) that takes no focus.
QLineEdit* GreyOutputBox(QWidget* parent,
                         Qt::Alignment alignment = Qt::AlignRight | Qt::AlignVCenter);
// Turns an existing box into a grey output box, right-aligned.
void MakeGreyOutput(QLineEdit* box);

}  // namespace kv::screens
