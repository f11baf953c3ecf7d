/*
 * Gives the traffic windows their shared helpers on top of ScreenForm: right-aligned number boxes,
 * the look of an enabled or disabled box through its palette's Base colour, the colours to pass
 * for that look, and returning the focus to the window's own field.
 */
#include "traffic/traffic_screen.h"

#include <QGridLayout>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>

#include "platform/sys/dialogs.h"
#include "platform/vb/convert.h"
#include "platform/vb/skip_failure.h"
#include "screens/engine_state.h"
#include "screens/window_registry.h"
#include "traffic/traffic_texts.h"

namespace kv::traffic {

TrafficScreen::TrafficScreen(const QString& windowName, const QString& caption)
    : ScreenForm(windowName) {
    setWindowTitle(caption);
}

QLineEdit* TrafficScreen::numberBox() {
    auto* edit = new QLineEdit(this);
    edit->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    edit->setMinimumWidth(90);
    return edit;
}

void TrafficScreen::setBoxState(QWidget* w, bool enabled, const QColor& background) {
    if (!w) return;
    w->setEnabled(enabled);
    // Only the Base role is replaced, so the box keeps the rest of its current palette.
    QPalette pal = w->palette();
    pal.setColor(QPalette::Base, background);
    w->setPalette(pal);
}

QColor TrafficScreen::windowBackground() const {
    // Read from a freshly constructed QPalette rather than this widget's palette, so a background
    // set by setBoxState does not feed back into these colours.
    return QPalette().color(QPalette::Active, QPalette::Base);
}

QColor TrafficScreen::buttonFace() const {
    return QPalette().color(QPalette::Active, QPalette::Button);
}

void TrafficScreen::focusOwnField() {
    const int own = screens::FormFieldIndex(*this);
    // A negative index means the window has no field of its own to return to, and the shared
    // CurrentFieldIndex is left as it was.
    if (own < 0) return;
    screens::CurrentFieldIndex = static_cast<int16_t>(own);
    vb::SkipFailure("traffic window: focus the last field", [&] { setFocusToIndex(own); });
}

void ChainTabOrder(const QList<QWidget*>& order) {
    // Each neighbouring pair is linked, so n widgets make n-1 links; a list of zero or one widget
    // sets nothing.
    for (int i = 1; i < order.size(); ++i) QWidget::setTabOrder(order[i - 1], order[i]);
}

}  // namespace kv::traffic
