#pragma once
// The main of every window benchmark: a QApplication on the offscreen platform
// (unless another is named) with the program's Japanese set-up, then the benchmarks.
#include <benchmark/benchmark.h>

#include <QApplication>

#include "app/startup.h"

#define POKORAN_QT_BENCHMARK_MAIN()                        \
    int main(int argc, char** argv) {                      \
        if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM")) \
            qputenv("QT_QPA_PLATFORM", "offscreen");       \
        QApplication app(argc, argv);                      \
        nk::app::startUp(app);                             \
        benchmark::Initialize(&argc, argv);                \
        benchmark::RunSpecifiedBenchmarks();               \
        benchmark::Shutdown();                             \
        return 0;                                          \
    }
