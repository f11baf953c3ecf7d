#pragma once
// The help viewer: the program's HTML help file in a browser window.
#include <QString>

#include "screens/form.h"

class QTextBrowser;

namespace kv::shell {

class HelpViewer : public screens::Form {
    Q_OBJECT
  public:
    HelpViewer();
    // Closing gives the menus back that a preview under the help took.
    void formUnload(bool& cancel) override;
    // Shows the HTML text of the page read from path; its links lead from path's folder.
    void showPage(const QString& path, const QString& html);
    QTextBrowser* browser() const { return browser_; }

  private:
    QTextBrowser* browser_ = nullptr;
};

}  // namespace kv::shell
