#pragma once

#include "tests/sim/sensorline/SensorLine.h"

#include <QByteArray>
#include <QList>

#include <atomic>
#include <functional>
#include <vector>

namespace k4test {

// The Bluetooth adapter box on a pseudo-terminal, written from the protocol
// and not through the telegram classes. It takes its own requests (three
// zero bytes, the length, 0x02, 'G', the request word, '+' and a two-digit
// sum), records each and answers ";;;", 0x00, the length, 0x02, 'G', the
// body, '+' and the sum: "Version x.yy" to VERS, the charge text to CHARGE,
// "ACK" to the mode, baud-rate, check and ping requests. Once a mode request
// was acknowledged every other byte goes to the sensor behind the box and
// the sensor's answers come back on the line. Tests tell it to stay silent,
// to refuse, to damage the sum or to send garbage.
class KobbelSimulator : public SensorLine {
public:
    struct Request {
        QByteArray body;
        bool checkOk;
    };

    enum class Fault {
        NONE,
        SILENT, // no answer
        REFUSE, // "NAK" in place of the answer's body
        CORRUPT_SUM, // the answer's sum digits do not match
        GARBAGE, // bytes that hold no answer frame
    };

    // Takes the bytes meant for the sensor; removes what it took (the rest
    // waits for more) and gives the sensor's answer.
    using SensorResponder = std::function<QByteArray(QByteArray& pending)>;

    KobbelSimulator();
    ~KobbelSimulator() override;

    // "Version 3.04" and the like; the whole body of the version answer.
    void SetVersionText(const QByteArray& text);
    void SetChargeText(const QByteArray& text);
    // The sensor behind the box; null or empty: nobody answers.
    void SetSensor(SensorLine* sensor);
    void SetSensorResponder(const SensorResponder& responder);
    // Faults for the next box answers, in order; then answers are normal.
    void QueueFaults(const QList<Fault>& faults);
    // Every box request is answered with this fault until cleared.
    void SetPermanentFault(Fault fault);

    QList<Request> Requests() const;
    // The request words received, in order ("VERS", "PPLUS", "BRATE4", ...).
    QList<QByteArray> Bodies() const;
    bool WaitForRequests(int count, int timeoutMs) const;
    // The mode word the box was last switched to; empty before.
    QByteArray Mode() const;
    // The code digit of the last acknowledged baud-rate request; '0' at first.
    char BaudCode() const;
    void ClearRequests();

    // An answer frame of the box around the body.
    static QByteArray Frame(const QByteArray& body);

    // How a VeskGyr sensor's device-information answer goes wrong.
    enum class VeskGyrFault {
        NONE,
        VESK_CLASS, // answers as a Vesk sensor (class 0x4805)
        OTHER_TCN, // with another transaction counter
        BAD_CRC, // with a damaged CRC
    };
    // A VeskGyr sensor behind the box (or on a line of its own) that answers
    // the device-information request 0x300 with 0x301 and 322 data bytes,
    // framed from the protocol's rules; other requests go unanswered. The
    // requests it took are counted in *requests when given.
    static SensorResponder VeskGyrDevInfo(
        quint32 serial, VeskGyrFault fault = VeskGyrFault::NONE, std::atomic<int>* requests = nullptr);

protected:
    void TakeRequests(QByteArray& unparsed) override;

private:
    void Answer(const Request& request);
    // Bytes before the next box frame (or a start that may become one).
    static int SensorBytes(const QByteArray& unparsed);

    QByteArray m_version = "Version 3.04";
    QByteArray m_charge = "85%";
    QByteArray m_mode;
    char m_baudCode = '0';
    SensorResponder m_sensor;
    QByteArray m_sensorPending;
    std::vector<Fault> m_faults;
    Fault m_permanent = Fault::NONE;
    QList<Request> m_requests;
};

} // namespace k4test
