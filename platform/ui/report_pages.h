#pragma once
// A resolved report laid out on printed pages: the page header and footer on every page, the
// title and its continuation line (each of these texts at most three lines, cut with an ellipsis),
// headings kept with what follows them, grids that repeat their column headings on each page they
// run onto, and texts and grid rows taller than what is left of a page broken between their
// lines over the following pages. Print and PDF share this layout.
#include <QPageLayout>
#include <QString>
#include <memory>
#include <vector>

#include "platform/ui/report_layout.h"

class QPagedPaintDevice;
class QPainter;
class QPrinter;

namespace kv::ui {

// A letter page with 0.75 inch margins all round, the page of every printed report.
QPageLayout ReportPageLayout();

// The report laid out for one paint device (a printer or a PDF writer) set to its page layout.
class ReportPages {
  public:
    ReportPages(const ReportDocument& doc, QPagedPaintDevice& device);
    ~ReportPages();
    ReportPages(const ReportPages&) = delete;
    ReportPages& operator=(const ReportPages&) = delete;

    int pageCount() const;
    // Paints page `page` (1-based) into the device's printable area.
    void paintPage(QPainter& painter, int page) const;

  private:
    struct Layout;
    std::unique_ptr<Layout> layout_;
};

// The widths of a grid's columns as printed, each a share of the page's text width (together 1,
// or more where the figures alone are wider than the page), so that the screen shows the
// grid's columns as the page does.
std::vector<double> PrintedColumnShares(const ReportBlock& grid);

// The share of the page's text width that the labels of field lines take; their texts take the
// rest.
double FieldLabelShare();
// The text of a field line for a view that wraps only between words: a zero-width space after
// each character of a word the printed page breaks inside itself (one wider alone than the
// text's column), so that the view breaks it where its line ends, as the page does; other words
// are left whole.
QString FieldTextBreakable(const QString& text);

// Prints every page on the device, which is set to the report page; the number of pages.
int PrintReportPages(const ReportDocument& doc, QPagedPaintDevice& device);

// Prints the report to a PDF file at resolution dots per inch; the number of pages (0: nothing
// to print, no file written). The whole PDF is written beside path and renamed over it, so that
// a full disk or a refused write never leaves an empty or partial PDF: such a failure throws
// vb::VbError (61 disk full, 75 other) naming the file and the system's reason.
int PrintReportToPdf(const ReportDocument& doc, const QString& path, const QString& title,
                     int resolution = 1200);

}  // namespace kv::ui
