#pragma once
// The main of a benchmark program that needs widgets: the benchmarks run inside a QApplication,
// offscreen unless the environment names another platform.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <cstdlib>

namespace kvbench {

// Runs the benchmarks the command line asks for; 1 for an argument the library does not know.
inline int RunOffscreen(int argc, char** argv) {
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}

}  // namespace kvbench
