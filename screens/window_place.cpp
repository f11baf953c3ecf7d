// Where a window's frame stands and how large it is: a window is centred as it opens; once open
// it keeps its top-left, growing to the right and down whatever its boxes come to show, and moves
// only as far as it must to stay within the main window's area.
#include <QEvent>
#include <QLayout>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <algorithm>

#include "screens/form.h"

namespace kv::screens {

namespace {

// The form's minimum size becomes what its layout needs, and its frame's layout follows.
void ActivateLayouts(Form& form, QLayout& layout) {
    layout.invalidate();
    layout.activate();
    form.setMinimumSize(layout.totalMinimumSize());
    QMdiSubWindow* frame = form.subWindow();
    if (!frame) return;
    if (QLayout* outer = frame->layout()) {
        outer->invalidate();
        outer->activate();
    }
}

// The place of a frame of `size` centred on the area `host`.
QPoint CentredIn(QSize host, QSize size) {
    return {std::max(0, (host.width() - size.width()) / 2),
            std::max(0, (host.height() - size.height()) / 2)};
}

// The place `at`, moved only as far as a frame of `size` must to stay within the area `host`.
QPoint KeptInside(QSize host, QSize size, QPoint at) {
    return {std::max(0, std::min(at.x(), host.width() - size.width())),
            std::max(0, std::min(at.y(), host.height() - size.height()))};
}

// Resizes the frame and places it: centred while its window opens, else kept where it stood.
void PlaceFrame(const Form& form, QMdiSubWindow& frame, QSize size) {
    frame.resize(size);
    const QMdiArea* area = frame.mdiArea();
    if (!area) return;
    const QSize host = area->viewport()->size();
    frame.move(form.placed() ? KeptInside(host, size, frame.pos()) : CentredIn(host, size));
}

}  // namespace

void Form::setSizeTwips(int widthTwips, int heightTwips) {
    const QSize size(twipsToPixels(widthTwips), twipsToPixels(heightTwips));
    if (QMdiSubWindow* frame = subWindow()) {
        PlaceFrame(*this, *frame, size);
    } else {
        resize(size);
    }
}

bool Form::fitFrameToContents(QSize atLeast) {
    QMdiSubWindow* frame = subWindow();
    if (!frame) return false;
    const QSize need = frame->size().expandedTo(atLeast).expandedTo(frame->minimumSizeHint());
    if (need == frame->size()) return false;
    PlaceFrame(*this, *frame, need);
    return true;
}

bool Form::event(QEvent* event) {
    const bool done = QWidget::event(event);
    // The layout has just taken in what its widgets now need (a box widened for its figure): an
    // open window grows so that no caption beside a box is squeezed, and never shrinks.
    if (event->type() == QEvent::LayoutRequest && placed_ && layout() && subWindow()) {
        const QSize need = layout()->totalMinimumSize();
        if (need.width() > width() || need.height() > height()) {
            setMinimumSize(minimumSize().expandedTo(need));
            fitFrameToContents();
        }
    }
    return done;
}

void FitWindowToContents(Form& form) {
    QLayout* layout = form.layout();
    if (!layout) return;
    ActivateLayouts(form, *layout);
    if (form.subWindow()) form.fitFrameToContents();
}

void FitWindowInArea(Form& form, QSize least, QWidget* yielding) {
    QLayout* layout = form.layout();
    QMdiSubWindow* frame = form.subWindow();
    QMdiArea* area = frame ? frame->mdiArea() : nullptr;
    if (!layout || !area) {
        FitWindowToContents(form);
        return;
    }
    const QSize host = area->viewport()->size();
    ActivateLayouts(form, *layout);
    QSize need = frame->minimumSizeHint();
    // The yielding widget scrolls what the area has no room for.
    if (yielding && need.width() > host.width()) {
        const int excess = need.width() - host.width();
        yielding->setMinimumWidth(std::max(0, yielding->minimumWidth() - excess));
        ActivateLayouts(form, *layout);
        need = frame->minimumSizeHint();
    }
    const QSize size(std::max(need.width(), std::min(least.width(), host.width())),
                     std::max(need.height(), std::min(least.height(), host.height())));
    PlaceFrame(form, *frame, size);
}

}  // namespace kv::screens
