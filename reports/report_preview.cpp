#include "reports/report_preview.h"

#include <QApplication>
#include <QEvent>
#include <QMainWindow>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QPushButton>
#include <QTextBrowser>
#include <QTextDocument>
#include <QTimer>
#include <algorithm>
#include <cmath>

#include "platform/sys/dialogs.h"
#include "platform/ui/report_control.h"
#include "platform/ui/report_pages.h"
#include "platform/vb/skip_failure.h"
#include "reports/report_texts.h"
#include "screens/engine_state.h"
#include "screens/told_failures.h"
#include "screens/window_registry.h"

namespace kv::reports {

std::array<QPointer<ReportsPreview>, kMaxReportWindows + 1> ReportWindows;
int16_t ReportWindowCount = 0;
int16_t ReportWindowIndex = 0;
bool ReportsBuilding = false;
bool ReportWindowsMaximised = true;

namespace {

// Sizes in twips, as laid out.
constexpr int kButtonWidth = 1260;
constexpr int kButtonHeight = 588;
constexpr int kButtonTop = 6090;
constexpr int kClientWidth = 7500;
constexpr int kClientHeight = 7635;
// The least client area: the four buttons whole, and a report area above them.
constexpr int kMinClientWidth = 4380 + kButtonWidth + 120;
constexpr int kMinClientHeight = 1800 + 1500;

int px(int twips) {
    return screens::Form::twipsToPixels(twips);
}

QList<QPointer<ReportsPreview>>& openPreviews() {
    static QList<QPointer<ReportsPreview>> open;
    return open;
}

QPointer<screens::Form>& LauncherForm() {
    static QPointer<screens::Form> form;
    return form;
}
QPointer<QWidget>& LauncherControl() {
    static QPointer<QWidget> control;
    return control;
}

QMainWindow* mainWindow() {
    QMdiArea* area = screens::WindowRegistry::instance().mdiArea();
    return area ? qobject_cast<QMainWindow*>(area->window()) : nullptr;
}

void PumpEvents() {
    QApplication::processEvents();
}

// The window's frame: its MDI sub-window, or the window itself.
QWidget* FrameOf(ReportsPreview* w) {
    return w->subWindow() ? static_cast<QWidget*>(w->subWindow()) : w;
}

// Shows window i of the list as Next and Previous do, maximised or not as the run showed its
// first window: the first version maximised it always, so that paging from a preview opened by
// File > Print changed its size under the user.
void ShowListed(int i, bool maximised) {
    ReportsPreview* w = ReportWindows[i];
    if (!w) return;
    vb::SkipFailure("report preview: show a report", [&] {
        if (auto* sw = w->subWindow()) sw->show();
        w->show();
    });
    PumpEvents();
    vb::SkipFailure("report preview: show a report", [&] {
        if (maximised)
            FrameOf(w)->showMaximized();
        else
            FrameOf(w)->showNormal();
        if (auto* sw = w->subWindow()) {
            if (auto* area = sw->mdiArea()) area->setActiveSubWindow(sw);
        }
    });
    if (!maximised)
        vb::SkipFailure("report preview: fit the preview to the page", [&] {
            PumpEvents();
            FitReportPreviewToPage(w);
        });
    PumpEvents();
    screens::CurrentForm = w;
    PumpEvents();
}

// The next listed window that is still open, from `from` in steps of `step`; 0 when none.
int NextOpen(int from, int step) {
    for (int i = from; i >= 1 && i <= ReportWindowCount && i <= kMaxReportWindows; i += step) {
        if (ReportWindows[i] && !ReportWindows[i]->closed()) return i;
    }
    return 0;
}

bool IsShownPreview(const ReportsPreview* w) {
    return w && !w->closed() && FrameOf(const_cast<ReportsPreview*>(w))->isVisible();
}

// The window given (the launcher's when none) is activated and the launcher's control gets the
// cursor when it belongs to it; nothing when that window is no longer open or on screen.
void BackToLauncher(screens::Form* form = nullptr) {
    if (!form) form = LauncherForm();
    auto& registry = screens::WindowRegistry::instance();
    if (!form || !registry.openForms().contains(form)) return;
    QWidget* frame = form->subWindow() ? static_cast<QWidget*>(form->subWindow()) : form;
    if (!frame->isVisible()) return;
    registry.activate(form);
    QWidget* control = LauncherControl();
    if (control && screens::formOf(control) == form) form->setFocusTo(control);
}

// True when a preview on screen is the MDI area's active window.
bool PreviewActive() {
    QMdiArea* area = screens::WindowRegistry::instance().mdiArea();
    for (const auto& w : openPreviews()) {
        if (IsShownPreview(w) && area && w->subWindow() &&
            area->activeSubWindow() == w->subWindow())
            return true;
    }
    return false;
}

// After a preview has gone: the menus are back unless a preview on screen is the active
// window, and when none is left on screen the window that made the run comes back active.
void AfterPreviewClosed() {
    const bool previewActive = PreviewActive();
    // The active preview keeps the menus, as its activation took them.
    SetMainMenusEnabled(!previewActive);
    if (previewActive) return;
    const bool shownLeft = std::any_of(openPreviews().begin(), openPreviews().end(),
                                       [](const auto& w) { return IsShownPreview(w); });
    if (!shownLeft)
        vb::SkipFailure("report preview: back to the launcher", [] { BackToLauncher(); });
}

}  // namespace

void SetReportsLauncher(screens::Form* form, QWidget* control) {
    LauncherForm() = form;
    LauncherControl() = control;
}

void MenusBackAfterWindowOverPreviewsClosed() {
    // The area activates another window only after this one has gone: the next project window
    // or screen, which would otherwise find the menus greyed.
    QTimer::singleShot(0, &screens::WindowRegistry::instance(), [] {
        vb::SkipFailure("report preview: menus after a window over them", [] {
            if (!PreviewActive()) SetMainMenusEnabled(true);
        });
    });
}

void SetMainMenusEnabled(bool enabled) {
    QMainWindow* main = mainWindow();
    if (!main) return;
    for (const char* name : {"MenuFile", "MenuUnits", "MenuWindow"}) {
        if (auto* menu = main->findChild<QMenu*>(name)) {
            menu->setEnabled(enabled);
            menu->menuAction()->setEnabled(enabled);
        }
    }
}

ReportsPreview::ReportsPreview() : Form(QString::fromLatin1(kWindowName)) {
    setWindowTitle(QStringLiteral("Preview Report"));
    container_ = new QWidget(this);
    container_->setObjectName("Container");
    container_->installEventFilter(this);
    addControl(container_, "Container");
    report_ = new ui::ReportControl(this);
    addControl(report_, "vsReport1");
    auto makeButton = [&](const char* name, const char* caption, int left) {
        auto* b = new QPushButton(QString::fromLatin1(caption), this);
        b->setObjectName(name);
        b->setGeometry(px(left), px(kButtonTop), px(kButtonWidth), px(kButtonHeight));
        addControl(b, name);
        return b;
    };
    previous_ = makeButton("PreviousRep", "<< P&revious ", 120);
    print_ = makeButton("PrintRep", "&Print Report", 1530);
    close_ = makeButton("Close", "&Close All", 2970);
    next_ = makeButton("NextRep", "&Next >>", 4380);
    connect(previous_, &QPushButton::clicked, this, [this] { previousReport(); });
    connect(print_, &QPushButton::clicked, this, [this] { printReport(); });
    connect(close_, &QPushButton::clicked, this, [this] { closeAll(); });
    connect(next_, &QPushButton::clicked, this, [this] { nextReport(); });
    container_->setGeometry(0, 0, px(kClientWidth), px(kClientHeight));
    report_->setGeometry(px(100), px(100), px(kClientWidth - 200), px(kButtonTop - 200));
    report_->setVisible(false);
    resize(px(kClientWidth), px(kClientHeight));
    // Smaller, the report area would vanish and the buttons be cut off.
    setMinimumSize(px(kMinClientWidth), px(kMinClientHeight));
    openPreviews().append(this);
}

ReportsPreview::~ReportsPreview() {
    openPreviews().removeAll(QPointer<ReportsPreview>());
    openPreviews().removeAll(this);
}

int ReportsPreview::openCount() {
    int n = 0;
    for (const auto& w : openPreviews()) {
        if (w && !w->unloaded_) ++n;
    }
    return n;
}

QPushButton* ReportsPreview::button(const char* name) const {
    return qobject_cast<QPushButton*>(controlByName(QString::fromLatin1(name)));
}

void ReportsPreview::closeWindow() {
    if (QMdiSubWindow* sw = subWindow())
        sw->close();
    else
        close();
}

void ReportsPreview::formActivate() {
    ArrangeReportPreview(this);
}

void ReportsPreview::formUnload(bool& cancel) {
    cancel = false;
    unloaded_ = true;
    // A maximised window hands its state on to the window the MDI area activates after it,
    // which a window manager's activation of the main window then maximises again, taking the
    // click that activated it: a preview closes in the normal state, so that the project window
    // stays normal.
    vb::SkipFailure("report preview: close in the normal state", [&] {
        if (FrameOf(this)->isMaximized()) FrameOf(this)->showNormal();
    });
    // Closing a preview gives the menus back, however many previews stay made or on screen;
    // one that the area activates next takes them again.
    SetMainMenusEnabled(true);
    // Once the window has gone and the area has chosen the window it activates.
    QTimer::singleShot(0, &screens::WindowRegistry::instance(), [] {
        vb::SkipFailure("report preview: after a close", [] { AfterPreviewClosed(); });
    });
}

void ReportsPreview::resizeEvent(QResizeEvent* event) {
    Form::resizeEvent(event);
    ArrangeReportPreview(this);
}

bool ReportsPreview::eventFilter(QObject* watched, QEvent* event) {
    if (watched == container_ &&
        (event->type() == QEvent::MouseButtonPress || event->type() == QEvent::FocusIn)) {
        screens::CurrentForm = this;
    }
    return Form::eventFilter(watched, event);
}

void ReportsPreview::nextReport() {
    const int i = NextOpen(ReportWindowIndex + 1, 1);
    if (ReportWindowIndex >= ReportWindowCount || i == 0) {
        sys::MsgBox(text::kNoMoreReports, sys::Buttons::OK, sys::Icon::None, text::kReportsTitle);
        return;
    }
    ReportWindowIndex = static_cast<int16_t>(i);
    ShowListed(i, ReportWindowsMaximised);
}

void ReportsPreview::previousReport() {
    const int i = NextOpen(ReportWindowIndex - 1, -1);
    if (ReportWindowIndex <= 1 || i == 0) {
        sys::MsgBox(text::kNoMoreReports, sys::Buttons::OK, sys::Icon::None, text::kReportsTitle);
        return;
    }
    ReportWindowIndex = static_cast<int16_t>(i);
    ShowListed(i, ReportWindowsMaximised);
}

void ReportsPreview::printReport() {
    // The layout and the tables are read again for the print: a failure is told, so that a
    // report that did not go to the printer is not taken for printed.
    screens::RunOrTell(text::kPrintingReport, [&] {
        report_->PrintDevice = 1;
        report_->PrintReport();
    });
}

void ReportsPreview::closeAll() {
    for (int i = 1; i <= ReportWindowCount && i <= kMaxReportWindows; ++i) {
        ReportsPreview* w = ReportWindows[i];
        if (!w || w->closed()) continue;  // closed by the user: nothing to close
        vb::SkipFailure("report preview: close a report", [&] { w->closeWindow(); });
    }
    QApplication::processEvents();
    vb::SkipFailure("report preview: back to the project window", [] {
        auto& registry = screens::WindowRegistry::instance();
        screens::Form* tab = registry.find(QStringLiteral("TabForm"));
        if (!tab) return;
        // The project window takes the activation back, whichever window made the run.
        if (LauncherForm() != tab) SetReportsLauncher(tab, nullptr);
        screens::CurrentForm = tab;
        if (auto* sw = tab->subWindow())
            sw->showNormal();
        else
            tab->showNormal();
        BackToLauncher(tab);
    });
}

void ArrangeReportPreview(ReportsPreview* window) {
    if (!window) return;
    vb::SkipFailure("report preview: disable the menus", [] { SetMainMenusEnabled(false); });
    if (ReportsBuilding) return;
    const int w = window->width() * 15;
    const int h = window->height() * 15;
    auto place = [](QWidget* c, int left, int top, int width, int height) {
        if (!c || width < 0 || height < 0) return;  // a size the window cannot take is skipped
        c->setGeometry(px(left), px(top), px(width), px(height));
    };
    place(window->container(), 100, 100, w - 200, h - 200);
    if (auto* r = window->report()) {
        if (h - 1800 >= 0)
            place(r, 100, 100, w - 200, h - 1800);
        else if (w - 200 >= 0)
            r->setGeometry(px(100), px(100), px(w - 200), r->height());
    }
    for (const char* name : {"PreviousRep", "NextRep", "PrintRep", "Close"}) {
        if (QPushButton* b = window->button(name)) b->move(b->x(), px(h - 1300));
    }
    if (auto* r = window->report()) r->setVisible(true);
}

void FitReportPreviewToPage(ReportsPreview* window) {
    if (!window || !window->report()) return;
    QWidget* frame = window->subWindow() ? static_cast<QWidget*>(window->subWindow()) : window;
    auto* view = window->report()->findChild<QTextBrowser*>();
    if (!view || frame->isMaximized()) return;
    // The narrowest the report lays out in: a table is never narrower than its headings.
    const double narrowest = window->report()->narrowestWidth();
    const QRectF page = ui::ReportPageLayout().paintRectPoints();
    const double pageWidth =
        page.width() * view->logicalDpiX() / 72.0 + 2 * view->document()->documentMargin();
    const int needed = static_cast<int>(std::ceil(std::max(narrowest, pageWidth)));
    QWidget* area = window->subWindow() && window->subWindow()->mdiArea()
                        ? window->subWindow()->mdiArea()->viewport()
                        : nullptr;
    auto widen = [&](int by) {
        if (by <= 0) return;
        int width = frame->width() + by;
        if (area) width = std::min(width, area->width());
        frame->resize(width, frame->height());
    };
    // To the page or the widest table, then by what the laid-out report still lacks (its
    // layout keeps a pixel for the cursor).
    widen(needed - view->viewport()->width());
    widen(static_cast<int>(std::ceil(view->document()->size().width())) -
          view->viewport()->width());
    if (area) {
        const int left = std::clamp(frame->x(), 0, std::max(0, area->width() - frame->width()));
        const int top = std::clamp(frame->y(), 0, std::max(0, area->height() - frame->height()));
        frame->move(left, top);
    }
}

ReportsPreview* MakeReportsPreview() {
    auto* form = new ReportsPreview();
    QMdiArea* area = screens::WindowRegistry::instance().mdiArea();
    if (area) {
        QMdiSubWindow* sw = area->addSubWindow(form);
        sw->setAttribute(Qt::WA_DeleteOnClose);
        sw->setWindowTitle(form->windowTitle());
        sw->installEventFilter(form);
        QObject::connect(form, &QWidget::windowTitleChanged, sw, &QWidget::setWindowTitle);
        QObject::connect(area, &QMdiArea::subWindowActivated, form, [form](QMdiSubWindow* active) {
            if (active && active == form->subWindow()) {
                screens::CurrentForm = form;
                form->formActivate();
            }
        });
        sw->resize(form->size());
        // The frame takes the window's least size, with its title bar and borders.
        sw->setMinimumSize(sw->minimumSizeHint().expandedTo(form->minimumSize()));
    } else {
        form->setAttribute(Qt::WA_DeleteOnClose);
    }
    for (QWidget* child : form->findChildren<QWidget*>()) child->installEventFilter(form);
    return form;
}

}  // namespace kv::reports

#include "moc_report_preview.cpp"
