#pragma once

#include "tests/sim/vesk/VeskSensor.h"

#include <QtGlobal>

namespace k4test {

// The faults a firmware update meets, as answer handlers of a scripted
// sensor (VeskSensor::handlers, one per telegram id). Install them through
// the simulator's script, which runs under the line's lock.
class VeskUpdateFaults {
public:
    static constexpr quint16 ID_ERASE = 0x0200;
    static constexpr quint16 ID_WRITE = 0x0201;
    static constexpr quint16 ID_BOOT_INFO = 0x0205;
    static constexpr quint16 ID_CRC = 0x0209;
    static constexpr quint16 ID_START = 0x020B;
    static constexpr quint16 ID_END = 0x020C;
    static constexpr quint16 ID_UPDATE_INFO = 0x020D;

    // The next `times` requests of the id get a NACK with code and detail
    // and are not carried out; later ones are served as usual.
    static void NackNext(VeskSensor& sensor, quint16 telegramId, int times, qint16 code, qint16 detail);
    // The sensor answers `answered` requests of the id, then falls silent
    // for good (every later request too).
    static void SilentAfter(VeskSensor& sensor, quint16 telegramId, int answered);
    // The CRC request reports these CRCs of the flashed parts, not those of
    // the device information.
    static void ReportCrcs(VeskSensor& sensor, quint16 bootCrc, quint16 appCrc);
};

} // namespace k4test
