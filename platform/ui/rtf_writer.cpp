#include "platform/ui/rtf_writer.h"

#include <algorithm>
#include <cstdint>
#include <optional>
#include <sstream>
#include <utility>
#include <vector>

#include "platform/ui/column_widths.h"

namespace kv::ui {

namespace {

// Decodes one UTF-8 sequence at i (advancing i); malformed or invalid bytes read as '?'.
uint32_t NextCodePoint(const std::string& s, size_t& i) {
    const auto byte = [&](size_t k) { return static_cast<unsigned char>(s[k]); };
    const unsigned char c = byte(i++);
    if (c < 0x80) return c;
    int extra = 0;
    uint32_t cp = 0;
    if ((c & 0xE0) == 0xC0) {
        extra = 1;
        cp = c & 0x1F;
    } else if ((c & 0xF0) == 0xE0) {
        extra = 2;
        cp = c & 0x0F;
    } else if ((c & 0xF8) == 0xF0) {
        extra = 3;
        cp = c & 0x07;
    } else {
        return '?';
    }
    for (int k = 0; k < extra; ++k) {
        if (i >= s.size() || (byte(i) & 0xC0) != 0x80) return '?';
        cp = (cp << 6) | (byte(i++) & 0x3F);
    }
    // An overlong form, a surrogate or a number beyond Unicode is no character: written as
    // \u it would not read back (a lone surrogate, a wrong pair).
    static constexpr uint32_t kLeast[] = {0, 0x80, 0x800, 0x10000};
    if (cp < kLeast[extra] || cp > 0x10FFFF || (cp >= 0xD800 && cp < 0xE000)) return '?';
    return cp;
}

// Widths in twips: a letter page with 0.75 inch margins.
constexpr int kTextWidth = 12240 - 2 * 1080;

std::string Paragraph(const std::string& format, const std::string& text) {
    return "\\pard\\plain" + format + " " + RtfEscape(text) + "\\par\n";
}

// Characters of a text, a UTF-8 sequence counted once.
int Characters(const std::string& utf8) {
    int n = 0;
    for (unsigned char c : utf8) n += (c & 0xC0) != 0x80;
    return n;
}

// A grid's type, in half points, and the narrowest it may get to hold its figures.
constexpr int kGridHalfPoints = 18;
constexpr int kLeastGridHalfPoints = 2;
// The width of a character of a grid's text in twips per half point of its size (a digit's,
// 0.556 em: 100 twips at 9 points), and the gap on both sides of a cell's text (the rows'
// trgaph80).
constexpr double kCharacterTwipsPerHalfPoint = 100.0 / 18;
constexpr double kCellGapTwips = 2 * 80;
// A point to spare in every cell, so that a figure measured to its width is not wrapped by the
// rounding of the cell edges.
constexpr double kSpareTwips = 20;

// A grid's columns: their right edges in twips and the size of their type in half points.
struct GridColumns {
    std::vector<int> edges;
    int halfPoints = kGridHalfPoints;
};

// The columns of a grid within the page's text width: each as wide as its cells want, the width
// shared out as ShareColumnWidths gives way, so that an item name wraps (inside a word where it
// must) and no figure is broken over lines; where the figures alone do not fit, the type gets
// smaller until they do, rather than any edge going past the margin.
GridColumns ColumnEdges(const ReportBlock& grid) {
    const size_t n = std::max<size_t>(grid.headers.size(), 1);
    GridColumns columns;
    std::vector<ColumnNeeds> needs;
    for (int size = kGridHalfPoints; size >= kLeastGridHalfPoints; --size) {
        const auto twips = [size](const std::string& text) {
            return Characters(text) * kCharacterTwipsPerHalfPoint * size;
        };
        // Every column keeps room for a few characters.
        needs = GridNeeds(grid, n, twips, twips, "0000");
        columns.halfPoints = size;
        if (LeastTotal(needs, kCellGapTwips + kSpareTwips) <= kTextWidth) break;
    }
    double used = 0;
    for (double w : ShareColumnWidths(needs, kCellGapTwips + kSpareTwips, kTextWidth)) {
        used += w;
        columns.edges.push_back(std::min(static_cast<int>(used), kTextWidth));
    }
    return columns;
}

// A grid row; a heading row repeats on each page and keeps with the row below it, and a row kept
// with the next (the last row of a grid that its section's next lines follow) does so too.
std::string TableRow(const std::vector<std::string>& cells, const std::vector<bool>& numeric,
                     const GridColumns& columns, bool header, bool keepWithNext = false) {
    std::string row = "\\trowd\\trgaph80\\trleft0";
    if (header) row += "\\trhdr";
    if (keepWithNext) row += "\\trkeepfollow";
    for (int edge : columns.edges) {
        row += "\\clbrdrb\\brdrs\\brdrw10";
        row += "\\cellx" + std::to_string(edge);
    }
    row += "\n";
    for (size_t c = 0; c < cells.size(); ++c) {
        const bool right = c < numeric.size() && numeric[c];
        row += std::string("\\pard\\plain\\intbl") + (right ? "\\qr" : "\\ql") + "\\fs" +
               std::to_string(columns.halfPoints) + (header || keepWithNext ? "\\keepn" : "") +
               (header ? "\\b " : " ") + RtfEscape(cells[c]) + "\\cell\n";
    }
    row += "\\row\n";
    return row;
}

// The value of a labelled line starts here, in twips from the left margin.
constexpr int kValueStop = 4320;
// A label of more characters than this does not end before the value's stop.
constexpr int kLabelCharacters = 40;

// A labelled line: the label, a tab and the value, the paragraph indented to the value's stop
// with its first line hanging back to the margin, so that a long value wraps in its own column
// instead of back under the label; a label too long to end before the value wraps in a cell of
// its own beside the value's, so that it never pushes the value out of its column. A line kept
// with the next stays on its page.
std::string FieldRtf(const ReportBlock& b) {
    const std::string keep = b.keepWithNext ? "\\keepn" : "";
    if (Characters(b.label) <= kLabelCharacters) {
        const std::string stop = std::to_string(kValueStop);
        return "\\pard\\plain\\fs20" + keep + "\\li" + stop + "\\fi-" + stop + "\\tx" + stop + " " +
               RtfEscape(b.label) + "\\tab " + RtfEscape(b.text) + "\\par\n";
    }
    return "\\trowd\\trgaph0\\trleft0" + std::string(b.keepWithNext ? "\\trkeepfollow" : "") +
           "\\cellx" + std::to_string(kValueStop - 120) + "\\cellx" + std::to_string(kTextWidth) +
           "\n\\pard\\plain\\intbl\\fs20" + keep + " " + RtfEscape(b.label) +
           "\\cell\n\\pard\\plain\\intbl\\fs20" + keep + "\\li120 " + RtfEscape(b.text) +
           "\\cell\n\\row\n";
}

// A header or footer text with its page fields as RTF fields, so that the word processor numbers
// the pages it lays out.
std::string PageFieldsRtf(const std::string& text) {
    std::string out;
    size_t i = 0;
    while (i < text.size()) {
        const size_t page = text.find("{page}", i);
        const size_t pages = text.find("{pages}", i);
        const size_t at = std::min(page, pages);
        if (at == std::string::npos) break;
        out += RtfEscape(text.substr(i, at - i));
        const bool all = at == pages;
        out +=
            std::string("{\\field{\\*\\fldinst ") + (all ? "NUMPAGES" : "PAGE") + "}{\\fldrslt 1}}";
        i = at + (all ? 7 : 6);
    }
    return out + RtfEscape(text.substr(std::min(i, text.size())));
}

// The type of the page lines and of the title over the following pages, in half points.
constexpr int kPageLineHalfPoints = 16;
constexpr int kContinuedHalfPoints = 22;
// A page line or continuation text keeps to this many lines, so that a word processor keeps each
// page's room for the report; a text cut there ends in an ellipsis (the body prints it whole).
constexpr int kFurnitureLines = 3;
// Of a text cut to a few lines, no more than this many characters are looked at, so that a text
// of a megabyte is cut as fast as a short one: far more than a few lines hold.
constexpr size_t kFurnitureCharacters = 4096;
// What a page field takes on its line: the widest page number.
constexpr int kPageFieldCharacters = 4;
constexpr const char* kEllipsis = "\u2026";

// The characters a line of the text width holds in type of that size, measured as a grid's are.
int LineCharacters(int halfPoints) {
    return std::max(1, static_cast<int>(kTextWidth / (kCharacterTwipsPerHalfPoint * halfPoints)));
}

// A piece of a page line's text: one character (its UTF-8 bytes) or a whole page field, which a
// cut never parts.
struct Piece {
    size_t from = 0;
    size_t to = 0;
    int width = 1;
    bool blank = false;
    bool lineBreak = false;
};

// The pieces of the text's first kFurnitureCharacters characters.
std::vector<Piece> Pieces(const std::string& text) {
    std::vector<Piece> pieces;
    for (size_t i = 0; i < text.size() && pieces.size() < kFurnitureCharacters;) {
        Piece piece{.from = i, .blank = text[i] == ' ', .lineBreak = text[i] == '\n'};
        if (text.compare(i, 6, "{page}") == 0 || text.compare(i, 7, "{pages}") == 0) {
            i = text.find('}', i) + 1;
            piece.width = kPageFieldCharacters;
        } else {
            NextCodePoint(text, i);
        }
        piece.to = i;
        pieces.push_back(piece);
    }
    return pieces;
}

// Where the line that starts at piece `at` ends in `room` characters: at a line break, after the
// last word that fits, or, for a word alone wider than the line, where the room ends; the end
// (one past its last piece) and where the next line starts.
std::pair<size_t, size_t> WrapLine(const std::vector<Piece>& pieces, size_t at, int room) {
    int used = 0;
    std::optional<size_t> blank;
    size_t k = at;
    for (; k < pieces.size(); ++k) {
        if (pieces[k].lineBreak) return {k, k + 1};
        // A blank at the line's end hangs past it, as in a word processor.
        if (pieces[k].blank)
            blank = k;
        else if (used + pieces[k].width > room)
            break;
        used += pieces[k].width;
    }
    if (k == pieces.size()) return {k, k};
    if (blank) return {*blank, *blank + 1};
    k = std::max(k, at + 1);
    return {k, k};
}

// The text cut so that, wrapped in lines of `room` characters, it takes at most kFurnitureLines
// of them: its last line ends in an ellipsis where the text goes on; a text that fits is returned
// as it is.
std::string CappedToLines(const std::string& text, int room) {
    const std::vector<Piece> pieces = Pieces(text);
    if (pieces.empty()) return text;
    const bool beyond = pieces.back().to < text.size();
    size_t at = 0;
    for (int line = 1; line < kFurnitureLines && at < pieces.size(); ++line)
        at = WrapLine(pieces, at, room).second;
    const size_t end = at < pieces.size() ? WrapLine(pieces, at, room).first : at;
    if (end == pieces.size() && !beyond) return text;
    // The last line keeps what leaves room for the ellipsis, its blanks at the cut dropped.
    size_t k = at;
    for (int used = 0; k < end && used + pieces[k].width < room; ++k) used += pieces[k].width;
    while (k > at && pieces[k - 1].blank) --k;
    const size_t cut = k < pieces.size() ? pieces[k].from : pieces.back().to;
    return text.substr(0, cut) + kEllipsis;
}

// A page line: its right text keeps its line, as wide as it is up to half the line; its left text
// wraps in what is left. Each keeps to its lines.
std::string PageLineRtf(const PageLine& line) {
    const int characters = LineCharacters(kPageLineHalfPoints);
    int right = 0;
    for (const Piece& piece : Pieces(line.right)) right += piece.width;
    right = std::min(right, characters / 2);
    const int left = right > 0 ? characters - right - 2 : characters;
    return "\\pard\\plain\\fs16\\tqr\\tx" + std::to_string(kTextWidth) + " " +
           PageFieldsRtf(CappedToLines(line.left, left)) + "\\tab " +
           PageFieldsRtf(right > 0 ? CappedToLines(line.right, right) : line.right) + "\\par\n";
}

// The page header and footer; the first page has the header alone, the following pages the
// title "(continued)" and the continuation line under it as well.
std::string HeaderFooterRtf(const ReportDocument& doc) {
    std::string rtf;
    const std::string rule = "\\brdrb\\brdrs\\brdrw10\\brsp20";
    if (!doc.header.empty()) {
        std::string header = PageLineRtf(doc.header);
        header.insert(header.find("\\fs16"), rule);
        rtf += "{\\headerf " + header + "}\n";
        std::string following = header;
        following += Paragraph(
            "\\b\\fs22\\sb60",
            CappedToLines(doc.title + " (continued)", LineCharacters(kContinuedHalfPoints)));
        if (!doc.continued.empty())
            following +=
                "\\pard\\plain\\fs16\\sa120 " +
                PageFieldsRtf(CappedToLines(doc.continued, LineCharacters(kPageLineHalfPoints))) +
                "\\par\n";
        rtf += "{\\header " + following + "}\n";
    }
    if (!doc.footer.empty()) {
        std::string footer = PageLineRtf(doc.footer);
        footer.insert(footer.find("\\fs16"), "\\brdrt\\brdrs\\brdrw10\\brsp20");
        rtf += "{\\footerf " + footer + "}\n{\\footer " + footer + "}\n";
    }
    return rtf;
}

}  // namespace

std::string RtfEscape(const std::string& utf8) {
    std::string out;
    size_t i = 0;
    while (i < utf8.size()) {
        const uint32_t cp = NextCodePoint(utf8, i);
        if (cp == '\\' || cp == '{' || cp == '}') {
            out += '\\';
            out += static_cast<char>(cp);
        } else if (cp == '\n') {
            out += "\\line ";
        } else if (cp == '\t') {
            out += "\\tab ";
        } else if (cp < 0x20 || cp == 0x7F) {
            continue;  // other control characters have no place in the text
        } else if (cp < 0x80) {
            out += static_cast<char>(cp);
        } else if (cp <= 0xFFFF) {
            out += "\\u" + std::to_string(static_cast<int16_t>(cp)) + "?";
        } else {
            // Beyond the basic plane: a UTF-16 surrogate pair.
            const uint32_t v = cp - 0x10000;
            out += "\\u" + std::to_string(static_cast<int16_t>(0xD800 + (v >> 10))) + "?";
            out += "\\u" + std::to_string(static_cast<int16_t>(0xDC00 + (v & 0x3FF))) + "?";
        }
    }
    return out;
}

std::string ReportToRtf(const ReportDocument& doc) {
    std::string rtf =
        "{\\rtf1\\ansi\\ansicpg1252\\deff0\\uc1\n"
        "{\\fonttbl{\\f0\\fswiss\\fcharset0 Arial;}}\n"
        "\\paperw12240\\paperh15840\\margl1080\\margr1080\\margt1080\\margb1080\n"
        // Header and footer 0.6 inch from the edges, their rules included: inside the half inch
        // that a printer may not reach.
        "\\sectd\\titlepg\\headery864\\footery864\n";
    rtf += HeaderFooterRtf(doc);
    if (!doc.title.empty()) rtf += Paragraph("\\qc\\b\\fs32\\sa60", doc.title);
    if (!doc.subtitle.empty()) rtf += Paragraph("\\qc\\fs20\\sa240", doc.subtitle);
    for (const ReportBlock& b : doc.blocks) {
        switch (b.kind) {
            case ReportBlock::Kind::Heading:
                rtf += Paragraph(
                    b.keepWithNext ? "\\b\\fs24\\sb240\\sa80\\keepn" : "\\b\\fs24\\sb240\\sa80",
                    b.text);
                break;
            case ReportBlock::Kind::Field:
                rtf += FieldRtf(b);
                break;
            case ReportBlock::Kind::Text:
                rtf += Paragraph(b.keepWithNext ? "\\fs20\\sa120\\keepn" : "\\fs20\\sa120", b.text);
                break;
            case ReportBlock::Kind::Grid: {
                const GridColumns columns = ColumnEdges(b);
                rtf += TableRow(b.headers, b.numeric, columns, true);
                for (size_t r = 0; r < b.rows.size(); ++r)
                    rtf += TableRow(b.rows[r], b.numeric, columns, false,
                                    b.keepWithNext && r + 1 == b.rows.size());
                // The blank line under the grid keeps with the lines after it, if they do.
                rtf += b.keepWithNext ? "\\pard\\plain\\fs20\\keepn\\par\n"
                                      : "\\pard\\plain\\fs20\\par\n";
                break;
            }
        }
    }
    rtf += "}\n";
    return rtf;
}

}  // namespace kv::ui
