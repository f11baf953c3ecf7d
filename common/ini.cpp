#include "common/ini.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstddef>
#include <cstdio>
#include <fstream>
#include <sstream>
#include <vector>

#include "platform/sys/environment.h"
#include "platform/sys/regular_file.h"
#include "platform/sys/replace_file.h"

namespace kv::common {

std::string IniFileName;

namespace {

constexpr const char* kBlanks = " \t";

std::string TrimBlanks(const std::string& s) {
    size_t b = s.find_first_not_of(kBlanks);
    if (b == std::string::npos) return {};
    size_t e = s.find_last_not_of(kBlanks);
    return s.substr(b, e - b + 1);
}

bool SameName(const std::string& a, const std::string& b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i) {
        unsigned char x = static_cast<unsigned char>(a[i]);
        unsigned char y = static_cast<unsigned char>(b[i]);
        if (x >= 'A' && x <= 'Z') x = static_cast<unsigned char>(x - 'A' + 'a');
        if (y >= 'A' && y <= 'Z') y = static_cast<unsigned char>(y - 'A' + 'a');
        if (x != y) return false;
    }
    return true;
}

// The file as lines without their terminators.
struct IniText {
    std::vector<std::string> lines;
    std::string bom;              // a UTF-8 byte order mark at the start, kept on writing
    std::string eol = "\n";       // the file's line ending
    bool endsWithNewline = true;  // whether the last line had a terminator
};

// False when path is no regular file (a named pipe in its place is never waited on) or cannot be
// read.
bool ReadFile(const std::string& path, std::string& bytes) {
    try {
        bytes = sys::ReadRegularFile(path);
        return true;
    } catch (const sys::RegularFileError&) {
        return false;
    }
}

IniText Parse(const std::string& bytes) {
    IniText text;
    size_t pos = 0;
    if (bytes.compare(0, 3, "\xEF\xBB\xBF") == 0) {
        text.bom = bytes.substr(0, 3);
        pos = 3;
    }
    if (bytes.find("\r\n") != std::string::npos) text.eol = "\r\n";
    text.endsWithNewline = bytes.size() <= pos || bytes.back() == '\n';
    while (pos < bytes.size()) {
        size_t nl = bytes.find('\n', pos);
        size_t end = nl == std::string::npos ? bytes.size() : nl;
        std::string line = bytes.substr(pos, end - pos);
        if (!line.empty() && line.back() == '\r') line.pop_back();
        text.lines.push_back(std::move(line));
        if (nl == std::string::npos) break;
        pos = nl + 1;
    }
    return text;
}

// Section name of a "[name]" line; false for any other line.
bool SectionOf(const std::string& line, std::string& name) {
    std::string t = TrimBlanks(line);
    if (t.empty() || t[0] != '[') return false;
    size_t close = t.find(']');
    name = TrimBlanks(t.substr(1, close == std::string::npos ? std::string::npos : close - 1));
    return true;
}

bool IsComment(const std::string& trimmed) {
    return !trimmed.empty() && trimmed[0] == ';';
}

// Key and raw value of a "key=value" line (a line without '=' is a key with no value); false
// for blank lines, comments and section headers.
bool EntryOf(const std::string& line, std::string& key, std::string& value) {
    std::string t = TrimBlanks(line);
    if (t.empty() || IsComment(t) || t[0] == '[') return false;
    size_t eq = t.find('=');
    if (eq == std::string::npos) {
        key = t;
        value.clear();
    } else {
        key = TrimBlanks(t.substr(0, eq));
        value = TrimBlanks(t.substr(eq + 1));
    }
    return true;
}

// Line ranges of the first section with that name: [header, end), end = next section or EOF.
bool FindSection(const IniText& text, const std::string& section, size_t& header, size_t& end) {
    std::string name;
    for (size_t i = 0; i < text.lines.size(); ++i) {
        if (!SectionOf(text.lines[i], name) || !SameName(name, section)) continue;
        header = i;
        end = i + 1;
        while (end < text.lines.size() && !SectionOf(text.lines[end], name)) ++end;
        return true;
    }
    return false;
}

bool FindKey(const IniText& text, size_t from, size_t to, const std::string& key, size_t& line,
             std::string& value) {
    std::string k;
    for (size_t i = from; i < to; ++i) {
        if (EntryOf(text.lines[i], k, value) && SameName(k, key)) {
            line = i;
            return true;
        }
    }
    return false;
}

std::string Unquote(const std::string& value) {
    if (value.size() >= 2 && (value.front() == '"' || value.front() == '\'') &&
        value.back() == value.front())
        return value.substr(1, value.size() - 2);
    return value;
}

// True when the file is there and protected against writing: this user may not write it, or it
// has no write permission at all (root could write it, but its owner made it read-only).
bool IsProtected(const std::string& path) {
    struct stat st {};
    if (stat(path.c_str(), &st) != 0) return false;
    return access(path.c_str(), W_OK) != 0 || (st.st_mode & (S_IWUSR | S_IWGRP | S_IWOTH)) == 0;
}

bool WriteInPlace(const std::string& path, const std::string& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    if (!out) return false;
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    out.flush();
    return out.good();
}

bool WriteWhole(const std::string& path, const std::string& bytes) {
    try {
        sys::ReplaceFileSafely(path, bytes);
        return true;
    } catch (const sys::FileReplaceError&) {
        // The folder may refuse new files while the file itself is writable.
        return WriteInPlace(path, bytes);
    }
}

}  // namespace

void SetIniFileName(const std::string& fileName) {
    if (fileName.find_first_of("\\/") == std::string::npos)
        IniFileName = kv::sys::ProgramFolder() + "/" + fileName;
    else
        IniFileName = fileName;
}

std::string GetIniString(const std::string& section, const std::string& key,
                         const std::string& file) {
    try {
        if (section.empty() || key.empty() || file.empty()) return {};
        std::string bytes;
        if (!ReadFile(kv::sys::NormalizePath(file), bytes)) return {};
        IniText text = Parse(bytes);
        size_t header = 0, end = 0, line = 0;
        std::string value;
        if (!FindSection(text, section, header, end)) return {};
        if (!FindKey(text, header + 1, end, key, line, value)) return {};
        value = Unquote(value);
        if (value.size() > kIniValueLimit) value.resize(kIniValueLimit);
        return value;
    } catch (...) {
        return {};
    }
}

bool WriteIniString(const std::string& section, const std::string& key, const std::string& value,
                    const std::string& file) {
    try {
        if (section.empty() || key.empty() || file.empty()) return false;
        std::string path = kv::sys::NormalizePath(file);
        // A file the user protected is left as it is, as the private-profile writer leaves it.
        if (IsProtected(path)) return false;
        std::string bytes;
        IniText text;
        struct stat st {};
        if (ReadFile(path, bytes))
            text = Parse(bytes);
        else if (::stat(path.c_str(), &st) == 0 || errno != ENOENT)
            return false;  // there but unreadable: never overwrite what we could not read

        const std::string entry = key + "=" + value;
        size_t header = 0, end = 0, line = 0;
        std::string old;
        if (FindSection(text, section, header, end)) {
            if (FindKey(text, header + 1, end, key, line, old)) {
                text.lines[line] = entry;
            } else {
                // After the section's last non-blank line, before blanks that separate sections.
                size_t at = end;
                while (at > header + 1 && TrimBlanks(text.lines[at - 1]).empty()) --at;
                text.lines.insert(text.lines.begin() + static_cast<std::ptrdiff_t>(at), entry);
                if (at == text.lines.size() - 1) text.endsWithNewline = true;
            }
        } else {
            if (!text.lines.empty() && !TrimBlanks(text.lines.back()).empty())
                text.lines.emplace_back();
            text.lines.push_back("[" + section + "]");
            text.lines.push_back(entry);
            text.endsWithNewline = true;
        }

        std::string out = text.bom;
        for (size_t i = 0; i < text.lines.size(); ++i) {
            out += text.lines[i];
            if (i + 1 < text.lines.size() || text.endsWithNewline) out += text.eol;
        }
        return WriteWhole(path, out);
    } catch (...) {
        return false;
    }
}

}  // namespace kv::common
