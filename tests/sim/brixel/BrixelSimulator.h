#pragma once

#include "tests/sim/sensorline/SensorLine.h"

#include <QByteArray>
#include <QList>
#include <QSet>
#include <QString>
#include <QtGlobal>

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
//
// With the Gyrenta framing on it also plays its boot loader for a firmware
// download: the reset "0005+ISAR+1F" behind three zero bytes, DOWNLOAD
// (data 0x02 "DOWNLOAD", CRC tail) and then the file's lines, each followed
// by three CRC characters and no line end; it finds a line's end where the
// three characters match its own CRC of the bytes before them. Every answer
// comes from a script; the version question can have scripted answers too.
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

    // A turning shaft: the inclinometer angle advances with a clock that the
    // user drives, and the spot goes round a circle about the offset whose
    // radius is the angularity. Between "sweep" and the next "clear" or
    // "elli" every reading the sensor gives is logged; the ellipse, the
    // calculated point and the angle distribution then answer from the
    // logged readings: the ellipse is the least-squares circle through all
    // of them (none from fewer than three, nor from readings on one spot or
    // one line).
    struct TurningShaft {
        int offsetX = 0, offsetY = 0; // thousandths, the circle's centre
        int angularity = 0; // thousandths, the circle's radius
        double startAngle = 0.0; // degrees
        double degreesPerSecond = 10.0;
        // Thousandths: each reading lies this far off the spot, on either
        // side in turn, as a real detector's last digit wanders; a shaft
        // held still then still gives changing readings.
        int jitter = 0;
    };

    BrixelSimulator();
    ~BrixelSimulator() override;

    void StartTurning(const TurningShaft& shaft);
    void StopTurning();
    // Moves the shaft's clock on; the angle follows.
    void AdvanceTurningClock(qint64 ms);
    // Degrees, 0 to below 360.
    double ShaftAngle() const;
    int LoggedReadings() const;
    bool IsLogging() const;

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

    // The boot loader. Each list is taken in order, one entry per request;
    // an empty entry is silence. Version answers replace the sensor-type
    // answer while they last; the last reset and DOWNLOAD answers repeat
    // (by default " BOOT M..." and ACK); lines beyond their list get ACK.
    void SetVersionAnswers(const QList<QByteArray>& answers);
    void SetResetAnswers(const QList<QByteArray>& answers);
    void SetDownloadAnswers(const QList<QByteArray>& answers);
    void SetLineAnswers(const QList<QByteArray>& answers);
    // The answer to the received line of that index (counting repeats, from
    // 0) waits until ReleaseHeldAnswer.
    void HoldLineAnswer(int index);
    void ReleaseHeldAnswer();
    // A reset answer as the boot loader or the application gives it.
    static QByteArray BootAnswer();
    static QByteArray ApplicationAnswer();
    static const char ACK = 0x06;
    static const char NAK = 0x15;

    // Every file line received (without its CRC characters), repeats included.
    QList<QByteArray> ReceivedLines() const;
    bool WaitForLines(int count, int timeoutMs) const;
    int ResetCount() const;
    int DownloadCount() const;
    int VersionQuestions() const;
    // The boot loader's CRC characters of bytes (CRC-16, polynomial 0x8005).
    static QByteArray LineCrc(const QByteArray& bytes);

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
    // Under m_mutex: the scripted reading, or the turning shaft's.
    Reading CurrentReading() const;
    double ShaftAngleLocked() const;
    // Under m_mutex: the ellipse, calc values and degrees of the logged readings.
    Ellipse LoggedEllipse() const;
    // Takes a reset or a line at the front; false when none is whole yet.
    bool TakeBootLoaderRequest(QByteArray& unparsed, bool& needMore);
    static QByteArray Scripted(QList<QByteArray>& answers, bool repeatLast, const QByteArray& otherwise);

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
    QList<QByteArray> m_versionAnswers;
    QList<QByteArray> m_resetAnswers;
    QList<QByteArray> m_downloadAnswers;
    QList<QByteArray> m_lineAnswers;
    bool m_lineMode = false;
    int m_holdLine = -1;
    QByteArray m_heldAnswer;
    QList<QByteArray> m_lines;
    int m_resets = 0;
    int m_downloads = 0;
    int m_versionQuestions = 0;
    QList<Request> m_requests;
    bool m_turning = false;
    TurningShaft m_shaft;
    qint64 m_turningMs = 0;
    bool m_logging = false;
    int m_jitterStep = 0;
    QList<Reading> m_logged;
};

} // namespace k4test
