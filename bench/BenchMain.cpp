// Runs the benchmarks with the usual console output and ends with a short
// table that sets each figure against a physical reference.

#include "bench/BenchSupport.h"
#include "translate/CILanguage.h"
#include "translate/CITranslator.h"

#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <cstdio>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

namespace {

// One sensor telegram of about 20 bytes takes 20 ms on the wire at 9,600 Bd:
// a point costs the instrument nothing as long as it is well below that.
const double kTelegramWireSeconds = 0.020;

// Points at main's temporary folder only between its assignment in main and its reset to null
// after the benchmarks, and k4bench::Sysroot() dereferences it without a check, so no benchmark
// may call Sysroot() outside that span.
QTemporaryDir* g_pSysroot = nullptr;

// Keeps the normal console output and collects the runs, so that Finalize can print the summary
// table after Google Benchmark's own output.
class SummaryReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override
    {
        ConsoleReporter::ReportRuns(runs);
        // Only plain iteration runs without an error are kept, so aggregate rows such as the mean
        // of repetitions, and skipped benchmarks, stay out of the table.
        for (const Run& run : runs)
            if (run.run_type == Run::RT_Iteration && !run.error_occurred)
                m_Runs.push_back(run);
    }

    void Finalize() override
    {
        ConsoleReporter::Finalize();
        std::printf("\n%-44s %14s %12s  %s\n", "benchmark", "time/op", "bytes", "against");
        for (const Run& run : m_Runs) {
            // The adjusted real time is in the run's own unit; dividing by that unit's multiplier
            // gives seconds, e.g. 2.5 with kMillisecond (multiplier 1000) becomes 0.0025 s.
            const double seconds = run.GetAdjustedRealTime() / benchmark::GetTimeUnitMultiplier(run.time_unit);
            std::string against;
            char text[96];
            // A prefix test: rfind from position 0 matches only at the start of the name. A point
            // of 50 µs gives 0.000050 / 0.020 = 0.0025 of a telegram.
            if (run.benchmark_name().rfind("BM_MeasuredPoint", 0) == 0) {
                std::snprintf(text, sizeof text, "%.4f of one 20 ms telegram", seconds / kTelegramWireSeconds);
                against = text;
            }
            // Each reference below overwrites `against`, so the last counter present wins. A
            // counter of zero or less means no reference was measured, and the column keeps the
            // earlier text. A 12 ms save against 4 ms of write+fsync prints 3.00 x.
            const auto reference = run.counters.find("write_fsync_s");
            if (reference != run.counters.end() && reference->second.value > 0) {
                std::snprintf(text, sizeof text, "%.2f x write+fsync of the same bytes",
                    seconds / reference->second.value);
                against = text;
            }
            const auto read = run.counters.find("read_s");
            if (read != run.counters.end() && read->second.value > 0) {
                std::snprintf(
                    text, sizeof text, "%.2f x page-cache read of the same bytes", seconds / read->second.value);
                against = text;
            }
            const auto bare = run.counters.find("bare_s");
            if (bare != run.counters.end() && bare->second.value > 0) {
                std::snprintf(text, sizeof text, "%.2f x a bare Qt program's start (%s)",
                    seconds / bare->second.value, run.report_label.c_str());
                against = text;
            }
            const auto bytes = run.counters.find("bytes");
            // Runs without a "bytes" counter leave the column empty; the value is cut to a whole
            // number.
            std::string size = bytes == run.counters.end() ? "" : std::to_string(long(bytes->second.value));
            // Every row is printed in microseconds, whatever unit the benchmark reported in.
            std::printf("%-44s %11.1f us %12s  %s\n", run.benchmark_name().c_str(), seconds * 1e6, size.c_str(),
                against.c_str());
        }
        std::fflush(stdout);
    }

private:
    std::vector<Run> m_Runs;
};

// An English text file without texts: the model looks its messages up.
bool WriteEnglishTexts(const QString& root)
{
    const QString directory = root + "/data/english";
    QFile file(directory + "/" + CILanguage::FileName("english"));
    QByteArray body;
    // Each UTF-16 code unit is written low byte first, so 'h' (0x0068) becomes the bytes 68 00.
    for (QChar c : QString("h\nh\nh\nh\n")) { // UTF-16LE
        body.append(char(c.unicode() & 0xFF));
        body.append(char(c.unicode() >> 8));
    }
    // Fails on a folder that cannot be made, a file that cannot be opened or a short write; the
    // translator's root is then left unchanged.
    if (!QDir().mkpath(directory) || !file.open(QIODevice::WriteOnly) || file.write(body) != body.size())
        return false;
    CITranslator::SetRootDataDirectory(root + "/data");
    return true;
}

} // namespace

QString k4bench::Sysroot()
{
    return g_pSysroot->path();
}

namespace {

const char BENCH_USAGE[] = "usage: k4bench [Google Benchmark's options]\n"
                           "The benchmarks of the shaft computation, of documents and of the programs'\n"
                           "start (scripts/bench runs them), then a table against physical references.\n"
                           "K4_BENCH_STARTS=n starts each program n times (default 5).\n";

} // namespace

int main(int argc, char** argv)
{
    // Google Benchmark knows --help only, and names an unknown option without
    // the usage.
    for (int i = 1; i < argc; ++i) {
        // This check runs before any temporary folder or Qt object is made, so help leaves nothing
        // behind.
        if (std::strcmp(argv[i], "--help") == 0 || std::strcmp(argv[i], "-h") == 0) {
            std::fputs(BENCH_USAGE, stdout);
            benchmark::PrintDefaultHelp();
            return 0;
        }
    }
    QTemporaryDir sysroot;
    if (!sysroot.isValid()) {
        std::fprintf(stderr, "k4bench: no temporary folder\n");
        return 1;
    }
    g_pSysroot = &sysroot;
    // The programs that the start benchmarks launch inherit this variable; the bare window writes
    // its frame under it.
    qputenv("K4_SYSROOT", sysroot.path().toLocal8Bit());
    // The programs it starts would make Qt's "runtime-<user>" in the
    // temporary folder and leave it there: a folder of the run's own.
    QTemporaryDir runtime;
    // An XDG_RUNTIME_DIR that is already set is kept. The folder made here is removed when
    // `runtime` goes out of scope at the end of main.
    if (qEnvironmentVariableIsEmpty("XDG_RUNTIME_DIR") && runtime.isValid())
        qputenv("XDG_RUNTIME_DIR", QFile::encodeName(runtime.path()));
    QCoreApplication app(argc, argv);
    if (!WriteEnglishTexts(sysroot.path())) {
        std::fprintf(stderr, "k4bench: cannot write into %s\n", qPrintable(sysroot.path()));
        return 1;
    }

    benchmark::Initialize(&argc, argv);
    // Anything that neither Qt nor Google Benchmark took ends the run with status 2, before any
    // benchmark runs.
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) {
        std::fputs(BENCH_USAGE, stderr);
        std::fputs("k4bench --help lists Google Benchmark's options.\n", stderr);
        return 2;
    }
    SummaryReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    // Reset before `sysroot` is destroyed, so the pointer never outlives the folder.
    g_pSysroot = nullptr;
    return 0;
}
