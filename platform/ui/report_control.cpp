#include "platform/ui/report_control.h"

#include <QFile>
#include <QPageLayout>
#include <QPageSize>
#include <QPrintDialog>
#include <QPrinter>
#include <QRegularExpression>
#include <QTextBrowser>
#include <QTextDocument>
#include <QVBoxLayout>

#include "platform/db/database.h"

namespace kv::ui {

namespace {

class DialogPrinter : public ReportPrinter {
  public:
    bool Print(QTextDocument& document, const QString& title) override {
        QPrinter printer(QPrinter::HighResolution);
        printer.setDocName(title);
        printer.setPageSize(QPageSize(QPageSize::Letter));
        QPrintDialog dialog(&printer);
        dialog.setWindowTitle(title);
        if (dialog.exec() != QDialog::Accepted) return false;
        document.print(&printer);
        return true;
    }
};

DialogPrinter gDialogPrinter;
ReportPrinter* gPrinter = &gDialogPrinter;

QString Html(const std::string& s) {
    return QString::fromStdString(s).toHtmlEscaped();
}

}  // namespace

ReportPrinter& reportPrinter() {
    return *gPrinter;
}

ReportPrinter* SetReportPrinter(ReportPrinter* printer) {
    ReportPrinter* previous = gPrinter == &gDialogPrinter ? nullptr : gPrinter;
    gPrinter = printer ? printer : &gDialogPrinter;
    return previous;
}

int PrintDocumentToPdf(QTextDocument& document, const QString& path, const QString& title) {
    {
        QPrinter printer(QPrinter::HighResolution);
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(path);
        printer.setPageSize(QPageSize(QPageSize::Letter));
        printer.setDocName(title);
        document.print(&printer);
    }
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) return 0;
    const QString pdf = QString::fromLatin1(file.readAll());
    static const QRegularExpression page(QStringLiteral("/Type\\s*/Page(?![s])"));
    return static_cast<int>(pdf.count(page));
}

bool PdfReportPrinter::Print(QTextDocument& document, const QString& title) {
    if (PrintDocumentToPdf(document, path_, title) <= 0) return false;
    ++printed;
    lastTitle = title;
    return true;
}

QString ReportToHtml(const ReportDocument& doc) {
    QString html =
        QStringLiteral("<html><body style=\"font-family: sans-serif; font-size: 10pt\">");
    // Texts keep their spaces ("Total Traffic   2-way").
    if (!doc.title.empty())
        html += "<p align=\"center\" style=\"font-size: 16pt; font-weight: bold\">" +
                Html(doc.title) + "</p>";
    if (!doc.subtitle.empty()) html += "<p align=\"center\">" + Html(doc.subtitle) + "</p>";
    bool inFields = false;
    auto closeFields = [&] {
        if (inFields) html += "</table>";
        inFields = false;
    };
    for (const ReportBlock& b : doc.blocks) {
        if (b.kind != ReportBlock::Kind::Field) closeFields();
        switch (b.kind) {
            case ReportBlock::Kind::Heading:
                html += "<p style=\"font-size: 12pt; font-weight: bold; margin-top: 8px\">" +
                        Html(b.text) + "</p>";
                break;
            case ReportBlock::Kind::Field:
                if (!inFields) html += "<table cellspacing=\"0\" cellpadding=\"1\">";
                inFields = true;
                html += "<tr><td width=\"300\">" + Html(b.label) +
                        "</td><td style=\"white-space: pre-wrap\">" + Html(b.text) + "</td></tr>";
                break;
            case ReportBlock::Kind::Text:
                html += "<p>" + Html(b.text) + "</p>";
                break;
            case ReportBlock::Kind::Grid: {
                html +=
                    "<table border=\"1\" cellspacing=\"0\" cellpadding=\"3\" width=\"100%\" "
                    "style=\"border-collapse: collapse\"><tr>";
                for (const auto& h : b.headers) html += "<th>" + Html(h) + "</th>";
                html += "</tr>";
                for (const auto& row : b.rows) {
                    html += "<tr>";
                    for (size_t c = 0; c < row.size(); ++c) {
                        const bool right = c < b.numeric.size() && b.numeric[c];
                        html += QString("<td style=\"white-space: pre-wrap\" align=\"") +
                                (right ? "right" : "left") + "\">" + Html(row[c]) + "</td>";
                    }
                    html += "</tr>";
                }
                html += "</table>";
                break;
            }
        }
    }
    closeFields();
    html += "</body></html>";
    return html;
}

std::unique_ptr<QTextDocument> MakeReportDocument(const ReportDocument& doc) {
    auto document = std::make_unique<QTextDocument>();
    // A letter page with 0.75 inch margins, at 96 pixels per inch.
    document->setPageSize(QSizeF(7.0 * 96, 9.5 * 96));
    document->setDocumentMargin(0);
    document->setHtml(ReportToHtml(doc));
    return document;
}

ReportControl::ReportControl(QWidget* parent) : QWidget(parent) {
    setObjectName("vsReport1");
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    view_ = new QTextBrowser(this);
    view_->setObjectName("ReportView");
    layout->addWidget(view_);
}

ReportControl::~ReportControl() = default;

QTextDocument* ReportControl::document() const {
    return view_->document();
}

void ReportControl::PrintReport() {
    const std::string layout = ReadLayoutFile(ReportFileName.toStdString());
    db::Database::Options options;
    options.readOnly = true;
    auto db = db::Database::Open(DatabaseName.toStdString(), options);
    report_ = BuildReport(layout, *db);
    db->Close();
    if (PrintDevice == 1) {
        auto doc = MakeReportDocument(report_);
        const QString title = QString::fromStdString(
            report_.title.empty() ? ReportName.toStdString() : report_.title);
        reportPrinter().Print(*doc, title);
        return;
    }
    view_->setHtml(ReportToHtml(report_));
    rendered_ = true;
}

}  // namespace kv::ui

#include "moc_report_control.cpp"
