#pragma once

#include "tests/sim/sensorline/SensorLine.h"

#include <QByteArray>
#include <QList>
#include <QSet>
#include <QString>

#include <vector>

namespace k4test {

// A Brixel sensor on a pseudo-terminal, written from the protocol and not
// through the telegram classes: it takes the ASCII requests (0x18, length
// and address as four hexadecimal digits, the command, four CRC digits and a
// line feed), records each, and answers the point family, ellipse, calc,
// angs, mean, extend, "command #", ver, clear and sweep as the sensor does:
// 0x19, length, its address, the text, CRC digits and a carriage return.
// Tests tell it to answer in pieces, to refuse with a NAK, to damage the CRC,
// to answer with the blank header of old firmware or to stay silent.
class BrixelSimulator : public SensorLine {
public:
    struct Request {
        QByteArray command;
        bool crcOk;
    };

    enum class Fault {
        NONE,
        SILENT, // no answer
        CORRUPT_CRC, // the CRC digits do not match
        NAK, // a single 0x15 in place of the answer
        BLANK_HEADER, // old firmware: blanks in the address digits, CRC not matching
    };

    // Coordinates in thousandths, angles in tenths of a degree.
    struct Reading {
        int x = 0, y = 0, angle = 0;
        unsigned short firstWord = 0x0001;
        unsigned short secondWord = 0;
    };

    struct Ellipse {
        bool present = true;
        int aRe = 0, aIm = 0, bRe = 0, bIm = 0, kRe = 0, kIm = 0; // millionths
        int constant = 0, points = 0, deviation = 0; // thousandths, count
    };

    BrixelSimulator();
    ~BrixelSimulator() override;

    void SetReading(const Reading& reading);
    void SetEllipse(const Ellipse& ellipse);
    void SetCalcResults(int verticalGap, int verticalOffset, int horizontalGap, int horizontalOffset);
    void SetMeasuredDegrees(const QSet<int>& degrees);
    void SetSoftwareType(int type);
    void SetVersion(const QByteArray& serial, const QByteArray& identification, char major,
        const QByteArray& minor, const QByteArray& date, const QByteArray& time);
    void SetAddress(const QByteArray& fourCharacters);
    // Faults for the next answers, in order; then answers are normal again.
    void QueueFaults(const QList<Fault>& faults);

    int AverageLevel() const;
    QList<Request> Requests() const;
    bool WaitForRequests(int count, int timeoutMs) const;

protected:
    void TakeRequests(QByteArray& unparsed) override;

private:
    void Answer(const QByteArray& command);
    QByteArray Frame(const QByteArray& data, Fault fault) const;

    Reading m_reading;
    Ellipse m_ellipse;
    int m_calc[4] = { 0, 0, 0, 0 };
    QSet<int> m_degrees;
    int m_softwareType = 4;
    int m_averageLevel = 0;
    int m_extendX = 0;
    int m_extendY = 0;
    QByteArray m_version;
    QByteArray m_address = "0000";
    std::vector<Fault> m_faults;
    QList<Request> m_requests;
};

} // namespace k4test
