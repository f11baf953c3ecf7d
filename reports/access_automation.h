#pragma once
// The report application the export drives, behind the five operations it calls: get the
// application, hide its window, open the report database in it, write one report as an RTF file,
// close it. The application is the program's own renderer: a report "<code>_Export" is the layout
// Reports/Rep_<code>.vsr rendered over the open database and written by the RTF writer.
#include <memory>
#include <string>

namespace kv::db {
class Database;
}

namespace kv::reports {

class ReportApplication {
  public:
    explicit ReportApplication(std::string reportsFolder);
    ~ReportApplication();

    bool windowVisible = true;
    bool quit = false;

    int openDatabaseCount() const;
    void CloseCurrentDatabase();
    // Throws vb::VbError 3044 when the file cannot be opened.
    void OpenCurrentDatabase(const std::string& path);
    // Renders the report and writes it to path (an existing file is replaced only by complete
    // new contents). Throws vb::VbError 2103 for a report without a layout, 2489 without an
    // open database, 75 when the file cannot be written.
    void OutputToRtf(const std::string& reportName, const std::string& path);
    void Quit();

  private:
    std::string reportsFolder_;
    std::shared_ptr<db::Database> db_;
};

using ReportAppPtr = std::unique_ptr<ReportApplication>;

// A new application whose layouts are those of the program's Reports folder.
ReportAppPtr GetAccessApplication(bool newInstance);
void ShowAccessWindow(ReportApplication* app, bool visible);
// True once the database is open in the application; false without an application.
bool OpenAccessDatabase(ReportApplication* app, const std::string& path);
void ExportAccessReportRtf(ReportApplication* app, const std::string& reportName,
                           const std::string& path);
// Quits the application and empties the reference.
void CloseAccessApplication(ReportAppPtr& app, bool quit);

}  // namespace kv::reports
