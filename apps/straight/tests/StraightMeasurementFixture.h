#pragma once

// The measurement screen's tests: the real screen (window 30001) made by the
// program's factory, the other screens as recording test screens, a test
// device of type 1 or 14 on channel 0 whose point answers the test writes,
// and every class-wide state of the screen and its controllers reset.

#include "apps/straight/tests/StraightFixture.h"

#include "apps/straight/measure/CSTMeasurement.h"
#include "apps/straight/measure/CSTMeasurementController.h"
#include "apps/straight/views/CSTLineMeasurementWidget.h"
#include "apps/level/tests/LevelMeasurementFixture.h"
#include "common/JXCommonValues.h"
#include "devcore/framework/CMDDevice.h"
#include "devcore/framework/CMDTask.h"
#include "frame/app/CJXApplication.h"
#include "frame/app/CJXStatusBarWidget.h"
#include "levelmodel/CBWFlamiroWork.h"
#include "levelmodel/CBWMeasurementParameters.h"
#include "levelmodel/CBWPoint.h"
#include "levelmodel/CBWSensorMeasurement.h"
#include "levelviews/CWEFileController.h"
#include "levelviews/CWEViewSingleLine.h"

#include <QDir>
#include <QTimer>

#include <functional>

class StraightMeasurementManager : public StraightTestWindowManager {
public:
    CJXWindow* CreateWindow(int id) override
    {
        if (id == 30001) {
            ++created[id];
            return CSTWindowManager::CreateWindow(id);
        }
        return StraightTestWindowManager::CreateWindow(id);
    }
    bool SwitchToMethod(int id, QVariant parameter, int leaving) override
    {
        switches << id;
        return StraightTestWindowManager::SwitchToMethod(id, parameter, leaving);
    }
    QList<int> switches;
};

using StraightMeasureBoxes = LevelMeasureBoxes;

class StraightMeasurementTest : public StraightTest, public LevelSensorAnswers {
protected:
    void SetUp() override
    {
        StraightTest::SetUp();
        QMap<int, QString> texts = Texts();
        for (int n :
            { 183, 269, 270, 271, 272, 1810, 1820, 1821, 1832, 1833, 1834, 1835, 1847, 1850, 1851, 1852, 1853,
                1854, 1855, 9022, 1934, 1938, 1939, 1940, 1950, 1955, 2344, 2801, 3557, 5002, 5068, 5070,
                5072, 5162, 5174, 5175, 5254, 5255, 5275, 5276, 5280, 5281, 5282, 5283, 5310, 5311, 5312 })
            texts.insert(n, Text(n));
        for (int n = 5150; n <= 5193; ++n)
            texts.insert(n, Text(n));
        k4test::UseEnglishTexts(texts);
        manager = new StraightMeasurementManager;
        LevelStartMeasurementTest<CSTMeasurement>(manager);
    }
    void TearDown() override
    {
        LevelEndMeasurementTest(screen);
        StraightTest::TearDown();
    }
    // A test device of the type on channel 0 that takes points.
    devtest::TestDeviceController* PutPointSensor(int type)
    {
        using namespace JXCommonValues;
        devtest::TestDeviceScript script;
        script.reportedType = CMDCommon::EDeviceType(type);
        CJXValueSet coordinates;
        coordinates << MD_VALUE_AVERAGED_POINT_X << MD_VALUE_AVERAGED_POINT_Y;
        for (int axis : { 0, 1, 2 })
            script.takeMask[axis] << coordinates << MD_VALUE_VERSION << MD_VALUE_SERIAL_NUMBER;
        script.specificMask[CMDCommon::SPECIFIC_MASK_COORDINATES] = coordinates;
        families.Install(CMDCommon::EDeviceType(type), script);
        const int id
            = CMDSensorModel::GetInstance()->AddDevice(CMDCommon::EDeviceType(type), CJXPort::PORT_RS232_1);
        EXPECT_GE(id, 0);
        EXPECT_TRUE(CMDSensorModel::GetInstance()->AssignChannelToInterface(0, id));
        device = devtest::TestControllerOf(id);
        return device;
    }

    // A line of `points` points, 100 mm apart, focused on `focused`.
    static void Line(unsigned points, int focused)
    {
        MakeLine(points, 100.0 * (points - 1));
        CWEViewSingleLine::GetInstance()->SetFocusedPosition(QPair<int, int>(focused, 0));
    }
    static CBWMeasurementParameters& Parameters()
    {
        return Grid()->GetWork()->GetParameters().m_MeasurementParameters;
    }
    static CBWPoint* Point(int i) { return Grid()->GetPoint(i, 0); }
    static int Focused() { return CWEViewSingleLine::GetInstance()->GetFocusedPosition().first; }

    // The screen opened as the window manager opens it; the sensor reports ready.
    CSTMeasurement* Open(bool ready = true)
    {
        EXPECT_TRUE(
            manager->CJXWindowManager::SwitchToMethod(CSTWindowManager::WINDOW_MEASUREMENT, QVariant(), -1));
        screen = dynamic_cast<CSTMeasurement*>(manager->Cached(CSTWindowManager::WINDOW_MEASUREMENT));
        if (!screen)
            return nullptr;
        QApplication::setActiveWindow(screen);
        k4test::WaitFor([this] { return screen->m_pLineControl->hasFocus(); });
        if (ready) {
            Controller()->SetSensorStateOk(true);
            Controller()->SetState(CJXMeasurementController::SMS_READY);
        }
        return screen;
    }
    CSTMeasurementController* Controller() { return screen->GetCurrentMeasurementController(); }

    // Enter on the line view; true once the device has the new point request.
    bool Measure()
    {
        const int before = PointRequests().size();
        Press(screen->m_pLineControl, 0x3008);
        return WaitForPointRequests(before + 1);
    }

    struct Answer {
        double x0, y0, x1, y1;
        QList<unsigned> statusBits;
    };
    // Writes the answer to the last point request and delivers its event
    // to the screen as the application does.
    void AnswerLastRequest(const Answer& answer)
    {
        CMDTask task;
        if (FileLastAnswer({ answer.x0, answer.y0, answer.x1, answer.y1 }, 0.0, answer.statusBits, task))
            screen->OnSensor(device->Device().GetId(), task.m_iTaskId, task.m_ValueSet, true);
    }

    // What the levelling programs' shared cases ask of this program.
    static void GridFocusedOnFirstPoint() { Line(3, 0); }
    void AnswerY(double y) { AnswerLastRequest({ -999.666, y, -999.666, -999.666, {} }); }

    static CBWSensorMeasurement* Reading(int point, int index)
    {
        return dynamic_cast<CBWSensorMeasurement*>(Point(point)->GetMeasurementAt(index));
    }

    StraightMeasurementManager* manager = nullptr;
    CSTMeasurement* screen = nullptr;
};

struct StraightMeasurementTraits {
    using Fixture = StraightMeasurementTest;
    static bool QuestionOpen(const CSTMeasurementController& controller) { return controller.m_bQuestionOpen; }
};
