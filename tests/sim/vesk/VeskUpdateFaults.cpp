/*
 * Builds per-id answer handlers that inject update faults. Each handler captures a pointer to its
 * sensor and keeps its counter in a shared_ptr, so the count persists across requests and survives
 * copies of the std::function. Installing a handler replaces any earlier one for the same id.
 */
#include "tests/sim/vesk/VeskUpdateFaults.h"

#include "tests/sim/vesk/VeskWire.h"

#include <memory>

namespace k4test {

void VeskUpdateFaults::NackNext(VeskSensor& sensor, quint16 telegramId, int times, qint16 code, qint16 detail)
{
    auto left = std::make_shared<int>(times);
    VeskSensor* owner = &sensor;
    sensor.handlers[telegramId] = [owner, left, code, detail](const VeskWire::Header& request,
                                      const QByteArray&, QByteArray& answer) {
        // Once the count is spent, returning false lets the sensor's own answer follow.
        if (*left <= 0)
            return false;
        --*left;
        answer = owner->Frame(request, VeskWire::ID_NACK, VeskWire::NackData(code, detail));
        return true;
    };
}

void VeskUpdateFaults::SilentAfter(VeskSensor& sensor, quint16 telegramId, int answered)
{
    auto left = std::make_shared<int>(answered);
    VeskSensor* owner = &sensor;
    sensor.handlers[telegramId]
        = [owner, left](const VeskWire::Header&, const QByteArray&, QByteArray& answer) {
              if (*left > 0) {
                  --*left;
                  return false;
              }
              // Setting silent keeps the sensor quiet for every later request, not just this id;
              // the empty answer silences this one.
              owner->silent = true;
              answer.clear();
              return true;
          };
}

void VeskUpdateFaults::ReportCrcs(VeskSensor& sensor, quint16 bootCrc, quint16 appCrc)
{
    VeskSensor* owner = &sensor;
    sensor.handlers[ID_CRC]
        = [owner, bootCrc, appCrc](const VeskWire::Header& request, const QByteArray&, QByteArray& answer) {
              // The data is both CRCs little-endian, then 28 zero bytes.
              answer = owner->Frame(
                  request, 0x020A, VeskWire::U16(bootCrc) + VeskWire::U16(appCrc) + QByteArray(28, '\0'));
              return true;
          };
}

} // namespace k4test
