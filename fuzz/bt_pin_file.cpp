// The Bluetooth PIN file: lines "XX:XX:XX:XX:XX:XX PPPP". The file is read
// for a PIN, an entry is set and one removed, which rewrites it.

#include "common/CJXBluetoothPinManager.h"
#include "fuzz/support/FuzzSupport.h"

#include <QFile>

namespace {

const char kPinFileName[] = "pinfile";

} // namespace

void K4FuzzSeeds(k4fuzz::Seeds& seeds)
{
    const QString path = k4fuzz::WriteFile(kPinFileName, QByteArray());
    QFile::remove(path);
    CJXBluetoothPinManager pins(path);
    pins.SetBluetoothPin(0x0012F3A4B5C6LL, "1234");
    pins.SetBluetoothPin("00:80:25:AA:bb:0C", "0000");
    pins.SetBluetoothPin("11:22:33:44:55:66", "AbC9");
    seeds.Add("three-entries", k4fuzz::ReadFile(path));
    seeds.Add(
        "damaged", k4fuzz::ReadFile(path) + "junk line\r\n00:80:25:AA:BB:0C 12\n\n00:80:25:AA:BB:0C 4321");
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QString path = k4fuzz::WriteFile(kPinFileName, data, size);
    CJXBluetoothPinManager pins(path);
    QString pin;
    int position = -1;
    if (pins.ScanBluetoothPin("00:80:25:AA:BB:0C", pin, position) == CJXBluetoothPinManager::PIN_OK) {
        K4_FUZZ_CHECK(pin.size() == 4);
        K4_FUZZ_CHECK(position >= 0 && qint64(position) + 4 <= qint64(size));
    }
    (void)pins.GetBluetoothPin(0x0012F3A4B5C6LL, pin);
    pins.SetBluetoothPin("11:22:33:44:55:66", "9876");
    pins.RemoveBluetoothPinEntry("00:80:25:AA:BB:0C");
    // What is left is valid entries only, and the one just set is there.
    K4_FUZZ_CHECK(pins.GetBluetoothPin("11:22:33:44:55:66", pin) == CJXBluetoothPinManager::PIN_OK);
    K4_FUZZ_CHECK(pin == "9876");
    return 0;
}
