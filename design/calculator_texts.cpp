/*
 * Builds the fixed help texts of the k-value and soil resilient modulus calculators as strings,
 * with every table line ending in CR LF. The modulus table is either the fixed psi text or, with a
 * factor other than 1, recomputed from a psi range table and formatted in the given unit.
 */
#include "design/calculator_texts.h"

#include "platform/vb/convert.h"

namespace kv::design {

std::string KMaterialTypes() {
    static const char* const lines[] = {
        "    Material Type",          "Cement Treated Granular Base",    "Cement Aggregate Mixture",
        "Asphalt Treated Base",       "Bituminous Stabilized Mixture",   "Lime Stabilized Base",
        "Unbound Granular Materials", "Fine Graded or Natural Subgrade",
    };
    std::string text;
    // Every line, the heading included, gets CR LF, so the text ends with one too.
    for (const char* line : lines) text += std::string(line) + "\r\n";
    return text;
}

std::string KModulusRanges(double factor, const std::string& unit) {
    // Only exactly 1.0 selects the preformatted psi block below; any other factor, even one very
    // close to 1, takes the computed path.
    if (factor != 1.0) {
        // The typical ranges of the lines below (psi), material by material.
        static const double ranges[][2] = {
            {1000000, 2000000}, {500000, 1000000}, {350000, 1000000}, {40000, 300000},
            {20000, 70000},     {15000, 45000},    {3000, 40000},
        };
        std::string text = "Resilient Modulus (" + unit + ")\r\n";
        // Both ends of each range are scaled, e.g. with factor 0.5 the range 3000 to 40000 becomes
        // "1,500   -   20,000".
        for (const auto& range : ranges) {
            text += vb::Format(vb::Variant(range[0] * factor), "#,##0") + "   -   " +
                    vb::Format(vb::Variant(range[1] * factor), "#,##0") + "\r\n";
        }
        return text;
    }
    // This psi text is padded by hand with spaces so its columns line up; the computed path has no
    // such padding.
    static const char* const lines[] = {
        "Resilient Modulus (psi)               ",
        "1,000,000   -   2,000,000               ",
        "   500,000   -   1,000,000               ",
        "   350,000   -   1,000,000               ",
        "     40,000   -      300,000               ",
        "     20,000    -       70,000               ",
        "     15,000    -       45,000               ",
        "       3,000    -       40,000               ",
    };
    std::string text;
    for (const char* line : lines) text += std::string(line) + "\r\n";
    return text;
}

std::string SrmIntroText() {
    return "Empirical relationships have been developed between the CBR (California Bearing "
           "Ratio) value (using dynamic compaction), the R-value, and the in-site resilient "
           "modulus of the soil.";
}

std::string SrmNotesText() {
    // The pieces are joined onto a std::string, and each later piece starts with two spaces to
    // separate the sentences.
    return std::string(
               "The correlation used in this program were developed under NCHRP Project 128, "
               "'Evaluation of AASHTO Interim Guide for the Design of Pavement Structures.'") +
           "  This study found a non-linear relationship between resilient modulus and CBR or "
           "R-Value." +
           "  Although equation 1.5.1 of the AASHTO Guide suggests a relationship of 1500 * CBR "
           "for the resilient modulus of the subgrade, this correlation is only valid for "
           "fine-grained soils with low CBR value." +
           "  Other studies (Indiana, Ohio) have shown a correlation as low as 800 * CBR, and "
           "ranging from 750 to 3,000 times the CBR value." +
           "  This range agrees with the correlation established in NCHRP Project 128.";
}

}  // namespace kv::design
