/*
 * Gives each test a fresh CSHTrainController singleton and removes it afterwards, together with
 * the application profile singleton, the shaft settings object and the DBDIR variable. SetUp runs
 * the device-layer base first, then creates the data directory, points DBDIR at it and installs
 * the texts, before it makes the settings object. TearDown undoes these steps in reverse order.
 * The helpers build a train, fetch machines and couplings by position, read and write profile
 * integers, and put a test-family sensor on channel 0.
 */
#pragma once

// A fresh train controller per test, with the shaft model's settings, a data
// directory of the test's own for settings.ini, the texts the controller
// reads, and the device layer's test family for the sensor on the channel.

#include "apps/shaft/train/CSHTrainController.h"
#include "common/CJXPort.h"
#include "common/CJXSingleton.h"
#include "devcore/framework/CMDSensorModel.h"
#include "devcore/tests/DeviceTestFamily.h"
#include "frame/app/CJXSensorApplication.h"
#include "frame/app/CSAApplicationProfile.h"
#include "shaftmodel/tests/ShaftSettings.h"
#include "shaftmodel/train/CBCoupling.h"
#include "shaftmodel/train/CBMachine.h"
#include "shaftmodel/train/CBTrain.h"
#include "tests/support/EnglishTexts.h"
#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QMap>
#include <QSettings>
#include <QString>

#include <memory>

class TrainControllerTest : public devtest::DeviceLayerTest {
protected:
    void SetUp() override
    {
        devtest::DeviceLayerTest::SetUp();
        m_dataDir = k4test::Sysroot() + "/data";
        QDir().mkpath(m_dataDir);
        qputenv("DBDIR", m_dataDir.toLocal8Bit());
        k4test::UseEnglishTexts(Texts());
        m_pSettings = std::make_unique<shafttest::ShaftSettings>();
        // Any controller left from an earlier test is destroyed here, so its train is not reused.
        CJXSingleton<CSHTrainController>::DestroyInstance();
        CJXSensorApplication::SetCurrentMeasurementChannel(CJXSensorApplication::CHANNEL_0);
    }
    void TearDown() override
    {
        CJXSingleton<CSHTrainController>::DestroyInstance();
        // The profile singleton is destroyed too, so a test that never calls Profile() starts
        // without one; WithoutAProfileTheFixedDefaultsApply depends on this.
        CJXSingleton<CSAApplicationProfile>::DestroyInstance();
        m_pSettings.reset();
        qunsetenv("DBDIR");
        devtest::DeviceLayerTest::TearDown();
    }

    static QMap<int, QString> Texts()
    {
        // Maps text ids to English strings. The loop below adds one letter for each entry of the
        // controller's 26-entry machine-name table.
        QMap<int, QString> texts { { 1434, "Machine %1" }, { 50, "Pump" }, { 53, "Machine" },
            { 2476, "Vertical" }, { 2477, "Horizontal" }, { 3487, "Vertical offset" },
            { 3488, "Horizontal offset" }, { 3531, "Hor." }, { 3532, "Vert." } };
        const QString letters = "ABCDEFGHIJKLMNOPQRSTUVWXYZ";
        for (int k = 0; k < 26; ++k)
            texts.insert(CSHTrainController::s_aMachineNameLettersStringIds[k], letters.mid(k, 1));
        // The table repeats 20038 at index 10 and leaves out 20041.
        texts.insert(20038, "H");
        return texts;
    }

    static CSHTrainController* Controller() { return CJXSingleton<CSHTrainController>::GetInstance(); }
    static CBTrain* Train() { return CSHTrainController::GetTrain(CSHTrainController::VIEW_DOCUMENT); }

    // machines alternating with couplings in the document train.
    static void Build(int machines)
    {
        // Each AddMachineAt appends at the current end. The tests then find couplings at odd
        // positions, for example 3 machines give 5 elements with couplings at 1 and 3.
        CBTrain* train = Controller()->GetTrain(0);
        for (int i = 0; i < machines; ++i)
            ASSERT_NE(train->AddMachineAt(train->GetNumberOfElements()), nullptr);
    }
    static CBMachine* MachineAt(long position)
    {
        // qobject_cast returns null when the element at that position is not of the requested
        // class.
        return qobject_cast<CBMachine*>(Train()->GetElementAt(position));
    }
    static CBCoupling* CouplingAt(long position)
    {
        return qobject_cast<CBCoupling*>(Train()->GetElementAt(position));
    }

    CSAApplicationProfile* Profile() { return CJXSingleton<CSAApplicationProfile>::GetInstance(); }
    // settings.ini as another program reads it now.
    QSettings Ini() const { return QSettings(m_dataDir + "/settings.ini", QSettings::IniFormat); }
    void SetProfileInt(const char* key, int value)
    {
        Profile()->SetParam(key, value);
        // Changed parameters are stored straight after setting, because the flip test later reads
        // settings.ini directly through Ini().
        Profile()->StoreAllChangedParams();
    }
    int ProfileInt(const char* key, int fallback = -100)
    {
        // The value starts at the fallback, so if GetParam does not write it the caller gets -100,
        // which differs from every value the tests store.
        int value = fallback;
        Profile()->GetParam(key, value);
        return value;
    }

    // A device of the test family of the given type on channel 0.
    void PutSensorOnChannel(CMDCommon::EDeviceType type)
    {
        devtest::TestDeviceScript script;
        script.reportedType = type;
        // The script makes the test device report the requested type. AddDevice must return a
        // non-negative id before channel 0 is bound to it.
        families.Install(type, script);
        const int id = CMDSensorModel::GetInstance()->AddDevice(type, CJXPort::PORT_RS232_1);
        ASSERT_GE(id, 0);
        ASSERT_TRUE(CMDSensorModel::GetInstance()->AssignChannelToInterface(0, id));
    }

    QString m_dataDir;
    std::unique_ptr<shafttest::ShaftSettings> m_pSettings;
};
