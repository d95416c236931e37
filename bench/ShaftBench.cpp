// Speed of the shaft computation: one measured point end to end, the
// tolerance-table lookup and the quality-factor calculator.

#include "bench/BenchSupport.h"
#include "shaftmodel/measurements/CBGyrentaMeasurement.h"
#include "shaftmodel/measurements/CBQualityFactorCalculator.h"
#include "shaftmodel/measurements/CBToleranceTable.h"
#include "shaftmodel/tests/ShaftSettings.h"
#include "shaftmodel/tests/ToleranceSettings.h"
#include "shaftmodel/tests/VeskQualityTestSupport.h"
#include "shaftmodel/train/CBCoupling.h"
#include "shaftmodel/train/CBMachine.h"
#include "shaftmodel/train/CBPolygon.h"
#include "shaftmodel/train/CBTrain.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <complex>
#include <stdexcept>

namespace {

using Complex = std::complex<double>;

// The ellipse a sensor sees on the coupling: k + a·e^it + b·e^-it.
Complex ShaftBenchEllipse(double degrees)
{
    const Complex a(0.3, -0.2);
    const Complex b(0.1, 0.05);
    const Complex k(1.5, -0.7);
    const double t = degrees * M_PI / 180.0;
    return k + a * std::exp(Complex(0, t)) + b * std::exp(Complex(0, -t));
}

CBMeasuredPoint* ShaftBenchAddPoint(CBEllipseMeasurement& m, double degrees)
{
    const Complex z = ShaftBenchEllipse(degrees);
    return m.AddMeasuredPoint(0, z.imag(), 0, z.real() + z.imag(), degrees);
}

// M C M C ... M: machines on two feet, every coupling with a sweep of
// `points` points over 300 degrees.
void ShaftBenchBuildTrain(CBTrain& train, int machines, int points)
{
    for (int i = 0; i < machines; ++i) {
        CBMachine* machine = train.AddMachineAt(train.GetNumberOfElements());
        if (!machine || !machine->AddFixation(0, CBFixation::FIXATION_TYPE_FOOT, false)
            || !machine->AddFixation(1, CBFixation::FIXATION_TYPE_FOOT, false))
            throw std::runtime_error("machine refused");
        machine->GetFixationAt(1)->SetReferenceDistance(400.0, "");
        machine->SetDistanceToLeftReference(200, "");
        machine->SetDistanceToRightReference(150, "");
    }
    for (long i = 1; i < train.GetNumberOfElements(); i += 2) {
        auto* coupling = qobject_cast<CBCoupling*>(train.GetElementAt(i));
        auto* m = coupling ? static_cast<CBGyrentaMeasurement*>(
                                 coupling->AddMeasurement(CBBaseMeasurement::MEASUREMENT_TYPE_GYRENTA, false))
                           : nullptr;
        if (!m)
            throw std::runtime_error("measurement refused");
        for (int p = 0; p < points; ++p)
            if (!ShaftBenchAddPoint(*m, 300.0 * p / points))
                throw std::runtime_error("point refused");
        m->GetEllipse().SetSensorConstant(100.0);
        m->SetDistanceFromSensorToCoupling(180.0, "180");
        m->Recalculate(true);
    }
}

// One sensor point arrives on the first coupling: it joins the sweep, the
// ellipse is fitted again, the coupling results and the feet corrections of
// the whole train follow. The point is taken out again outside the timing,
// so the sweep keeps its size.
void BM_MeasuredPoint(benchmark::State& state)
{
    const int points = int(state.range(0));
    const int machines = int(state.range(1));
    shafttest::ShaftSettings settings;
    CBTrain train;
    ShaftBenchBuildTrain(train, machines, points);
    auto* coupling = qobject_cast<CBCoupling*>(train.GetElementAt(1));
    auto* m = static_cast<CBEllipseMeasurement*>(coupling->GetMeasurementAt(0));
    CBPolygon* polygon = train.GetPolygon();
    // Time the computation that succeeds, not an early way out.
    SCouplingResult checkH;
    SCouplingResult checkV;
    double x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    if (!coupling->GetResult(RESULT_MEASURED, checkH, checkV) || !polygon->GeneratePolygon(RESULT_MEASURED)
        || qobject_cast<CBMachine*>(train.GetElementAt(2))->CalculateFeetValues(RESULT_MEASURED, x0, y0, x1, y1)
            != 2) {
        state.SkipWithError("the train does not compute");
        return;
    }

    double angle = 0.5;
    for (auto _ : state) {
        if (!ShaftBenchAddPoint(*m, angle)) {
            state.SkipWithError("point refused");
            break;
        }
        m->Recalculate(true);
        SCouplingResult horizontal;
        SCouplingResult vertical;
        coupling->GetResult(RESULT_MEASURED, horizontal, vertical);
        benchmark::DoNotOptimize(horizontal);
        polygon->GeneratePolygon(RESULT_MEASURED);
        for (long i = 0; i < train.GetNumberOfElements(); i += 2) {
            double firstX = 0, firstY = 0, lastX = 0, lastY = 0;
            qobject_cast<CBMachine*>(train.GetElementAt(i))
                ->CalculateFeetValues(RESULT_MEASURED, firstX, firstY, lastX, lastY);
            benchmark::DoNotOptimize(lastY);
        }
        state.PauseTiming();
        m->DeleteMeasuredPoint(m->GetNumberOfMeasuredPoints(true) - 1);
        angle = std::fmod(angle + 7.0, 300.0);
        state.ResumeTiming();
    }
    state.counters["points"] = points;
    state.counters["machines"] = machines;
}
BENCHMARK(BM_MeasuredPoint)
    ->ArgNames({ "N", "machines" })
    ->ArgsProduct({ { 10, 60, 360 }, { 3, 6 } })
    ->Unit(benchmark::kMicrosecond);

// The limits of a built-in table with linear interpolation between its rows,
// at a speed between two rows, both levels and directions.
void BM_ToleranceTableLookup(benchmark::State& state)
{
    shafttest::ToleranceSettings settings;
    CBCoupling coupling(nullptr, "coupling");
    CBToleranceTable table(&coupling, nullptr, "table");
    table.SetCoupling(&coupling);
    if (!table.LoadTable(0L, false)) {
        state.SkipWithError("no built-in table");
        return;
    }
    table.SetInterpolation(CBToleranceTable::INTERPOLATION_LINEAR);
    coupling.SetRPM(1100, "");
    for (auto _ : state) {
        double sum = 0.0;
        for (int level = 1; level <= 2; ++level)
            for (EDirection direction : { DIRECTION_X, DIRECTION_Y }) {
                double angle = 0.0;
                double offset = 0.0;
                table.GetAngle(angle, direction, level);
                table.GetOffset(offset, direction, level);
                sum += angle + offset;
            }
        benchmark::DoNotOptimize(sum);
    }
}
BENCHMARK(BM_ToleranceTableLookup);

// The quality factor of a sweep of 360 rated points.
void BM_QualityFactor360(benchmark::State& state)
{
    shafttest::ShaftSettings settings;
    CBVESKMeasurement sweep;
    veskqtest::SetMode(sweep, 1);
    veskqtest::AddSweep(sweep, 360, 300.0);
    CBQualityFactorCalculator calc;
    calc.SetQualityPointsList(veskqtest::PointsOf(sweep));
    calc.SetMeasurement(&sweep);
    for (auto _ : state)
        benchmark::DoNotOptimize(calc.CalculateQualityFactor());
}
BENCHMARK(BM_QualityFactor360)->Unit(benchmark::kMicrosecond);

} // namespace
