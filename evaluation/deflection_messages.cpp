#include "evaluation/deflection_messages.h"

#include <QStringList>
#include <algorithm>

#include "calc/codes.h"
#include "calc/deflection.h"
#include "evaluation/evaluation_texts.h"
#include "platform/vb/convert.h"
#include "screens/field_protocol.h"
#include "screens/grid.h"
#include "screens/value_lists.h"
#include "store/project_store.h"

namespace kv::evaluation {

namespace {

constexpr int kTwipsPerPixel = 15;

// "l and k at their upper limits": the results held at one bound; empty for none.
QString LimitPhrase(const QStringList& names, const char* bound) {
    if (names.isEmpty()) return {};
    if (names.size() == 1) return names[0] + " at its " + bound + " limit";
    return names.mid(0, names.size() - 1).join(", ") + " and " + names.back() + " at their " +
           bound + " limits";
}

// The results of a slab point held at a limit, and why; empty when none is.
QString SlabLimitsMessage(const calc::SlabPointLimits& limits) {
    QStringList upper, lower;
    const auto sort = [&](const char* name, calc::LimitHit hit) {
        if (hit == calc::LimitHit::Upper) upper << name;
        if (hit == calc::LimitHit::Lower) lower << name;
    };
    sort("l", limits.l);
    // Each k by its column: a static k may be held although the dynamic one it halves is not.
    sort(kDynamicKName, limits.dynamicK);
    sort(kStaticKName, limits.staticK);
    sort("Ec", limits.modulus);
    QStringList parts;
    for (const QString& part : {LimitPhrase(upper, "upper"), LimitPhrase(lower, "lower")})
        if (!part.isEmpty()) parts << part;
    if (parts.isEmpty()) return {};
    return parts.join(", ") + kSlabLimitsReason;
}

// "d0 does not exceed the AC correction of 0.30 mils: ...", the correction in the units d0
// shows.
QString AcCorrectionMessage(double correctionMils) {
    const double factor = store::GetConversionFactor(vb::Variant("mils"));
    const QString units = QString::fromStdString(screens::GetVariableUnits("D0C"));
    return QString(kAcCorrectionMessage)
        .arg(QString::number(correctionMils * factor, 'f', 2), units);
}

}  // namespace

QString AreaOutOfRangeMessage() {
    // AREA and AREAC share their unit; the limit is held in inches as the AREA is stored.
    const double factor = store::GetConversionFactor(vb::Variant("in"));
    const QString units = QString::fromStdString(screens::GetVariableUnits("AREA"));
    return QString(kAreaOutOfRangeMessage)
        .arg(QString::number(calc::kRigidPlateArea * factor, 'g', 6), units);
}

namespace {

// Why a composite point that holds a load or a deflection has no result when the bonding
// condition is none of its codes; empty otherwise.
QString BondNotACodeMessage(long row, const vb::Variant& dim2) {
    const double bond = store::GetProjectRValue("BOND");
    if (calc::IsCodeOf("BOND", bond)) return {};
    bool entered = false;
    for (const char* name : {"NDTLOADC", "D0C", "D12C", "D24C", "D36C"})
        entered = entered || !store::GetProjectRawRValueAt(name, vb::Variant(row), dim2).isNull();
    if (!entered) return {};
    return QString(kBondNotACodeMessage)
        .arg(QString::fromStdString(vb::CStr(bond)),
             QString::fromStdString(calc::CodeListText(*calc::CodesOf("BOND"))));
}

}  // namespace

// Why a point of the slab screens has no l, k and Ec although it has a basin AREA, or which of
// them are held at a limit; empty when neither.
QString SlabPointMessage(screens::Form& form, long row, bool composite) {
    const vb::Variant dim2 = screens::FormDim2Key(form);
    if (composite) {
        if (const QString bond = BondNotACodeMessage(row, dim2); !bond.isEmpty()) return bond;
    }
    const vb::Variant area =
        store::GetProjectRawRValueAt(composite ? "AREAC" : "AREA", vb::Variant(row), dim2);
    if (!area.isNull() && area.toDoubleOr(0) >= calc::kRigidPlateArea)
        return AreaOutOfRangeMessage();
    const calc::SlabPointLimits limits =
        calc::SlabPointLimitsAt(composite, static_cast<int16_t>(row), dim2);
    // The results of an AREA of no basin are no back-calculation, whatever their limits.
    if (limits.acCorrection) return AcCorrectionMessage(*limits.acCorrection);
    QStringList parts;
    if (limits.noSlabThickness) parts << kNoSlabThicknessMessage;
    if (const QString held = SlabLimitsMessage(limits); !held.isEmpty()) parts << held;
    return parts.join("; ");
}

// Why the Ep of a flexible point is no back-calculated one; empty when it is, or has none.
QString EffectiveModulusMessage(screens::Form& form, long row) {
    const calc::EffectiveModulusLimit limit =
        calc::EffectiveModulusLimitAt(static_cast<int16_t>(row), screens::FormDim2Key(form));
    if (limit.noCorrection) return kNoCorrectionFactorMessage;
    if (limit.noThickness) return kNoPavementThicknessMessage;
    if (limit.limit == calc::LimitHit::Lower) return kEpAtLowerLimitMessage;
    if (limit.limit == calc::LimitHit::Upper) return kEpAtUpperLimitMessage;
    return {};
}

// The cells of a deflection screen: the message column (named `messageColumn`) shows the
// point's message, the others their stored values.
screens::GridBindingOptions MessageGridBinding(
    const char* messageColumn, const std::function<QString(screens::Form&, long)>& message) {
    screens::GridBindingOptions options;
    options.reader = [messageColumn, message](screens::Form& form, long row,
                                              const std::string& name, vb::Variant& value) {
        if (name != messageColumn) {
            screens::ReadGridCell(form, row, name, value);
            return;
        }
        value = vb::Variant(message(form, row).toStdString());
    };
    return options;
}

// The widths of the columns, the message column as wide as the widest message its rows show
// and at least `least` text or `widths`' own.
QVector<int> WithMessageWidth(QVector<int> widths, const screens::Grid& grid, int column,
                              const QString& least, int rows) {
    int pixels = grid.fontMetrics().horizontalAdvance(least);
    for (long row = 1; row <= rows; ++row)
        pixels = std::max(pixels, grid.fontMetrics().horizontalAdvance(grid.cellText(row, column)));
    widths[column] = std::max(widths[column], (pixels + 12) * kTwipsPerPixel);
    return widths;
}

}  // namespace kv::evaluation
