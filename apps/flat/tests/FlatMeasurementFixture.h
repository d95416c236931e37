#pragma once

// The measurement screen's tests: the real screen (window 30001) made by the
// program's factory over the surface fixture's pictures, the other screens
// as recording test screens, a test device on channel 0 whose point answers
// the test writes, and every class-wide state of the screen and its
// controllers reset.

#include "apps/flat/tests/FlatSurfaceFixture.h"

#include "apps/flat/measure/CFLMeasurement.h"
#include "apps/flat/measure/CFLMeasurementController.h"
#include "apps/flat/measure/CFLMeasurementManualController.h"
#include "apps/flat/views/CFLSurfaceMeasurementWidget.h"
#include "apps/level/tests/LevelMeasurementFixture.h"
#include "common/JXCommonValues.h"
#include "devcore/framework/CMDDevice.h"
#include "devcore/framework/CMDSensorModel.h"
#include "devcore/framework/CMDTask.h"
#include "devcore/tests/DeviceTestFamily.h"
#include "frame/app/CJXApplication.h"
#include "frame/app/CJXStatusBarWidget.h"
#include "levelmodel/CBWFlamiroWork.h"
#include "levelmodel/CBWMeasurementParameters.h"
#include "levelmodel/CBWPoint.h"
#include "levelmodel/CBWSensorMeasurement.h"
#include "levelviews/CWEFileController.h"
#include "levelviews/CWEViewRectangular.h"

#include <QDir>
#include <QTimer>

#include <functional>

// The device layer's set-up and clean-up as a part of the flatness fixture.
class FlatDeviceLayer : public devtest::DeviceLayerTest {
public:
    void Start() { SetUp(); }
    void Stop() { TearDown(); }
    devtest::TestFamilies& Families() { return families; }
    void TestBody() override { }
};

class FlatMeasurementManager : public FlatTestWindowManager {
public:
    FlatMeasurementManager() { screens.removeAll(30001); }
    bool SwitchToMethod(int id, QVariant parameter, int leaving) override
    {
        switches << id;
        return FlatTestWindowManager::SwitchToMethod(id, parameter, leaving);
    }
    QList<int> switches;
};

using FlatMeasureBoxes = LevelMeasureBoxes;

class FlatMeasurementTest : public FlatSurfaceTest, public LevelSensorAnswers {
protected:
    void SetUp() override
    {
        FlatSurfaceTest::SetUp();
        m_DeviceLayer.Start();
        m_savedDevicesWait = CJXSensorApplication::s_iDefaultDevicesWaitMs;
        CJXSensorApplication::s_iDefaultDevicesWaitMs = 0;
        CJXSensorApplication::SetCurrentMeasurementChannel(CJXSensorApplication::CHANNEL_0);
        QMap<int, QString> texts = Texts();
        for (int n : { 183, 269, 270, 271, 272, 1810, 1820, 1821, 1832, 1833, 1834, 1835, 1847, 1850, 1851, 1852,
                 1853, 1854, 1855, 9022, 1934, 1938, 1939, 1940, 1950, 1955, 2344, 2801, 5002, 5068, 5070, 5072,
                 5254, 5255, 5275, 5276, 5280, 5281, 5282, 5283, 5310, 5311, 5312, 5392, 5393, 5394, 9143 })
            texts.insert(n, Text(n));
        for (int n = 5099; n <= 5193; ++n)
            texts.insert(n, Text(n));
        k4test::UseEnglishTexts(texts);
        manager = new FlatMeasurementManager;
        LevelStartMeasurementTest<CFLMeasurement>(manager);
    }
    void TearDown() override
    {
        LevelEndMeasurementTest(screen);
        CJXSensorApplication::s_iDefaultDevicesWaitMs = m_savedDevicesWait;
        FlatSurfaceTest::TearDown();
        m_DeviceLayer.Stop();
    }
    // A test device of the type on channel 0 that takes points.
    devtest::TestDeviceController* PutPointSensor(int type = 1)
    {
        using namespace JXCommonValues;
        devtest::TestDeviceScript script;
        script.reportedType = CMDCommon::EDeviceType(type);
        CJXValueSet coordinates;
        coordinates << MD_VALUE_AVERAGED_POINT_X << MD_VALUE_AVERAGED_POINT_Y;
        for (int axis : { 0, 1, 2 })
            script.takeMask[axis] << coordinates << MD_VALUE_VERSION << MD_VALUE_SERIAL_NUMBER;
        script.specificMask[CMDCommon::SPECIFIC_MASK_COORDINATES] = coordinates;
        script.averagings << 1.0 << 2.0 << 4.0 << 8.0;
        m_DeviceLayer.Families().Install(CMDCommon::EDeviceType(type), script);
        const int id = CMDSensorModel::GetInstance()->AddDevice(CMDCommon::EDeviceType(type), CJXPort::PORT_RS232_1);
        EXPECT_GE(id, 0);
        EXPECT_TRUE(CMDSensorModel::GetInstance()->AssignChannelToInterface(0, id));
        device = devtest::TestControllerOf(id);
        return device;
    }

    // A surface of columns x rows points, focused on (column, row).
    static void Surface(unsigned columns, unsigned rows, QPair<int, int> focus)
    {
        MakeSurface(columns, rows, 100.0 * (columns - 1), 100.0 * (rows > 1 ? rows - 1 : 1));
        CWEViewRectangular::GetInstance()->SetFocusedPosition(focus);
    }
    static CBWMeasurementParameters& Parameters() { return Grid()->GetWork()->GetParameters().m_MeasurementParameters; }
    static CBWPoint* Point(int column, int row) { return Grid()->GetPoint(column, row); }
    static QPair<int, int> Focused() { return CWEViewRectangular::GetInstance()->GetFocusedPosition(); }
    // Automatic routing on, along the given moves.
    static void Route(CBWMeasurementParameters::ERouteMode primary, CBWMeasurementParameters::ERouteMode secondary)
    {
        Parameters().SetAutoRoutingEnabled(true);
        Parameters().SetPrimaryMove(primary);
        Parameters().SetSecondaryMove(secondary);
    }

    // The screen opened as the window manager opens it; the sensor reports ready.
    CFLMeasurement* Open(bool ready = true)
    {
        EXPECT_TRUE(
            manager->CJXWindowManager::SwitchToMethod(CFLWindowManager::WINDOW_MEASUREMENT, QVariant(), -1));
        screen = dynamic_cast<CFLMeasurement*>(manager->Cached(CFLWindowManager::WINDOW_MEASUREMENT));
        if (!screen)
            return nullptr;
        QApplication::setActiveWindow(screen);
        k4test::WaitFor([this] { return screen->m_pSurfaceControl->hasFocus(); });
        if (ready && !CFLMeasurement::s_bManualMeasurement) {
            Controller()->SetSensorStateOk(true);
            Controller()->SetState(CJXMeasurementController::SMS_READY);
        }
        return screen;
    }
    CFLMeasurementController* Controller() { return screen->GetCurrentMeasurementController(); }

    // Enter on the surface; true once the device has the new point request.
    bool Measure()
    {
        const int before = PointRequests().size();
        Press(screen->m_pSurfaceControl, 0x3008);
        return WaitForPointRequests(before + 1);
    }

    struct Answer {
        double x, y;
        QList<unsigned> statusBits;
    };
    // Writes the answer to the last point request and delivers its event
    // to the screen as the application does; `deviceId` -1 is the device's own.
    void AnswerLastRequest(const Answer& answer, long deviceId = -1)
    {
        CMDTask task;
        if (FileLastAnswer({ answer.x, answer.y }, 12.0, answer.statusBits, task))
            screen->OnSensor(deviceId < 0 ? device->Device().GetId() : deviceId, task.m_iTaskId, task.m_ValueSet, true);
    }

    // What the levelling programs' shared cases ask of this program.
    static void GridFocusedOnFirstPoint() { Surface(3, 2, qMakePair(0, 0)); }
    void AnswerY(double y) { AnswerLastRequest({ -999.666, y, {} }); }

    static CBWSensorMeasurement* Reading(int column, int row, int index)
    {
        return dynamic_cast<CBWSensorMeasurement*>(Point(column, row)->GetMeasurementAt(index));
    }

    FlatMeasurementManager* manager = nullptr;
    CFLMeasurement* screen = nullptr;
    FlatDeviceLayer m_DeviceLayer;
    int m_savedDevicesWait = 4000;
};

struct FlatMeasurementTraits {
    using Fixture = FlatMeasurementTest;
    static bool QuestionOpen(const CFLMeasurementController& controller) { return controller.m_bQuestionOpen; }
    static void Store(CFLMeasurementController& controller) { controller.StoreMeasurement(); }
    static bool RunDeferred(CFLMeasurementController& controller) { return controller.ExecutePendingCommand(); }
    static void ShowTheResultsTableLast() { CFLResultsWindow::s_eCurrentScreen = CFLResultsWindow::RESULTS_TABLE; }
};
