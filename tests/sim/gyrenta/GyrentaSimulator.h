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

    explicit GyrentaSimulator(char address = '0');
    ~GyrentaSimulator() override;

    void SetReading(const Reading& reading);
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
};

} // namespace k4test
