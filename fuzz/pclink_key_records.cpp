// What the key device delivers while the PC polls the instrument's keys: the
// input is written into the device (a FIFO) behind a running key listener,
// whose events are delivered and then answered as the last-key frame.

#include "fuzz/support/FuzzSupport.h"
#include "pclink/CPCKeyboardServer.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

QByteArray KeyRecordsRecord(uint16_t type, uint16_t code, int32_t value)
{
    QByteArray record(16, '\0');
    for (int i = 0; i < 2; ++i) {
        record[8 + i] = char((type >> (8 * i)) & 0xFF);
        record[10 + i] = char((code >> (8 * i)) & 0xFF);
    }
    for (int i = 0; i < 4; ++i)
        record[12 + i] = char((uint32_t(value) >> (8 * i)) & 0xFF);
    return record;
}

} // namespace

void K4FuzzSeeds(k4fuzz::Seeds& seeds)
{
    QByteArray press;
    for (const uint16_t code : { 28, 0x12C, 103 })
        press += KeyRecordsRecord(1, code, 1) + KeyRecordsRecord(0, 0, 0) + KeyRecordsRecord(1, code, 0)
            + KeyRecordsRecord(0, 0, 0);
    seeds.Add("presses", press);
    seeds.Add("record-and-a-half", KeyRecordsRecord(1, 2, 2) + QByteArray(9, '\x01'));
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size > 4096)
        return 0;
    // A new device for every input, so that nothing of the last one is left.
    const QString device = k4fuzz::Sysroot() + "/dev/input/event0";
    QDir().mkpath(k4fuzz::Sysroot() + "/dev/input");
    QFile::remove(device);
    const QByteArray name = QFile::encodeName(device);
    K4_FUZZ_CHECK(::mkfifo(name.constData(), 0600) == 0);

    CPCKeyboardServer server;
    int code = 0;
    server.HandleLastKeyRequest(code);
    K4_FUZZ_CHECK(code == 0x0823 && server.IsListening());
    const int writeEnd = ::open(name.constData(), O_WRONLY | O_NONBLOCK);
    K4_FUZZ_CHECK(writeEnd >= 0);
    if (size > 0)
        K4_FUZZ_CHECK(::write(writeEnd, data, size) == ssize_t(size));
    ::close(writeEnd);
    // The listener reads to the end of the device and stops.
    QElapsedTimer timer;
    timer.start();
    while (server.IsListening() && timer.elapsed() < 10000)
        QCoreApplication::processEvents();
    K4_FUZZ_CHECK(!server.IsListening());
    QCoreApplication::sendPostedEvents();

    CPCByteBuffer* answer = server.BuildLastKeyAnswer();
    const QByteArray bytes(answer->GetBuffer(), int(answer->GetLength()));
    if (size < 16) {
        K4_FUZZ_CHECK(bytes == QByteArray("HDRKEY\xFF\xFF\xFF\xFF"));
    } else {
        // At most eight events of eight bytes, each the last ones of the input.
        const int events = int(size / 16) < 8 ? int(size / 16) : 8;
        K4_FUZZ_CHECK(bytes.size() == 8 * events);
        for (int i = 0; i < events; ++i) {
            const size_t record = (size / 16 - size_t(events) + size_t(i)) * 16;
            K4_FUZZ_CHECK(bytes.mid(8 * i, 6) == "HDRKEY");
            K4_FUZZ_CHECK(uint8_t(bytes[8 * i + 6]) == data[record + 10]);
            K4_FUZZ_CHECK(uint8_t(bytes[8 * i + 7]) == data[record + 12]);
        }
    }
    return 0;
}
