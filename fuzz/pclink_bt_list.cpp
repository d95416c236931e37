// The list of Bluetooth PCs as the PC link loads it from its file, then
// saved and loaded again: the same PCs with the same policies and names.

#include "platform/CJXPlatform.h"
#include "fuzz/support/FuzzSupport.h"
#include "pclink/CPCBluetoothDeviceManager.h"

#include <QFile>
#include <QLinkedList>
#include <QString>

#include <memory>

namespace {

// Resolves the settings file location through the platform path helper, so seeds and inputs use
// the same file the manager reads and writes.
QString BtListFuzzPath()
{
    return CJXPlatform::Path(QString::fromLatin1(CPCBluetoothDeviceManager::BLUETOOTH_SETTINGS_FILE_LOCATION));
}

// Renders each known device as "id=policy/name" in list order, so two loads can be compared as
// plain string lists.
QStringList BtListFuzzDump(CPCBluetoothDeviceManager& list)
{
    QStringList dump;
    // The returned list is owned here and freed when the dump returns.
    std::unique_ptr<QLinkedList<QString>> ids(list.GetDeviceList());
    for (const QString& id : *ids)
        dump << id + QLatin1Char('=') + QString::number(list.GetDeviceConnectionPolicy(id)) + QLatin1Char('/')
                + list.GetDeviceName(id);
    return dump;
}

} // namespace

void K4FuzzSeeds(k4fuzz::Seeds& seeds)
{
    k4fuzz::Sysroot();
    // Removing any old file makes the seed manager start from an empty list.
    QFile::remove(BtListFuzzPath());
    {
        CPCBluetoothDeviceManager list;
        list.SetDeviceConnectionPolicy(QStringLiteral("00:11:22:33:44:55"), CPCBluetoothDeviceManager::DEVICE_ALLOWED);
        list.SetDeviceConnectionPolicy(QStringLiteral("AA:BB"), CPCBluetoothDeviceManager::DEVICE_UNUSED);
        list.SetDeviceName(QStringLiteral("00:11:22:33:44:55"), QString::fromUtf8("B\xc3\xbcro PC"));
        list.GetDeviceConnectionPolicy(QStringLiteral("new"));
    }
    seeds.Add("list", k4fuzz::ReadFile(BtListFuzzPath()));
    QFile::remove(BtListFuzzPath());
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    k4fuzz::Sysroot();
    const QString path = BtListFuzzPath();
    // Writes the raw input where the manager will load it, with the location's first character
    // dropped because the helper takes a path relative to the sysroot.
    k4fuzz::WriteFile(QString::fromLatin1(CPCBluetoothDeviceManager::BLUETOOTH_SETTINGS_FILE_LOCATION).mid(1), data,
        size);
    QStringList first;
    {
        CPCBluetoothDeviceManager list;
        first = BtListFuzzDump(list);
        K4_FUZZ_CHECK(list.SaveFile());
    }
    // A fresh manager loads the file just saved; its dump must match the first load exactly.
    CPCBluetoothDeviceManager again;
    K4_FUZZ_CHECK(BtListFuzzDump(again) == first);
    // Removing the file keeps one input's list from leaking into the next.
    QFile::remove(path);
    return 0;
}
