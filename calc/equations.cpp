#include "calc/equations.h"

#include <algorithm>
#include <cmath>
#include <exception>
#include <functional>
#include <vector>

#include "calc/dispatch.h"
#include "platform/sys/environment.h"
#include "store/project_store.h"

namespace kv::calc {

bool EquationSolveCompleted = false;

namespace {

double gSolveZR = 0.0;

// Thrown by the checked arithmetic below; never leaves this file.
struct MathFailure {};

double Checked(double x) {
    if (!std::isfinite(x)) throw MathFailure{};
    return x;
}
double Log10(double x) {
    if (!(x > 0.0) || !std::isfinite(x)) throw MathFailure{};
    return std::log(x) / Ln10;
}
double Div(double a, double b) {
    if (b == 0.0) throw MathFailure{};
    return Checked(a / b);
}
double Pow(double base, double exponent) {
    return Checked(std::pow(base, exponent));
}
double Pow10(double exponent) {
    return Checked(std::pow(10.0, exponent));
}

// Flexible equation terms.
double FlexTSN(double sn) {
    return 9.36 * Log10(sn + 1.0);
}
double FlexE(double sn) {
    return Div(1.0, 0.40 + Div(1094.0, Pow(sn + 1.0, 5.19)));
}
double FlexP(double po, double pt) {
    return Log10((po - pt) / 2.7);
}
double FlexTM(double mr) {
    return 2.32 * Log10(mr);
}
constexpr double kFlexC = -8.27;

// log W18 of the flexible equation as a function of SN alone: the terms of the other inputs
// are computed once, so that a bisection over SN does not compute them at every step.
class FlexCurve {
  public:
    FlexCurve(double zr, double s0, double mr, double po, double pt)
        : reliability_(zr * s0), p_(FlexP(po, pt)), tm_(FlexTM(mr)) {}
    double operator()(double sn) const {
        return reliability_ + FlexTSN(sn) + kFlexC + FlexE(sn) * p_ + tm_;
    }

  private:
    double reliability_, p_, tm_;
};

double FlexLogW18(double sn, double zr, double s0, double mr, double po, double pt) {
    return FlexCurve(zr, s0, mr, po, pt)(sn);
}

// Rigid equation terms.
constexpr double kRigC = -0.06;
double RigTD(double d) {
    return 7.35 * Log10(d + 1.0);
}
double RigP(double po, double pt) {
    return Log10((po - pt) / 3.0);
}
double RigG(double d) {
    return Div(1.0, 1.0 + Div(16240000.0, Pow(d + 1.0, 8.46)));
}
double RigF(double pt) {
    return 4.22 - 0.32 * pt;
}
double D75(double d) {
    return Pow(d, 0.75);
}
// 18.42 / (Ec/k)^0.25: the slab thickness term below which the equation has no value.
double RigEdge(double ec, double k) {
    return Div(18.42, Pow(Div(ec, k), 0.25));
}
double RigB(double d, double ec, double k) {
    return D75(d) - RigEdge(ec, k);
}
double RigQ(double d, double sc, double ec, double j, double k, double cd) {
    return Log10(Div(sc * cd * (D75(d) - 1.132), 215.63 * j * RigB(d, ec, k)));
}

// log W18 of the rigid equation as a function of D alone, the terms of the other inputs
// computed once, so that a bisection over D does not compute them at every step.
class RigidCurve {
  public:
    RigidCurve(double zr, double s0, double sc, double ec, double j, double k, double cd, double po,
               double pt)
        : reliability_(zr * s0),
          p_(RigP(po, pt)),
          f_(RigF(pt)),
          strength_(sc * cd),
          transfer_(215.63 * j),
          edge_(RigEdge(ec, k)) {}
    double operator()(double d) const {
        const double d75 = D75(d);
        const double q = Log10(Div(strength_ * (d75 - 1.132), transfer_ * (d75 - edge_)));
        return reliability_ + RigTD(d) + kRigC + RigG(d) * p_ + f_ * q;
    }

  private:
    double reliability_, p_, f_, strength_, transfer_, edge_;
};

double RigLogW18(double d, double zr, double s0, double sc, double ec, double j, double k,
                 double cd, double po, double pt) {
    return RigidCurve(zr, s0, sc, ec, j, k, cd, po, pt)(d);
}

// Bisection for an unknown x on which W18 rises. What to do when the target lies below the
// bracket's lower W18 or above its upper one:
enum class Below { HalveLow, Refuse };
enum class Above { GrowHigh, Refuse };

// Reading the clock costs about a third of an evaluation, so it is read once every kClockSteps
// steps: the limit is overrun by a few microseconds at most.
constexpr unsigned kClockSteps = 16;

// One search over [lo, hi] on the curve w, the clock's limit counted from start. With collapsed
// given, w gives whole hundreds above 100: once the bracket's two W18 values are neighbouring
// hundreds, nothing between them comes closer to the target, and the search stops setting it.
template <typename W>
SolveStatus Search(const W& w, double lo, double hi, double t, Below below, Above above,
                   sys::Clock& clock, double start, double limit, double& result, bool* collapsed) {
    auto meets = [t](double wx) { return std::fabs(wx - t) < t / 1000.0; };
    constexpr double kSmallestLow = 1e-6;
    double wlo = w(lo);
    double whi = w(hi);
    for (unsigned step = 1;; ++step) {
        if (t < wlo && !meets(wlo)) {
            if (below == Below::Refuse || lo / 2.0 < kSmallestLow)
                return SolveStatus::OutsideBounds;
            lo /= 2.0;
            wlo = w(lo);
        } else if (t > whi && !meets(whi)) {
            if (above == Above::Refuse) return SolveStatus::OutsideBounds;
            hi += 1.0;
            whi = w(hi);
        } else {
            if (meets(wlo)) {
                result = lo;
                return SolveStatus::Solved;
            }
            const double mid = (hi + lo) / 2.0;
            if (!(lo < mid && mid < hi)) return SolveStatus::NotSolved;
            const double wmid = w(mid);
            if (meets(wmid)) {
                result = mid;
                return SolveStatus::Solved;
            }
            if (meets(whi)) {
                result = hi;
                return SolveStatus::Solved;
            }
            if (collapsed && wlo >= 100.0 && whi - wlo <= 100.0) {
                *collapsed = true;
                return SolveStatus::NotSolved;
            }
            if (t <= wmid) {
                hi = mid;
                whi = wmid;
            } else {
                lo = mid;
                wlo = wmid;
            }
        }
        if (step % kClockSteps == 0 && clock.Seconds() - start > limit) {
            return SolveStatus::NotSolved;
        }
    }
}

// Bisection for an unknown x on which W18 rises, on the W18 the screens show (whole hundreds
// above 100). A target that lies between two neighbouring hundreds, farther than its tolerance
// from both (most targets under about 50,000), is met on the W18 before its rounding, so that
// every target whose root lies in the bracket is solved.
template <typename Rounded, typename Exact>
SolveStatus Bisect(const Rounded& rounded, const Exact& exact, double lo, double hi, double t,
                   Below below, Above above, sys::Clock& clock, double limit, double& result) {
    const double start = clock.Seconds();
    bool collapsed = false;
    const SolveStatus st =
        Search(rounded, lo, hi, t, below, above, clock, start, limit, result, &collapsed);
    if (!collapsed) return st;
    return Search(exact, lo, hi, t, below, above, clock, start, limit, result, nullptr);
}

// The thickness of least W18 in [lo, hi], by golden-section search on log W18. Between the
// equation's validity bound and the usual starting bound W18 first falls (the slab term nears
// its bound) and then rises; a point where the equation has no value counts as infinitely
// high.
double LeastW18Thickness(const std::function<double(double)>& logW, double lo, double hi) {
    auto at = [&](double x) {
        try {
            return logW(x);
        } catch (const MathFailure&) {
            return HUGE_VAL;
        }
    };
    const double ratio = (std::sqrt(5.0) - 1.0) / 2.0;
    double a = lo, b = hi;
    double c = b - ratio * (b - a), d = a + ratio * (b - a);
    double fc = at(c), fd = at(d);
    for (int i = 0; i < 100 && b - a > 1e-9 * b; ++i) {
        if (fc <= fd) {
            b = d;
            d = c;
            fd = fc;
            c = b - ratio * (b - a);
            fc = at(c);
        } else {
            a = c;
            c = d;
            fc = fd;
            d = a + ratio * (b - a);
            fd = at(d);
        }
    }
    return (a + b) / 2.0;
}

// A standard deviation, strength, load transfer or drainage coefficient that the traffic
// could only be met with at zero or below is no solution.
double Positive(double x) {
    if (!(x > 0.0)) throw SolveStatus::OutsideBounds;
    return x;
}

SolveResult Done(SolveStatus status, double value = 0.0, double zr = 0.0) {
    SolveResult r;
    r.status = status;
    r.value = value;
    r.zr = zr;
    return r;
}

template <std::size_t N>
bool OthersEntered(int index, const std::array<double, N>& v) {
    for (std::size_t i = 0; i < N; ++i) {
        if (static_cast<int>(i) + 1 != index && v[i] == 0.0) return false;
    }
    return true;
}

SolveResult FromReliability(double zr) {
    ReliabilityFromZR res = ReliabilityForZR(zr);
    switch (res.refusal) {
        case ZRRefusal::None:
            return Done(SolveStatus::Solved, *res.r, zr);
        case ZRRefusal::OutsideBounds:
            return Done(SolveStatus::OutsideBounds);
        case ZRRefusal::MathOverflow:
            break;
    }
    return Done(SolveStatus::MathError);
}

}  // namespace

double RoundW18(double w18) {
    if (w18 > 100.0) return 100.0 * std::floor(w18 / 100.0 + 0.49);
    return w18;
}

std::optional<double> FlexibleW18(const FlexibleInputs& in) {
    return FlexibleW18(in.sn, in.zr, in.s0, in.mrPsi, in.po, in.pt);
}

std::optional<double> RigidW18(const RigidInputs& in) {
    return RigidW18(in.d, in.zr, in.s0, in.sc, in.ec, in.j, in.k, in.cd, in.po, in.pt);
}

std::optional<double> FlexibleW18(double sn, double zr, double s0, double mr, double po,
                                  double pt) {
    try {
        return RoundW18(Pow10(FlexLogW18(sn, zr, s0, mr, po, pt)));
    } catch (const MathFailure&) {
        return std::nullopt;
    }
}

std::optional<double> RigidW18(double d, double zr, double s0, double sc, double ec, double j,
                               double k, double cd, double po, double pt) {
    try {
        return RoundW18(Pow10(RigLogW18(d, zr, s0, sc, ec, j, k, cd, po, pt)));
    } catch (const MathFailure&) {
        return std::nullopt;
    }
}

SolveResult SolveFlexible(int index, const FlexibleValues& v, sys::Clock& clock, double limit) {
    if (!OthersEntered(index, v)) return Done(SolveStatus::MissingInputs);
    if (index < kFlexSN || index > kFlexPt) return Done(SolveStatus::NoCase);
    const double sn = v[0], w18 = v[1], r = v[2], s0 = v[3], mr = v[4], po = v[5], pt = v[6];
    try {
        double zr = 0.0;
        if (index != kFlexR) {
            auto z = ReliabilityZR(r);
            if (!z) return Done(SolveStatus::MathError);
            zr = *z;
        }
        auto W = [&](double x) { return Pow10(FlexLogW18(x, zr, s0, mr, po, pt)); };
        if (index == kFlexW18) return Done(SolveStatus::Solved, RoundW18(W(sn)), zr);
        const double L = Log10(w18);
        switch (index) {
            case kFlexSN: {
                double x = 0.0;
                const FlexCurve logW(zr, s0, mr, po, pt);
                auto exact = [&](double s) { return Pow10(logW(s)); };
                auto rounded = [&](double s) { return RoundW18(exact(s)); };
                SolveStatus st = Bisect(rounded, exact, 0.01, 30.0, w18, Below::HalveLow,
                                        Above::GrowHigh, clock, limit, x);
                return Done(st, x, zr);
            }
            case kFlexR: {
                double z =
                    Div(L - kFlexC - FlexTSN(sn) - FlexE(sn) * FlexP(po, pt) - FlexTM(mr), s0);
                return FromReliability(z);
            }
            case kFlexS0:
                return Done(
                    SolveStatus::Solved,
                    Positive(
                        Div(L - kFlexC - FlexTSN(sn) - FlexE(sn) * FlexP(po, pt) - FlexTM(mr), zr)),
                    zr);
            case kFlexMR:
                return Done(
                    SolveStatus::Solved,
                    Pow10(
                        Div(L - zr * s0 - kFlexC - FlexTSN(sn) - FlexE(sn) * FlexP(po, pt), 2.32)),
                    zr);
            case kFlexPo:
            case kFlexPt: {
                double drop =
                    2.7 * Pow10(Div(L - zr * s0 - kFlexC - FlexTSN(sn) - FlexTM(mr), FlexE(sn)));
                double x = index == kFlexPo ? pt + drop : po - drop;
                // A terminal serviceability below 0 is no solution.
                if (index == kFlexPt && x < 0.0) return Done(SolveStatus::OutsideBounds);
                return Done(SolveStatus::Solved, Checked(x), zr);
            }
        }
    } catch (const MathFailure&) {
        return Done(SolveStatus::MathError);
    } catch (SolveStatus st) {
        return Done(st);
    }
    return Done(SolveStatus::NoCase);
}

SolveResult SolveRigid(int index, const RigidValues& v, sys::Clock& clock, double limit) {
    if (!OthersEntered(index, v)) return Done(SolveStatus::MissingInputs);
    if (index < kRigD || index > kRigPt) return Done(SolveStatus::NoCase);
    const double d = v[0], w18 = v[1], r = v[2], s0 = v[3], sc = v[4], ec = v[5], j = v[6],
                 k = v[7], cd = v[8], po = v[9], pt = v[10];
    try {
        double zr = 0.0;
        if (index != kRigR) {
            auto z = ReliabilityZR(r);
            if (!z) return Done(SolveStatus::MathError);
            zr = *z;
        }
        if (index == kRigW18) {
            if (D75(d) < RigEdge(ec, k)) return Done(SolveStatus::OutsideBounds);
            return Done(SolveStatus::Solved,
                        RoundW18(Pow10(RigLogW18(d, zr, s0, sc, ec, j, k, cd, po, pt))), zr);
        }
        const double L = Log10(w18);
        // The argument of the logarithm in Q that the traffic requires.
        auto V = [&] {
            return Pow10(Div(L - zr * s0 - RigTD(d) - kRigC - RigG(d) * RigP(po, pt), RigF(pt)));
        };
        // The thickness term B that the traffic requires, from which Ec or k follows; it must
        // stay below D^0.75 for (Ec/k)^0.25 to be positive.
        auto edgeFor = [&] {
            double y = Div(sc * cd * (D75(d) - 1.132), 215.63 * j * V());
            double edge = D75(d) - y;
            if (!(edge > 0.0)) throw SolveStatus::OutsideBounds;
            return edge;
        };
        // The slab thickness below which the equation has no value, as for W18.
        auto slabInRange = [&] {
            if (D75(d) < RigEdge(ec, k)) throw SolveStatus::OutsideBounds;
        };
        try {
            switch (index) {
                case kRigD: {
                    double lo = 48.65 * Pow(k, 0.415) / Pow(ec, 0.341);
                    if (Pow(lo, 0.75) <= 1.132) lo = 1.18;
                    const RigidCurve logW(zr, s0, sc, ec, j, k, cd, po, pt);
                    auto exact = [&](double x) { return Pow10(logW(x)); };
                    auto rounded = [&](double x) { return RoundW18(exact(x)); };
                    double x = 0.0;
                    SolveStatus st = Bisect(rounded, exact, lo, 20.0, w18, Below::Refuse,
                                            Above::GrowHigh, clock, limit, x);
                    if (st == SolveStatus::OutsideBounds) {
                        // The starting bound can lie above the root: look between the
                        // equation's validity bound and it, on the branch where W18 rises.
                        const double floor = Pow(std::max(1.132, RigEdge(ec, k)), 4.0 / 3.0);
                        if (floor < lo) {
                            const double least = LeastW18Thickness(logW, floor, lo);
                            st = Bisect(rounded, exact, least, lo, w18, Below::Refuse,
                                        Above::Refuse, clock, limit, x);
                        }
                    }
                    return Done(st, x, zr);
                }
                case kRigR:
                    return FromReliability(Div(L - RigTD(d) - kRigC - RigG(d) * RigP(po, pt) -
                                                   RigF(pt) * RigQ(d, sc, ec, j, k, cd),
                                               s0));
                case kRigS0:
                    return Done(SolveStatus::Solved,
                                Positive(Div(L - RigTD(d) - kRigC - RigG(d) * RigP(po, pt) -
                                                 RigF(pt) * RigQ(d, sc, ec, j, k, cd),
                                             zr)),
                                zr);
                case kRigSc:
                    slabInRange();
                    return Done(
                        SolveStatus::Solved,
                        Positive(Div(V(), Div(cd * (D75(d) - 1.132), 215.63 * j * RigB(d, ec, k)))),
                        zr);
                case kRigEc:
                    return Done(SolveStatus::Solved, Checked(k * Pow(Div(18.42, edgeFor()), 4.0)),
                                zr);
                case kRigJ:
                    slabInRange();
                    return Done(SolveStatus::Solved,
                                Positive(Div(
                                    Div(sc * cd * (D75(d) - 1.132), 215.63 * RigB(d, ec, k)), V())),
                                zr);
                case kRigK:
                    return Done(SolveStatus::Solved, Div(ec, Pow(Div(18.42, edgeFor()), 4.0)), zr);
                case kRigCd:
                    slabInRange();
                    return Done(
                        SolveStatus::Solved,
                        Positive(Div(V(), Div(sc * (D75(d) - 1.132), 215.63 * j * RigB(d, ec, k)))),
                        zr);
                case kRigPo:
                    return Done(
                        SolveStatus::Solved,
                        Checked(pt + 3.0 * Pow10(Div(L - zr * s0 - RigTD(d) - kRigC -
                                                         RigF(pt) * RigQ(d, sc, ec, j, k, cd),
                                                     RigG(d)))),
                        zr);
                case kRigPt: {
                    // No closed form: bisection over 0 <= Pt < Po. W18 falls as Pt rises, so
                    // the search runs on u = -Pt.
                    if (!(po > 0.0)) return Done(SolveStatus::OutsideBounds, 0.0, zr);
                    auto exact = [&](double u) {
                        return Pow10(RigLogW18(d, zr, s0, sc, ec, j, k, cd, po, -u));
                    };
                    auto rounded = [&](double u) { return RoundW18(exact(u)); };
                    double x = 0.0;
                    const double nearPo = po * (1.0 - 1e-9);
                    SolveStatus st = Bisect(rounded, exact, -nearPo, 0.0, w18, Below::Refuse,
                                            Above::Refuse, clock, limit, x);
                    return Done(st, x == 0.0 ? 0.0 : -x, zr);
                }
            }
        } catch (SolveStatus st) {
            return Done(st, 0.0, zr);
        }
    } catch (const MathFailure&) {
        return Done(SolveStatus::MathError);
    }
    return Done(SolveStatus::NoCase);
}

// ---- Store routines ----

double CurrentSolveZR() {
    return gSolveZR;
}
void SetCurrentSolveZR(double zr) {
    gSolveZR = zr;
}

namespace {

// The limits of a solved value; carriedAtLow, when given, tells from the other values whether
// the lowest value of the range already carries the traffic.
template <std::size_t N>
struct StoreLimits {
    double lo = 0.0;
    double hi = 0.0;
    std::function<bool(const std::array<double, N>&)> carriedAtLow;
};

template <std::size_t N>
StoreSolveResult RunSolve(int index, const std::array<const char*, N>& names,
                          SolveResult (*solve)(int, const std::array<double, N>&, sys::Clock&,
                                               double),
                          const StoreLimits<N>& limits) {
    EquationSolveCompleted = false;
    StoreSolveResult out;
    const double lo = limits.lo, hi = limits.hi;
    // An index outside the names has no case: the solvers answer so and nothing is stored, so
    // the name is looked up only when the index is one of them.
    const bool named = index >= 1 && static_cast<std::size_t>(index) <= N;
    const char* unknown = named ? names[static_cast<std::size_t>(index) - 1] : "";
    try {
        // The inputs by one statement, each as GetProjectRValue reads it; the solvers never use
        // the unknown's own value, so it is not read.
        std::vector<std::string> asked;
        asked.reserve(N);
        for (std::size_t i = 0; i < N; ++i) {
            if (static_cast<int>(i) + 1 != index) asked.emplace_back(names[i]);
        }
        const std::vector<double> read = store::GetProjectRValues(asked);
        std::array<double, N> values{};
        for (std::size_t i = 0, next = 0; i < N; ++i) {
            if (static_cast<int>(i) + 1 != index) values[i] = read[next++];
        }
        const SolveResult res = solve(index, values, sys::clock(), kSolveTimeLimit);
        out.status = res.status;
        if (res.status == SolveStatus::Solved && !std::isfinite(res.value)) {
            out.status = SolveStatus::MathError;
        }
        if (out.status == SolveStatus::OutsideBounds && limits.carriedAtLow &&
            limits.carriedAtLow(values)) {
            // Even the lowest value of the range carries more than the traffic: it is the
            // answer.
            store::SetProjectRValue(unknown, lo);
            out.status = SolveStatus::Solved;
            out.raised = true;
            out.stored = lo;
            out.lo = lo;
            out.hi = hi;
        } else if (out.status == SolveStatus::Solved) {
            gSolveZR = res.zr;
            double value = res.value;
            if (hi > lo) value = ClampValue(value, lo, hi);
            store::SetProjectRValue(unknown, value);
            out.needed = res.value;
            out.stored = value;
            out.lo = lo;
            out.hi = hi;
            out.raised = value > res.value;
            // Raising a value to its minimum is conservative; lowering it to its maximum
            // leaves the traffic uncarried, so the equation stays unbalanced.
            if (value < res.value) {
                out.limited = true;
                return out;
            }
        }
    } catch (const std::exception&) {
        out.status = SolveStatus::MathError;
    }
    EquationSolveCompleted = out.status == SolveStatus::Solved || out.status == SolveStatus::NoCase;
    return out;
}

template <typename F>
std::optional<double> Evaluated(F&& evaluate) {
    try {
        return evaluate();
    } catch (const std::exception&) {
        return std::nullopt;
    }
}

}  // namespace

StoreSolveResult SolveFlexibleInStore(int index, const FlexibleNames& n) {
    return RunSolve<7>(index, {n.sn, n.w18, n.r, n.s0, n.mr, n.po, n.pt}, &SolveFlexible, {});
}

StoreSolveResult SolveRigidInStore(int index, const RigidNames& n) {
    if (index != kRigD) {
        return RunSolve<11>(index, {n.d, n.w18, n.r, n.s0, n.sc, n.ec, n.j, n.k, n.cd, n.po, n.pt},
                            &SolveRigid, {});
    }
    // A solved slab thickness is limited to 4..20 inches; a traffic that the 4 in slab carries
    // needs the minimum.
    constexpr double kThinnest = 4.0;
    StoreLimits<11> limits{.lo = kThinnest, .hi = 20.0, .carriedAtLow = [](const RigidValues& v) {
                               const auto zr = ReliabilityZR(v[2]);
                               if (!zr || !(v[1] > 0.0)) return false;
                               const auto w = RigidW18(kThinnest, *zr, v[3], v[4], v[5], v[6], v[7],
                                                       v[8], v[9], v[10]);
                               return w && *w >= v[1];
                           }};
    return RunSolve<11>(index, {n.d, n.w18, n.r, n.s0, n.sc, n.ec, n.j, n.k, n.cd, n.po, n.pt},
                        &SolveRigid, limits);
}

std::optional<double> FlexibleW18InStore(double sn, const FlexibleNames& n) {
    return Evaluated([&] {
        return FlexibleW18({.sn = sn,
                            .zr = gSolveZR,
                            .s0 = store::GetProjectRValue(n.s0),
                            .mrPsi = store::GetProjectRValue(n.mr),
                            .po = store::GetProjectRValue(n.po),
                            .pt = store::GetProjectRValue(n.pt)});
    });
}

std::optional<double> RigidW18InStore(double d, const RigidNames& n) {
    return Evaluated([&] {
        return RigidW18({.d = d,
                         .zr = gSolveZR,
                         .s0 = store::GetProjectRValue(n.s0),
                         .sc = store::GetProjectRValue(n.sc),
                         .ec = store::GetProjectRValue(n.ec),
                         .j = store::GetProjectRValue(n.j),
                         .k = store::GetProjectRValue(n.k),
                         .cd = store::GetProjectRValue(n.cd),
                         .po = store::GetProjectRValue(n.po),
                         .pt = store::GetProjectRValue(n.pt)});
    });
}

}  // namespace kv::calc
