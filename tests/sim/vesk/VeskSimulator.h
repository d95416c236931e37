#pragma once

#include "tests/sim/sensorline/SensorLine.h"
#include "tests/sim/vesk/VeskSensor.h"

#include <QList>
#include <QtGlobal>

#include <functional>

namespace k4test {

// A Vesk or VeskGyr sensor on a pseudo-terminal: the line takes every frame
// (0x10 up to the next 0x14) and hands it to the scripted sensor, whose
// answer goes back on the line; an answer the sensor splits goes out in
// pieces with a gap between them. The sensor's state belongs to the line's
// thread: tests change and read it through Script and the accessors, which
// hold the line's lock. Requests the sensor does not know get answers from
// VeskSensor::handlers.
class VeskSimulator : public SensorLine {
public:
    // A sensor of that class; the VeskGyr class also answers with the
    // zero-run escaping of its family.
    explicit VeskSimulator(quint16 deviceClass = VeskWire::CLASS_VESK);
    ~VeskSimulator() override;

    // Runs the script on the sensor's state under the line's lock.
    void Script(const std::function<void(VeskSensor&)>& script);
    // A copy of the sensor's state.
    VeskSensor Sensor() const;
    QList<VeskSensor::Request> Requests() const;
    // The telegram ids received, in order.
    QList<quint16> RequestIds() const;
    void ClearRequests();
    bool WaitForRequests(int count, int timeoutMs) const;

    // The sensor's turning shaft (see VeskSensor::TurningShaft).
    void StartTurning(const VeskSensor::TurningShaft& shaft);
    void StopTurning();
    void AdvanceTurningClock(qint64 ms);
    double ShaftAngle() const;
    bool IsLogging() const;

    // Milliseconds between the pieces of a split answer.
    int pieceGapMs = 20;

protected:
    void TakeRequests(QByteArray& unparsed) override;

private:
    VeskSensor m_sensor;
};

} // namespace k4test
