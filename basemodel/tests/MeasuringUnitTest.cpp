/*
 * Checks CBMeasuringUnit, which holds an optional laser (CBLaser) and an optional sensor
 * (CBSensor) selected by module bits. Setters and most getters act on a module only while it is
 * present. A sensor that is added again starts from its defaults, while a laser keeps its data.
 * Serialization writes one record per present module. A record of the wrong class is refused
 * without reading, and nothing more is written once the archive has failed. Changes in a part are
 * forwarded by the unit under signals of the same name and mark the unit and its parent modified.
 * The fixture maps text ids to English names and prepares the file path the tests use.
 */
#include "basemodel/CBArchive.h"
#include "basemodel/CBLaser.h"
#include "basemodel/CBMeasuringUnit.h"
#include "basemodel/CBSensor.h"
#include "tests/support/EnglishTexts.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QSignalSpy>

#include <functional>

namespace {

// A unit with both modules: laser type 5 "L1"; sensor type 1 "S9",
// averaging level 5, address 101, port 4, Bluetooth 0x112233445566, name "K".
const QByteArray BOTH = QByteArray::fromHex("0000005A00056AB8000001DC00000003"
                                            "00000018000562E8000001DC00000005"
                                            "00000004004C0031"
                                            "00000032000566D0000001DC00000001"
                                            "0000000400530039"
                                            "00000005"
                                            "00000065"
                                            "00000004"
                                            "0000112233445566"
                                            "00000002004B");

// A unit with only a laser of type 2 and no serial number (null text).
const QByteArray LASER_ONLY = QByteArray::fromHex("0000002400056AB8000001DC00000002"
                                                  "00000014000562E8000001DC00000002FFFFFFFF");

class MeasuringUnitTest : public testing::Test {
protected:
    void SetUp() override
    {
        // Laser type names are looked up by text id, so fixed English texts make the names in the
        // assertions predictable.
        k4test::UseEnglishTexts({ { 184, "Laser E" }, { 185, "Laser A" }, { 186, "Laser B" },
            { 187, "Laser C" }, { 188, "Laser D" }, { 189, "Laser F" }, { 190, "Unknown laser" },
            { 2000, "Laser G" }, { 255, "No laser" } });
        // QSignalSpy can record the Bluetooth address signal only if qint64 is registered under
        // the name its signature uses.
        qRegisterMetaType<qint64>("Q_INT64");
        m_path = k4test::SysPath("/data/unit.bin");
        // Creates the directory so that Store and LoadFrom can open the file.
        QDir().mkpath(QFileInfo(m_path).path());
    }

    // The unit of the BOTH fixture, built through the setters.
    static void Fill(CBMeasuringUnit& unit)
    {
        // Both module bits in one call add both parts. The setters below give the unit every value
        // held in BOTH.
        unit.AddModule(
            CBMeasuringUnit::EModule(CBMeasuringUnit::MODULE_SENSOR | CBMeasuringUnit::MODULE_LASER));
        unit.SetLaserType(CBLaser::LASER_TYPE_5);
        unit.SetLaserSerialNumber("L1");
        unit.SetSerialNumber("S9");
        unit.SetAveragingLevel(5);
        unit.SetAddress(101);
        unit.SetSensorPort(CJXPort::PORT_RS232_2);
        unit.SetBluetoothAddress(0x112233445566LL);
        unit.SetBluetoothDeviceName("K");
    }

    // Serializes into m_path through a STORE archive, closes the file so everything is written,
    // and returns the file's bytes. The optional ok receives Serialize's result.
    QByteArray Store(CBObject& object, bool* ok = nullptr)
    {
        QFile file(m_path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        CBArchive archive(file, CBArchive::STORE);
        const bool stored = object.Serialize(archive);
        if (ok)
            *ok = stored;
        file.close();
        return k4test::ReadFile(m_path);
    }

    // Writes the bytes to m_path and deserializes them into the object through a LOAD archive,
    // returning Serialize's result.
    bool LoadFrom(CBObject& object, const QByteArray& bytes)
    {
        EXPECT_TRUE(k4test::WriteFile(m_path, bytes));
        QFile file(m_path);
        EXPECT_TRUE(file.open(QIODevice::ReadOnly));
        CBArchive archive(file, CBArchive::LOAD);
        return object.Serialize(archive);
    }

    QString m_path;
};

} // namespace

TEST_F(MeasuringUnitTest, StoresLaserAndSensorRecordsInFieldOrder)
{
    CBMeasuringUnit unit;
    Fill(unit);
    bool ok = false;
    // The bytes are compared as hex text so a failure prints a readable difference.
    EXPECT_EQ(Store(unit, &ok).toHex(), BOTH.toHex());
    EXPECT_TRUE(ok);

    CBMeasuringUnit loaded;
    ASSERT_TRUE(LoadFrom(loaded, BOTH));
    // 3 has both module bits set. With only the laser present the value is 2, further down, so the
    // sensor bit is 1.
    EXPECT_EQ(loaded.GetAvailableModules(), 3);
    EXPECT_EQ(loaded.GetLaserType(), CBLaser::LASER_TYPE_5);
    EXPECT_EQ(loaded.GetLaserSerialNumber(), QString("L1"));
    EXPECT_EQ(loaded.GetSensorType(), CJXKorvathenSensor::SENSOR_TYPE_GYRENTA);
    EXPECT_EQ(loaded.GetSerialNumber(), QString("S9"));
    EXPECT_EQ(loaded.GetAveragingLevel(), 5);
    EXPECT_EQ(loaded.GetAddress(), 101);
    EXPECT_EQ(loaded.GetSensorPort(), CJXPort::PORT_RS232_2);
    EXPECT_EQ(loaded.GetBluetoothAddress(), 0x112233445566LL);
    EXPECT_EQ(loaded.GetBluetoothDeviceName(), QString("K"));
}

TEST_F(MeasuringUnitTest, LaserOnlyUnitStoresOneRecordAndLoadsSensorDefaults)
{
    CBMeasuringUnit unit;
    unit.AddLaser();
    unit.SetLaserType(CBLaser::LASER_TYPE_2);
    // With no sensor, only the laser record is written.
    EXPECT_EQ(Store(unit).toHex(), LASER_ONLY.toHex());

    // A unit that held other data: the sensor is reset although the file
    // has no sensor record, and the laser takes the file's data.
    CBMeasuringUnit loaded;
    Fill(loaded);
    ASSERT_TRUE(LoadFrom(loaded, LASER_ONLY));
    EXPECT_TRUE(loaded.IsLaser());
    EXPECT_FALSE(loaded.IsSensor());
    EXPECT_EQ(loaded.GetLaserType(), CBLaser::LASER_TYPE_2);
    EXPECT_TRUE(loaded.GetLaserSerialNumber().isNull());
    // Laser type 2 has a range of 40000.
    EXPECT_DOUBLE_EQ(loaded.GetLaserRangeValue(), 40000.0);

    loaded.AddSensor();
    EXPECT_EQ(loaded.GetSerialNumber(), QString());
    // The sensor added after loading has default values, not those set by Fill, so loading reset
    // it.
    EXPECT_EQ(loaded.GetAveragingLevel(), 3);
    EXPECT_EQ(loaded.GetAddress(), 100);
    EXPECT_EQ(loaded.GetSensorPort(), CJXPort::PORT_RS232_1);
    EXPECT_EQ(loaded.GetBluetoothAddress(), 0);
    EXPECT_TRUE(loaded.GetBluetoothDeviceName().isNull());
}

TEST_F(MeasuringUnitTest, SavesAndLoadsAsDocumentFile)
{
    const QString path = k4test::SysPath("/data/unit.doc");
    CBMeasuringUnit unit;
    Fill(unit);
    unit.SetSensorType(CJXKorvathenSensor::SENSOR_TYPE_VESK);
    unit.SetLaserSerialNumber(QString::fromUtf8("Zähler-7"));
    ASSERT_TRUE(unit.Save(path));
    EXPECT_TRUE(unit.IsNew());

    CBMeasuringUnit loaded;
    ASSERT_TRUE(loaded.Load(path));
    EXPECT_TRUE(loaded.IsNew());
    EXPECT_EQ(loaded.GetAvailableModules(), 3);
    EXPECT_EQ(loaded.GetSensorType(), CJXKorvathenSensor::SENSOR_TYPE_VESK);
    EXPECT_EQ(loaded.GetLaserSerialNumber(), QString::fromUtf8("Zähler-7"));
    EXPECT_EQ(loaded.GetBluetoothAddress(), 0x112233445566LL);
    EXPECT_EQ(loaded.GetAveragingLevel(), 5);
    // "Zähler-7" has 8 characters against 2 in "L1", and at two bytes per character that adds 12
    // bytes. Apart from the serial number, the document file has the size of BOTH.
    EXPECT_EQ(k4test::ReadFile(path).size(), BOTH.size() + 2 * (8 - 2));
}

TEST_F(MeasuringUnitTest, ForeignRecordIsRefusedWithoutReading)
{
    CBMeasuringUnit unit;
    Fill(unit);
    // A laser record where the unit's is expected.
    EXPECT_FALSE(LoadFrom(unit, LASER_ONLY.mid(16)));
    EXPECT_EQ(unit.GetAvailableModules(), 3);
    EXPECT_EQ(unit.GetLaserType(), CBLaser::LASER_TYPE_5);
    EXPECT_EQ(unit.GetSerialNumber(), QString("S9"));

    // Nothing is written after an error either.
    CBLaser laser;
    QFile file(m_path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    CBArchive archive(file, CBArchive::STORE);
    archive.WriteObjectID(CBSensor::CLASS_ID);
    // Ending the object with a different class id than the one written puts the archive into an
    // error state. The laser's Serialize then returns false without moving the file position.
    archive.EndOfObject(CBLaser::CLASS_ID); // wrong end: the archive fails
    ASSERT_NE(archive.GetLastError(false), 0);
    const qint64 before = file.pos();
    EXPECT_FALSE(laser.Serialize(archive));
    EXPECT_EQ(file.pos(), before);
}

TEST_F(MeasuringUnitTest, NewUnitAnswersDefaultsAndIgnoresSetters)
{
    CBMeasuringUnit unit;
    QSignalSpy modified(&unit, &CBObject::signalModified);
    EXPECT_FALSE(unit.IsSensor());
    EXPECT_FALSE(unit.IsLaser());
    EXPECT_EQ(unit.GetAvailableModules(), 0);
    EXPECT_EQ(unit.GetSensorType(), CJXKorvathenSensor::SENSOR_TYPE_GYRENTA);
    EXPECT_EQ(unit.GetSensorPort(), CJXPort::PORT_RS232_1);
    EXPECT_EQ(unit.GetAveragingLevel(), 3);
    EXPECT_EQ(unit.GetAveragingLevelString(), QString("---"));
    EXPECT_EQ(unit.GetLaserTypeName(), QString("No laser"));
    EXPECT_EQ(unit.GetLaserRangeValue(), 0.0);
    // With no modules, the address reads as 0, although a sensor that has been added starts at
    // 100.
    EXPECT_EQ(unit.GetAddress(), 0);

    unit.SetLaserType(CBLaser::LASER_TYPE_2);
    unit.SetLaserSerialNumber("x");
    unit.SetSensorType(CJXKorvathenSensor::SENSOR_TYPE_VESK);
    unit.SetSerialNumber("y");
    unit.SetAddress(7);
    unit.SetAveragingLevel(1);
    unit.SetSensorPort(CJXPort::PORT_IRDA);
    unit.SetBluetoothAddress(5);
    unit.SetBluetoothDeviceName("z");
    // None of these setters acts while the modules are missing, so nothing is signalled.
    EXPECT_EQ(modified.count(), 0);
    unit.AddModule(CBMeasuringUnit::EModule(CBMeasuringUnit::MODULE_SENSOR | CBMeasuringUnit::MODULE_LASER));
    // The modules added afterwards start from their defaults, not from the ignored values.
    EXPECT_EQ(unit.GetLaserType(), CBLaser::LASER_TYPE_0);
    EXPECT_TRUE(unit.GetLaserSerialNumber().isNull());
    EXPECT_EQ(unit.GetSensorType(), CJXKorvathenSensor::SENSOR_TYPE_GYRENTA);
    EXPECT_EQ(unit.GetAddress(), 100);
    EXPECT_EQ(unit.GetBluetoothAddress(), 0);
    EXPECT_EQ(unit.GetAveragingLevelString(),
        CJXKorvathenSensor::GetAveragingLevelString(CJXKorvathenSensor::SENSOR_TYPE_GYRENTA, 3, false));
}

TEST_F(MeasuringUnitTest, AddingAndRemovingModules)
{
    CBMeasuringUnit unit;
    QSignalSpy sensorEnabled(&unit, &CBMeasuringUnit::signalSensorEnabled);
    QSignalSpy laserEnabled(&unit, &CBMeasuringUnit::signalLaserEnabled);

    EXPECT_TRUE(unit.AddSensor());
    EXPECT_TRUE(unit.AddSensor());
    // A second AddSensor still returns true but emits no second enable signal.
    ASSERT_EQ(sensorEnabled.count(), 1);
    EXPECT_TRUE(sensorEnabled[0][0].toBool());
    EXPECT_EQ(unit.GetSensorPort(), CJXPort::PORT_RS232_1);
    EXPECT_EQ(unit.GetAddress(), 100);

    // A sensor added again starts from its defaults.
    unit.SetSerialNumber("S1");
    unit.SetAddress(120);
    unit.SetSensorPort(CJXPort::PORT_IDATA_1);
    unit.RemoveSensor();
    EXPECT_FALSE(unit.IsSensor());
    EXPECT_FALSE(sensorEnabled.last()[0].toBool());
    unit.RemoveSensor();
    // Removing a missing sensor emits nothing, so the count stays at one enable and one disable.
    EXPECT_EQ(sensorEnabled.count(), 2);
    unit.AddSensor();
    EXPECT_TRUE(unit.GetSerialNumber().isNull());
    EXPECT_EQ(unit.GetAddress(), 100);
    EXPECT_EQ(unit.GetSensorPort(), CJXPort::PORT_RS232_1);

    // A laser comes back with what it had.
    unit.AddLaser();
    unit.SetLaserType(CBLaser::LASER_TYPE_1);
    unit.SetLaserSerialNumber("L7");
    unit.RemoveModule(
        CBMeasuringUnit::EModule(CBMeasuringUnit::MODULE_SENSOR | CBMeasuringUnit::MODULE_LASER));
    EXPECT_EQ(unit.GetAvailableModules(), 0);
    // A removed laser reads as LASER_TYPE_0 but keeps its data, which returns when the module is
    // added again.
    EXPECT_EQ(unit.GetLaserType(), CBLaser::LASER_TYPE_0);
    EXPECT_TRUE(unit.AddModule(CBMeasuringUnit::MODULE_LASER));
    EXPECT_EQ(unit.GetAvailableModules(), 2);
    EXPECT_EQ(unit.GetLaserType(), CBLaser::LASER_TYPE_1);
    EXPECT_EQ(unit.GetLaserSerialNumber(), QString("L7"));
    // Three laser signals: the add, the removal and the add again.
    EXPECT_EQ(laserEnabled.count(), 3);

    // Clearing reaches the laser whether it is there or not.
    unit.RemoveLaser();
    // ClearMeasurementData clears the laser even while it is removed, so it comes back with
    // default data.
    unit.ClearMeasurementData();
    unit.AddLaser();
    EXPECT_EQ(unit.GetLaserType(), CBLaser::LASER_TYPE_0);
    EXPECT_TRUE(unit.GetLaserSerialNumber().isNull());
}

TEST_F(MeasuringUnitTest, PartsChangesAreForwardedOnceByName)
{
    struct Case {
        const char* signal;
        std::function<void(CBMeasuringUnit&)> change;
        QVariant argument;
    };
    const Case cases[] = {
        { SIGNAL(signalLaserTypeChanged(int)),
            [](CBMeasuringUnit& u) { u.SetLaserType(CBLaser::LASER_TYPE_6); }, 6 },
        { SIGNAL(signalLaserSerialNumberChanged(QString)),
            [](CBMeasuringUnit& u) { u.SetLaserSerialNumber("L"); }, "L" },
        { SIGNAL(signalSensorTypeChanged(int)),
            [](CBMeasuringUnit& u) { u.SetSensorType(CJXKorvathenSensor::SENSOR_TYPE_HALVORIN); }, 2 },
        { SIGNAL(signalSerialNumberChanged(QString)), [](CBMeasuringUnit& u) { u.SetSerialNumber("S"); },
            "S" },
        { SIGNAL(signalAveragingChanged(int)), [](CBMeasuringUnit& u) { u.SetAveragingLevel(7); }, 7 },
        { SIGNAL(signalAddressChanged(int)), [](CBMeasuringUnit& u) { u.SetAddress(104); }, 104 },
        { SIGNAL(signalPortChanged(int)),
            [](CBMeasuringUnit& u) { u.SetSensorPort(CJXPort::PORT_RADIO_LAST); }, 271 },
        { SIGNAL(signalBluetoothAddressChanged(Q_INT64)),
            [](CBMeasuringUnit& u) { u.SetBluetoothAddress(0x0000AABBCCDDEEFFLL); },
            QVariant::fromValue(qint64(0x0000AABBCCDDEEFFLL)) },
        { SIGNAL(signalBluetoothDeviceNameChanged(QString)),
            [](CBMeasuringUnit& u) { u.SetBluetoothDeviceName("N"); }, "N" },
    };
    for (const Case& c : cases) {
        // The flag is static, so it is set again on every pass. With it false, a value that does
        // not change sends no signal, which the second change below relies on.
        CBObject::s_bAlwaysNotifyOnChange = false;
        CBMeasuringUnit unit;
        unit.AddModule(
            CBMeasuringUnit::EModule(CBMeasuringUnit::MODULE_SENSOR | CBMeasuringUnit::MODULE_LASER));
        // Init runs again and the modules are added a second time. Each change must still be
        // forwarded exactly once.
        unit.Init(); // connecting again must not double anything
        unit.AddModule(
            CBMeasuringUnit::EModule(CBMeasuringUnit::MODULE_SENSOR | CBMeasuringUnit::MODULE_LASER));
        // The modified state is cleared so that IsModified afterwards comes only from the change
        // under test.
        unit.ClearState(true);
        QSignalSpy spy(&unit, c.signal);
        QSignalSpy modified(&unit, SIGNAL(signalModified()));
        // isValid fails if the unit has no signal of that name.
        ASSERT_TRUE(spy.isValid()) << c.signal;
        c.change(unit);
        ASSERT_EQ(spy.count(), 1) << c.signal;
        EXPECT_EQ(spy[0][0], c.argument) << c.signal;
        EXPECT_EQ(modified.count(), 1) << c.signal;
        EXPECT_TRUE(unit.IsModified()) << c.signal;
        c.change(unit);
        // Setting the same value again sends nothing.
        EXPECT_EQ(spy.count(), 1) << c.signal << " same value again";
    }
}

TEST_F(MeasuringUnitTest, PartChangeReachesTheOwningDocument)
{
    class Document : public CBObject {
    public:
        int GetClassID() const override { return 314000; }
    } document;
    // The document is passed as the unit's parent, so the unit's modification reaches it as one
    // signalChildModified.
    auto* unit = new CBMeasuringUnit(&document);
    unit->AddSensor();
    // Both are marked unmodified so the assertions see only the effect of the address change.
    document.ClearState(false);
    unit->ClearState(true);
    QSignalSpy childModified(&document, &CBObject::signalChildModified);
    unit->SetAddress(110);
    EXPECT_TRUE(unit->IsModified());
    EXPECT_TRUE(document.IsModified());
    EXPECT_EQ(childModified.count(), 1);
}

TEST_F(MeasuringUnitTest, AveragingLevelIsValidatedForTheSensorType)
{
    CBSensor sensor;
    QSignalSpy averaging(&sensor, &CBSensor::signalAveragingChanged);
    sensor.SetAveragingLevel(5);
    // 20 is not a valid level for this sensor type, so the level is set to 3 and 3 is signalled.
    sensor.SetAveragingLevel(20);
    EXPECT_EQ(sensor.GetAveragingLevel(), 3);
    // 20 differs from the stored 3, so it is reported again.
    sensor.SetAveragingLevel(20);
    ASSERT_EQ(averaging.count(), 3);
    EXPECT_EQ(averaging[0][0].toInt(), 5);
    EXPECT_EQ(averaging[1][0].toInt(), 3);
    EXPECT_EQ(averaging[2][0].toInt(), 3);
    sensor.SetAveragingLevel(3);
    EXPECT_EQ(averaging.count(), 3);

    // The type does not touch address or averaging level.
    sensor.SetAveragingLevel(8);
    sensor.SetSensorType(CJXKorvathenSensor::SENSOR_TYPE_VESK);
    // Changing the type keeps the averaging level and the address.
    EXPECT_EQ(sensor.GetAveragingLevel(), 8);
    EXPECT_EQ(sensor.GetAddress(), 100);
    EXPECT_EQ(CBSensor::GetDefaultMeasurementSensorAveraging(), 3);
    EXPECT_EQ(CBSensor::GetDefaultControlSensorAveraging(), 4);
}

TEST_F(MeasuringUnitTest, BluetoothAddressComparesAllBits)
{
    CBSensor sensor;
    sensor.SetBluetoothAddress(0x0000000012345678LL);
    QSignalSpy spy(&sensor, &CBSensor::signalBluetoothAddressChanged);
    sensor.SetBluetoothAddress(0x0000000012345678LL);
    EXPECT_EQ(spy.count(), 0);
    // The addresses differ only above bit 32, and the change is still reported, so the whole
    // 64-bit value is compared.
    sensor.SetBluetoothAddress(0x0000AB0012345678LL);
    ASSERT_EQ(spy.count(), 1);
    EXPECT_EQ(spy[0][0].value<qint64>(), 0x0000AB0012345678LL);
}

TEST_F(MeasuringUnitTest, SensorCopiesAndClearing)
{
    CBSensor source;
    source.SetSensorType(CJXKorvathenSensor::SENSOR_TYPE_HALVORIN);
    source.SetSerialNumber("S2");
    source.SetAveragingLevel(6);
    source.SetAddress(103);
    source.SetSensorPort(CJXPort::PORT_IDATA_1);
    source.SetBluetoothAddress(0x10000000000LL);
    source.SetBluetoothDeviceName("dev");

    CBSensor copy(&source);
    EXPECT_EQ(copy.GetSensorType(), CJXKorvathenSensor::SENSOR_TYPE_HALVORIN);
    EXPECT_EQ(copy.GetAveragingLevel(), 6);
    EXPECT_EQ(copy.GetBluetoothDeviceName(), QString("dev"));
    EXPECT_TRUE(copy.IsNew());

    // Assignment goes through the setters: only the changes are told.
    CBSensor target;
    target.SetSerialNumber("S2");
    QSignalSpy serial(&target, &CBSensor::signalSerialNumberChanged);
    QSignalSpy modified(&target, &CBObject::signalModified);
    target = source;
    EXPECT_EQ(serial.count(), 0);
    // The serial number already matches, so six modified signals come from the fields that differ:
    // type, averaging, address, port, Bluetooth address and device name.
    EXPECT_EQ(modified.count(), 6);
    EXPECT_EQ(target.GetAddress(), 103);
    EXPECT_EQ(target.GetSensorPort(), CJXPort::PORT_IDATA_1);
    EXPECT_EQ(target.GetBluetoothAddress(), 0x10000000000LL);

    QSignalSpy address(&target, &CBSensor::signalAddressChanged);
    modified.clear();
    // Clearing resets every field to its default and emits one modified signal, with no address
    // signal.
    target.ClearMeasurementData();
    EXPECT_EQ(address.count(), 0);
    EXPECT_EQ(modified.count(), 1);
    EXPECT_EQ(target.GetSensorType(), CJXKorvathenSensor::SENSOR_TYPE_GYRENTA);
    EXPECT_TRUE(target.GetSerialNumber().isNull());
    EXPECT_TRUE(target.GetBluetoothDeviceName().isNull());
    EXPECT_EQ(target.GetAveragingLevel(), 3);
    EXPECT_EQ(target.GetAddress(), 100);
    EXPECT_EQ(target.GetSensorPort(), CJXPort::PORT_RS232_1);
    EXPECT_EQ(target.GetBluetoothAddress(), 0);
}

TEST_F(MeasuringUnitTest, LaserTypesNamesAndCopies)
{
    struct Case {
        int type;
        const char* name;
        double range;
    } cases[] = { { 0, "Laser C", 10000.0 }, { 1, "Laser D", 10000.0 }, { 2, "Laser A", 40000.0 },
        { 3, "Laser F", 10000.0 }, { 4, "Laser B", 10000.0 }, { 5, "Laser E", 20000.0 },
        { 6, "Laser G", 10000.0 }, { 7, "Unknown laser", 10000.0 } };
    for (const Case& c : cases) {
        CBLaser laser;
        laser.SetLaserType(CBLaser::ELaserType(c.type));
        EXPECT_EQ(laser.GetLaserTypeName(), QString(c.name)) << c.type;
        EXPECT_EQ(laser.GetLaserRangeValue(), c.range) << c.type;
    }
    EXPECT_EQ(CBLaser::GetAvaialableLaserTypeString(),
        QList<QString>({ "Laser A", "Laser C", "Laser D", "Laser E" }));
    EXPECT_EQ(CBLaser::GetAvailableLaserTypeEnum().size(), 4);
    // A second call returns the same four entries, so calls do not add to the list.
    EXPECT_EQ(CBLaser::GetAvailableLaserTypeEnum().size(), 4);

    CBLaser source;
    source.SetLaserType(CBLaser::LASER_TYPE_5);
    source.SetSerialNumber("L3");
    CBLaser copy(&source);
    EXPECT_EQ(copy.GetLaserType(), CBLaser::LASER_TYPE_5);
    EXPECT_EQ(copy.GetSerialNumber(), QString("L3"));

    CBLaser target;
    QSignalSpy type(&target, &CBLaser::signalLaserTypeChanged);
    QSignalSpy serial(&target, &CBLaser::signalLaserSerialNumberChanged);
    QSignalSpy modified(&target, &CBObject::signalModified);
    // Assignment sends one serial number signal and two modified signals, but no type signal.
    target = source;
    EXPECT_EQ(target.GetLaserType(), CBLaser::LASER_TYPE_5);
    EXPECT_EQ(type.count(), 0);
    EXPECT_EQ(serial.count(), 1);
    EXPECT_EQ(modified.count(), 2);

    target.ClearMeasurementData();
    // Clearing sends one type signal and no serial number signal, and leaves the serial number
    // null.
    EXPECT_EQ(type.count(), 1);
    EXPECT_EQ(serial.count(), 1);
    EXPECT_TRUE(target.GetSerialNumber().isNull());
}

TEST_F(MeasuringUnitTest, UnitCopies)
{
    CBMeasuringUnit source;
    Fill(source);
    CBMeasuringUnit copy(&source);
    EXPECT_EQ(copy.GetAvailableModules(), 3);
    EXPECT_EQ(copy.GetLaserSerialNumber(), QString("L1"));
    EXPECT_EQ(copy.GetBluetoothAddress(), 0x112233445566LL);

    CBMeasuringUnit target;
    QSignalSpy laserEnabled(&target, &CBMeasuringUnit::signalLaserEnabled);
    QSignalSpy address(&target, &CBMeasuringUnit::signalAddressChanged);
    target = source;
    EXPECT_EQ(laserEnabled.count(), 0);
    // Assigning the unit reports the address change once, adds no laser enable signal, and leaves
    // the target modified.
    EXPECT_EQ(address.count(), 1);
    EXPECT_EQ(target.GetAvailableModules(), 3);
    EXPECT_EQ(target.GetLaserType(), CBLaser::LASER_TYPE_5);
    EXPECT_EQ(target.GetAveragingLevel(), 5);
    EXPECT_TRUE(target.IsModified());
}
