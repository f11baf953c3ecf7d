#include "screens/output_box.h"

#include <QLineEdit>
#include <QPalette>

namespace kv::screens {

namespace {

void MakeGrey(QLineEdit* box, Qt::Alignment alignment) {
    box->setReadOnly(true);
    box->setFocusPolicy(Qt::NoFocus);
    box->setAlignment(alignment);
    QPalette grey = box->palette();
    grey.setColor(QPalette::Base, QColor(192, 192, 192));
    box->setPalette(grey);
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

}  // namespace kv::screens
