#pragma once

#include <QByteArray>
#include <QDateTime>
#include <QString>

#include <cstdint>

namespace k4test {

// The PC's side of the instrument's PC link, written from the protocol and
// not through the link's own classes: it frames requests with its own
// escaping and CRC, reads ordinary answers and display frames from the same
// byte stream and checks every answer's checksum and device id. It owns a
// pseudo-terminal whose slave is linked at the USB port's device path below
// the sysroot, so a running link opens it as its port.
class PcClient {
public:
    struct Answer {
        // A display frame ("XXXXXXXX" id, binary code, unescaped payload).
        bool display = false;
        uint32_t deviceId = 0;
        uint32_t code = 0;
        QByteArray data;
        // Every byte the answer took on the wire, fill bytes before it included.
        QByteArray raw;
    };

    PcClient();
    ~PcClient();
    PcClient(const PcClient&) = delete;
    PcClient& operator=(const PcClient&) = delete;

    // CRC-16 with polynomial 0x8005, start 0, computed bit by bit.
    static uint16_t Crc(const QByteArray& bytes);
    static QByteArray Escape(const QByteArray& data);
    static QByteArray Unescape(const QByteArray& escaped);
    // A request frame. checksum: -1 computes it, else the value sent.
    static QByteArray Frame(
        uint16_t code, const QByteArray& data, int checksum = -1, const QByteArray& deviceId = "00000000");
    // Day, month, year, hour, minute, second and zone, 16 bits each.
    static QByteArray DateTimeData(const QDateTime& when, int zone);

    // The pseudo-terminal, its slave linked at the device path.
    bool Open(const QString& devicePath = QStringLiteral("/dev/ttygs0"));
    void Close();
    bool IsOpen() const { return m_iMaster >= 0; }
    // Writes the USB controller's connection-state file below the sysroot.
    static bool SetConnectionState(int state);

    bool Write(const QByteArray& bytes);
    // The next answer; false on time-out or when the frame is damaged
    // (then Error() says why).
    bool ReadAnswer(Answer& answer, int timeoutMs = 5000);
    // Whatever arrives within the time (for checks of silence).
    QByteArray ReadFor(int timeoutMs);
    bool Request(uint16_t code, const QByteArray& data, Answer& answer, int timeoutMs = 5000);
    // Stops taking bytes off the line (a PC that stopped reading).
    void StopReading(bool stop) { m_bNotReading = stop; }

    QString Error() const { return m_Error; }
    // The device id answers must carry; -1 accepts any.
    void ExpectDeviceId(int64_t id) { m_iExpectedId = id; }

private:
    // Reads more bytes into the pending buffer; false on time-out.
    bool Fill(int timeoutMs);
    bool Fail(const QString& error);

    int m_iMaster = -1;
    int m_iSlave = -1;
    QString m_Link;
    QByteArray m_Pending;
    QString m_Error;
    int64_t m_iExpectedId = -1;
    bool m_bNotReading = false;
};

} // namespace k4test
