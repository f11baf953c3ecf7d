#include <sys/stat.h>

#include <QBuffer>
#include <QPageSize>
#include <QPagedPaintDevice>
#include <QPainter>
#include <QPdfWriter>
#include <cerrno>
#include <string>
#include <string_view>

#include "platform/sys/regular_file.h"
#include "platform/sys/replace_file.h"
#include "platform/ui/report_pages.h"
#include "platform/vb/vb_error.h"

namespace kv::ui {

namespace {

// Error numbers of a file that cannot be written: the disk is full, any other reason.
constexpr int kDiskFull = 61;
constexpr int kFileAccess = 75;

}  // namespace

QPageLayout ReportPageLayout() {
    return QPageLayout(QPageSize(QPageSize::Letter), QPageLayout::Portrait,
                       QMarginsF(0.75, 0.75, 0.75, 0.75), QPageLayout::Inch);
}

int PrintReportPages(const ReportDocument& doc, QPagedPaintDevice& device) {
    device.setPageLayout(ReportPageLayout());
    const ReportPages pages(doc, device);
    QPainter painter;
    if (!painter.begin(&device)) return 0;
    for (int page = 1; page <= pages.pageCount(); ++page) {
        if (page > 1) device.newPage();
        pages.paintPage(painter, page);
    }
    painter.end();
    return pages.pageCount();
}

int PrintReportToPdf(const ReportDocument& doc, const QString& path, const QString& title,
                     int resolution) {
    // The pages are made in memory first, so that nothing but a whole PDF takes the name.
    QBuffer pdf;
    pdf.open(QIODevice::WriteOnly);
    int pages = 0;
    {
        QPdfWriter writer(&pdf);
        writer.setResolution(resolution);
        writer.setTitle(title);
        pages = PrintReportPages(doc, writer);
    }
    if (pages <= 0) return 0;
    const std::string target = path.toStdString();
    const auto refused = [&](const std::string& reason) {
        return "the report could not be written to " + target + " (" + reason + ")";
    };
    try {
        // Something that is no file (a named pipe, a folder) is never replaced by one.
        const std::string file = sys::FollowLinks(target);
        struct stat st {};
        if (::lstat(file.c_str(), &st) == 0 && !S_ISREG(st.st_mode))
            throw vb::VbError(kFileAccess, refused(sys::NotRegularFileReason(file)));
        // A link keeps its place: the file it leads to is written, as a project save does. Only
        // a stale temporary that is a PDF is a killed print's.
        sys::ReplaceFileSafely(
            file, std::string_view(pdf.data().constData(), static_cast<size_t>(pdf.data().size())),
            sys::Durability::Durable, 0, sys::kPdfSignature);
    } catch (const sys::FileReplaceError& e) {
        throw vb::VbError(e.code() == ENOSPC || e.code() == EDQUOT ? kDiskFull : kFileAccess,
                          refused(e.reason()));
    }
    return pages;
}

}  // namespace kv::ui
