/*
 * Tests CJXBluetoothName's mapping from device names to short display names and to default and
 * alternative PINs. It also checks that PINs read from an INI group replace the factory values
 * only when valid, and that CJXBluetoothItem has its defaults and copies all four fields.
 */
#include "common/CJXBluetoothName.h"

#include "tests/support/TestSupport.h"

#include <QSettings>
#include <gtest/gtest.h>

using N = CJXBluetoothName;

// Every occurrence of a matching prefix is replaced, but only the first table entry found in the
// name is used. Matching is case sensitive, and a name with no prefix, including an empty one,
// comes back unchanged.
TEST(CJXBluetoothName, ShortNamesFindPrefixesAnywhereInTableOrder)
{
    struct Case {
        QString name, shortName;
    } cases[] = {
        { "KORVATHEN RF-module 0042", "RF 0042" },
        { "x KORVATHEN RF-module KORVATHEN RF-module", "x RF RF" },
        { "Tarvix Wireless 7", "WID 7" },
        { "KORVATHEN EX RF 9", "EXRF 9" },
        { "SLOPIRA-2", "SLP-2" },
        { "BD-module 1", "BD 1" },
        { "SN123 TREMBIT", "SN123 TMB" },
        { "unit WKT3518 b", "unit GEO b" },
        { "KORVATHEN Zymbrawel 5", "VAVO 5" },
        { "KORVATHEN RFID 3", "RFID 3" },
        // Kobbel comes before Tarvix in the table: only Kobbel is shortened.
        { "KORVATHEN RF-module Tarvix Wireless", "RF Tarvix Wireless" },
        { "trembit", "trembit" },
        { "Some Headset", "Some Headset" },
        { "", "" },
    };
    for (const Case& c : cases)
        EXPECT_EQ(N::GetShortBluetoothName(c.name), c.shortName) << qPrintable(c.name);
}

// Names without a special prefix fall back to the shared default PIN. The lower-case name shows
// that prefix matching is case sensitive, and the dual runners name keeps its own PIN even when it
// also contains another prefix.
TEST(CJXBluetoothName, DefaultAndDrovakPins)
{
    struct Case {
        QString name;
        const char* pin;
        const char* drovak;
    } cases[] = {
        { "KORVATHEN RF-module 1", "qamz", "5829" },
        { "KORVATHEN EX RF 1", "qamz", "qamz" },
        { "SLOPIRA", "qamz", "qamz" },
        { "BD-module 2", "9052", "qamz" },
        { "SN9 TREMBIT", "718B", "qamz" },
        { "sn9 trembit", "qamz", "qamz" },
        { "WKT3518", "4728", "qamz" },
        { "KORVATHEN Zymbrawel 3", "qamz", "qamz" },
        { "KORVATHEN RFID", "6093", "qamz" },
        { "KORVATHEN RFID SLOPIRA", "6093", "qamz" }, // dual runners skip the first rule
        { "BD-module TREMBIT", "9052", "qamz" },
        { "Tarvix Wireless", "qamz", "qamz" },
        { "Some Headset", "qamz", "qamz" },
    };
    for (const Case& c : cases) {
        EXPECT_STREQ(N::GetDefaultPin(c.name), c.pin) << qPrintable(c.name);
        EXPECT_STREQ(N::GetDrovakPin(c.name), c.drovak) << qPrintable(c.name);
    }
    EXPECT_STREQ(N::PIN_VESK, N::PIN_KOBBEL);
    EXPECT_STREQ(N::GetTrembitPrefixName(), "TREMBIT");
    EXPECT_STREQ(N::GetDualRunnersPrefixName(), "KORVATHEN RFID");
}

TEST(CJXBluetoothName, PinsComeFromTheSettingsWithTheFactoryValuesAsDefaults)
{
    const QString path = k4test::SysPath("/settings.ini");
    {
        QSettings settings(path, QSettings::IniFormat);
        settings.beginGroup(N::PIN_SETTINGS_GROUP);
        settings.setValue(N::PIN_KEY_KOBBEL, "k1K2");
        // A value is taken only when it is four letters or digits; the space and the
        // three-character values leave the factory PINs in place, as checked below.
        settings.setValue(N::PIN_KEY_TREMBIT, "12 4"); // not a PIN: ignored
        settings.setValue(N::PIN_KEY_DROVAK, "123"); // too short: ignored
        settings.setValue(N::PIN_KEY_GEO, "0000");
        settings.endGroup();
    }
    QSettings settings(path, QSettings::IniFormat);
    // The pointer is taken before the settings are read and afterwards shows the new PIN, so it
    // points at storage that is updated in place.
    const char* before = N::GetDefaultPin("SLOPIRA");
    N::ReadPinSettings(settings);
    EXPECT_STREQ(N::GetDefaultPin("SLOPIRA"), "k1K2");
    EXPECT_STREQ(before, "k1K2") << "a PIN handed out earlier stays valid";
    EXPECT_STREQ(N::GetDefaultPin("WKT3518"), "0000");
    EXPECT_STREQ(N::GetDefaultPin("TREMBIT"), "718B");
    EXPECT_STREQ(N::GetDrovakPin("KORVATHEN RF-module"), "5829");
    EXPECT_STREQ(N::GetDefaultPin("BD-module"), "9052");

    // An empty group brings back the factory PINs.
    QSettings empty(k4test::SysPath("/empty.ini"), QSettings::IniFormat);
    // Without the group, the factory PINs come back rather than the values read before.
    N::ReadPinSettings(empty);
    EXPECT_STREQ(N::GetDefaultPin("SLOPIRA"), "qamz");
    EXPECT_STREQ(N::GetDefaultPin("WKT3518"), "4728");
}

TEST(CJXBluetoothItem, DefaultsAndCopies)
{
    // A default item has port 1, address 0, an empty name and a null scan time.
    const CJXBluetoothItem item;
    EXPECT_EQ(item.GetSensorPort(), CJXPort::EPort(1));
    EXPECT_EQ(item.GetAddress(), 0);
    EXPECT_TRUE(item.GetDeviceName().isEmpty());
    EXPECT_TRUE(item.GetScanTime().isNull());

    const QDateTime when(QDate(2024, 5, 6), QTime(7, 8, 9));
    const CJXBluetoothItem found(CJXPort::EPort(257), 0x0A0B0C0D0E0FLL, "TREMBIT 1", when);
    CJXBluetoothItem copy(found);
    CJXBluetoothItem assigned;
    assigned = found;
    // The copy constructor and assignment both keep port, address, name and scan time.
    for (const CJXBluetoothItem* i : { &copy, &assigned }) {
        EXPECT_EQ(i->GetSensorPort(), CJXPort::EPort(257));
        EXPECT_EQ(i->GetAddress(), 0x0A0B0C0D0E0FLL);
        EXPECT_EQ(i->GetDeviceName(), "TREMBIT 1");
        EXPECT_EQ(i->GetScanTime(), when);
    }
}
