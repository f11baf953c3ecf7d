#include "screens/output_box.h"

#include <QLineEdit>
#include <QPalette>
#include <QStyle>
#include <algorithm>

#include "screens/text_box.h"

namespace kv::screens {

QColor WindowGrey() {
    return QColor(192, 192, 192);
}

void PaintWindowGrey(QWidget* widget, int role) {
    QPalette grey = widget->palette();
    grey.setColor(static_cast<QPalette::ColorRole>(role), WindowGrey());
    widget->setPalette(grey);
    if (role == QPalette::Window) widget->setAutoFillBackground(true);
}

namespace {

void MakeGrey(QLineEdit* box, Qt::Alignment alignment) {
    HoldWholeText(box);
    box->setReadOnly(true);
    box->setFocusPolicy(Qt::NoFocus);
    box->setAlignment(alignment);
    PaintWindowGrey(box, QPalette::Base);
}

}  // namespace

QLineEdit* GreyOutputBox(QWidget* parent, Qt::Alignment alignment) {
    auto* box = new QLineEdit(parent);
    MakeGrey(box, alignment);
    return box;
}

void MakeGreyOutput(QLineEdit* box) {
    MakeGrey(box, Qt::AlignRight | Qt::AlignVCenter);
}

int BoxWidthForText(const QLineEdit& box, const QString& text) {
    // A line edit keeps 2 pixels inside its frame on each side, and 1 for the cursor.
    constexpr int kInnerMargins = 2 * 2 + 1;
    const int frame = box.hasFrame() ? box.style()->pixelMetric(QStyle::PM_DefaultFrameWidth) : 0;
    const QMargins textMargins = box.textMargins();
    return box.fontMetrics().horizontalAdvance(text) + kInnerMargins + 2 * frame +
           textMargins.left() + textMargins.right();
}

void WidenToShowText(QLineEdit* box) {
    const int need = BoxWidthForText(*box, box->text());
    if (need > box->minimumWidth()) box->setMinimumWidth(need);
}

void KeepTextWhole(QLineEdit* box) {
    QObject::connect(box, &QLineEdit::textChanged, box, [box] {
        const bool fixed = box->minimumWidth() == box->maximumWidth();
        const int need = BoxWidthForText(*box, box->text());
        if (fixed && need > box->maximumWidth())
            box->setFixedWidth(need);
        else if (!fixed)
            WidenToShowText(box);
    });
}

}  // namespace kv::screens
