#pragma once
// The text of a printed PDF file as a reader sees it, through poppler-utils' pdftotext (which
// scripts/setup installs): page by page, or word by word with each word's place on the page.
#include <gtest/gtest.h>

#include <cstdio>
#include <optional>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

namespace kvtest {

// The output of a command, or nullopt when it could not run.
inline std::optional<std::string> Run(const std::string& command) {
    FILE* pipe = popen(command.c_str(), "r");
    if (!pipe) return std::nullopt;
    std::string out;
    char buffer[4096];
    size_t n = 0;
    while ((n = fread(buffer, 1, sizeof buffer, pipe)) > 0) out.append(buffer, n);
    if (pclose(pipe) != 0) return std::nullopt;
    return out;
}

inline std::string Quoted(const std::string& path) {
    return "'" + path + "'";
}

// The text with every run of blanks and line breaks made one blank, so that a label and its
// value read as one line whatever the column between them.
inline std::string Flat(const std::string& text) {
    return std::regex_replace(text, std::regex("\\s+"), " ");
}

// The text of each page of a PDF file, as laid out on the page.
inline std::vector<std::string> PdfPages(const std::string& pdf) {
    const auto text = Run("pdftotext -layout " + Quoted(pdf) + " - 2>/dev/null");
    if (!text) {
        ADD_FAILURE() << "pdftotext could not read " << pdf << " (scripts/setup installs it)";
        return {};
    }
    std::vector<std::string> pages;
    std::string page;
    std::istringstream in(*text);
    while (std::getline(in, page, '\f')) pages.push_back(page);
    if (!pages.empty() && pages.back().find_first_not_of(" \n") == std::string::npos)
        pages.pop_back();
    return pages;
}

// The bounding box of every word of a PDF file, in points from the page's top left corner.
struct Box {
    double xMin, yMin, xMax, yMax;
    std::string word;
};
inline std::vector<Box> PdfWords(const std::string& pdf) {
    const auto html = Run("pdftotext -bbox " + Quoted(pdf) + " - 2>/dev/null");
    if (!html) {
        ADD_FAILURE() << "pdftotext could not read " << pdf;
        return {};
    }
    std::vector<Box> words;
    const std::regex word(
        R"re(<word xMin="([0-9.]+)" yMin="([0-9.]+)" xMax="([0-9.]+)" yMax="([0-9.]+)">([^<]*)<)re");
    for (std::sregex_iterator it(html->begin(), html->end(), word), end; it != end; ++it) {
        words.push_back({std::stod((*it)[1]), std::stod((*it)[2]), std::stod((*it)[3]),
                         std::stod((*it)[4]), (*it)[5]});
    }
    return words;
}

}  // namespace kvtest
