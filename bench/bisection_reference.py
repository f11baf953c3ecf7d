#!/usr/bin/env python3
"""The SN and D bisections of calc/equations.cpp written step for step in plain Python, timed
side by side with the C++ benchmarks BM_FlexibleSN and BM_RigidD on the same inputs.

Usage: bisection_reference.py [path of calc_equations_bench]
Without the benchmark program only the Python times are printed.
"""
import json
import math
import statistics
import subprocess
import sys
import time

LN10 = math.log(10.0)
LIMIT = 12.0
CLOCK_STEPS = 16

RELIABILITY = [(50, 0), (60, -0.253), (70, -0.524), (75, -0.674), (80, -0.841), (85, -1.037),
               (90, -1.282), (91, -1.34), (92, -1.405), (93, -1.476), (94, -1.555),
               (95, -1.645), (96, -1.751), (97, -1.881), (98, -2.054), (99, -2.327),
               (99.9, -3.090), (99.99, -3.75)]


def reliability_zr(r):
    seg = len(RELIABILITY) - 2
    for i in range(1, len(RELIABILITY) - 1):
        if r < RELIABILITY[i][0]:
            seg = i - 1
            break
    (ra, za), (rb, zb) = RELIABILITY[seg], RELIABILITY[seg + 1]
    return za + (zb - za) * (r - ra) / (rb - ra)


def log10(x):
    if not x > 0.0:
        raise ArithmeticError
    return math.log(x) / LN10


def round_w18(w):
    return 100.0 * math.floor(w / 100.0 + 0.49) if w > 100.0 else w


def flexible_curve(zr, s0, mr, po, pt):
    reliability = zr * s0
    p = log10((po - pt) / 2.7)
    tm = 2.32 * log10(mr)

    def log_w(sn):
        e = 1.0 / (0.40 + 1094.0 / math.pow(sn + 1.0, 5.19))
        return reliability + 9.36 * log10(sn + 1.0) + -8.27 + e * p + tm
    return log_w


def rigid_curve(zr, s0, sc, ec, j, k, cd, po, pt):
    reliability = zr * s0
    p = log10((po - pt) / 3.0)
    f = 4.22 - 0.32 * pt
    strength = sc * cd
    transfer = 215.63 * j
    edge = 18.42 / math.pow(ec / k, 0.25)

    def log_w(d):
        d75 = math.pow(d, 0.75)
        q = log10(strength * (d75 - 1.132) / (transfer * (d75 - edge)))
        g = 1.0 / (1.0 + 16240000.0 / math.pow(d + 1.0, 8.46))
        return reliability + 7.35 * log10(d + 1.0) + -0.06 + g * p + f * q
    return log_w


def flexible_equation(zr, s0, mr, po, pt):
    """log W18 as the equation is written, every term computed at every step."""
    def log_w(sn):
        e = 1.0 / (0.40 + 1094.0 / math.pow(sn + 1.0, 5.19))
        return (zr * s0 + 9.36 * log10(sn + 1.0) + -8.27 + e * log10((po - pt) / 2.7) +
                2.32 * log10(mr))
    return log_w


def rigid_equation(zr, s0, sc, ec, j, k, cd, po, pt):
    """log W18 as the equation is written, every term computed at every step."""
    def log_w(d):
        q = log10(sc * cd * (math.pow(d, 0.75) - 1.132) /
                  (215.63 * j * (math.pow(d, 0.75) - 18.42 / math.pow(ec / k, 0.25))))
        g = 1.0 / (1.0 + 16240000.0 / math.pow(d + 1.0, 8.46))
        return (zr * s0 + 7.35 * log10(d + 1.0) + -0.06 + g * log10((po - pt) / 3.0) +
                (4.22 - 0.32 * pt) * q)
    return log_w


def bisect(w, lo, hi, t, halve_low):
    """The bisection: None when it cannot meet the target (refused or out of time)."""
    def meets(wx):
        return abs(wx - t) < t / 1000.0
    wlo, whi = w(lo), w(hi)
    start = time.monotonic()
    step = 0
    while True:
        step += 1
        if t < wlo and not meets(wlo):
            if not halve_low or lo / 2.0 < 1e-6:
                return None
            lo /= 2.0
            wlo = w(lo)
        elif t > whi and not meets(whi):
            hi += 1.0
            whi = w(hi)
        else:
            if meets(wlo):
                return lo
            mid = (hi + lo) / 2.0
            if not (lo < mid < hi):
                return None
            wmid = w(mid)
            if meets(wmid):
                return mid
            if meets(whi):
                return hi
            if wlo >= 100.0 and whi - wlo <= 100.0:
                return None
            if t <= wmid:
                hi, whi = mid, wmid
            else:
                lo, wlo = mid, wmid
        if step % CLOCK_STEPS == 0 and time.monotonic() - start > LIMIT:
            return None


def solve_sn(w18, r, s0, mr, po, pt, curve=flexible_curve):
    log_w = curve(reliability_zr(r), s0, mr, po, pt)
    return bisect(lambda sn: round_w18(10.0 ** log_w(sn)), 0.01, 30.0, w18, True)


def solve_d(w18, r, s0, sc, ec, j, k, cd, po, pt, curve=rigid_curve):
    lo = 48.65 * math.pow(k, 0.415) / math.pow(ec, 0.341)
    if math.pow(lo, 0.75) <= 1.132:
        lo = 1.18
    log_w = curve(reliability_zr(r), s0, sc, ec, j, k, cd, po, pt)
    return bisect(lambda d: round_w18(10.0 ** log_w(d)), lo, 20.0, w18, False)


# The inputs of BM_FlexibleSN and BM_RigidD.
FLEX = (2838600, 95, 0.45, 5000, 4.2, 2.5)
RIGID = (12000000, 95, 0.35, 650, 4e6, 3.2, 150, 1.0, 4.5, 2.5)


def python_microseconds(solve, args, runs=5, count=2000):
    times = []
    for _ in range(runs):
        start = time.perf_counter()
        for _ in range(count):
            solve(*args)
        times.append((time.perf_counter() - start) / count * 1e6)
    return statistics.median(times)


def cpp_microseconds(bench):
    out = subprocess.run([bench, "--benchmark_filter=^BM_(FlexibleSN|RigidD)$",
                          "--benchmark_repetitions=5", "--benchmark_report_aggregates_only=true",
                          "--benchmark_format=json"], check=True, capture_output=True, text=True)
    times = {}
    for b in json.loads(out.stdout)["benchmarks"]:
        if b.get("aggregate_name") == "median":
            scale = {"ns": 1e-3, "us": 1.0, "ms": 1e3}[b["time_unit"]]
            times[b["run_name"]] = b["real_time"] * scale
    return times


def main():
    # Each bisection in two Python forms: the terms of the other inputs computed once, as the
    # C++ solvers do, and the equation as written, computed whole at every step.
    rows = [("BM_FlexibleSN", "terms once", solve_sn, FLEX + (flexible_curve,)),
            ("BM_FlexibleSN", "as written", solve_sn, FLEX + (flexible_equation,)),
            ("BM_RigidD", "terms once", solve_d, RIGID + (rigid_curve,)),
            ("BM_RigidD", "as written", solve_d, RIGID + (rigid_equation,))]
    cpp = cpp_microseconds(sys.argv[1]) if len(sys.argv) > 1 else {}
    print("%-14s %-11s %9s %10s %7s  %s" % ("bisection", "Python", "C++ us", "Python us", "ratio",
                                            "result"))
    for name, form, solve, args in rows:
        py = python_microseconds(solve, args)
        c = cpp.get(name)
        ratio = "%7.1f" % (py / c) if c else "%7s" % "-"
        shown = "%9.3f" % c if c else "%9s" % "-"
        print("%-14s %-11s %s %10.3f %s  %r" % (name, form, shown, py, ratio, solve(*args)))


if __name__ == "__main__":
    main()
