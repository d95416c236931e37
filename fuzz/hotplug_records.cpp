// The USB hot-plug pipe's records as the listener reads them: the first byte
// chooses how the rest reaches the pipe (one write, or writes of 1 to 255
// bytes, each read before the next), the rest is what the writers put in.
// The events posted are then delivered.

#include "common/CJXEvent.h"
#include "hardware/CJXHardwareUSBDevices.h"
#include "hardware/CJXMountSystem.h"
#include "fuzz/support/FuzzSupport.h"
#include "tests/sim/hotplug/HotplugRecord.h"

#include <QCoreApplication>
#include <QDir>
#include <QEvent>
#include <QFile>

#include <cerrno>

#include <fcntl.h>
#include <sys/ioctl.h>
#include <unistd.h>

namespace {

// Nothing is ever mounted.
class HotplugFuzzMounts : public CJXMountSystem {
public:
    int Mount(const QByteArray&, const QByteArray&, const char*, unsigned long) override { return ENXIO; }
    int Unmount(const QByteArray&) override { return 0; }
    bool FreeSpace(const QByteArray&, quint64&) override { return false; }
    void Sync() override { }
};

// Takes the events the listener and the stick post.
class HotplugFuzzTarget : public QObject {
public:
    bool event(QEvent* event) override
    {
        if (event->type() != QEvent::Type(CJXEvent::EVENT_TYPE))
            return QObject::event(event);
        const auto* posted = static_cast<const CJXEvent*>(event);
        const unsigned short id = posted->GetMessageId();
        // No upgrade marker exists: only the four state events, without
        // parameters.
        K4_FUZZ_CHECK(id >= 4056 && id <= 4059);
        K4_FUZZ_CHECK(posted->GetWParam() == 0 && posted->GetLParam() == 0);
        ++count;
        return true;
    }
    int count = 0;
};

int HotplugFuzzPending(int fd)
{
    int pending = 0;
    ioctl(fd, FIONREAD, &pending);
    return pending;
}

} // namespace

void K4FuzzSeeds(k4fuzz::Seeds& seeds)
{
    using k4test::HotplugBytes;
    seeds.Add("keyboard", QByteArray(1, char(0)) + HotplugBytes("ADDUSBKEYBOARD"));
    seeds.Add("stick-in-out",
        QByteArray(1, char(0)) + HotplugBytes("ADDUSBPENDRIVE") + HotplugBytes("DELUSBPENDRIVE"));
    seeds.Add(
        "cut", QByteArray(1, char(29)) + HotplugBytes("DELUSBKEYBOARD") + HotplugBytes("ADDUSBPENDRIVE"));
    k4test::HotplugRecord noSender("ADDUSBKEYBOARD");
    noSender.sender.clear();
    seeds.Add("no-sender", QByteArray(1, char(0)) + noSender.Bytes() + HotplugBytes("DELUSBKEYBOARD"));
    k4test::HotplugRecord bad("ADDUSBPENDRIVE");
    bad.checkOffset = 1;
    seeds.Add("bad-check", QByteArray(1, char(0)) + bad.Bytes() + HotplugBytes("ADDUSBPENDRIVE"));
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 1)
        return 0;
    static HotplugFuzzMounts mounts;
    CJXMountSystem::SetInstance(&mounts);
    QDir().mkpath(k4fuzz::Sysroot() + "/tmp");
    HotplugFuzzTarget target;
    {
        CJXHardwareUSBDevices listener;
        listener.CJXHardwareDevice::SetJXEventTarget(&target);
        const QByteArray pipe = QFile::encodeName(k4fuzz::Sysroot() + "/tmp/KantroServer");
        const int writer = open(pipe.constData(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);
        K4_FUZZ_CHECK(writer >= 0);
        const size_t chunk = data[0] ? data[0] : 4096;
        for (size_t at = 1; at < size; at += chunk) {
            const size_t length = std::min(chunk, size - at);
            K4_FUZZ_CHECK(write(writer, data + at, length) == ssize_t(length));
            // The notifier reports the pipe until it is empty.
            for (int reads = 0; HotplugFuzzPending(writer) > 0; ++reads) {
                K4_FUZZ_CHECK(reads <= 8);
                listener.slotUSBDeviceNotifierActivated(0);
            }
        }
        close(writer);
        K4_FUZZ_CHECK(!listener.m_bMounted);
        QCoreApplication::sendPostedEvents();
        // The least record has 22 bytes.
        K4_FUZZ_CHECK(target.count <= int(size / 22));
    }
    K4_FUZZ_CHECK(!QFile::exists(k4fuzz::Sysroot() + "/tmp/KantroServer"));
    QCoreApplication::sendPostedEvents();
    CJXMountSystem::SetInstance(nullptr);
    return 0;
}
