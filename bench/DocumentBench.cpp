// Speed of the shaft-alignment document: a six-machine train with every
// measurement kind, saved and loaded as the program does, against writing
// the same bytes with write and fsync.

#include "bench/BenchSupport.h"
#include "shaftmodel/measurements/CBEllipseMeasurement.h"
#include "shaftmodel/tests/ShaftSettings.h"
#include "shaftmodel/train/CBCoupling.h"
#include "shaftmodel/train/CBMachine.h"
#include "shaftmodel/train/CBTrain.h"

#include <benchmark/benchmark.h>

#include <QByteArray>
#include <QFile>
#include <QFileInfo>

#include <chrono>
#include <cmath>
#include <set>
#include <stdexcept>

#include <fcntl.h>
#include <unistd.h>

namespace {

const int kDocumentMachines = 6;
const int kDocumentMeasurementsPerCoupling = 50;
const int kDocumentPointsPerSweep = 60;

// Fills the train; returns how many measurement kinds it holds.
int DocumentBenchBuildTrain(CBTrain& train)
{
    for (int i = 0; i < kDocumentMachines; ++i) {
        CBMachine* machine = train.AddMachineAt(train.GetNumberOfElements());
        if (!machine || !machine->AddFixation(0, CBFixation::FIXATION_TYPE_FOOT, false)
            || !machine->AddFixation(1, CBFixation::FIXATION_TYPE_FOOT, false))
            throw std::runtime_error("machine refused");
        machine->GetFixationAt(1)->SetReferenceDistance(400.0, "");
        machine->SetDistanceToLeftReference(200, "");
        machine->SetDistanceToRightReference(150, "");
    }
    std::set<int> kinds;
    int next = 0;
    for (long i = 1; i < train.GetNumberOfElements(); i += 2) {
        auto* coupling = qobject_cast<CBCoupling*>(train.GetElementAt(i));
        if (!coupling)
            throw std::runtime_error("no coupling");
        coupling->SetRPM(1500, "1500");
        for (int added = 0, tries = 0; added < kDocumentMeasurementsPerCoupling && tries < 1000; ++tries) {
            // Kinds 1 to 9 in turn, every one the coupling makes.
            const auto type = CBBaseMeasurement::EMeasurementType(1 + next++ % 9);
            CBBaseMeasurement* m = coupling->AddMeasurement(type, true);
            if (!m)
                continue;
            ++added;
            kinds.insert(type);
            if (auto* sweep = dynamic_cast<CBEllipseMeasurement*>(m)) {
                for (int p = 0; p < kDocumentPointsPerSweep; ++p) {
                    const double t = 300.0 * p / kDocumentPointsPerSweep;
                    sweep->AddMeasuredPoint(0, 0.3 * std::sin(t / 57.3), 0, 0.2 * std::cos(t / 57.3), t);
                }
                sweep->SetDistanceFromSensorToCoupling(180.0, "180");
            }
        }
    }
    return int(kinds.size());
}

// Seconds for writing and syncing the bytes into a file of the folder.
double DocumentBenchWriteFsync(const QString& path, const QByteArray& bytes)
{
    const auto start = std::chrono::steady_clock::now();
    const int fd = ::open(QFile::encodeName(path).constData(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    if (fd < 0)
        return -1.0;
    ssize_t written = 0;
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

void BM_DocumentSave(benchmark::State& state)
{
    shafttest::ShaftSettings settings;
    CBTrain train;
    const int kinds = DocumentBenchBuildTrain(train);
    const QString path = k4bench::Sysroot() + "/train.shf";
    if (!train.Save(path)) {
        state.SkipWithError("the train does not save");
        return;
    }
    const QByteArray saved = [&] {
        QFile file(path);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }();

    double reference = 0.0;
    int references = 0;
    for (auto _ : state) {
        if (!train.Save(path)) {
            state.SkipWithError("save failed");
            break;
        }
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
BENCHMARK(BM_DocumentSave)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_DocumentLoad(benchmark::State& state)
{
    shafttest::ShaftSettings settings;
    const QString path = k4bench::Sysroot() + "/train-load.shf";
    {
        CBTrain train;
        state.counters["kinds"] = DocumentBenchBuildTrain(train);
        if (!train.Save(path)) {
            state.SkipWithError("the train does not save");
            return;
        }
    }
    for (auto _ : state) {
        CBTrain train;
        if (!train.Load(path)) {
            state.SkipWithError("load failed");
            break;
        }
        benchmark::DoNotOptimize(train.GetNumberOfElements());
    }
    state.counters["bytes"] = double(QFileInfo(path).size());
}
BENCHMARK(BM_DocumentLoad)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace
