#pragma once
// What a write killed part-way leaves in its temporary file: the first bytes of the file it was
// writing, a project (a database), a printed report (a PDF) or an exported one (an RTF).
#include <string>

namespace kvtest {

inline std::string HalfASave() {
    return std::string("SQLite format 3\0", 16) + std::string(4080, '\x01');
}
inline std::string HalfAPdf() {
    return "%PDF-1.4\n%\xE2\xE3\xCF\xD3\n1 0 obj\n";
}
inline std::string HalfAnRtf() {
    return "{\\rtf1\\ansi\\deff0 {\\fonttbl";
}

}  // namespace kvtest
