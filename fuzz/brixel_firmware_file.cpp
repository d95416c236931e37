// A Brixel firmware file as the upgrade's version check reads it: the first
// line with its guard text and two hexadecimal version numbers.

#include "devscreens/CMSSensorUpgradeController.h"
#include "fuzz/support/FuzzSupport.h"

void K4FuzzSeeds(k4fuzz::Seeds& seeds)
{
    const QByteArray guard = CMSSensorUpgradeController::SENSORFIRMWAREFILEGURADIAN;
    seeds.Add("valid", ":0123456" + guard + "0117\n:10000000AABBCCDD\n:00000001FF\n");
    seeds.Add("crlf", ":0123456" + guard + "0A1f\r\n:10\r\n");
    seeds.Add("short", ":0123456" + guard + "01");
    seeds.Add("other guard", ":0123456XXXXXX0117\n");
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QString path = k4fuzz::WriteFile("data/lumvara.upg", data, size);
    int major = -7;
    int minor = -7;
    if (CMSSensorUpgradeController::GetSensorFirmwareVersionFromFile(path, major, minor)) {
        K4_FUZZ_CHECK(major >= 0 && major <= 255);
        K4_FUZZ_CHECK(minor >= 0 && minor <= 255);
    } else {
        // A refused file leaves the numbers at their value or at 0.
        K4_FUZZ_CHECK(major == -7 || (major >= 0 && major <= 255));
        K4_FUZZ_CHECK(minor == -7 || minor == 0);
    }
    // The offer compares major and minor together.
    K4_FUZZ_CHECK(major * 100 + minor <= 255 * 101);
    return 0;
}
