#include "shell/help_viewer.h"

#include <QMdiSubWindow>
#include <QTextBrowser>
#include <QUrl>
#include <QVBoxLayout>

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

void HelpViewer::showFile(const QString& path) {
    browser_->setSource(QUrl::fromLocalFile(path));
    if (auto* sw = subWindow()) sw->resize(660, 520);
}

}  // namespace kv::shell
