#pragma once

// The shaft-alignment document of the benchmarks and of the byte-for-byte
// test of saved documents: machines with two feet each and couplings with
// measurements of every kind the coupling makes, the sweeps with points.

#include "basemodel/CBBaseMeasurement.h"
#include "basemodel/CBMeasuredPoint.h"
#include "shaftmodel/measurements/CBEllipseMeasurement.h"
#include "shaftmodel/train/CBCoupling.h"
#include "shaftmodel/train/CBFixation.h"
#include "shaftmodel/train/CBMachine.h"
#include "shaftmodel/train/CBTrain.h"

#include <QDateTime>

#include <cmath>
#include <set>
#include <stdexcept>

namespace shafttest {

const int kDocumentPointsPerSweep = 60;
// Measurements are a minute apart from here on, as taken one after another.
const qint64 kDocumentFirstMeasurementMs = 1767258000000LL; // 2026-01-01 09:00 UTC

// Fills the train; returns how many measurement kinds it holds.
inline int BuildDocumentTrain(CBTrain& train, int machines, int measurementsPerCoupling)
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
    std::set<int> kinds;
    int next = 0;
    qint64 taken = 0;
    for (long i = 1; i < train.GetNumberOfElements(); i += 2) {
        auto* coupling = qobject_cast<CBCoupling*>(train.GetElementAt(i));
        if (!coupling)
            throw std::runtime_error("no coupling");
        coupling->SetRPM(1500, "1500");
        for (int added = 0, tries = 0; added < measurementsPerCoupling && tries < 1000; ++tries) {
            // Kinds 1 to 9 in turn, every one the coupling makes.
            const auto type = CBBaseMeasurement::EMeasurementType(1 + next++ % 9);
            CBBaseMeasurement* m = coupling->AddMeasurement(type, true);
            if (!m)
                continue;
            ++added;
            kinds.insert(type);
            m->SetTime(QDateTime::fromMSecsSinceEpoch(kDocumentFirstMeasurementMs + 60000 * taken++));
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

} // namespace shafttest
