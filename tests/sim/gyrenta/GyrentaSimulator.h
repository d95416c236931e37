#pragma once

#include "tests/sim/sensorline/SensorLine.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <QVector>

#include <vector>

namespace k4test {

// A Gyrenta sensor on a pseudo-terminal, written from the protocol and not
// through the telegram classes: it takes the binary requests (00 00 00, the
// length, 0x02, the address, the data, a '+' sum or a 0x40-marked CRC tail),
// records each, and answers single data, short data, error, version, set
// address, sleep time, mode, internal parameters and the sweep (start, stop, packets, resends) the way
// the sensor frames them. Tests tell it to answer in pieces, to damage a
// tail, to answer from another address, to refuse or to stay silent.
class GyrentaSimulator : public SensorLine {
public:
    struct Request {
        char address;
        QByteArray data;
        bool checkOk;
    };

    enum class Fault {
        NONE,
        SILENT, // no answer
        CORRUPT_TAIL, // the check tail of the answer is wrong
        OTHER_ADDRESS, // the answer carries another address character
        REFUSE, // a refusal run (0x15 0x15 0x15) in place of the answer
    };

    // A measurement in thousandths (coordinates, deviations, inclinometer,
    // temperature) and mV, with the status words.
    struct Reading {
        int transmission1 = 800;
        int transmission2 = 780;
        int x1 = 0, y1 = 0, x2 = 0, y2 = 0;
        int deviationX1 = 0, deviationY1 = 0, deviationX2 = 0, deviationY2 = 0;
        int inclinometerX = 0, inclinometerY = 0;
        int temperature = 21500;
        unsigned short firstWord = 0;
        unsigned short secondWord = 0;
    };

    // A turning shaft: the angle advances with a clock that the user drives,
    // and each plane's spot goes round a circle about its offset, so that
    // both follow one fixed misalignment. The inclinometer gives the cosine
    // and sine of the angle times `inclinometer`. Between a sweep start and
    // its stop the sensor logs a record every `sampleMs` of the clock; the
    // stop then hands the logged records out in packets of
    // `recordsPerPacket`. Coordinates in thousandths.
    struct TurningShaft {
        int offsetX1 = 0, offsetY1 = 0, radius1 = 0;
        int offsetX2 = 0, offsetY2 = 0, radius2 = 0;
        int inclinometer = 1000;
        double startAngle = 0.0; // degrees
        double degreesPerSecond = 10.0;
        int sampleMs = 100;
        int recordsPerPacket = 16;
    };

    explicit GyrentaSimulator(char address = '0');
    ~GyrentaSimulator() override;

    void SetReading(const Reading& reading);

    void StartTurning(const TurningShaft& shaft);
    void StopTurning();
    // Moves the shaft's clock on; the angle follows and a running sweep logs.
    void AdvanceTurningClock(qint64 ms);
    // Degrees, 0 to below 360.
    double ShaftAngle() const;
    bool IsLogging() const;
    // The records logged by the last sweep (the one running or stopped).
    int LoggedRecords() const;
    // The reading at that angle of the turning shaft.
    Reading TurningReading(double angle) const;
    // An internal-parameters text whose inclinometer table turns the
    // inclinometer's cosine and sine back into the shaft's angle.
    static QByteArray ParametersForTurning();
    void SetVersionText(const QByteArray& text); // 26 or 49 bytes
    void SetModeText(const QByteArray& text);
    void SetInternalParametersText(const QByteArray& text); // at most 508 bytes
    void SetErrorNumber(int number);
    // The packets a sweep hands out after its stop request, each the record
    // bytes of one packet (see Record).
    void SetSweepPackets(const QList<QByteArray>& packets);
    // Faults for the next answers, in order; then answers are normal again.
    void QueueFaults(const QList<Fault>& faults);
    // Every answer gets this fault (after the queued ones) until cleared.
    void SetPermanentFault(Fault fault);

    // The address character the sensor answers to; a set-address request
    // ("n=" and a hexadecimal digit) changes it after its answer.
    char Address() const;
    void SetAddress(char address);

    QList<Request> Requests() const;
    void ClearRequests();
    bool WaitForRequests(int count, int timeoutMs) const;

    // One record of the 0xDBC0 fields: x1, y1, inclinometer X and Y, x2, y2
    // (thousandths) and both status words, each as a 2x7-bit word.
    static QByteArray Record(int x1, int y1, int inclinometerX, int inclinometerY, int x2, int y2,
        unsigned short firstWord, unsigned short secondWord);
    static QByteArray Word2x7(int value);
    // An internal-parameters text carrying the three linearization tables
    // (14 and 14 integers, 32 numbers), with the serial number 4711.
    static QByteArray ParametersWithTables(
        const QVector<int>& detector1, const QVector<int>& detector2, const QVector<float>& inclinometer);

protected:
    void TakeRequests(QByteArray& unparsed) override;

private:
    void Answer(const Request& request);
    QByteArray SumFrame(const QByteArray& data, Fault fault) const;
    QByteArray CrcFrame(const QByteArray& lengthBytes, const QByteArray& data, Fault fault) const;
    QByteArray SingleData() const;
    QByteArray ShortData() const;
    QByteArray Packet(int index, Fault fault) const;
    double ShaftAngleLocked() const;
    Reading TurningReadingLocked(double angle) const;
    // Under m_mutex: the scripted reading, or the turning shaft's.
    Reading CurrentReading() const;
    void LogUpToClock();

    char m_address;
    Reading m_reading;
    QByteArray m_version;
    QByteArray m_mode;
    QByteArray m_parameters;
    int m_errorNumber = 0;
    QList<QByteArray> m_packets;
    int m_nextPacket = 0;
    std::vector<Fault> m_faults;
    Fault m_permanent = Fault::NONE;
    QList<Request> m_requests;
    bool m_turning = false;
    TurningShaft m_shaft;
    qint64 m_turningMs = 0;
    bool m_logging = false;
    qint64 m_nextSampleMs = 0;
    QList<QByteArray> m_logged;
};

} // namespace k4test
