#pragma once
// Rich Text Format for a resolved report, and a file write that replaces a file only once its
// new contents are complete.
#include <string>

#include "platform/ui/report_layout.h"

namespace kv::ui {

// The report as an RTF document: title and subtitle centred, headings bold, labelled fields on
// a tab stop, grids as RTF tables. Text is escaped (\ { } and characters beyond ASCII as \u).
std::string ReportToRtf(const ReportDocument& doc);

// Escapes one text for RTF.
std::string RtfEscape(const std::string& utf8);

// Writes the contents to a temporary file beside path, flushes it and renames it over path: an
// existing file is replaced only by complete new contents, and stays as it was when the write
// fails. Throws vb::VbError (75 path/file access error) on failure.
void WriteFileReplacing(const std::string& path, const std::string& contents);

}  // namespace kv::ui
