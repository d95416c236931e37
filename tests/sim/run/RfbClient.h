#pragma once

#include <QByteArray>
#include <QImage>
#include <QString>

#include <chrono>
#include <cstdint>

namespace k4test {

// The viewer's side of a VNC server's remote frame-buffer protocol, as much
// as a screenshot needs: version 3.8 (3.7 and 3.3 when the server offers no
// more) without authentication, 32-bit true colour, raw encoding only. It
// reads the whole frame and then the changes the server reports, every wait
// with a time-out.
class RfbClient {
public:
    RfbClient() = default;
    ~RfbClient();
    RfbClient(const RfbClient&) = delete;
    RfbClient& operator=(const RfbClient&) = delete;

    // Connects to the port on this machine (127.0.0.1) and completes the
    // handshake; false with Error() set when that fails.
    bool Connect(uint16_t port, int timeoutMs);
    // The same on a connected stream socket, which the client then owns.
    bool Attach(int fd, int timeoutMs);
    void Close();

    // Asks for the whole frame and waits for it.
    bool ReadFrame(int timeoutMs);
    // Asks for what changed and waits for the server's next update.
    bool ReadChange(int timeoutMs);

    // The frame as read so far (RGB32), and the server's desktop name.
    QImage Image() const { return m_image; }
    QByteArray DesktopName() const { return m_name; }
    QString Error() const { return m_error; }

private:
    using Deadline = std::chrono::steady_clock::time_point;

    bool Fail(const QString& error);
    bool Read(void* buffer, size_t size, Deadline deadline);
    bool Skip(size_t size, Deadline deadline);
    bool Write(const QByteArray& bytes);
    bool Handshake(Deadline deadline);
    bool RequestUpdate(bool incremental);
    // Reads server messages until one frame-buffer update was applied.
    bool ReadUpdate(Deadline deadline);

    int m_fd = -1;
    QImage m_image;
    QByteArray m_name;
    QString m_error;
};

} // namespace k4test
