#pragma once

#include "tests/sim/vesk/VeskWire.h"

#include <QByteArray>
#include <QList>
#include <QMap>
#include <QVector>
#include <QtGlobal>

#include <functional>

namespace k4test {

// A Vesk sensor as its telegrams describe it, on the wire helper and not on
// the telegram classes: it unframes and checks a request (CRC, device class),
// records it and answers from a scripted state. Byte level only; the line
// tests put it behind a pseudo-terminal.
class VeskSensor {
public:
    // One reading: the result header and every block, as raw field values.
    struct Reading {
        quint32 resultStatus = 0;
        quint32 timeStamp = 0;
        // coordinate block
        qint32 x1 = 0, y1 = 0, x2 = 0, y2 = 0;
        quint16 angleW = 0, angleV = 0, laserAngleW = 0xFFFF;
        qint16 temperature = 0;
        quint8 laserPower1 = 0, laserPower2 = 0, ambientPower1 = 0, ambientPower2 = 0;
        // acceleration block
        qint16 accelerationX = 0, accelerationY = 0, accelerationZ = 0;
        // laser block
        quint16 laserInclination = 0;
        qint16 laserAccelerationX = 0x7FFF, laserAccelerationY = 0x7FFF, laserTemperature = 0x7FFF;
        // adapt block
        quint32 duration = 0;
        quint16 distrustW = 0, distrustV = 0, distrustLaser = 0;
        quint16 varianceX1 = 0, varianceY1 = 0, varianceX2 = 0, varianceY2 = 0;
        // vibration block
        qint32 vibrationRms = 0, vibrationZeroPeak = 0;
        quint16 vibrationStatus = 0;
        // distance block
        quint32 laserDistance = 0;
        quint16 angularPosition = 0, laserSpeed = 0;
        // LED block
        quint8 ledStatus = 0;
    };

    struct Request {
        quint16 deviceClass;
        quint16 telegramId;
        quint8 tcn;
        quint32 serial;
        QByteArray data;
    };

    // Identity and state.
    quint32 serial = 4711;
    quint16 deviceClass = VeskWire::CLASS_VESK;
    bool zeroRunEscaping = false; // in the answers
    quint16 systemStatus = 0;
    quint16 calibrationDayMonth = 2512;
    quint16 calibrationYear = 2009;
    quint16 hardwareVersion = 102;
    quint16 appVersion = 105;
    quint16 bootVersion = 101;
    quint16 appCrc = 0xBEEF;
    quint16 bootCrc = 0xCAFE;
    QByteArray buildDate = "Dec 14 2026"; // up to 12 bytes, zero-filled
    QByteArray buildTime = "12:34:56";
    quint32 planeSizeX[2] = { 10000000, 10000000 };
    quint32 planeSizeY[2] = { 10000000, 10000000 };
    qint32 planeDistance[2] = { 0, 25000000 };

    // Result request: the mask of the blocks it sends and the two readings.
    quint32 resultMask = 0x01;
    Reading actual;
    Reading average;

    // Sweep: the blocks, the points waiting and how many go in one answer.
    quint32 sweepMask = 0x01;
    QList<Reading> sweepPoints;
    int sweepPointsPerAnswer = 64;
    // The sensor ends the sweep itself: the next result request gets NACK 11/1.
    bool sweepEnded = false;

    // A turning shaft: the inclination angle (angleW and angleV, hundredths
    // of a degree) advances with a clock that the user drives, and each
    // plane's spot goes round a circle about its offset, so that both follow
    // one fixed misalignment (raw coordinate units). While it turns, the
    // actual reading follows the shaft and the averaged reading is the mean
    // of the readings every 10 ms over the last `averagingMs`; between a
    // sweep start and its stop the sensor logs a sweep point every `sampleMs`
    // of the clock.
    struct TurningShaft {
        qint32 offsetX1 = 0, offsetY1 = 0, radius1 = 0;
        qint32 offsetX2 = 0, offsetY2 = 0, radius2 = 0;
        double startAngle = 0.0; // degrees
        double degreesPerSecond = 10.0;
        int sampleMs = 100;
        int averagingMs = 0;
        // The result status of every reading: by default both planes' codes
        // 2, the beam inside the good area of each detector.
        quint32 resultStatus = 0x0A;
    };
    bool turning = false;
    TurningShaft shaft;
    qint64 turningMs = 0;
    bool sweepLogging = false;
    qint64 nextSampleMs = 0;
    void StartTurning(const TurningShaft& turningShaft);
    void StopTurning();
    void AdvanceTurningClock(qint64 ms);
    // Degrees, 0 to below 360.
    double ShaftAngle() const;
    // The actual reading at that angle of the turning shaft.
    Reading TurningReading(double angle) const;

    // What the mode request set: averaging mode, the first time field and
    // the result blocks asked for. Told to, the sensor then answers the
    // result request with those blocks.
    quint16 averagingMode = 0;
    quint32 averagingTimeField = 0;
    quint32 modeMask = 0;
    bool resultMaskFromMode = false;
    QByteArray sweepCriteria;

    // Firmware update: the flash as address to byte (erase writes 0xFF), the
    // update information and whether the flashing procedure is open.
    QMap<quint32, quint8> flash;
    bool updateOpen = false;
    quint8 firmwareMajor = 2;
    quint8 firmwareMinor = 5;
    quint16 softwareCrc = 0x4B4B;
    quint32 rxBufferSize = 256;
    quint32 txBufferSize = 256;
    quint8 firmwareId = 7;

    // Vibration measurement: the status codes the result requests report in
    // turn (the last one stays), and the velocities.
    QList<quint16> vibrationStatuses;
    qint32 vibrationRmsRaw = 0;
    qint32 vibrationZeroPeakRaw = 0;
    quint8 vibrationFlags = 0xFF; // of the last start request

    // The laser transmitter.
    quint32 laserSerial = 0xFFFFFFFF;
    quint16 laserCalibrationDayMonth = 0xFFFF;
    quint16 laserCalibrationYear = 0xFFFF;
    quint16 laserHardwareVersion = 0xFFFF;
    quint16 laserAppVersion = 0xFFFF;
    quint16 laserBootVersion = 0xFFFF;

    // The detector areas as the sensor keeps them: the basic block (ten
    // words) and the extended block (twelve words and the LED action codes).
    QByteArray basicAreas = QByteArray(40, '\0');
    QByteArray extendedAreas = QByteArray(76, '\0');

    quint32 bluetoothMode = 1;
    // Accepted reset requests; after one the sensor ignores this many
    // requests while it restarts, and its power bit is set again.
    int resets = 0;
    int silentAfterReset = 0;

    // Faults.
    bool silent = false;
    bool nackAlways = false;
    int nackCount = 0; // the next n requests get a NACK
    qint16 nackCode = 11;
    qint16 nackDetail = 1;
    bool wrongCrc = false;
    bool wrongTcn = false;
    bool wrongDeviceClass = false;
    QByteArray noise; // before the frame
    int pieces = 1; // the answer split over this many writes

    // Answers by telegram id, asked after the faults and before the
    // sensor's own answer: a handler that returns true has set the answer
    // (empty: silence). Tests and later requests add their own here.
    using Handler = std::function<bool(const VeskWire::Header& request, const QByteArray& data, QByteArray& answer)>;
    QMap<quint16, Handler> handlers;

    // Every valid request, in order; the damaged ones only counted.
    QList<Request> requests;
    int rejectedRequests = 0;
    // In VeskGyr form: requests that came without the zero-run escaping.
    int unescapedRequests = 0;

    // The answer to the bytes of one request, in the writes it takes; empty
    // when the sensor stays silent.
    QList<QByteArray> Answer(const QByteArray& requestBytes);
    // All pieces of Answer as one.
    QByteArray AnswerBytes(const QByteArray& requestBytes);

    // Data of the answers, for tests that frame an answer themselves.
    QByteArray DeviceInfoData() const;
    QByteArray BootInfoData() const;
    QByteArray ResultData() const;
    QByteArray UpdateInfoData() const;
    QByteArray LaserInfoData() const;
    static QByteArray ReadingBytes(const Reading& reading, quint32 mask, int blockBits);

    // An answer frame to the request as this sensor sends it (its serial
    // number, class and escaping, and the faults that damage a frame).
    QByteArray Frame(const VeskWire::Header& request, quint16 answerId, const QByteArray& data) const;

private:
    QByteArray SweepData();
    double ShaftAngleAt(qint64 ms) const;
    void FollowShaft();
    // The answer to a request of the firmware, vibration, laser, reset and
    // Bluetooth group; false for another request.
    bool ServiceAnswer(const VeskWire::Header& request, const QByteArray& data, QByteArray& answer);
    int m_iIgnoreRequests = 0;
};

} // namespace k4test
