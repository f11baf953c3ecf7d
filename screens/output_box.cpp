#include "screens/output_box.h"

#include <QLayout>
#include <QLineEdit>
#include <QMdiSubWindow>
#include <QPalette>
#include <QPointer>
#include <QRegularExpression>
#include <QScreen>
#include <QStyle>
#include <QTimer>
#include <algorithm>

#include "screens/form.h"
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

namespace {

// The longest figure a box always shows whole: 15 whole digits and three decimals.
const QString kLongestFigure = QStringLiteral("-999,999,999,999,999.999");

// Widens the box to its text, a box of fixed width included, to at most widest pixels.
void WidenWhole(QLineEdit* box, int widest = QWIDGETSIZE_MAX) {
    const bool fixed = box->minimumWidth() == box->maximumWidth();
    const int need = std::min(BoxWidthForText(*box, box->text()), widest);
    if (fixed && need > box->maximumWidth())
        box->setFixedWidth(need);
    else if (!fixed && need > box->minimumWidth())
        box->setMinimumWidth(need);
}

// A figure as the boxes show one: a sign, digits with separators and a point, an exponent, a
// percent sign.
bool IsFigure(const QString& text) {
    static const QRegularExpression kFigure(
        QStringLiteral("^\\s*[-+]?[0-9][0-9,.]*([eE][-+]?[0-9]+)?\\s*%?\\s*$"));
    return kFigure.match(text).hasMatch();
}

Form* FormOf(QWidget* box) {
    Form* form = nullptr;
    for (QWidget* w = box->parentWidget(); w && !form; w = w->parentWidget())
        form = qobject_cast<Form*>(w);
    return form;
}

// The widest the form may be: its frame then spans the screen's width, no more.
int WidestForm(const Form& form) {
    const QScreen* screen = form.screen();
    if (!screen) return QWIDGETSIZE_MAX;
    const QWidget* frame = form.subWindow();
    const int frameWidth = frame ? std::max(0, frame->width() - form.width()) : 0;
    return screen->availableGeometry().width() - frameWidth;
}

// The widest the box may grow to: its window then spans the screen's width, no more; a box is
// never narrowed.
int WidestBox(QLineEdit* box) {
    Form* form = FormOf(box);
    int widest = QWIDGETSIZE_MAX;
    if (form) {
        // What the window holds beside the box, also boxes widened before the window grew.
        int beside = form->width() - box->width();
        if (QLayout* layout = form->layout()) {
            layout->invalidate();
            const int own = std::max(box->minimumWidth(), box->minimumSizeHint().width());
            beside = std::max(beside, layout->totalMinimumSize().width() - own);
        }
        widest = WidestForm(*form) - beside;
    } else if (const QScreen* screen = box->screen()) {
        widest = screen->availableGeometry().width();
    }
    return std::max(widest, box->width());
}

// Gives the window of the box (the form under its frame) the room its layout now needs, so that
// a widened box is not squeezed back into its old width.
void GrowWindowToLayout(QWidget* box) {
    Form* form = FormOf(box);
    QLayout* layout = form ? form->layout() : nullptr;
    if (!layout) return;
    layout->invalidate();
    const QSize need = layout->totalMinimumSize();
    if (need.width() <= form->width() && need.height() <= form->height()) return;
    form->setMinimumSize(form->minimumSize().expandedTo(need));
    form->resize(form->size().expandedTo(need));
    form->fitFrameToContents();
}

}  // namespace

namespace {

// Runs `widen` on the box whenever its text changes, except while the user types or pastes into
// it: then once the entry is over. A refused entry then shows the text it gave way to, and leaves
// no width behind in the box or its window.
void WidenAfterEntries(QLineEdit* box, void (*widen)(QLineEdit*)) {
    QObject::connect(box, &QLineEdit::textChanged, box, [box, widen] {
        if (!box->isModified() || !box->hasFocus()) widen(box);
    });
    QObject::connect(box, &QLineEdit::editingFinished, box, [box, widen] {
        QTimer::singleShot(0, box, [guard = QPointer<QLineEdit>(box), widen] {
            if (guard) widen(guard);
        });
    });
}

}  // namespace

void KeepTextWhole(QLineEdit* box) {
    WidenAfterEntries(box, [](QLineEdit* b) { WidenWhole(b); });
}

namespace {

// Widens the box to the figure it shows, and its window to the box.
void WidenToFigure(QLineEdit* box) {
    const QString text = box->text();
    if (!IsFigure(text) || BoxWidthForText(*box, text) <= box->width()) return;
    // A figure of up to 15 whole digits, all a double holds, always shows whole; a longer one (a
    // number far past any design's) never widens the window past the screen and shows in part.
    WidenWhole(box, std::max(WidestBox(box), BoxWidthForText(*box, kLongestFigure)));
    // Once the layout has taken the new width in; a box squeezed below its least width by its
    // window gets its room too.
    QTimer::singleShot(0, box, [guard = QPointer<QLineEdit>(box)] {
        if (guard) GrowWindowToLayout(guard);
    });
}

}  // namespace

void KeepFigureWhole(QLineEdit* box) {
    WidenAfterEntries(box, &WidenToFigure);
}

}  // namespace kv::screens
