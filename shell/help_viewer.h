#pragma once
// The help viewer: the program's HTML help file in a browser window.
#include <QString>
#include <cstddef>

#include "screens/form.h"

class QTextBrowser;

namespace kv::shell {

// The largest help page Help > Help Topics shows; a larger one is refused before it is read, so
// that no page takes the memory and the time of a huge text.
inline constexpr size_t kHelpPageMaxBytes = 1024 * 1024;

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
