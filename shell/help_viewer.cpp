#include "shell/help_viewer.h"

#include <QMdiSubWindow>
#include <QTextBrowser>
#include <QTextDocument>
#include <QUrl>
#include <QVBoxLayout>

#include "reports/report_preview.h"
#include "shell/window_catalog.h"

namespace kv::shell {

HelpViewer::HelpViewer() : Form(kHelpViewerName) {
    setWindowTitle("Karvel Help");
    setClosesOnEscape(true);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    browser_ = new QTextBrowser(this);
    browser_->setObjectName("Browser");
    browser_->setOpenExternalLinks(true);
    layout->addWidget(browser_);
    resize(640, 480);
}

void HelpViewer::formUnload(bool& cancel) {
    cancel = false;
    reports::MenusBackAfterWindowOverPreviewsClosed();
}

void HelpViewer::showPage(const QString& path, const QString& html) {
    // The text is given, never loaded by the browser, so that it is read only as a regular file.
    browser_->document()->setBaseUrl(QUrl::fromLocalFile(path));
    browser_->setHtml(html);
    if (auto* sw = subWindow()) sw->resize(660, 520);
}

}  // namespace kv::shell
