#pragma once
// The report renderer the export drives, behind the five operations it calls: start the
// renderer, keep it out of sight, open the report database in it, write one report as an RTF
// file, close it. A report "<code>_Export" is the layout Reports/Rep_<code>.vsr rendered over the
// open database and written by the RTF writer.
#include <memory>
#include <string>

#include "platform/ui/report_layout.h"

namespace kv::db {
class Database;
}

namespace kv::reports {

class ReportRenderer {
  public:
    explicit ReportRenderer(std::string reportsFolder);
    ~ReportRenderer();

    // Opens the database read-only, closing one opened before. Throws the database layer's
    // vb::VbError when the file cannot be opened.
    void openDatabase(const std::string& path);
    // Renders the report and writes it to path: an existing file is replaced only by complete
    // new contents. With data, the report is made from them instead of the open database.
    // Throws vb::VbError 53 for a report without a layout, 91 without data or an open database,
    // and 75 naming the file and the system's reason when it cannot be written.
    void writeRtf(const std::string& reportName, const std::string& path,
                  const ui::ReportData* data = nullptr);
    // Closes the database; nothing happens when none is open.
    void closeDatabase();

  private:
    std::string reportsFolder_;
    std::shared_ptr<db::Database> db_;
};

using ReportRendererPtr = std::unique_ptr<ReportRenderer>;

// A new renderer whose layouts are those of the program's Reports folder.
ReportRendererPtr GetAccessApplication();
// The renderer draws no window: nothing is shown while it works. Nothing happens without one.
void ShowAccessWindow(ReportRenderer* renderer);
// Opens the report database in the renderer; false without a renderer.
bool OpenAccessDatabase(ReportRenderer* renderer, const std::string& path);
// Writes one report as RTF (see writeRtf); nothing happens without a renderer.
void ExportAccessReportRtf(ReportRenderer* renderer, const std::string& reportName,
                           const std::string& path, const ui::ReportData* data = nullptr);
// Closes the renderer's database and empties the reference.
void CloseAccessApplication(ReportRendererPtr& renderer);

}  // namespace kv::reports
