// The key device's 16-byte input records (time, type, code, value) as the
// hard-key reader takes them: the first byte chooses the reader slot (all
// keys or only Enter) and a dimmed screen; the rest is what the device
// delivers. The posted key events are then delivered.

#include "common/CJXEvent.h"
#include "hardware/CJXHardwareIO.h"
#include "fuzz/support/FuzzSupport.h"
#include "tools/mcu/msp_keyb.h"

#include <QCoreApplication>
#include <QEvent>

namespace {

// Takes the hard-key events the reader posts.
class KeysFuzzTarget : public QObject {
public:
    bool event(QEvent* event) override
    {
        if (event->type() != QEvent::Type(CJXEvent::EVENT_TYPE))
            return QObject::event(event);
        const auto* posted = static_cast<const CJXEvent*>(event);
        if (posted->GetMessageId() == CJXHardwareIO::HARD_KEY_EVENT)
            K4_FUZZ_CHECK(posted->GetLParam() >= -1 && posted->GetWParam() != 0);
        return true;
    }
};

// A record as the daemon's key channel writes it.
QByteArray KeysRecord(uint32_t seconds, uint32_t micros, uint16_t type, uint16_t code, int32_t value)
{
    uint8_t record[MSP_KEYB_RECORD_SIZE];
    timeval time {};
    time.tv_sec = time_t(seconds);
    time.tv_usec = suseconds_t(micros);
    msp_keyb_record(record, time, type, code, value);
    return QByteArray(reinterpret_cast<const char*>(record), MSP_KEYB_RECORD_SIZE);
}

QByteArray KeysClick(uint16_t code, int pressMs, int releaseMs)
{
    return KeysRecord(100 + pressMs / 1000, (pressMs % 1000) * 1000, 1, code, 1)
        + KeysRecord(100 + releaseMs / 1000, (releaseMs % 1000) * 1000, 1, code, 0);
}

} // namespace

void K4FuzzSeeds(k4fuzz::Seeds& seeds)
{
    // Double click, long press with repeats, Enter held for power off.
    QByteArray keys = KeysClick(2, 0, 100) + KeysClick(2, 300, 400);
    keys += KeysRecord(101, 0, 1, 103, 1) + KeysRecord(101, 700000, 1, 103, 2) + KeysRecord(102, 0, 1, 103, 2)
        + KeysRecord(102, 100000, 1, 103, 0);
    keys += KeysRecord(103, 0, 1, 28, 1) + KeysRecord(104, 0, 1, 28, 2) + KeysRecord(104, 500000, 1, 28, 0);
    seeds.Add("clicks", QByteArray(1, char(0)) + keys);
    seeds.Add("dimmed", QByteArray(1, char(2)) + KeysClick(50, 0, 50) + KeysRecord(100, 0, 4, 50, 1));
    seeds.Add("enter-only", QByteArray(1, char(1)) + KeysClick(28, 0, 900) + KeysClick(46, 1000, 2000));
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 1)
        return 0;
    k4fuzz::WriteFile("dev/JXHardKeys", data + 1, size - 1);
    KeysFuzzTarget target;
    {
        CJXHardwareIO io;
        io.SetJXEventTarget(&target);
        io.SetDimmedScreen((data[0] & 2) != 0);
        if (!io.HardKeysDeviceOpen())
            k4fuzz::CheckFailed("the key device opens", __FILE__, __LINE__);
        // One record a call, as the notifier reports them.
        for (size_t read = 0; read <= (size - 1) / 16; ++read) {
            if (data[0] & 1)
                io.slotSendEnterHardKeyJXEvent(0);
            else
                io.slotSendHardKeysJXEvents(0);
        }
        (void)io.HasUserInteracted();
        (void)io.IsEnterPressed();
        QCoreApplication::sendPostedEvents();
    }
    QCoreApplication::sendPostedEvents();
    return 0;
}
