/*
 * Tests the Gyrenta XY view, which shows two laser planes, each with X and Y values and a dot in
 * its own position widget, plus a line drawn between the two dots. The fixture opens a
 * CMSXYViewGyrenta on a scripted cable sensor and installs English texts in which chosen text ids
 * read as their own number. It compares dots with a reference position widget of the same size and
 * range. The tests feed points, laser and device reports and keys straight to the view, then check
 * labels, dots, the status lamp, menu ids, sensor hand-over, cable probing and averaging answers.
 */
#include "common/JXCommonValues.h"
#include "devcore/framework/CMDAutoDetectionController.h"
#include "devcore/framework/CMDTask.h"
#include "devcore/framework/CMDSensorPointData.h"
#include "devscreens/CMSXYViewGyrenta.h"
#include "devscreens/tests/MeasurementViewFixture.h"
#include "frame/popups/CJXListWidget.h"
#include "frame/popups/CJXMenu.h"
#include "frame/popups/CJXSensorListPopup.h"
#include "frame/widgets/CJXLaserStatusWidget.h"
#include "frame/widgets/CJXVectorLaserPositionWidget.h"
#include "frame/tests/ModalTestSupport.h"
#include "tests/support/EnglishTexts.h"

#include <gtest/gtest.h>

#include <QColor>
#include <QImage>
#include <QLabel>
#include <QList>
#include <QMap>
#include <QObject>
#include <QPoint>
#include <QString>
#include <QVariant>

#include <atomic>
#include <functional>
#include <tuple>
#include <vector>
#include <memory>

using namespace JXCommonValues;

namespace {

// The view treats this value as an undefined coordinate; the XY view tests use the same number.
const double XYGT_UNDEFINED = -999.666;

// Builds a point with (x1, y1) on plane 0 and (x2, y2) on plane 1, the two planes the view shows.
CMDSensorPointData XygtPoint(double x1, double y1, double x2, double y2)
{
    CMDSensorPointData point;
    point.SetX(x1, CMDSensorPointData::PLANE_NUMBER_0);
    point.SetY(y1, CMDSensorPointData::PLANE_NUMBER_0);
    point.SetX(x2, CMDSensorPointData::PLANE_NUMBER_1);
    point.SetY(y2, CMDSensorPointData::PLANE_NUMBER_1);
    return point;
}

// Records the cable detection it is asked for and detects nothing.
class XygtScanRecorder : public CMDAutoDetectionController {
public:
    // Keeps the port of the requested task and returns 0 without using the connection, so no
    // sensor is ever found.
    int ExecuteTask(const CMDTask& task, CMDActiveConnectionManager&) override
    {
        port = int(task.m_ePort);
        return 0;
    }
    // Starts at -1 so a wait can tell whether any task has arrived. It is atomic because
    // ExecuteTask writes it while the test polls it.
    std::atomic<int> port { -1 };
};

} // namespace

class XYViewGyrentaTest : public MeasurementViewFixture {
protected:
    void SetUp() override
    {
        MeasurementViewFixture::SetUp();
        // Each listed text id reads as T followed by its number, so a test can tell which text a
        // label shows without the real wording.
        QMap<int, QString> texts = Texts();
        for (int text : { 3201, 3393, 3477, 3478, 3479, 3480, 3481, 3482, 3483, 3484 })
            texts.insert(text, QString("T%1").arg(text));
        // 3394 keeps a placeholder, so a test can see that an argument was filled in.
        texts.insert(3394, "T3394 %1");
        texts.insert(261, "mm");
        k4test::UseEnglishTexts(texts);
        // Every test starts with the program's averaging at 2.0.
        CJXSensorApplication::s_dAveraging = 2.0;
    }
    void TearDown() override
    {
        // The view is destroyed before the fixture tears down, while the sensor and screen it uses
        // still exist.
        view.reset();
        MeasurementViewFixture::TearDown();
    }
    void Open(CMDCommon::EDeviceType type = CMDCommon::DEVICE_TYPE_GYRENTA, const QVariant& parameter = QVariant())
    {
        // The device is kept because ExpectedDot reads its area.
        device = PutCableSensor(ScriptOf(type));
        view.reset(new CMSXYViewGyrenta(nullptr, Qt::WindowFlags()));
        OpenScreen(view.get(), parameter);
    }
    // Reads where the widget put its laser dot. The tests expect (-100, -100) when no dot is
    // shown.
    static QPoint Dot(CJXVectorLaserPositionWidget* widget)
    {
        int x = 0;
        int y = 0;
        widget->GetLaserDotPosition(x, y);
        return QPoint(x, y);
    }
    // Where a view of the same size and range puts a dot at (x, y).
    QPoint ExpectedDot(double x, double y)
    {
        // A separate widget with the view's size and display range, so its dot shows where the
        // view's first plane should put it.
        CJXVectorLaserPositionWidget reference(nullptr);
        reference.setGeometry(view->m_pLaserPosition1->geometry());
        const QRect r = view->m_pLaserPosition1->geometry();
        reference.resize(r.size());
        // Half the area at the end position, times 1.1, gives the range on each side of the centre
        // that the view is expected to use.
        reference.SetDisplayMaxValues(
            device->Device().GetAreaWidth(CMDCommon::LASER_POSITION_END) / 2.0 * 1.1,
            device->Device().GetAreaHeight(CMDCommon::LASER_POSITION_END) / 2.0 * 1.1);
        reference.SetLaserPosition(x, y, CJXLaserPositionWidget::TRACINGCOLOR);
        return Dot(&reference);
    }
    QList<int> MenuIds() { return k4test::MenuIds(view.get()); }

    std::unique_ptr<CMSXYViewGyrenta> view;
    devtest::TestDeviceController* device = nullptr;
};

TEST_F(XYViewGyrentaTest, BothPlanesUnscaledWithYReversed)
{
    Open();
    // Opening connects the view to its controller exactly once.
    EXPECT_EQ(view->GetController().GetViewCount(), 1);
    // Y is negated on both planes: plane 0's 2.0 shows as -2.00 and plane 1's -1.0 as 1.00. Unlike
    // the XY view, values are not halved.
    view->UpdatePointCoordinates(XygtPoint(3.0, 2.0, 1.0, -1.0));
    EXPECT_EQ(view->m_pLX1Value->text(), "3.00 mm");
    EXPECT_EQ(view->m_pLY1Value->text(), "-2.00 mm");
    EXPECT_EQ(view->m_pLX2Value->text(), "1.00 mm");
    EXPECT_EQ(view->m_pLY2Value->text(), "1.00 mm");
    // The dot uses the negated Y, and the EXPECT_NE catches a dot drawn with the raw Y.
    EXPECT_EQ(Dot(view->m_pLaserPosition1), ExpectedDot(3.0, -2.0));
    EXPECT_NE(Dot(view->m_pLaserPosition1), ExpectedDot(3.0, 2.0));

    // A plane-0 Y the sensor could not measure: dashes, no dot, no line.
    view->UpdatePointCoordinates(XygtPoint(3.0, -8.192, 1.0, -1.0));
    EXPECT_EQ(view->m_pLX1Value->text(), "--- mm");
    EXPECT_EQ(view->m_pLY1Value->text(), "--- mm");
    // Only plane 0 loses its dot; plane 1 keeps its dot and its value.
    EXPECT_EQ(Dot(view->m_pLaserPosition1), QPoint(-100, -100));
    EXPECT_NE(Dot(view->m_pLaserPosition2), QPoint(-100, -100));
    EXPECT_EQ(view->m_pLX2Value->text(), "1.00 mm");
    // The blend line is a pixmap, and any pixel with alpha above zero would mean a drawn line.
    const QImage line = view->m_pLBlendLine->pixmap()->toImage();
    bool anyRed = false;
    for (int y = 0; y < line.height() && !anyRed; ++y)
        for (int x = 0; x < line.width() && !anyRed; ++x)
            anyRed = line.pixelColor(x, y).alpha() > 0;
    EXPECT_FALSE(anyRed);
}

TEST_F(XYViewGyrentaTest, TheBlendLineJoinsBothDots)
{
    Open();
    // (-3, -3) and (3, 3) put the dots far apart, so the line between them crosses open space.
    view->UpdatePointCoordinates(XygtPoint(-3.0, -3.0, 3.0, 3.0));
    const QPoint dot1 = Dot(view->m_pLaserPosition1);
    const QPoint dot2 = Dot(view->m_pLaserPosition2);
    ASSERT_NE(dot1, QPoint(-100, -100));
    ASSERT_NE(dot2, QPoint(-100, -100));
    // In window coordinates, halfway between the dots.
    const QPoint a = view->m_pLaserPosition1->pos() + dot1;
    const QPoint b = view->m_pLaserPosition2->pos() + dot2;
    const QPoint middle = (a + b) / 2;
    const QImage shot = view->grab().toImage();
    // A five-pixel vertical window around the point absorbs rounding in the line's path.
    auto redNear = [&shot](const QPoint& at) {
        for (int dy = -2; dy <= 2; ++dy) {
            const QColor c = shot.pixelColor(at + QPoint(0, dy));
            if (c.red() > 200 && c.green() < 60 && c.blue() < 60)
                return true;
        }
        return false;
    };
    EXPECT_TRUE(redNear(middle));
    // The point a quarter of the way from a to b must lie on the line as well.
    EXPECT_TRUE(redNear((a * 3 + b) / 4));
    // Off the line, no red.
    EXPECT_FALSE(redNear(middle + QPoint(0, 25)));
    // Without the second dot the line goes.
    view->UpdatePointCoordinates(XygtPoint(-3.0, -3.0, XYGT_UNDEFINED, 3.0));
    // The same middle point is sampled again with the second plane undefined.
    const QImage after = view->grab().toImage();
    bool red = false;
    for (int dy = -2; dy <= 2; ++dy) {
        const QColor c = after.pixelColor(middle + QPoint(0, dy));
        red = red || (c.red() > 200 && c.green() < 60 && c.blue() < 60);
    }
    EXPECT_FALSE(red);
}

TEST_F(XYViewGyrentaTest, AbsoluteModeTakesEachPlanesBeginFromItsOwnFirstPoint)
{
    Open();
    // The key toggles absolute mode and switches the value names to texts 3481 to 3484.
    view->OnHardKey(0x3008);
    ASSERT_TRUE(view->IsAbsoluteMode());
    EXPECT_EQ(view->m_pLX1Name->text(), "T3481");
    EXPECT_EQ(view->m_pLY2Name->text(), "T3484");
    // Plane 1 undefined at first: only plane 0 takes its begin now.
    view->UpdatePointCoordinates(XygtPoint(1.0, 1.0, XYGT_UNDEFINED, 0.0));
    EXPECT_EQ(view->m_pLX1Value->text(), "--- mm");
    // Plane 0's begin is (1, 1), so (2, 3) shows 1.00 and, with Y negated, -2.00. Plane 1's first
    // defined point, (5, 5), becomes its begin and shows dashes.
    view->UpdatePointCoordinates(XygtPoint(2.0, 3.0, 5.0, 5.0));
    EXPECT_EQ(view->m_pLX1Value->text(), "1.00 mm");
    EXPECT_EQ(view->m_pLY1Value->text(), "-2.00 mm");
    EXPECT_EQ(view->m_pLX2Value->text(), "--- mm");
    // Against plane 1's begin (5, 5): X is 6 - 5 = 1.00, and Y is 4 - 5 = -1, negated to 1.00.
    view->UpdatePointCoordinates(XygtPoint(2.0, 3.0, 6.0, 4.0));
    EXPECT_EQ(view->m_pLX2Value->text(), "1.00 mm");
    EXPECT_EQ(view->m_pLY2Value->text(), "1.00 mm");
    // The view still shows the display coordinates.
    EXPECT_EQ(Dot(view->m_pLaserPosition1), ExpectedDot(2.0, -3.0));

    // Pressed again, the key turns absolute mode off: the names return to the normal texts and the
    // values are raw, so X2 shows 6.00.
    view->OnHardKey(0x3008);
    EXPECT_FALSE(view->IsAbsoluteMode());
    EXPECT_EQ(view->m_pLX1Name->text(), "T3477");
    EXPECT_EQ(HintText(), "Absolute off");
    view->UpdatePointCoordinates(XygtPoint(2.0, 3.0, 6.0, 4.0));
    EXPECT_EQ(view->m_pLX2Value->text(), "6.00 mm");
}

TEST_F(XYViewGyrentaTest, TheMenuSlowsTheEventsWhileItIsOpen)
{
    Open();
    // The normal interval is checked not to be 4.0, so the value seen while the menu is open must
    // come from the menu.
    const double usual = view->GetController().GetAutomaticEventsTiming(nullptr);
    ASSERT_NE(usual, 4.0);
    double whileOpen = 0.0;
    QObject context;
    // Runs once the menu's modal loop starts: it samples the timing, then posts a key that closes
    // the menu.
    k4test::WhenModalRuns<CJXMenu>(&context, [&](CJXMenu* menu) {
        whileOpen = view->GetController().GetAutomaticEventsTiming(nullptr);
        k4test::PostKeys(menu, { 0x3009 });
    });
    // ShowMenu returns only after the menu closes, so the timing read afterward is the restored
    // one.
    view->ShowMenu(false);
    EXPECT_DOUBLE_EQ(whileOpen, 4.0);
    EXPECT_DOUBLE_EQ(view->GetController().GetAutomaticEventsTiming(nullptr), usual);
    // Entry 0 is listed only while averaging changes are allowed.
    EXPECT_EQ(MenuIds(), (QList<int> { 0, 1, 2 }));
    CMSXYViewController::AllowAveragingChange(false);
    EXPECT_EQ(MenuIds(), (QList<int> { 1, 2 }));
}

TEST_F(XYViewGyrentaTest, AnUnknownSensorClearsWarnsAndProbesOnlyWhenNothingElseOwnsTheScreen)
{
    Open();
    // Installed as the detection instance so that a probe reaches the recorder instead of real
    // ports.
    auto* recorder = new XygtScanRecorder;
    CMDAutoDetectionController::s_pInstancePrivate = recorder;
    CJXSensorApplication::s_iAutodetectionEventId = 55;
    // Probing is enabled, so only the open message box can hold it back.
    CMSMeasurementView::AllowCableProbing(true);
    // Values are set first so the test can see them cleared.
    view->UpdatePointCoordinates(XygtPoint(3.0, 2.0, 1.0, 1.0));
    view->UpdateSensorAngle(12.0);
    ASSERT_NE(view->m_pLX1Value->text(), "--- mm");

    // While a message box is up: warned, cleared, not probed.
    QObject context;
    // The unknown-sensor report arrives while the box below is modal, and then a key closes the
    // box.
    k4test::WhenModalRuns<CJXMessageBox>(&context, [&](CJXMessageBox* box) {
        view->UpdateDeviceStatus(CMDCommon::DEVICE_STATUS_UNKNOWN_SENSOR);
        k4test::PostKeys(box->m_pLWList, { 0x3008 });
    });
    // Info returns only after the box closes, so the checks that follow see the effects of the
    // report made while it was open.
    CJXMessageBox::Info(view.get(), "busy", -1, false);
    for (QLabel* label : { view->m_pLX1Value, view->m_pLY1Value, view->m_pLX2Value, view->m_pLY2Value })
        EXPECT_EQ(label->text(), "--- mm");
    EXPECT_TRUE(view->m_pLAngle->text().startsWith("---"));
    EXPECT_TRUE(view->m_pLTemperature->text().startsWith("---"));
    EXPECT_EQ(Dot(view->m_pLaserPosition1), QPoint(-100, -100));
    EXPECT_EQ(HintText(), "Unknown sensor");
    // 0 shows that no detection started while the box owned the screen.
    EXPECT_EQ(CMDSensorModel::GetInstance()->GetAutodetectionStatus(), 0);

    // Nothing else owns the screen: the cable is probed.
    view->UpdateDeviceStatus(CMDCommon::DEVICE_STATUS_UNKNOWN_SENSOR);
    EXPECT_NE(CMDSensorModel::GetInstance()->GetAutodetectionStatus(), 0);
    // The test waits for the probe instead of checking at once, and the probe must use the first
    // RS232 port.
    ASSERT_TRUE(k4test::WaitFor([recorder] { return recorder->port.load() != -1; }));
    EXPECT_EQ(recorder->port.load(), int(CJXPort::PORT_RS232_1));
}

TEST_F(XYViewGyrentaTest, ABrixelSensorHandsOverToTheXYView)
{
    // 30001 is the view's parameter, which must be passed on at hand-over.
    Open(CMDCommon::DEVICE_TYPE_GYRENTA, QVariant(30001));
    // The current sensor again: nothing.
    view->ChangeSensor(CMDSensorModel::GetInstance()->GetChannelInterfaceId(0));
    EXPECT_TRUE(manager.switchedTo.isEmpty());
    // A Brixel registered on the second RS232 port gets an id other than the current sensor's.
    const int brixel = Register(CMDCommon::DEVICE_TYPE_BRIXEL, CJXPort::PORT_RS232_2);
    ASSERT_GE(brixel, 0);
    view->ChangeSensor(brixel);
    // Changing to the Brixel switches to window 40000 and passes on the view's own parameter.
    ASSERT_EQ(manager.switchedTo, QList<int> { 40000 });
    EXPECT_EQ(manager.parameters.last(), QVariant(30001));
}

TEST_F(XYViewGyrentaTest, AnAveragingAnswerIsCheckedAndShown)
{
    // A Brixel on the channel confirms any averaging at once.
    Open(CMDCommon::DEVICE_TYPE_BRIXEL);
    // 77 marks the averaging event being waited for, and an event with that id answers it.
    CJXSensorApplication::AveragingEventId(77);
    view->OnSensor(device->Device().GetId(), 77, CJXValueSet(), true);
    // After the answer the id falls back to -1001, the same value the XY view tests find right
    // after opening.
    EXPECT_EQ(CJXSensorApplication::AveragingEventId(), -1001);
    // The hint uses text 3394 with its placeholder filled, so only the fixed prefix is compared.
    EXPECT_TRUE(HintText().startsWith("T3394 ")) << HintText().toStdString();
}

TEST_F(XYViewGyrentaTest, LaserAndDeviceReportsFollowTheGyrentaRules)
{
    Open();
    // Each helper returns a callable, so reports of two kinds fit in one table.
    auto position = [this](CMDCommon::ELaserPosition p) { return [this, p] { view->UpdateLaserPosition(p); }; };
    auto status = [this](CMDCommon::ELaserStatus s) { return [this, s] { view->UpdateLaserStatus(s); }; };
    // Each report with the lamp's text and whether the lamp stays lit after it.
    const std::vector<std::tuple<std::function<void()>, QString, bool>> reports = {
        { position(CMDCommon::LASER_POSITION_OFF), "Laser off", true },
        { position(CMDCommon::LASER_POSITION_OK), "OK", false },
        { position(CMDCommon::LASER_POSITION_END), "Laser at the end", false },
        // A bad angle has its own text here, not the laser-off one.
        { position(CMDCommon::LASER_POSITION_BAD_ANGLE), "T3201", true },
        { status(CMDCommon::LASER_STATUS_ABMIENT_ERROR), "Too much light", true },
        // The range ends are no laser-off here.
        { status(CMDCommon::LASER_STATUS_END1_ERROR), "Laser at the end", false },
        { status(CMDCommon::LASER_STATUS_TRANSMISSION_ERROR), "Too weak", true },
        { status(CMDCommon::LASER_STATUS_END2_ERROR), "Laser at the end", false },
        { status(CMDCommon::LASER_STATUS_INTERUPTED), "Laser off", true } };
    // The reports run in order on one view, and the index in a failure message names the row.
    for (size_t i = 0; i < reports.size(); ++i) {
        std::get<0>(reports[i])();
        EXPECT_EQ(view->m_pLaserStatus->GetText(), std::get<1>(reports[i])) << i;
        EXPECT_EQ(view->m_pLaserStatus->IsSteady(), std::get<2>(reports[i])) << i;
    }
    // With no position, the lamp goes back to its initializing state.
    view->UpdateLaserPosition(CMDCommon::LASER_POSITION_NONE);
    EXPECT_TRUE(view->m_pLaserStatus->IsInitializing());

    // A sensor switched off keeps the last values; a sensor error empties them.
    view->UpdatePointCoordinates(XygtPoint(3.0, 2.0, 1.0, 1.0));
    view->UpdateSensorAngle(12.0);
    const QString angle = view->m_pLAngle->text();
    // Device off shows Sensor off and removes the dot, but keeps the values and the angle.
    view->UpdateDeviceStatus(CMDCommon::DEVICE_STATUS_DEVICE_OFF);
    EXPECT_EQ(view->m_pLaserStatus->GetText(), QString("Sensor off"));
    EXPECT_EQ(view->m_pLX1Value->text(), "3.00 mm");
    EXPECT_EQ(view->m_pLAngle->text(), angle);
    EXPECT_EQ(Dot(view->m_pLaserPosition1), QPoint(-100, -100));
    // An inclinometer error clears only the angle; a coordinate error then clears the positions.
    view->UpdateDeviceStatus(CMDCommon::DEVICE_STATUS_INCLINOMETER_ERROR);
    EXPECT_TRUE(view->m_pLAngle->text().startsWith("---"));
    EXPECT_EQ(view->m_pLX1Value->text(), "3.00 mm");
    view->UpdateDeviceStatus(CMDCommon::DEVICE_STATUS_COORDINATE_ERROR);
    EXPECT_EQ(view->m_pLX1Value->text(), "--- mm");
    // New values are set first, so the test can see the sensor error clear plane 2 as well.
    view->UpdatePointCoordinates(XygtPoint(3.0, 2.0, 1.0, 1.0));
    view->UpdateDeviceStatus(CMDCommon::DEVICE_STATUS_SENSOR_ERROR);
    EXPECT_EQ(view->m_pLaserStatus->GetText(), QString("Sensor error"));
    EXPECT_EQ(view->m_pLX2Value->text(), "--- mm");
    // Booting returns the lamp to its initializing state.
    view->UpdateDeviceStatus(CMDCommon::DEVICE_STATUS_DEVICE_BOOTING);
    EXPECT_TRUE(view->m_pLaserStatus->IsInitializing());
}
