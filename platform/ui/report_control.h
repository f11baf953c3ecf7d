#pragma once
// The report control of the preview windows: given a report database, a layout file and a
// report name, PrintReport renders the report into the control (device 0) or prints it through
// the report printer (device 1). Printers are behind a seam so that tests print to PDF files.
#include <QString>
#include <QWidget>
#include <memory>
#include <string>

#include "platform/ui/report_layout.h"

class QPrinter;
class QTextBrowser;
class QTextDocument;

namespace kv::ui {

// Where device 1 prints. The program's printer asks with Qt's print dialog (which also prints to
// a PDF file); tests install a PdfReportPrinter.
class ReportPrinter {
  public:
    virtual ~ReportPrinter() = default;
    // Prints the report's pages; false when nothing was printed (cancelled, no printer). A
    // file that cannot be written throws vb::VbError, as PrintReportToPdf.
    virtual bool Print(const ReportDocument& report, const QString& title) = 0;
};
ReportPrinter& reportPrinter();
// Told when Print to File names something that is no file (reason as
// sys::NotRegularFileReason): nothing is opened or written there.
inline std::string PrintFileRefusedMessage(const std::string& path, const std::string& reason) {
    return "The report cannot be printed to " + path + ": " + reason + ".";
}
ReportPrinter* SetReportPrinter(ReportPrinter* printer);  // nullptr restores the dialog printer

// Prints every document to one PDF file (the latest print replaces the file).
class PdfReportPrinter : public ReportPrinter {
  public:
    explicit PdfReportPrinter(QString path) : path_(std::move(path)) {}
    bool Print(const ReportDocument& report, const QString& title) override;
    int printed = 0;
    QString lastTitle;

  private:
    QString path_;
};

// The report as rich text for the screen, one long page.
std::unique_ptr<QTextDocument> MakeReportDocument(const ReportDocument& doc);
// The HTML the document is made from.
QString ReportToHtml(const ReportDocument& doc);

class ReportControl : public QWidget {
    Q_OBJECT
  public:
    explicit ReportControl(QWidget* parent = nullptr);
    ~ReportControl() override;

    QString DatabaseName;
    QString ReportFileName;
    QString ReportName;
    int PrintDevice = 0;  // 0 the screen, 1 the printer

    // Builds the report from the layout over the database and shows or prints it. Throws
    // vb::VbError when the layout or the database cannot be read.
    void PrintReport();
    // From now on PrintReport reads the data held here instead of the database named, so that
    // the report shows and prints what its own writers left whatever was written since.
    void HoldData(ReportData data) { data_ = std::move(data); }
    // Shows why the report could not be made in place of the report, so that a report that
    // failed is never shown as an empty page.
    void ShowNotMade(const QString& why);

    // What the last PrintReport made (empty before).
    const ReportDocument& report() const { return report_; }
    QTextDocument* document() const;
    bool rendered() const { return rendered_; }
    // The narrowest width the shown report lays out in, in the view's pixels: its widest table
    // or word.
    double narrowestWidth() const;

  private:
    QTextBrowser* view_ = nullptr;
    ReportDocument report_;
    ReportData data_;
    bool rendered_ = false;
};

}  // namespace kv::ui
