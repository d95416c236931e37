// The Bluetooth stack tools' outputs as the Bluetooth service reads them:
// the inquiry's device lines, the rfcomm link listing and the process
// listing of pidof. The first byte chooses the reader; the rest is the text.

#include "common/CJXBluetoothName.h"
#include "common/CJXPort.h"
#include "hardware/CJXHardwareBluetooth.h"
#include "fuzz/support/FuzzSupport.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

void K4FuzzSeeds(k4fuzz::Seeds& seeds)
{
    seeds.Add("scan", QByteArray("\x00", 1) + "Scanning ...\n\t00:11:22:33:44:55\t"
            + CJXBluetoothName::GetKobbelPrefixName() + " 17\n\t00:11:22:33:44:56\tmy "
            + CJXBluetoothName::GetVeskPrefixName() + "\n");
    seeds.Add("listing",
        QByteArray("\x01", 1)
            + "rfcomm0: 00:AA:BB:CC:DD:EE -> 00:11:22:33:44:55 channel 1 connected [tty-attached]\n"
              "rfcomm2: 00:11:22:33:44:55 channel 1 clean\n");
    seeds.Add("processes", QByteArray("\x02", 1) + "  812 813\n");
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 1)
        return 0;
    const QString text = QString::fromLatin1(reinterpret_cast<const char*>(data + 1), int(size - 1));
    switch (data[0] % 3) {
    case 0: {
        int count = 0;
        for (const CJXBluetoothItem& item : CJXHardwareBluetooth::ParseScanOutput(text)) {
            K4_FUZZ_CHECK(item.GetSensorPort() >= 256 && item.GetSensorPort() <= 270);
            K4_FUZZ_CHECK(item.GetAddress() != 0);
            K4_FUZZ_CHECK(!item.GetDeviceName().isEmpty());
            ++count;
        }
        K4_FUZZ_CHECK(count <= text.count('\n') + 1);
        break;
    }
    case 1: {
        CJXHardwareBluetooth bluetooth;
        for (const QString& line : text.split('\n')) {
            CJXPort::EPort port = CJXPort::PORT_RS232_1;
            long long address = -1;
            K4_FUZZ_CHECK(bluetooth.ParseRfcommLine(line, port, address));
            K4_FUZZ_CHECK(port == 0 || (port >= 256 && port <= 271));
            // Address sections are not checked for length (a longer one
            // spills into the next byte), so any number can come out.
            K4_FUZZ_CHECK(port == 0 || line.contains("connected"));
        }
        break;
    }
    default:
    {
        bool nonZeroDigit = false;
        for (const QChar c : text)
            nonZeroDigit = nonZeroDigit || (c >= '1' && c <= '9');
        K4_FUZZ_CHECK(!CJXHardwareBluetooth::ParseProcessList(text) || nonZeroDigit);
    }
        break;
    }
    return 0;
}
