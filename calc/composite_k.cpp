#include "calc/composite_k.h"

#include <cmath>
#include <functional>

#include "calc/checked_math.h"
#include "calc/codes.h"
#include "platform/vb/convert.h"
#include "platform/vb/skip_failure.h"
#include "store/converted_pattern.h"
#include "store/project_store.h"

namespace kv::calc {

namespace {

using checked::Exp;
using checked::Ln;
using checked::Power;

double BoxValue(const std::string& text) {
    double value = vb::ParseNumber(text).value_or(0.0);
    return std::isfinite(value) ? value : 0.0;
}

// Runs one correction; a step that has no value (a negative input) leaves k as it was.
// Fidelity: the correction is passed over, not refused.
void Step(double& k, const std::function<double()>& next) {
    vb::SkipFailure("composite k: correction without a value",
                    [&] { k = checked::Finite(next()); });
}

}  // namespace

std::optional<double> CompositeKValue(double mrsg, double mrsb, double sbd, double sgd, double ls) {
    if (mrsg == 0 || !IsCodeOf("LS", ls)) return std::nullopt;
    double k = mrsg / 19.4;
    if (mrsb != 0 && sbd != 0) {
        Step(k, [&] {
            double lnSbd = Ln(sbd);
            double lnMrsg = Ln(mrsg);
            double lnMrsb = Ln(mrsb);
            return Exp(-2.807 + 0.1253 * lnSbd * lnSbd + 1.062 * lnMrsg + 0.1282 * lnSbd * lnMrsb -
                       0.4144 * lnSbd - 0.0581 * lnMrsb - 0.1317 * lnSbd * lnMrsg);
        });
    }
    if (sgd != 0) {
        Step(k, [&] {
            double lnD = Ln(12.0 * sgd);
            double lnMrsg = Ln(mrsg);
            return Exp(5.303 + 0.071 * lnD * lnMrsg + 1.366 * Ln(k) - 0.9187 * lnD -
                       0.6837 * lnMrsg);
        });
    }
    if (ls == 1) {
        Step(k, [&] { return Power(k, 0.795); });
    } else if (ls == 2) {
        Step(k, [&] { return Power(k, 0.61); });
    } else if (ls == 3) {
        Step(k, [&] { return Power(k, 0.47); });
    }
    return k;
}

std::optional<double> CompositeKOfBoxes(const CompositeKInput& input) {
    // English value of a box: the factors are 1 in English mode.
    auto english = [](const std::string& text, const char* unit) {
        return BoxValue(text) / store::GetConversionFactor(vb::Variant(unit));
    };
    return CompositeKValue(english(input.mrsg, "psi"), english(input.mrsb, "psi"),
                           english(input.sbd, "in"), english(input.sgd, "ft"), BoxValue(input.ls));
}

std::string CompositeKPattern() {
    // Every decimal the unit takes away, whatever the figure, as a stored k shows, so that every
    // k shows with one format and a k handed back shows alike whichever units it ran in.
    return store::ConvertedPattern("#,##0.0", store::GetConversionFactor(vb::Variant("pci")));
}

std::string CompositeKText(double kPci) {
    return vb::Format(kPci * store::GetConversionFactor(vb::Variant("pci")), CompositeKPattern());
}

std::string CalcCompositeK(const CompositeKInput& input) {
    const std::optional<double> k = CompositeKOfBoxes(input);
    std::string text = k ? CompositeKText(*k) : std::string();
    if (text.empty() && !input.fieldName.empty() && !vb::ParseNumber(input.fieldName)) {
        // The calculator passes over every failure.
        vb::SkipFailure("composite k: empty the field",
                        [&] { store::SetProjectRawValue(input.fieldName, vb::Null); });
    }
    return text;
}

}  // namespace kv::calc
