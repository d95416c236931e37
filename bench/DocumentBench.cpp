// Speed of the shaft-alignment document, saved and loaded as the program
// does: a six-machine train with every measurement kind and a mid-size one
// (one machine pair), the save against writing the same bytes with write and
// fsync, the load against reading them from the page cache.

#include "bench/BenchSupport.h"
#include "shaftmodel/tests/DocumentTrain.h"
#include "shaftmodel/tests/ShaftSettings.h"
#include "shaftmodel/train/CBTrain.h"

#include <benchmark/benchmark.h>

#include <QByteArray>
#include <QFile>
#include <QFileInfo>
#include <QString>

#include <chrono>
#include <vector>

#include <fcntl.h>
#include <unistd.h>

namespace {

// Passed to BuildDocumentTrain for every coupling, so the saved file grows with the number of
// machines.
const int kDocumentMeasurementsPerCoupling = 50;

// Seconds for writing and syncing the bytes into a file of the folder.
double DocumentBenchWriteFsync(const QString& path, const QByteArray& bytes)
{
    // The time covers open, write, fsync and close. O_TRUNC makes every call rewrite the whole
    // file. Only a failed open gives -1; a write error just ends the loop, and the time is still
    // returned.
    const auto start = std::chrono::steady_clock::now();
    const int fd = ::open(QFile::encodeName(path).constData(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    if (fd < 0)
        return -1.0;
    ssize_t written = 0;
    // write may take fewer bytes than asked, so the loop continues from the offset it reached.
    while (written < bytes.size()) {
        const ssize_t n = ::write(fd, bytes.constData() + written, size_t(bytes.size() - written));
        if (n <= 0)
            break;
        written += n;
    }
    ::fsync(fd);
    ::close(fd);
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

// Seconds for reading the whole file, which the load has just brought into
// the page cache; -1 when it cannot be read.
double DocumentBenchRead(const QString& path, std::vector<char>& buffer)
{
    const auto start = std::chrono::steady_clock::now();
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY);
    if (fd < 0)
        return -1.0;
    // The buffer grows only when it is full: an empty one grows to 65536 bytes, then to 196608.
    // The caller keeps it across iterations, so later reads allocate nothing.
    size_t got = 0;
    for (;;) {
        if (got == buffer.size())
            buffer.resize(buffer.size() * 2 + 65536);
        const ssize_t n = ::read(fd, buffer.data() + got, buffer.size() - got);
        if (n <= 0)
            break;
        got += size_t(n);
    }
    ::close(fd);
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

void BM_DocumentSave(benchmark::State& state)
{
    shafttest::ShaftSettings settings;
    CBTrain train;
    const int kinds = shafttest::BuildDocumentTrain(train, int(state.range(0)), kDocumentMeasurementsPerCoupling);
    const QString path = k4bench::Sysroot() + "/train.shf";
    if (!train.Save(path)) {
        state.SkipWithError("the train does not save");
        return;
    }
    // Holds the bytes of the first save, read back once. If they cannot be read, the array is
    // empty and the reference writes zero bytes.
    const QByteArray saved = [&] {
        QFile file(path);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }();

    // Only successful reference writes are averaged; with none, the write_fsync_s counter is not
    // set.
    double reference = 0.0;
    int references = 0;
    for (auto _ : state) {
        if (!train.Save(path)) {
            state.SkipWithError("save failed");
            break;
        }
        // The reference write is paused out, so only Save is timed.
        state.PauseTiming();
        const double seconds = DocumentBenchWriteFsync(k4bench::Sysroot() + "/reference.bin", saved);
        if (seconds >= 0) {
            reference += seconds;
            ++references;
        }
        state.ResumeTiming();
    }
    state.counters["bytes"] = double(saved.size());
    state.counters["kinds"] = kinds;
    if (references > 0)
        state.counters["write_fsync_s"] = reference / references;
}
// Real time is used because waiting for fsync uses little CPU time.
BENCHMARK(BM_DocumentSave)->ArgName("machines")->Arg(6)->Arg(2)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_DocumentLoad(benchmark::State& state)
{
    shafttest::ShaftSettings settings;
    const QString path = k4bench::Sysroot() + "/train-load.shf";
    {
        // The train is built and saved in its own scope, so it is gone before the loop starts.
        CBTrain train;
        state.counters["kinds"]
            = shafttest::BuildDocumentTrain(train, int(state.range(0)), kDocumentMeasurementsPerCoupling);
        if (!train.Save(path)) {
            state.SkipWithError("the train does not save");
            return;
        }
    }
    std::vector<char> buffer;
    double reference = 0.0;
    int references = 0;
    for (auto _ : state) {
        // A new train for each iteration: each load starts from an empty model, and its
        // construction and destruction are timed with it.
        CBTrain train;
        if (!train.Load(path)) {
            state.SkipWithError("load failed");
            break;
        }
        benchmark::DoNotOptimize(train.GetNumberOfElements());
        state.PauseTiming();
        // The load has just read the file, so this reads it back from the page cache.
        const double seconds = DocumentBenchRead(path, buffer);
        if (seconds >= 0) {
            reference += seconds;
            ++references;
        }
        state.ResumeTiming();
    }
    // Taken from the file on disk, since the loop keeps no copy of the bytes.
    state.counters["bytes"] = double(QFileInfo(path).size());
    if (references > 0)
        state.counters["read_s"] = reference / references;
}
BENCHMARK(BM_DocumentLoad)->ArgName("machines")->Arg(6)->Arg(2)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace
