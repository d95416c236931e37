// The battery test's last running time: one big-endian double of minutes,
// read when the screen opens and shown with one decimal.

#include "frame/settings/CJXMainBatteryTest.h"
#include "fuzz/support/FuzzSupport.h"

#include <QString>

namespace {

const char kUpTimeFile[] = "data/dataBatteryUpTime.bin";

} // namespace

void K4FuzzSeeds(k4fuzz::Seeds& seeds)
{
    const QString path = k4fuzz::WriteFile(kUpTimeFile, QByteArray());
    for (double minutes : { 301.5, 0.0, -1.25 }) {
        CJXMainBatteryTest::WriteUpTimeFile(path, minutes);
        seeds.Add(QString::number(minutes).toLatin1().constData(), k4fuzz::ReadFile(path));
    }
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QString path = k4fuzz::WriteFile(kUpTimeFile, data, size);
    double minutes = -1.0;
    // A file that is there always gives a number.
    K4_FUZZ_CHECK(CJXMainBatteryTest::ReadUpTimeFile(path, minutes));
    K4_FUZZ_CHECK(size >= 8 || minutes == 0.0);
    // The screen shows it with one decimal.
    const QString shown = QString::number(minutes, 'f', 1);
    K4_FUZZ_CHECK(!shown.isEmpty());
    return 0;
}
