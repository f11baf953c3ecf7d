#include "calc/reliability.h"

#include <array>
#include <cmath>

namespace kv::calc {

namespace {

struct Point {
    double r;
    double zr;
};

constexpr std::array<Point, 18> kTable = {{
    {50, 0},
    {60, -0.253},
    {70, -0.524},
    {75, -0.674},
    {80, -0.841},
    {85, -1.037},
    {90, -1.282},
    {91, -1.34},
    {92, -1.405},
    {93, -1.476},
    {94, -1.555},
    {95, -1.645},
    {96, -1.751},
    {97, -1.881},
    {98, -2.054},
    {99, -2.327},
    {99.9, -3.090},
    {99.99, -3.75},
}};

}  // namespace

std::optional<double> ReliabilityZR(double r) {
    if (!std::isfinite(r) || r >= 100.0) return std::nullopt;
    // Segment i runs from point i to i+1; the first upper bound above r chooses it; the last
    // segment (99.9..99.99) serves everything below 100.
    std::size_t seg = kTable.size() - 2;
    for (std::size_t i = 1; i + 1 < kTable.size(); ++i) {
        if (r < kTable[i].r) {
            seg = i - 1;
            break;
        }
    }
    const Point& a = kTable[seg];
    const Point& b = kTable[seg + 1];
    double zr = a.zr + (b.zr - a.zr) * (r - a.r) / (b.r - a.r);
    if (!std::isfinite(zr)) return std::nullopt;
    return zr;
}

ReliabilityFromZR ReliabilityForZR(double zr) {
    ReliabilityFromZR out;
    if (std::isnan(zr)) {
        out.refusal = ZRRefusal::MathOverflow;
        return out;
    }
    if (zr > 0.0) {
        out.refusal = ZRRefusal::OutsideBounds;
        return out;
    }
    if (zr <= kTable.back().zr) {
        out.refusal = ZRRefusal::MathOverflow;
        return out;
    }
    // First segment whose lower-ZR end lies below zr (ZR falls as R rises).
    std::size_t seg = kTable.size() - 2;
    for (std::size_t i = 1; i + 1 < kTable.size(); ++i) {
        if (zr > kTable[i].zr) {
            seg = i - 1;
            break;
        }
    }
    const Point& a = kTable[seg];
    const Point& b = kTable[seg + 1];
    out.r = a.r + (b.r - a.r) * (zr - a.zr) / (b.zr - a.zr);
    return out;
}

}  // namespace kv::calc
