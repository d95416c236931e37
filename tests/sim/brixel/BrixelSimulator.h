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
//
// Told to (SetGyrentaFraming), it also takes requests in the Gyrenta framing
// (00 00 00, length, 0x02, address, data, tail) and answers the sensor-type
// question 'v' with its type name and version (the '+' sum tail), the short
// data request 'c' from its reading (sum tail), and the mode and
// internal-parameters requests (CRC tail).
// Told so, it stays silent to everything until "command #" arrives, as a
// sensor does that is still starting.
class BrixelSimulator : public SensorLine {
public:
    struct Request {
        QByteArray command; // the data of a Gyrenta-framed request
        bool crcOk;
        bool gyrentaFramed = false;
    };

    enum class Fault {
        NONE,
        SILENT, // no answer
        CORRUPT_CRC, // the CRC digits do not match
        NAK, // a single 0x15 in place of the answer
        BLANK_HEADER, // old firmware: blanks in the address digits, CRC not matching
        OTHER_ADDRESS, // the answer carries another sensor's address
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
    void SetAverageLevel(int level);
    void SetExtend(int x, int y); // thousandths
    // The answer to 'v': the name, a blank, the version, blanks up to 32 bytes.
    void SetSensorType(const QByteArray& name, const QByteArray& version);
    // The answer data to 'v' as given.
    void SetSensorTypeData(const QByteArray& data);
    void SetLinearizationDate(const QByteArray& date);
    // A Brixel sensor alone on its line answers the Gyrenta-framed requests
    // too; off by default, so that on a test bus beside a Gyrenta sensor only
    // that one answers them (the bytes are passed over as before).
    void SetGyrentaFraming(bool answers);
    // Answers nothing until a "command #" request arrives.
    void SetSilentUntilSoftwareType(bool silent);
    // Faults for the next answers, in order; then answers are normal again.
    void QueueFaults(const QList<Fault>& faults);
    // The next Brixel answer but "command #" leaves out its last bytes; they
    // follow when "command #" arrives, which then gets no answer of its own.
    void HoldTailUntilSoftwareType(int bytes);

    int AverageLevel() const;
    // As the last mode request left them: 1 "L" to 5 "RC", and the planes level.
    int MeasurementMode() const;
    int PlanesAveragingLevel() const;
    QList<Request> Requests() const;
    bool WaitForRequests(int count, int timeoutMs) const;

protected:
    void TakeRequests(QByteArray& unparsed) override;

private:
    void Answer(const QByteArray& command);
    void AnswerGyrentaFramed(const QByteArray& data);
    Fault NextFault();
    QByteArray Frame(const QByteArray& data, Fault fault) const;
    QByteArray ModeText() const;
    QByteArray InternalParametersText() const;
    QByteArray ShortDataText() const;

    Reading m_reading;
    Ellipse m_ellipse;
    int m_calc[4] = { 0, 0, 0, 0 };
    QSet<int> m_degrees;
    int m_softwareType = 4;
    int m_averageLevel = 0;
    int m_extendX = 0;
    int m_extendY = 0;
    QByteArray m_version;
    QByteArray m_serial;
    QByteArray m_address = "0000";
    QByteArray m_sensorType;
    QByteArray m_linearizationDate = "05.11.2018";
    int m_measurementMode = 1;
    int m_planesLevel = 3;
    bool m_silentUntilSoftwareType = false;
    bool m_gyrentaFraming = false;
    int m_holdTailBytes = 0;
    QByteArray m_heldTail;
    std::vector<Fault> m_faults;
    QList<Request> m_requests;
};

} // namespace k4test
