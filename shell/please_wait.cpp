/*
 * Builds the Please Wait form from a fixed caption label and a word-wrapped Msg label. On load it
 * sizes the form to kPleaseWaitWidth by kPleaseWaitHeight twips and centres it in the main window.
 */
#include "shell/please_wait.h"

#include <QLabel>
#include <QMdiSubWindow>
#include <QVBoxLayout>

#include "shell/main_window.h"
#include "shell/shell_texts.h"
#include "shell/window_catalog.h"

namespace kv::shell {

QPoint PleaseWaitOrigin(int mdiW, int mdiH, int w, int h) {
    return QPoint((mdiW - w) / 2, (mdiH - h) / 2);
}

PleaseWait::PleaseWait() : Form(kPleaseWaitName) {
    setWindowTitle(text::kPleaseWaitCaption);
    auto* layout = new QVBoxLayout(this);
    label1_ = new QLabel(text::kOpeningReports, this);
    msg_ = new QLabel(this);
    msg_->setWordWrap(true);
    layout->addWidget(label1_);
    layout->addWidget(msg_);
    addControl(label1_, "Label1");
    addControl(msg_, "Msg");
}

void PleaseWait::formLoad() {
    const int w = twipsToPixels(kPleaseWaitWidth);
    const int h = twipsToPixels(kPleaseWaitHeight);
    QWidget* frame = subWindow() ? static_cast<QWidget*>(subWindow()) : this;
    frame->resize(w, h);
    if (Mdi* mdi = Mdi::instance()) {
        // The main window's pixel size is multiplied by 15 to give twips for PleaseWaitOrigin. For
        // example, 800x600 becomes 12000x9000, giving an origin of (3600, 3052) before
        // twipsToPixels turns it back into pixels.
        const QPoint origin = PleaseWaitOrigin(mdi->width() * 15, mdi->height() * 15);
        frame->move(twipsToPixels(origin.x()), twipsToPixels(origin.y()));
    }
}

}  // namespace kv::shell
