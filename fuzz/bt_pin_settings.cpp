// The Bluetooth PINs of the settings file (an INI file), read into the fixed
// PIN buffers every Bluetooth connection takes its PIN from.

#include "common/CJXBluetoothName.h"
#include "fuzz/support/FuzzSupport.h"

#include <QDateTime>
#include <QFile>
#include <QSettings>

#include <cstring>

namespace {

int g_pinSettingsInput = 0;

void CheckPinSettingsPin(const char* pin)
{
    K4_FUZZ_CHECK(pin && std::strlen(pin) == 4);
}

} // namespace

void K4FuzzSeeds(k4fuzz::Seeds& seeds)
{
    const QString path = k4fuzz::Sysroot() + "/seed.ini";
    {
        QSettings settings(path, QSettings::IniFormat);
        settings.beginGroup(CJXBluetoothName::PIN_SETTINGS_GROUP);
        settings.setValue(CJXBluetoothName::PIN_KEY_KOBBEL, "k1K2");
        settings.setValue(CJXBluetoothName::PIN_KEY_GEO, "0000");
        settings.setValue(CJXBluetoothName::PIN_KEY_TREMBIT, "too long");
        settings.setValue(
            CJXBluetoothName::PIN_KEY_DROVAK, QString::fromUtf8("\xc3\xa4\xc3\xb6\xc3\xbc\xc3\x9f"));
        settings.endGroup();
        settings.beginGroup("Other");
        settings.setValue("Key", 12);
        settings.endGroup();
    }
    seeds.Add("pins", k4fuzz::ReadFile(path));
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    // QSettings keeps what it read of a file until the file's time or size
    // changes: each input gets a time of its own.
    const QString path = k4fuzz::WriteFile("pins.ini", data, size);
    QFile file(path);
    file.open(QIODevice::ReadWrite);
    file.setFileTime(QDateTime::fromSecsSinceEpoch(1000000000 + g_pinSettingsInput++, Qt::UTC),
        QFileDevice::FileModificationTime);
    file.close();
    {
        QSettings settings(path, QSettings::IniFormat);
        CJXBluetoothName::ReadPinSettings(settings);
    }
    for (const char* name : { "KORVATHEN RF-module", "KORVATHEN Zymbrawel", "BD-module", "TREMBIT", "WKT3518",
             "KORVATHEN RFID", "unknown" }) {
        CheckPinSettingsPin(CJXBluetoothName::GetDefaultPin(name));
        CheckPinSettingsPin(CJXBluetoothName::GetDrovakPin(name));
    }
    return 0;
}
