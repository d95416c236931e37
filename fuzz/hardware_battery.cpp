// The battery device's 16-byte input records as the hardware unit reads
// them (type 30: charge in the code's upper byte, status flags in the
// value); every record read posts the battery event, which is delivered.

#include "common/CJXEvent.h"
#include "hardware/CJXHardwareUnit.h"
#include "fuzz/support/FuzzSupport.h"
#include "hwaccess/hwaccess.h"
#include "tools/mcu/msp_keyb.h"

#include <QCoreApplication>
#include <QEvent>
#include <QFile>

#include <fcntl.h>
#include <unistd.h>

#ifdef K4_FUZZ_ENGINE
// An empty battery makes the unit force the file systems to the storage.
// Thousands of times a second that would stall the machine; the run checks
// how the record is read, not the storage. (The replay program, which links
// every target, keeps the real call.)
extern "C" void sync() noexcept { }
#endif

namespace {

class BatteryFuzzTarget : public QObject {
public:
    bool event(QEvent* event) override
    {
        if (event->type() != QEvent::Type(CJXEvent::EVENT_TYPE))
            return QObject::event(event);
        const auto* posted = static_cast<const CJXEvent*>(event);
        if (posted->GetMessageId() == CJXHardwareUnit::BATTERY_EVENT) {
            K4_FUZZ_CHECK(posted->GetWParam() >= 2 && posted->GetWParam() <= 4);
            K4_FUZZ_CHECK(posted->GetLParam() >= -1 && posted->GetLParam() <= 102);
        }
        return true;
    }
};

// A record as the daemon's event channel writes it: the microcontroller's
// event code (charge in the upper byte) and value (status flags).
QByteArray BatteryRecord(uint16_t type, int charge, uint32_t flags)
{
    uint8_t record[MSP_KEYB_RECORD_SIZE];
    msp_keyb_record(record, timeval {}, type, uint16_t(charge << 8), int32_t(flags));
    return QByteArray(reinterpret_cast<const char*>(record), MSP_KEYB_RECORD_SIZE);
}

} // namespace

void K4FuzzSeeds(k4fuzz::Seeds& seeds)
{
    seeds.Add("levels",
        BatteryRecord(30, 80, 0) + BatteryRecord(30, 15, AKKU_NEARLYEMPTY) + BatteryRecord(30, 3, AKKU_EMPTY)
            + BatteryRecord(30, 50, AKKU_CHARGING | AKKU_EXTSUPPLY));
    seeds.Add("other-records", BatteryRecord(1, 80, 1) + BatteryRecord(30, 200, AKKU_LOADERROR | AKKU_NBAT));
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QString path = k4fuzz::WriteFile("dev/input/event1", data, size);
    const int fd = open(QFile::encodeName(path).constData(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        k4fuzz::CheckFailed("the battery device opens", __FILE__, __LINE__);
    BatteryFuzzTarget target;
    {
        CJXHardwareUnit unit;
        unit.SetJXEventTarget(&target);
        for (size_t read = 0; read <= size / 16; ++read)
            unit.slotBatteryJXEvents(fd);
        (void)unit.GetBatteryStatus();
        QCoreApplication::sendPostedEvents();
    }
    close(fd);
    QCoreApplication::sendPostedEvents();
    return 0;
}
