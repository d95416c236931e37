#pragma once

// The straightness program's tests: the shared levelling fixture with the
// program's own application object (StraightTestApplication.cpp), the device
// layer's test family on channel 0, the setup and results screen memory,
// and a window manager whose factory answers the screens of later work with
// recording test screens; a setup or results screen counts its redraws.

#include "apps/level/tests/LevelFixture.h"
#include "apps/straight/app/CSTApplication.h"
#include "apps/straight/app/CSTBusinessSettingsModel.h"
#include "apps/straight/app/CSTResultsWindow.h"
#include "apps/straight/app/CSTSetupWindow.h"
#include "apps/straight/app/CSTWindow.h"
#include "apps/straight/app/CSTWindowManager.h"
#include "basemodel/CBValue.h"
#include "common/CJXPort.h"
#include "devcore/framework/CMDSensorModel.h"
#include "devcore/tests/DeviceTestFamily.h"
#include "frame/app/CJXSensorApplication.h"
#include "frame/app/CJXWindow.h"
#include "frame/tests/ModalTestSupport.h"
#include "levelviews/CWEFileController.h"
#include "translate/CITranslator.h"

#include <gtest/gtest.h>

#include <QList>
#include <QMap>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QWidget>

template <class Base> using StraightTestScreen = LevelTestScreen<Base>;

class StraightTestSetupScreen : public LevelTestScreen<CSTSetupWindow> {
public:
    using LevelTestScreen<CSTSetupWindow>::LevelTestScreen;
    void UpdateSetupView() override { ++updates; }
    void InitializeSetupMenu(CJXMenu&) override { }
    void EditPointName(int) override { }
    void EditPointOffset(int) override { }
    void EditPointState(int) override { }
    void EditPointPosition(int) override { }
    int updates = 0;
};

class StraightTestResultsScreen : public LevelTestScreen<CSTResultsWindow> {
public:
    using LevelTestScreen<CSTResultsWindow>::LevelTestScreen;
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

struct StraightFixtureTraits {
    using Base = devtest::DeviceLayerTest;
    using Application = CSTApplication;
    using SettingsModel = CSTBusinessSettingsModel;
    static void SetUpProgram() { CJXSensorApplication::SetCurrentMeasurementChannel(CJXSensorApplication::CHANNEL_0); }
    static void ResetScreenMemory()
    {
        CSTSetupWindow::s_eCurrentScreen = 0;
        CSTSetupWindow::s_eForcedNextScreen = -1;
        CSTResultsWindow::s_eCurrentScreen = 0;
        CSTResultsWindow::s_eForcedNextScreen = -1;
    }
    static void AddTexts(QMap<int, QString>& texts)
    {
        for (int n : { 1879, 3356, 3357, 3560, 3561, 3562, 5051, 5160, 5194, 5239, 5257, 5272, 5273, 5274, 5407, 5408 })
            texts.insert(n, QString("text %1").arg(n));
        for (int n = 5099; n <= 5149; ++n)
            texts.insert(n, QString("text %1").arg(n));
        for (int n = 5195; n <= 5213; ++n)
            texts.insert(n, QString("text %1").arg(n));
    }
};

class StraightTest : public LevelTest<StraightFixtureTraits> {
protected:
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
};
