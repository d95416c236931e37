/*
 * Tests slotCheckSensorFirmware, the check that compares a cable sensor's version with a firmware
 * file and may offer an upgrade. Each test puts one sensor with a given version into the device
 * layer and writes a firmware file. Check then runs the slot and answers every message box by
 * posting keys to its list. The hook records the box's text, its selected item, its options and
 * whether a check was in progress. The installed DevScreensWindowManager collects every requested
 * screen in switchedTo, and AskParameter reads SYS_ASKSENSORFIRMWARE.
 */
#include "common/JXCommonValues.h"
#include "devcore/framework/CMDDeviceMeasurementData.h"
#include "devscreens/CMSSensorUpgradeController.h"
#include "devscreens/tests/DevScreensFixture.h"
#include "frame/app/CJXWindowManager.h"
#include "frame/app/CSAApplicationProfile.h"
#include "frame/tests/ModalTestSupport.h"
#include "frame/tests/WindowManagerReset.h"
#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QObject>
#include <QString>
#include <QStringList>

using JXCommonValues::MD_VALUE_VERSION;

class UpgradeOfferTest : public DevScreensTest {
protected:
    void SetUp() override
    {
        DevScreensTest::SetUp();
        const QString dataDir = k4test::Sysroot() + "/data";
        QDir().mkpath(dataDir);
        qputenv("DBDIR", dataDir.toLocal8Bit());
        // Installing the fixture's manager makes the controller's screen switches land in
        // manager.switchedTo; TearDown forgets it again.
        CJXWindowManager::s_pWindowManagerInstance = &manager;
        // The flag is static, so it is cleared both here and in TearDown.
        CMSSensorUpgradeController::s_bCheckFirmwareVersionFlag = false;
    }
    void TearDown() override
    {
        k4test::ForgetWindowManager(manager);
        CMSSensorUpgradeController::DeleteInstance();
        CMSSensorUpgradeController::s_bCheckFirmwareVersionFlag = false;
        CJXSingleton<CSAApplicationProfile>::DestroyInstance();
        qunsetenv("DBDIR");
        DevScreensTest::TearDown();
    }

    void SensorWithVersion(CMDCommon::EDeviceType type, const QString& version)
    {
        // The measurement is written between Obtain and Release of the device.
        devtest::TestDeviceController* device = PutCableSensor(ScriptOf(type));
        ASSERT_NE(device, nullptr);
        device->Device().Obtain();
        device->Device().GetActualMeasurement()->SetValue(version, MD_VALUE_VERSION, 1, 0);
        device->Device().Release();
    }
    void FirmwareFile(const QByteArray& digits)
    {
        // The first line is ":0123456", the guard and four hexadecimal digits; "0106" reads as
        // major 1, minor 6, which is newer than a sensor at "1.05".
        ASSERT_TRUE(k4test::WriteFile(k4test::SysPath("/data/lumvara.upg"),
            QByteArray(":0123456") + CMSSensorUpgradeController::SENSORFIRMWAREFILEGURADIAN + digits + "\n"));
    }
    // Runs the check; every box is answered with the keys, its text kept.
    void Check(const QList<int>& keys)
    {
        QObject context;
        // The hook runs for each box as it goes modal; texts, selected and inProgress grow per
        // box, while optionIds keeps only the last box's options.
        k4test::WhenModalRuns<CJXMessageBox>(&context, [this, keys](CJXMessageBox* box) {
            texts << box->GetText();
            selected << box->m_pLWList->GetSelectedItem();
            optionIds = box->GetOptionIds();
            inProgress << CMSSensorUpgradeController::CheckingFirmwareVersionInProgress();
            k4test::PostKeys(box->m_pLWList, keys);
        });
        // The slot runs synchronously, and the posted keys close each box before it returns.
        CMSSensorUpgradeController::GetInstance()->slotCheckSensorFirmware();
        EXPECT_FALSE(CMSSensorUpgradeController::CheckingFirmwareVersionInProgress());
    }
    int AskParameter()
    {
        int value = -1;
        // The value starts at -1, so a read that sets nothing shows as -1.
        CJXSingleton<CSAApplicationProfile>::GetInstance()->GetParam("SYS_ASKSENSORFIRMWARE", value);
        return value;
    }

    DevScreensWindowManager manager;
    QStringList texts;
    QList<int> selected;
    QList<int> optionIds;
    QList<bool> inProgress;
};

TEST_F(UpgradeOfferTest, AnOlderBrixelSensorIsOfferedTheUpgrade)
{
    SensorWithVersion(CMDCommon::DEVICE_TYPE_BRIXEL, "1.05");
    FirmwareFile("0106");
    // 0x3008 alone accepts the first item, which is Yes, so screen 40002 is requested.
    Check({ 0x3008 });
    EXPECT_EQ(texts, QStringList { "Upgrade the sensor firmware?" });
    EXPECT_EQ(optionIds, (QList<int> { CJXMessageBox::BUTTON_YES, CJXMessageBox::BUTTON_NO }));
    EXPECT_EQ(selected, QList<int> { 0 });
    EXPECT_EQ(inProgress, QList<bool> { true });
    EXPECT_EQ(manager.switchedTo, QList<int> { 40002 });
    // Answering Yes writes nothing to the parameter.
    EXPECT_EQ(AskParameter(), -1);

    // No: not asked again at the next start.
    texts.clear();
    // This second run still shows the box once; 0x3003 then 0x3008 answers No, which writes 0 and
    // requests no screen.
    Check({ 0x3003, 0x3008 });
    EXPECT_EQ(texts.size(), 1);
    EXPECT_EQ(manager.switchedTo, QList<int> { 40002 });
    EXPECT_EQ(AskParameter(), 0);
}

TEST_F(UpgradeOfferTest, VersionsDecideTheOffer)
{
    struct Case {
        const char* sensor;
        QByteArray file;
        QStringList texts;
    };
    const QStringList offer { "Upgrade the sensor firmware?" };
    // The file's digits are hexadecimal major and minor: "0006" is 0.06, older than 1.05, so
    // nothing is asked. A sensor at or above the file's version, or "1.5x", which does not parse,
    // is asked nothing either.
    const QList<Case> cases = {
        { "2.01", "0106", { "The sensor firmware is too new" } },
        { "1.05", "0006", {} },
        { "1.06", "0106", {} },
        { "1.07", "0106", {} },
        // Major and minor together: 0.50 is older than 1.05.
        { "0.50", "0105", offer },
        { "1.5x", "0106", {} },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.sensor);
        // The device layer is cleared so that each case has exactly one sensor on the cable.
        devtest::DeleteDeviceLayer();
        SensorWithVersion(CMDCommon::DEVICE_TYPE_BRIXEL, c.sensor);
        FirmwareFile(c.file);
        texts.clear();
        // The keys answer No in case a box appears, so no case can start an upgrade.
        Check({ 0x3003, 0x3008 });
        EXPECT_EQ(texts, c.texts);
    }
    // Neither the too-new notice nor a No answer requests a screen.
    EXPECT_TRUE(manager.switchedTo.isEmpty());
    // Without a firmware file nothing is asked.
    ASSERT_TRUE(QFile::remove(k4test::SysPath("/data/lumvara.upg")));
    texts.clear();
    Check({ 0x3008 });
    EXPECT_TRUE(texts.isEmpty());
}

TEST_F(UpgradeOfferTest, ADorvSensorIsOfferedItsWizard)
{
    // For this sensor type the version comes from the .upd file's name: "_107" is newer than 1.05,
    // so the offer leads to screen 40003.
    SensorWithVersion(CMDCommon::DEVICE_TYPE_VESKGYR, "1.05");
    ASSERT_TRUE(k4test::WriteFile(k4test::SysPath("/Dev4815_003_107.upd"), "x"));
    Check({ 0x3008 });
    EXPECT_EQ(texts, QStringList { "Upgrade the sensor firmware?" });
    EXPECT_EQ(manager.switchedTo, QList<int> { 40003 });
    // Up to date: nothing.
    ASSERT_TRUE(QFile::remove(k4test::SysPath("/Dev4815_003_107.upd")));
    ASSERT_TRUE(k4test::WriteFile(k4test::SysPath("/Dev4815_003_105.upd"), "x"));
    texts.clear();
    Check({ 0x3008 });
    EXPECT_TRUE(texts.isEmpty());
}

TEST_F(UpgradeOfferTest, ACheckEnteredAgainWhileAskingReturnsAtOnce)
{
    SensorWithVersion(CMDCommon::DEVICE_TYPE_BRIXEL, "1.05");
    FirmwareFile("0106");
    // The start values are chosen so that a hook that never runs fails both expectations.
    bool flagAfterReentry = true;
    int boxesInside = -1;
    QObject context;
    k4test::WhenModalRuns<CJXMessageBox>(&context, [&](CJXMessageBox* box) {
        // The nested call runs while the outer box is still modal.
        CMSSensorUpgradeController::GetInstance()->slotCheckSensorFirmware();
        flagAfterReentry = CMSSensorUpgradeController::CheckingFirmwareVersionInProgress();
        boxesInside = 0;
        for (QWidget* widget : QApplication::allWidgets()) {
            auto* other = qobject_cast<CJXMessageBox*>(widget);
            // Counts the modal boxes that are active; the test expects only the outer one.
            boxesInside += other && other->IsModalWindowActive() ? 1 : 0;
        }
        k4test::PostKeys(box->m_pLWList, { 0x3003, 0x3008 });
    });
    CMSSensorUpgradeController::GetInstance()->slotCheckSensorFirmware();
    EXPECT_FALSE(flagAfterReentry);
    EXPECT_EQ(boxesInside, 1);
    EXPECT_FALSE(CMSSensorUpgradeController::CheckingFirmwareVersionInProgress());
}
