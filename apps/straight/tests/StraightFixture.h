#pragma once

// The straightness program's tests: the program's own application object
// (StraightTestApplication.cpp), a data directory with the generated
// pictures, the translation file in which text n reads "text n", the device
// layer's test family on channel 0, fresh program singletons (window
// manager, file, grid and view controllers, business settings, the setup
// and results screen memory) per test, and a window manager whose factory
// answers the screens of later work with recording test screens.

#include "apps/straight/app/CSTApplication.h"
#include "apps/straight/app/CSTBusinessSettingsModel.h"
#include "apps/straight/app/CSTResultsWindow.h"
#include "apps/straight/app/CSTSetupWindow.h"
#include "apps/straight/app/CSTWindowManager.h"
#include "basemodel/CBBusinessSettings.h"
#include "common/CJXPort.h"
#include "common/CJXSingleton.h"
#include "devcore/framework/CMDSensorModel.h"
#include "devcore/tests/DeviceTestFamily.h"
#include "frame/app/CJXHintWidget.h"
#include "frame/app/CJXSensorApplication.h"
#include "frame/app/CJXWindow.h"
#include "frame/app/CJXWindowCache.h"
#include "frame/app/CJXWindowManager.h"
#include "frame/app/CSAApplicationProfile.h"
#include "frame/popups/CJXFileController.h"
#include "frame/popups/CJXMessageBox.h"
#include "frame/settings/CJXMainApplicationSettings.h"
#include "frame/tests/ModalTestSupport.h"
#include "frame/widgets/CDSDisplayScheme.h"
#include "frame/widgets/CJXWidgetInterface.h"
#include "levelviews/CWEFileController.h"
#include "levelviews/CWEGridController.h"
#include "levelviews/CWEViewController.h"
#include "tests/support/EnglishTexts.h"
#include "translate/CITranslator.h"
#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QCoreApplication>
#include <QDir>
#include <QList>
#include <QMap>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QWidget>

// Reaches the framework's instance pointer to forget the program's
// controller, which the program itself never deletes.
class StraightFileControllerReset : public CJXFileController {
public:
    static void Reset()
    {
        delete s_pInstance;
        s_pInstance = nullptr;
    }
};

// A screen of later work: records its openings; a setup or results screen
// counts its redraws.
template <class Base> class StraightTestScreen : public Base {
public:
    StraightTestScreen(int id, QList<int>* openings)
        : m_iId(id)
        , m_pOpenings(openings)
    {
    }
    void WindowOpen() override
    {
        Base::WindowOpen();
        m_pOpenings->append(m_iId);
    }
    bool CanClose() override { return canClose; }
    bool OnHardKey(int key) override
    {
        keys << key;
        return Base::OnHardKey(key);
    }

    bool canClose = true;
    QList<int> keys;

private:
    int m_iId;
    QList<int>* m_pOpenings;
};

class StraightTestSetupScreen : public StraightTestScreen<CSTSetupWindow> {
public:
    using StraightTestScreen<CSTSetupWindow>::StraightTestScreen;
    void UpdateSetupView() override { ++updates; }
    void InitializeSetupMenu(CJXMenu&) override { }
    void EditPointName(int) override { }
    void EditPointOffset(int) override { }
    void EditPointState(int) override { }
    void EditPointPosition(int) override { }
    int updates = 0;
};

class StraightTestResultsScreen : public StraightTestScreen<CSTResultsWindow> {
public:
    using StraightTestScreen<CSTResultsWindow>::StraightTestScreen;
    void UpdateResults() override { ++updates; }
    void InitializeResultsMenu(CJXMenu&) override { }
    int updates = 0;
};

class StraightTestWindowManager : public CSTWindowManager {
public:
    CJXWindow* CreateWindow(int id) override
    {
        ++created[id];
        if (id == 30000 || id == 6)
            return new StraightTestSetupScreen(id, &openings);
        if (id == 30002 || id == 3)
            return new StraightTestResultsScreen(id, &openings);
        if (screens.contains(id))
            return new StraightTestScreen<CSTWindow>(id, &openings);
        return CSTWindowManager::CreateWindow(id);
    }
    CJXWindow* Cached(int id) { return GetWindowCache().Take(id); }

    QList<int> screens { 1, 2, 4, 5, 7, 30001, 30005, 30007 };
    QList<int> openings;
    QMap<int, int> created;
};

class StraightTest : public devtest::DeviceLayerTest {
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
        CBBusinessSettings::GetInstance()->SetModel(new CSTBusinessSettingsModel);
    }
    void TearDown() override
    {
        CJXHintWidget::HideMessage();
        ResetProgramSingletons();
        CJXSingleton<CSAApplicationProfile>::DestroyInstance();
        CDSDisplayScheme::RemoveScheme();
        CJXMessageBox::s_iTimeoutStepMs = m_savedStep;
        CJXSensorApplication::s_iDefaultDevicesWaitMs = m_savedDevicesWait;
        CJXWindowManager::EnableWindowSwitching(true);
        CJXMainApplicationSettings::SetShaftAlignmentMode(true);
        qunsetenv("DBDIR");
        devtest::DeviceLayerTest::TearDown();
    }

    // What the program makes once and never deletes.
    static void ResetProgramSingletons()
    {
        if (CJXWindowManager* manager = CJXWindowManager::s_pWindowManagerInstance) {
            CJXWindowCache& cache = manager->GetWindowCache();
            QList<CJXWindow*> windows;
            for (int id : cache.GetKeysList())
                windows << cache.Take(id);
            cache.Empty();
            qDeleteAll(windows);
            delete manager;
            CJXWindowManager::s_pWindowManagerInstance = nullptr;
        }
        CJXWindowManager::ClearWindowStackCache();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        StraightFileControllerReset::Reset();
        CJXFileController::SetJustInitialised(true);
        CWEViewController::DeleteInstance();
        CJXSingleton<CWEGridController>::DestroyInstance();
        CBBusinessSettings::GetInstance()->DeleteModel();
        CSTSetupWindow::s_eCurrentScreen = 0;
        CSTSetupWindow::s_eForcedNextScreen = -1;
        CSTResultsWindow::s_eCurrentScreen = 0;
        CSTResultsWindow::s_eForcedNextScreen = -1;
    }

    // Text n reads "text n"; the model's texts with a limit keep their marker.
    static QMap<int, QString> Texts()
    {
        QMap<int, QString> texts;
        for (int n : { 1603, 1604, 1605, 1606, 1607, 1608, 1609, 1610, 1611, 1612, 1879, 1880, 2189, 2190, 2191, 2195,
                 2355, 2356, 2441, 2754, 3052, 3078, 3356, 3357, 3539, 3560, 3561, 3562, 5002, 5051, 5053, 5160,
                 5194, 5239, 5257, 5272, 5273, 5274, 5407, 5408 })
            texts.insert(n, QString("text %1").arg(n));
        for (int n = 5099; n <= 5149; ++n)
            texts.insert(n, QString("text %1").arg(n));
        for (int n = 5195; n <= 5213; ++n)
            texts.insert(n, QString("text %1").arg(n));
        for (int n = 10001; n <= 10028; ++n) {
            const bool withLimit = n == 10006 || n == 10007 || (n >= 10013 && n <= 10020) || n == 10026;
            texts.insert(n, withLimit ? QString("text %1 %2").arg(n).arg("%1") : QString("text %1").arg(n));
        }
        return texts;
    }
    static QString Text(int number) { return QString("text %1").arg(number); }

    CSAApplicationProfile* Profile() { return CJXSingleton<CSAApplicationProfile>::GetInstance(); }
    void SetProfileText(const char* key, const QString& value)
    {
        Profile()->SetParam(key, value);
        Profile()->StoreAllChangedParams();
    }
    // A fresh profile on a settings file with only these keys.
    void UseSettings(const QMap<QString, QString>& keys)
    {
        CJXSingleton<CSAApplicationProfile>::DestroyInstance();
        QFile::remove(m_dataDir + "/settings.ini");
        for (auto it = keys.begin(); it != keys.end(); ++it)
            SetProfileText(it.key().toLatin1().constData(), it.value());
        Profile();
    }

    // A device of the test family of the given type on channel 0.
    // The test family answers for the device type.
    void InstallFamily(int type)
    {
        devtest::TestDeviceScript script;
        script.reportedType = CMDCommon::EDeviceType(type);
        families.Install(CMDCommon::EDeviceType(type), script);
    }
    void PutSensorOnChannel(int type)
    {
        InstallFamily(type);
        const int id = CMDSensorModel::GetInstance()->AddDevice(CMDCommon::EDeviceType(type), CJXPort::PORT_RS232_1);
        ASSERT_GE(id, 0);
        ASSERT_TRUE(CMDSensorModel::GetInstance()->AssignChannelToInterface(0, id));
    }
    // Device type on channel 0, -1 without one.
    static int ChannelDeviceType()
    {
        CMDDeviceInterface* sensor = CMDSensorModel::GetInstance()->GetInterfaceFromChannel(0);
        return sensor ? int(sensor->GetDeviceType()) : -1;
    }

    static CSTApplication* App() { return qobject_cast<CSTApplication*>(QCoreApplication::instance()); }
    static CWEGridController* Grid() { return CJXSingleton<CWEGridController>::GetInstance(); }
    // A line of `points` points over `length` millimetres.
    static void MakeLine(unsigned points, double length)
    {
        CBValue total;
        total = length;
        CBValue start;
        start = 0.0;
        ASSERT_TRUE(Grid()->CreateSingleLineGrid(points, total, start));
    }

    // The test window manager as the program's.
    StraightTestWindowManager* UseTestManager()
    {
        auto* manager = new StraightTestWindowManager;
        CJXWindowManager::s_pWindowManagerInstance = manager;
        return manager;
    }
    // Opens `id` as the window the user is on.
    static void StartOn(StraightTestWindowManager* manager, int id)
    {
        ASSERT_TRUE(manager->CJXWindowManager::SwitchToMethod(id, QVariant(), -1));
        manager->openings.clear();
    }
    // Sends the key to the widget and lets it act.
    static void Press(QWidget* target, int key)
    {
        CJXWidgetInterface::SendKeyEvent(target, key, 0);
        QCoreApplication::processEvents();
    }

    QString m_dataDir;

private:
    int m_savedStep = 1000;
    int m_savedDevicesWait = 4000;
};
