#pragma once
// Rich Text Format for a resolved report.
#include <string>

#include "platform/ui/report_layout.h"

namespace kv::ui {

// The report as an RTF document: title and subtitle centred, headings bold, labelled fields on
// a tab stop, grids as RTF tables. Text is escaped (\ { } and characters beyond ASCII as \u).
std::string ReportToRtf(const ReportDocument& doc);

// Escapes one text for RTF.
std::string RtfEscape(const std::string& utf8);

}  // namespace kv::ui
