// Rendering a report page from its layout, previewing and printing a report that holds a text of a
// megabyte (its document alone, and its preview window as the program opens it), and exporting
// every report as RTF.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QImage>
#include <QMainWindow>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPainter>
#include <QTextDocument>
#include <filesystem>
#include <memory>
#include <string>

#include "platform/db/database.h"
#include "platform/sys/environment.h"
#include "platform/ui/report_control.h"
#include "platform/ui/report_layout.h"
#include "platform/ui/report_pages.h"
#include "reports/access_automation.h"
#include "reports/report_preview.h"
#include "reports/report_tables.h"
#include "screens/window_registry.h"
#include "store/globals.h"
#include "store/project_files.h"
#include "store/project_store.h"
#include "support/temp_dir.h"

namespace {

namespace fs = std::filesystem;
using kv::vb::Null;
using kv::vb::Variant;

const char* const kCodes[] = {"DeF",       "DeR",  "OvAA", "OvAAP", "OvAFP", "OvAP", "OvBP", "OvUP",
                              "OvUP_Part", "OvWT", "TrAx", "TrVe",  "TrTr",  "LCA1", "LCA2"};

QApplication& App() {
    static int argc = 1;
    static char name[] = "reports_render_bench";
    static char* argv[] = {name, nullptr};
    static QApplication* app = [] {
        qputenv("QT_QPA_PLATFORM", "offscreen");
        return new QApplication(argc, argv);
    }();
    return *app;
}

// A program folder with the built databases and layouts, and report tables written from a
// project with its design values, 49 axle groups and the agency given.
class WrittenReports {
  public:
    explicit WrittenReports(const std::string& agency = "MDOT") {
        const fs::path built = KV_TEST_PROGRAM_DIR;
        fs::copy(built / "DataBase", dir_.path() / "DataBase");
        fs::copy(built / "Reports", dir_.path() / "Reports");
        fs::create_directories(dir_.path() / "ExportDt");
        kv::sys::SetProgramFolder(dir_.str());
        kv::store::OpenProgramDatabases(dir_.str());
        kv::store::NewProject();
        auto& project = *kv::store::ProjectDatabase;
        for (int i = 1; i <= 49; ++i) {
            for (const auto& [name, value] : {std::pair<const char*, Variant>{"AxleType", "Tandem"},
                                              {"AxleWeight", 30.0 + i},
                                              {"NumOfAxles", 100 + i}}) {
                project.Execute(
                    "UPDATE Project SET RValue = ?, SValue = ? WHERE Name = ? AND "
                    "Dim1 = ? AND Dim2 IS NULL",
                    {value.isText() ? Null : value, Variant(value.toString()), Variant(name),
                     Variant(i)});
            }
        }
        for (const auto& [name, value] :
             {std::pair<const char*, const char*>{"Agency", agency.c_str()},
              {"DEPTH", "10.25"},
              {"RIGE18", "12,500,000"},
              {"K", "150"},
              {"SN", "5.1"}})
            kv::store::SetProjectValue(name, Null, Null, value);
        report_ = kv::db::Database::Open((dir_.path() / "DataBase" / "Karvel.mdb").string());
        bool support = false;
        namespace rp = kv::reports;
        rp::WriteGenInfoReport(*report_);
        rp::WriteTrAxReport(*report_);
        rp::WriteTrVeReport(*report_);
        rp::WriteTrTrReport(*report_);
        rp::WriteRigidDesignReport(*report_);
        rp::WriteFlexPavementDesignReport(*report_);
        rp::WriteCostAnalysisReport(*report_);
        for (const char* code : {"OvAA", "OvAAP", "OvAFP", "OvAP", "OvBP", "OvUP", "OvWT"})
            rp::WriteOverlayReport(code, *report_, support);
    }
    ~WrittenReports() {
        report_.reset();
        kv::store::CloseProjectDatabase();
        kv::store::ReleaseWorkFileLock();
        kv::store::ResetGlobals();
    }
    std::string path(const std::string& relative) const {
        return (dir_.path() / relative).string();
    }
    kv::db::Database& report() { return *report_; }

  private:
    kvtest::TempDir dir_;
    std::shared_ptr<kv::db::Database> report_;
};

// From the layout text to the first page painted: build, lay out, draw.
void BM_RenderOneReportPage(benchmark::State& state) {
    App();
    WrittenReports reports;
    const std::string layout = kv::ui::ReadLayoutFile(reports.path("Reports/Rep_DeR.vsr"));
    QImage page(816, 1056, QImage::Format_RGB32);
    for (auto _ : state) {
        const kv::ui::ReportDocument doc = kv::ui::BuildReport(layout, reports.report());
        auto document = kv::ui::MakeReportDocument(doc);
        page.fill(Qt::white);
        QPainter painter(&page);
        painter.translate(72, 72);
        document->drawContents(&painter, QRectF(0, 0, 7.0 * 96, 9.5 * 96));
        benchmark::DoNotOptimize(document->pageCount());
    }
}
BENCHMARK(BM_RenderOneReportPage)->Unit(benchmark::kMillisecond);

// An agency's name pasted until it holds a megabyte and one character.
std::string MegabyteText() {
    const std::string words = "Michigan Department of Transportation, Bureau of Highways ";
    std::string text;
    while (text.size() <= 1024 * 1024) text += words;
    return text.substr(0, 1024 * 1024 + 1);
}

// The rigid design report with that agency on the screen: built, made into the preview's
// document and laid out at the width of a page.
void BM_PreviewReportWithMegabyteText(benchmark::State& state) {
    App();
    WrittenReports reports(MegabyteText());
    const std::string layout = kv::ui::ReadLayoutFile(reports.path("Reports/Rep_DeR.vsr"));
    for (auto _ : state) {
        const kv::ui::ReportDocument doc = kv::ui::BuildReport(layout, reports.report());
        auto document = kv::ui::MakeReportDocument(doc);
        document->setTextWidth(7.0 * 96);
        benchmark::DoNotOptimize(document->size());
    }
}
BENCHMARK(BM_PreviewReportWithMegabyteText)->Unit(benchmark::kMillisecond)->Iterations(1);

// The same report printed to a PDF file at the printer's resolution.
void BM_PrintReportWithMegabyteText(benchmark::State& state) {
    App();
    WrittenReports reports(MegabyteText());
    const std::string layout = kv::ui::ReadLayoutFile(reports.path("Reports/Rep_DeR.vsr"));
    int pages = 0;
    for (auto _ : state) {
        const kv::ui::ReportDocument doc = kv::ui::BuildReport(layout, reports.report());
        pages = kv::ui::PrintReportToPdf(
            doc, QString::fromStdString(reports.path("ExportDt/DeR.pdf")), "DeR");
    }
    state.counters["pages"] = pages;
}
BENCHMARK(BM_PrintReportWithMegabyteText)->Unit(benchmark::kMillisecond)->Iterations(1);

// The preview window of that report opened as File > Print opens it, in the main window's MDI
// area: made, the report shown in it, on screen in the normal state and fitted to the page, until
// its events are done.
void BM_OpenPreviewWithMegabyteText(benchmark::State& state) {
    App();
    WrittenReports reports(MegabyteText());
    QMainWindow main;
    auto* area = new QMdiArea(&main);
    main.setCentralWidget(area);
    main.resize(1280, 900);
    main.show();
    auto& registry = kv::screens::WindowRegistry::instance();
    registry.setMdiArea(area);
    for (auto _ : state) {
        kv::reports::ReportsPreview* w = kv::reports::MakeReportsPreview();
        w->subWindow()->hide();
        w->report()->DatabaseName = QString::fromStdString(reports.path("DataBase/Karvel.mdb"));
        w->report()->ReportFileName = QString::fromStdString(reports.path("Reports/Rep_DeR.vsr"));
        w->report()->PrintDevice = 0;
        w->report()->PrintReport();
        w->subWindow()->showNormal();
        w->show();
        kv::reports::FitReportPreviewToPage(w);
        area->setActiveSubWindow(w->subWindow());
        QApplication::processEvents();
        benchmark::DoNotOptimize(w->report()->document()->size());
        state.PauseTiming();
        w->closeWindow();
        QApplication::processEvents();
        state.ResumeTiming();
    }
    registry.setMdiArea(nullptr);
}
BENCHMARK(BM_OpenPreviewWithMegabyteText)->Unit(benchmark::kMillisecond)->Iterations(1);

// The export's report renderer writing all fifteen reports.
void BM_ExportEveryReportToRtf(benchmark::State& state) {
    App();
    WrittenReports reports;
    for (auto _ : state) {
        kv::reports::ReportRendererPtr app = kv::reports::GetAccessApplication();
        kv::reports::ShowAccessWindow(app.get());
        kv::reports::OpenAccessDatabase(app.get(), reports.path("DataBase/Karvel.mdb"));
        for (const char* code : kCodes) {
            kv::reports::ExportAccessReportRtf(
                app.get(), std::string(code) + "_Export",
                reports.path("ExportDt/" + std::string(code) + ".rtf"));
        }
        kv::reports::CloseAccessApplication(app);
    }
}
BENCHMARK(BM_ExportEveryReportToRtf)->Unit(benchmark::kMillisecond);

}  // namespace
