/*
 * Reports battery, display and data-partition figures to the PC as key/value pairs and takes
 * nothing back. GenerateConfiguration clears the pairs, adds battery keys only when the hardware
 * unit gives usable data, always adds the fixed display keys, and adds partition sizes only when
 * statfs on the data path succeeds.
 */
#include "pclink/CPCConfigurationSectionHardwareInformation.h"

#include "platform/CJXPlatform.h"
#include "hardware/CJXHardware.h"
#include "hardware/CJXHardwareUnit.h"

#include <QByteArray>

#include <sys/vfs.h>

namespace {

// Status bit marking dry cells instead of a rechargeable pack.
const int HARDWARE_SECTION_DRY_CELLS = 4;
// A charging battery needs the supply too: either flag means it is connected.
const int HARDWARE_SECTION_EXTERNAL_POWER
    = CJXHardwareUnit::BATTERY_CHARGING | CJXHardwareUnit::BATTERY_EXTERNAL_SUPPLY;
// A status equal to this counts as unreadable and the battery keys are left out.
const int HARDWARE_SECTION_UNREADABLE = 4095;

} // namespace

CPCConfigurationSectionHardwareInformation::CPCConfigurationSectionHardwareInformation() = default;

CPCConfigurationSectionHardwareInformation::~CPCConfigurationSectionHardwareInformation() = default;

QString CPCConfigurationSectionHardwareInformation::GetConfigurationName()
{
    return QStringLiteral("HardwareInformation.ini");
}

void CPCConfigurationSectionHardwareInformation::SetConfiguration(CPCByteBuffer*) { }

void CPCConfigurationSectionHardwareInformation::RereadInformation() { }

int CPCConfigurationSectionHardwareInformation::GenerateConfiguration()
{
    RemoveAllKeys();
    if (CJXHardwareUnit* unit = CJXHardware::GetHardwareUnit()) {
        int status = 0;
        int charge = 0;
        int full = 0;
        // A reference of 0 would make any charge infinite.
        if (unit->GetBatteryData(status, charge, full) && status != HARDWARE_SECTION_UNREADABLE && full > 0) {
            // Percent of the full reference, e.g. charge 1800 of 2400 gives "75%", 1000 of 3000
            // gives "33.3333%".
            AppendData("BatteryLevel", QString::number(charge * 100.0 / full, 'g', 6) + "%");
            AppendData("BatteryType", (status & HARDWARE_SECTION_DRY_CELLS) ? "DryCell" : "Accu");
            AppendData("ExternalPower", (status & HARDWARE_SECTION_EXTERNAL_POWER) ? "on" : "off");
        }
    }
    AppendData("DisplaySize", QString("%1*%2").arg(320).arg(240));
    AppendData("ColorDepth", "65k");

    struct statfs data;
    const QByteArray path = CJXPlatform::Path8("/data/");
    if (statfs(path.constData(), &data) == 0) {
        const quint64 blockSize = quint64(data.f_bsize);
        // Multiplied in 64 bits: 4096-byte blocks times 1000000 blocks gives "4096000000", which
        // would not fit in 32 bits.
        AppendData("DataPartitionSize", QString::number(blockSize * quint64(data.f_blocks)));
        // What an unprivileged program can still write, not the root reserve.
        AppendData("DataPartitionEmptySpace", QString::number(blockSize * quint64(data.f_bavail)));
        AppendData("DataPartitionClusterSize", QString::number(blockSize));
    }
    return GetNumberOfPairs();
}
