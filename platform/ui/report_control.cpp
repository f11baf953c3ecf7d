#include "platform/ui/report_control.h"

#include <sys/stat.h>
#include <unistd.h>

#include <QDialogButtonBox>
#include <QDir>
#include <QFileInfo>
#include <QFont>
#include <QLineEdit>
#include <QPrintDialog>
#include <QPrinter>
#include <QTextBlock>
#include <QTextBrowser>
#include <QTextCharFormat>
#include <QTextCursor>
#include <QTextDocument>
#include <QVBoxLayout>
#include <algorithm>
#include <set>
#include <string>

#include "platform/db/database.h"
#include "platform/sys/dialogs.h"
#include "platform/sys/regular_file.h"
#include "platform/sys/replace_file.h"
#include "platform/ui/report_pages.h"
#include "platform/ui/report_text_lines.h"

namespace kv::ui {

namespace {

// Why the output file path (links followed) cannot take the print, "" when it can: something
// that is no file; a folder that is not there, named, since the dialog's own check would only
// call the file not writable; a read-only file, refused as Save As refuses one, also for the
// superuser, whom the permission bits do not stop.
std::string OutputFileRefusal(const std::string& path) {
    struct stat st {};
    if (::lstat(path.c_str(), &st) == 0) {
        if (!S_ISREG(st.st_mode)) return sys::NotRegularFileReason(path);
        if ((st.st_mode & 0222) == 0 || ::access(path.c_str(), W_OK) != 0)
            return "the file is read-only";
        return std::string();
    }
    const std::string folder = QFileInfo(QString::fromStdString(path)).absolutePath().toStdString();
    if (::stat(folder.c_str(), &st) != 0) return "the folder " + folder + " does not exist";
    if (!S_ISDIR(st.st_mode)) return folder + " is not a folder";
    return std::string();
}

// The print dialog's output file, checked before the dialog's own check opens it: that open
// would wait on a named pipe until a reader comes, and would put a file in a link's place.
// Something that is no file is told, naming it, and the dialog stays for another name; a link
// is replaced in the box by the file it leads to, so that the print writes that file and the
// link stays. False when the output is refused.
bool TakeOutputFile(QPrintDialog& dialog, QLineEdit& box) {
    QString typed = box.text();
    if (typed.isEmpty()) return true;
    // A name without a folder is the home folder's, as the printer takes it.
    if (QDir::isRelativePath(typed)) typed = QDir::homePath() + QDir::separator() + typed;
    std::string reason;
    std::string path = typed.toStdString();
    try {
        path = sys::FollowLinks(path);
    } catch (const sys::FileReplaceError&) {
        reason = sys::NotRegularFileReason(typed.toStdString());
    }
    if (reason.empty()) reason = OutputFileRefusal(path);
    if (!reason.empty()) {
        sys::MsgBox(PrintFileRefusedMessage(typed.toStdString(), reason), sys::Buttons::OK,
                    sys::Icon::Exclamation, dialog.windowTitle().toStdString());
        return false;
    }
    box.setText(QString::fromStdString(path));
    return true;
}

// Puts TakeOutputFile before the dialog's own checks of its Print button.
void GuardOutputFile(QPrintDialog& dialog) {
    auto* buttons = dialog.findChild<QDialogButtonBox*>(QString(), Qt::FindDirectChildrenOnly);
    auto* box = dialog.findChild<QLineEdit*>(QStringLiteral("filename"));
    if (!buttons || !box) return;
    QObject::disconnect(buttons, &QDialogButtonBox::accepted, &dialog, nullptr);
    QObject::connect(buttons, &QDialogButtonBox::accepted, &dialog, [&dialog, box] {
        if (box->isEnabled() && !TakeOutputFile(dialog, *box)) return;
        // The dialog's own checks (a file that may not be written, one that exists) follow.
        if (!QMetaObject::invokeMethod(&dialog, "_q_checkFields")) dialog.accept();
    });
}

// The longest file name, in bytes, that a file system takes.
constexpr int kFileNameBytes = 255;

// A file name made of the report's title: a character that no file name may hold on the systems
// a report goes to (a slash, a backslash, : * ? " < > | and control characters) made a dash,
// blanks and dots at its ends dropped, cut to the longest name a file system takes, ".pdf" after
// it; "Report.pdf" for a title of none of those.
QString OutputFileName(const QString& title) {
    const QString forbidden = QStringLiteral("/\\:*?\"<>|");
    QString name;
    for (const QChar c : title)
        name += forbidden.contains(c) || c.category() == QChar::Other_Control ? QChar('-') : c;
    const auto atEnd = [](QChar c) { return c.isSpace() || c == QLatin1Char('.'); };
    while (!name.isEmpty() && atEnd(name.front())) name.remove(0, 1);
    while (!name.isEmpty() && atEnd(name.back())) name.chop(1);
    const QString extension = QStringLiteral(".pdf");
    while (name.toUtf8().size() + extension.size() > kFileNameBytes) {
        name.chop(name.back().isLowSurrogate() ? 2 : 1);
        while (!name.isEmpty() && atEnd(name.back())) name.chop(1);
    }
    return (name.isEmpty() ? QStringLiteral("Report") : name) + extension;
}

// The folder the print dialog offers its file in, with a slash after it: the current folder when
// it lies inside the home folder, else the home folder.
QString OutputFolder() {
    QString home = QDir::homePath();
    if (!home.endsWith(QLatin1Char('/'))) home += QLatin1Char('/');
    QString current = QDir::currentPath();
    if (!current.endsWith(QLatin1Char('/'))) current += QLatin1Char('/');
    return current.startsWith(home) ? current : home;
}

// Suggests the report's title as the name of the dialog's output file, made a name that can be
// written, in the dialog's own folder: the dialog's own suggestion keeps a title's slash, which
// names a folder that is not there.
void SuggestOutputFile(QPrintDialog& dialog, const QString& title) {
    if (auto* box = dialog.findChild<QLineEdit*>(QStringLiteral("filename")))
        box->setText(OutputFolder() + OutputFileName(title));
}

class DialogPrinter : public ReportPrinter {
  public:
    bool Print(const ReportDocument& report, const QString& title) override {
        QPrinter printer(QPrinter::HighResolution);
        printer.setDocName(title);
        printer.setPageLayout(ReportPageLayout());
        QPrintDialog dialog(&printer);
        dialog.setWindowTitle(title);
        GuardOutputFile(dialog);
        SuggestOutputFile(dialog, title);
        if (dialog.exec() != QDialog::Accepted) return false;
        // Print to File: written as a whole, and a file that cannot be written is told.
        if (printer.outputFormat() == QPrinter::PdfFormat && !printer.outputFileName().isEmpty())
            return PrintReportToPdf(report, printer.outputFileName(), title, printer.resolution()) >
                   0;
        return PrintReportPages(report, printer) > 0;
    }
};

DialogPrinter gDialogPrinter;
ReportPrinter* gPrinter = &gDialogPrinter;

QString Html(const std::string& s) {
    return QString::fromStdString(s).toHtmlEscaped();
}

// A page line on the screen, which has no pages: its texts without page fields.
QString PageLineHtml(const PageLine& line) {
    const auto shown = [](const std::string& text) {
        return text.find("{page") == std::string::npos ? Html(text) : QString();
    };
    if (shown(line.left).isEmpty() && shown(line.right).isEmpty()) return {};
    return "<table width=\"100%\" style=\"font-size: 8pt\"><tr><td>" + shown(line.left) +
           "</td><td align=\"right\">" + shown(line.right) + "</td></tr></table>";
}

// A grid with its columns sharing the width as on the printed page; a figure keeps its line
// whatever the view's width (the table gets wider and scrolls), as on paper.
QString GridHtml(const ReportBlock& b) {
    QString html =
        "<table border=\"1\" cellspacing=\"0\" cellpadding=\"3\" width=\"100%\" "
        "style=\"border-collapse: collapse\"><tr>";
    const std::vector<double> shares = PrintedColumnShares(b);
    for (size_t c = 0; c < b.headers.size(); ++c) {
        html += "<th";
        if (c < shares.size())
            html += QString(" width=\"%1%\"").arg(std::max(1, static_cast<int>(shares[c] * 100)));
        html += ">" + Html(b.headers[c]) + "</th>";
    }
    html += "</tr>";
    for (const auto& row : b.rows) {
        html += "<tr>";
        for (size_t c = 0; c < row.size(); ++c) {
            const bool figure = c < b.numeric.size() && b.numeric[c];
            // Texts keep their spaces and wrap; figures keep them and never wrap.
            html += QString("<td style=\"white-space: ") + (figure ? "pre" : "pre-wrap") +
                    "\" align=\"" + (figure ? "right" : "left") + "\">" + Html(row[c]) + "</td>";
        }
        html += "</tr>";
    }
    return html + "</table>";
}

// A text longer than this is measured for the narrowest layout by a word of each kind alone.
constexpr size_t kWholeMeasured = 4096;

// One word of each set of characters in the text (words between white space, the same characters
// in any order being one set), one space apart: laid out a word a line, as at the narrowest, it
// is as wide as the whole text, whatever its length.
std::string WordsOfEachKind(const std::string& text) {
    if (text.size() <= kWholeMeasured) return text;
    std::set<std::string> seen;
    std::string kept;
    const auto space = [](char c) { return c == ' ' || (c >= '\t' && c <= '\r'); };
    for (size_t i = 0; i < text.size();) {
        while (i < text.size() && space(text[i])) ++i;
        size_t end = i;
        while (end < text.size() && !space(text[end])) ++end;
        std::string word = text.substr(i, end - i);
        std::string kind = word;
        std::sort(kind.begin(), kind.end());
        if (!word.empty() && seen.insert(std::move(kind)).second) {
            if (!kept.empty()) kept += ' ';
            kept += word;
        }
        i = end;
    }
    return kept;
}

// The report with each long text cut to a word of each kind: the same narrowest layout.
ReportDocument NarrowestAlike(const ReportDocument& doc) {
    ReportDocument alike = doc;
    for (std::string* t : {&alike.header.left, &alike.header.right, &alike.footer.left,
                           &alike.footer.right, &alike.title, &alike.subtitle})
        *t = WordsOfEachKind(*t);
    for (ReportBlock& b : alike.blocks) {
        b.label = WordsOfEachKind(b.label);
        b.text = WordsOfEachKind(b.text);
        for (auto& row : b.rows)
            for (auto& cell : row) cell = WordsOfEachKind(cell);
    }
    return alike;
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

bool PdfReportPrinter::Print(const ReportDocument& report, const QString& title) {
    if (PrintReportToPdf(report, path_, title) <= 0) return false;
    ++printed;
    lastTitle = title;
    return true;
}

QString ReportToHtml(const ReportDocument& doc) {
    QString html =
        QStringLiteral("<html><body style=\"font-family: sans-serif; font-size: 10pt\">");
    // Texts keep their spaces ("Total Traffic   2-way").
    html += PageLineHtml(doc.header);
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
                // The label takes its share of the line as on the page, and a word too long
                // for the text's column breaks where the page breaks it, instead of running off.
                if (!inFields) html += "<table width=\"100%\" cellspacing=\"0\" cellpadding=\"1\">";
                inFields = true;
                html += QString("<tr><td width=\"%1%\">").arg(qRound(FieldLabelShare() * 100)) +
                        Html(b.label) + "</td><td style=\"white-space: pre-wrap\">" +
                        FieldTextBreakable(QString::fromStdString(b.text)).toHtmlEscaped() +
                        "</td></tr>";
                break;
            case ReportBlock::Kind::Text:
                html += "<p>" + Html(b.text) + "</p>";
                break;
            case ReportBlock::Kind::Grid:
                html += GridHtml(b);
                break;
        }
    }
    closeFields();
    html += PageLineHtml(doc.footer);
    html += "</body></html>";
    return html;
}

namespace {

// Shapes the runs of the document's text that need it (ShapedRuns): the view's type is not
// shaped, so that a long text is laid out without shaping each of its characters again at each
// width the window takes.
void ShapeScripts(QTextDocument& document) {
    QTextCharFormat shaped;
    shaped.setFontStyleStrategy(QFont::PreferDefault);
    for (QTextBlock block = document.begin(); block.isValid(); block = block.next()) {
        for (const TextRun& run : ShapedRuns(block.text())) {
            QTextCursor cursor(&document);
            cursor.setPosition(block.position() + static_cast<int>(run.start));
            cursor.setPosition(block.position() + static_cast<int>(run.start + run.length),
                               QTextCursor::KeepAnchor);
            cursor.mergeCharFormat(shaped);
        }
    }
}

}  // namespace

std::unique_ptr<QTextDocument> MakeReportDocument(const ReportDocument& doc) {
    auto document = std::make_unique<QTextDocument>();
    document->setDocumentMargin(0);
    document->setHtml(ReportToHtml(doc));
    ShapeScripts(*document);
    return document;
}

ReportControl::ReportControl(QWidget* parent) : QWidget(parent) {
    setObjectName("vsReport1");
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    view_ = new QTextBrowser(this);
    view_->setObjectName("ReportView");
    // A word is never broken across lines ("Quantit" over "y"): a view too narrow scrolls.
    view_->setWordWrapMode(QTextOption::WordWrap);
    // Without ligatures, as on paper ("fi"), and so that a long text is laid out without
    // shaping each of its characters again at each width the window takes; the words of the
    // scripts that need it are shaped (ShapeScripts).
    QFont type = view_->font();
    type.setStyleStrategy(QFont::PreferNoShaping);
    view_->setFont(type);
    layout->addWidget(view_);
}

ReportControl::~ReportControl() = default;

QTextDocument* ReportControl::document() const {
    return view_->document();
}

double ReportControl::narrowestWidth() const {
    // A text of a megabyte laid out a word a line would take seconds: the report is measured
    // with a word of each kind of each long text only.
    std::unique_ptr<QTextDocument> probe;
    if (rendered_) {
        probe = std::make_unique<QTextDocument>();
        probe->setDefaultFont(view_->document()->defaultFont());
        probe->setDefaultStyleSheet(view_->document()->defaultStyleSheet());
        probe->setDocumentMargin(view_->document()->documentMargin());
        probe->setHtml(ReportToHtml(NarrowestAlike(report_)));
        ShapeScripts(*probe);
    } else {
        probe.reset(view_->document()->clone());
    }
    QTextOption wrap = view_->document()->defaultTextOption();
    wrap.setWrapMode(QTextOption::WordWrap);
    probe->setDefaultTextOption(wrap);
    probe->setTextWidth(1);
    return probe->size().width();
}

void ReportControl::ShowNotMade(const QString& why) {
    report_ = ReportDocument{};
    rendered_ = false;
    view_->setPlainText(why);
}

void ReportControl::PrintReport() {
    const std::string layout = ReadLayoutFile(ReportFileName.toStdString());
    if (data_.db) {
        report_ = BuildReport(layout, *data_.db, data_.numberText);
    } else {
        db::Database::Options options;
        options.readOnly = true;
        options.untrusted = true;  // the report database's own SQL never runs
        auto db = db::Database::Open(DatabaseName.toStdString(), options);
        report_ = BuildReport(layout, *db);
        db->Close();
    }
    if (PrintDevice == 1) {
        const QString title = QString::fromStdString(
            report_.title.empty() ? ReportName.toStdString() : report_.title);
        reportPrinter().Print(report_, title);
        return;
    }
    view_->setHtml(ReportToHtml(report_));
    ShapeScripts(*view_->document());
    rendered_ = true;
}

}  // namespace kv::ui

#include "moc_report_control.cpp"
