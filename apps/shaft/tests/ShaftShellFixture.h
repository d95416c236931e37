#pragma once

// The shaft program's tests: the program's own application object (made by
// the test main through shell/ShellTestApplication.cpp), a data directory
// with the generated pictures, the user and autosave folders and the fixture
// translation file in which text n reads "text n", the device layer's test
// family for the sensor on the channel, and fresh program singletons (window
// manager, file controller, train controller, business settings) per test.

#include "apps/shaft/shell/CSHApplication.h"
#include "apps/shaft/shell/CSHBusinessSettingsModel.h"
#include "apps/shaft/shell/CSHFileController.h"
#include "apps/shaft/shell/CSHWindowManager.h"
#include "apps/shaft/train/CSHTrainController.h"
#include "basemodel/CBBaseMeasurement.h"
#include "basemodel/CBBusinessSettings.h"
#include "common/CJXPort.h"
#include "common/CJXSingleton.h"
#include "devcore/framework/CMDSensorModel.h"
#include "devcore/tests/DeviceTestFamily.h"
#include "frame/app/CJXSensorApplication.h"
#include "frame/app/CJXWindow.h"
#include "frame/app/CJXWindowManager.h"
#include "frame/app/CSAApplicationProfile.h"
#include "frame/popups/CJXFileController.h"
#include "frame/popups/CJXMessageBox.h"
#include "frame/tests/WindowManagerReset.h"
#include "frame/widgets/CDSDisplayScheme.h"
#include "shaftmodel/measurements/CBManualMeasurement.h"
#include "shaftmodel/measurements/CBToleranceTableList.h"
#include "shaftmodel/train/CBBaseCoupling.h"
#include "shaftmodel/train/CBCoupling.h"
#include "shaftmodel/train/CBFixation.h"
#include "shaftmodel/train/CBMachine.h"
#include "shaftmodel/train/CBTrain.h"
#include "tests/support/EnglishTexts.h"
#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QCoreApplication>
#include <QDir>
#include <QList>
#include <QMap>
#include <QMutexLocker>
#include <QString>
#include <QVariant>
#include <QWidget>

#include <initializer_list>

// Reaches the framework's instance pointer to forget the program's
// controller, which the program itself never deletes.
class ShaftShellFileControllerReset : public CJXFileController {
public:
    static void Reset()
    {
        delete s_pInstance;
        s_pInstance = nullptr;
    }
};

class ShaftShellTest : public devtest::DeviceLayerTest {
protected:
    void SetUp() override
    {
        devtest::DeviceLayerTest::SetUp();
        CDSDisplayScheme::RemoveScheme();
        m_dataDir = k4test::UseGeneratedData();
        ASSERT_TRUE(CDSDisplayScheme::InitScheme());
        ASSERT_TRUE(QDir().mkpath(m_dataDir + "/userfiles/datafiles"));
        ASSERT_TRUE(QDir().mkpath(m_dataDir + "/userfiles/autosave"));
        k4test::UseEnglishTexts(Texts());
        m_savedStep = CJXMessageBox::s_iTimeoutStepMs;
        // The instrument's second: a box a test answers never times out first,
        // however loaded the machine (k4test::EndAsTimedOut for the others).
        CJXMessageBox::s_iTimeoutStepMs = 1000;
        m_savedDevicesWait = CJXSensorApplication::s_iDefaultDevicesWaitMs;
        CJXSensorApplication::s_iDefaultDevicesWaitMs = 0;
        CJXSensorApplication::SetCurrentMeasurementChannel(CJXSensorApplication::CHANNEL_0);
        CJXWindowManager::EnableWindowSwitching(true);
        ResetProgramSingletons();
        CBBusinessSettings::GetInstance()->SetModel(new CSHBusinessSettingsModel);
    }
    void TearDown() override
    {
        ResetProgramSingletons();
        CJXSingleton<CSAApplicationProfile>::DestroyInstance();
        CDSDisplayScheme::RemoveScheme();
        CJXMessageBox::s_iTimeoutStepMs = m_savedStep;
        CJXSensorApplication::s_iDefaultDevicesWaitMs = m_savedDevicesWait;
        CJXWindowManager::EnableWindowSwitching(true);
        qunsetenv("DBDIR");
        devtest::DeviceLayerTest::TearDown();
    }

    // What the program makes once and never deletes.
    static void ResetProgramSingletons()
    {
        k4test::DeleteWindowManager(CJXWindowManager::s_pWindowManagerInstance);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        ShaftShellFileControllerReset::Reset();
        CJXSingleton<CSHTrainController>::DestroyInstance();
        CBBusinessSettings::GetInstance()->DeleteModel();
        CSHBusinessSettingsModel::SetIs60HzToleranceTableInUse(false);
        CSHBusinessSettingsModel::SetDegreesUnitsForAngleFormatInUse(false);
        QMutexLocker lock(&CBToleranceTableList::s_LockPrivate);
        delete CBToleranceTableList::s_pInstancePrivate;
        CBToleranceTableList::s_pInstancePrivate = nullptr;
    }

    // Text n reads "text n"; the train controller's texts keep their markers.
    static QMap<int, QString> Texts()
    {
        QMap<int, QString> texts;
        for (int number : { 1, 1600, 1957, 2188, 2441, 2694, 2733, 2734, 2735, 2736, 2754, 2769, 2783, 3074, 3433,
                 3539, 3546, 3547, 3548, 50, 53, 2476, 2477, 3487, 3488, 3531, 3532 })
            texts.insert(number, QString("text %1").arg(number));
        texts.insert(1434, "text 1434 %1");
        for (int k = 0; CSHTrainController::s_aMachineNameLettersStringIds[k] != 0 && k < 26; ++k)
            texts.insert(CSHTrainController::s_aMachineNameLettersStringIds[k], QString(QChar('A' + k)));
        return texts;
    }
    static QString Text(int number) { return QString("text %1").arg(number); }

    static CSHTrainController* Controller() { return CJXSingleton<CSHTrainController>::GetInstance(); }
    static CBTrain* Train()
    {
        Controller();
        return CSHTrainController::GetTrain(CSHTrainController::VIEW_DOCUMENT);
    }
    static CSHFileController* Files() { return CSHFileController::GetInstance(); }
    static CBMachine* MachineAt(long position) { return qobject_cast<CBMachine*>(Train()->GetElementAt(position)); }
    static CBCoupling* CouplingAt(long position) { return qobject_cast<CBCoupling*>(Train()->GetElementAt(position)); }

    // A train of that many machines with couplings between them.
    static void BuildTrain(int machines)
    {
        CBTrain* train = Train();
        ASSERT_NE(train, nullptr);
        train->RemoveAllTrainElements();
        for (int i = 0; i < machines; ++i)
            ASSERT_NE(train->AddMachineAt(train->GetNumberOfElements()), nullptr);
    }
    // Two feet 400 apart, 200 and 150 from the couplings: a machine the
    // results check accepts.
    static void GiveTwoFeet(CBMachine* machine)
    {
        machine->RemoveAllFixations();
        ASSERT_NE(machine->AddFixation(0, CBFixation::FIXATION_TYPE_FOOT, false), nullptr);
        ASSERT_NE(machine->AddFixation(1, CBFixation::FIXATION_TYPE_FOOT, false), nullptr);
        machine->GetFixationAt(1)->SetReferenceDistance(400.0, "400");
        machine->SetDistanceToLeftReference(200, "200");
        machine->SetDistanceToRightReference(150, "150");
    }
    // Machines on two feet with their distances (the first one static),
    // couplings with a manual measurement in both directions when asked: the
    // train passes the results check.
    static void BuildMeasuredTrain(int machines, bool measured = true)
    {
        BuildTrain(machines);
        CBTrain* train = Train();
        for (long i = 0; i < train->GetNumberOfElements(); ++i) {
            if (CBMachine* machine = MachineAt(i)) {
                ASSERT_NO_FATAL_FAILURE(GiveTwoFeet(machine));
                machine->SetStatic(i == 0);
                machine->SetName(QString(), false);
            } else if (CBCoupling* coupling = CouplingAt(i)) {
                coupling->SetCouplingType(CBBaseCoupling::CT_SHORT_FLEX);
                coupling->SetDiameter(100, "100");
                coupling->GetDistFromSensorToCoupling().SetValueAndString(50, "50");
                coupling->GetDistFromSensorToLaser().SetValueAndString(120, "120");
                coupling->SetRPM(1500, "1500");
                if (measured)
                    AddManualMeasurement(coupling, 0.1 * (i + 1), -0.05 * (i + 1));
            }
        }
    }
    static void AddManualMeasurement(CBCoupling* coupling, double vertical, double horizontal)
    {
        auto* manual = qobject_cast<CBManualMeasurement*>(
            coupling->AddMeasurement(CBBaseMeasurement::MEASUREMENT_TYPE_MANUAL, true));
        ASSERT_NE(manual, nullptr);
        ASSERT_TRUE(manual->SetValues(vertical, vertical / 2, DIRECTION_Y, *coupling));
        ASSERT_TRUE(manual->SetValues(horizontal, horizontal / 3, DIRECTION_X, *coupling));
        manual->SetUsedToAverage(true);
    }

    CSAApplicationProfile* Profile() { return CJXSingleton<CSAApplicationProfile>::GetInstance(); }
    void SetProfileInt(const char* key, int value)
    {
        Profile()->SetParam(key, value);
        Profile()->StoreAllChangedParams();
    }
    void SetProfileText(const char* key, const QString& value)
    {
        Profile()->SetParam(key, value);
        Profile()->StoreAllChangedParams();
    }

    // A device of the test family of the given type on channel 0.
    void PutSensorOnChannel(CMDCommon::EDeviceType type)
    {
        devtest::TestDeviceScript script;
        script.reportedType = type;
        families.Install(type, script);
        const int id = CMDSensorModel::GetInstance()->AddDevice(type, CJXPort::PORT_RS232_1);
        ASSERT_GE(id, 0);
        ASSERT_TRUE(CMDSensorModel::GetInstance()->AssignChannelToInterface(0, id));
    }

    static CSHApplication* App() { return qobject_cast<CSHApplication*>(QCoreApplication::instance()); }

    QString m_dataDir;

private:
    int m_savedStep = 1000;
    int m_savedDevicesWait = 4000;
};
