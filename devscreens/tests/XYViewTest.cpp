/*
 * Tests the single-plane XY view CMSXYView and its CMSXYViewControl panel, opened on a scripted
 * sensor by the fixture's Open. Points, angles, laser and device reports, keys and menu entries
 * are fed to the view. The tests then read the panel labels, the laser position widget, the status
 * bar, hints, message boxes and the window manager's switches. Positions are averaged over the
 * program's averaging time, restarted on a jump or an undefined value, and shown halved, with one
 * more decimal at the high results resolution. Absolute mode shows positions less a begin taken
 * from the first defined point after it is switched on.
 */
#include "common/CJXSingleton.h"
#include "common/JXCommonValues.h"
#include "devcore/framework/CMDSensorPointData.h"
#include "devscreens/CMSXYView.h"
#include "devscreens/CMSXYViewControl.h"
#include "devcore/tests/ControllerTestSupport.h"
#include "devscreens/tests/MeasurementViewFixture.h"
#include "frame/app/CJXDORVCalibrationGuardian.h"
#include "frame/app/CSAApplicationProfile.h"
#include "frame/popups/CJXAveragingListPopup.h"
#include "frame/popups/CJXListWidget.h"
#include "frame/popups/CJXMenu.h"
#include "frame/popups/CJXPrismAdjustPopUp.h"
#include "frame/popups/CJXSensorListPopup.h"
#include "frame/tests/ModalTestSupport.h"
#include "frame/widgets/CDSDisplayScheme.h"
#include "frame/widgets/CJXLaserStatusWidget.h"
#include "frame/widgets/CJXPixmapFrame.h"
#include "frame/widgets/CJXVectorLaserPositionWidget.h"
#include "tests/support/ShippedTexts.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QColor>
#include <QDate>
#include <QDir>
#include <QImage>
#include <QLabel>
#include <QList>
#include <QObject>
#include <QPair>
#include <QPixmap>
#include <QSignalSpy>
#include <QStringList>
#include <QVariant>

#include <cmath>
#include <limits>
#include <memory>
#include <string>

using namespace JXCommonValues;

namespace {

// Marks an undefined coordinate or averaging throughout these tests.
const double XYT_UNDEFINED = -999.666;

// Builds a point with only plane 0 set, the one plane this view shows.
CMDSensorPointData XytPoint(double x, double y)
{
    CMDSensorPointData point;
    point.SetX(x, CMDSensorPointData::PLANE_NUMBER_0);
    point.SetY(y, CMDSensorPointData::PLANE_NUMBER_0);
    return point;
}

} // namespace

class XYViewTest : public MeasurementViewFixture {
protected:
    void SetUp() override
    {
        MeasurementViewFixture::SetUp();
        QMap<int, QString> texts = Texts();
        // Unit text id 261 reads millimetre; the checks below expect the view to show mill.
        texts.insert(261, "millimetre");
        // %1 is filled with the serial number given to UpdateCalibrationDate.
        texts.insert(3564, "Calibrate %1");
        k4test::UseEnglishTexts(texts);
        CJXSensorApplication::s_dAveraging = 2.0;
    }
    void TearDown() override
    {
        view.reset();
        // Both singletons are reset because tests change the results resolution and announce
        // calibrations through them.
        CJXSingleton<CJXDORVCalibrationGuardian>::DestroyInstance();
        CJXSingleton<CSAApplicationProfile>::DestroyInstance();
        MeasurementViewFixture::TearDown();
    }

    // The view of a sensor of the type on the cable port, opened.
    void Open(CMDCommon::EDeviceType type = CMDCommon::DEVICE_TYPE_BRIXEL, const QVariant& parameter = QVariant())
    {
        device = PutCableSensor(ScriptOf(type));
        // Each call builds a new view, so a test may open several times.
        view.reset(new CMSXYView);
        OpenScreen(view.get(), parameter);
    }

    // X and Y read the panel's position values as shown.
    QString X() const { return view->m_pStatus->m_pLXPositionValue->text(); }
    QString Y() const { return view->m_pStatus->m_pLYPositionValue->text(); }
    // Empty when the view has no title label.
    QString Title() const { return view->GetTitleLabel() ? view->GetTitleLabel()->text() : QString(); }
    QList<int> MenuIds() { return k4test::MenuIds(view.get()); }

    std::unique_ptr<CMSXYView> view;
    devtest::TestDeviceController* device = nullptr;
    // Parent of the modal hooks, so they live as long as the test.
    QObject m_context;
};

TEST_F(XYViewTest, TheFormAndTheOpenedLayout)
{
    // A view that was never opened shows the form's own geometry, which Open then changes.
    CMSXYView fresh;
    EXPECT_EQ(fresh.objectName(), QString("CMSXYView"));
    EXPECT_EQ(fresh.windowTitle(), QString("MyWindow"));
    EXPECT_EQ(fresh.m_pLaserPosition->geometry(), QRect(0, 97, 118, 96));
    // The status bar keeps the size of its pictures.
    EXPECT_EQ(fresh.m_pLaserStatus->pos(), QPoint(0, 0));
    EXPECT_EQ(fresh.m_pStatus->objectName(), QString("m_pStatus"));
    EXPECT_TRUE(fresh.inherits("CMSXYView"));
    // The view is both the generated form class and a measurement view.
    EXPECT_NE(fresh.qt_metacast("Ui::CMSXYView"), nullptr);
    EXPECT_NE(fresh.qt_metacast("CMSMeasurementView"), nullptr);

    // Set beforehand so the test can see Open reset both.
    CMSXYViewController::SetLastAveraging(3.2);
    CJXSensorApplication::AveragingEventId(12);
    Open();
    EXPECT_EQ(CMSXYViewController::GetLastAveraging(), XYT_UNDEFINED);
    EXPECT_EQ(CJXSensorApplication::AveragingEventId(), -1001);
    // The opened layout places the status bar, the position widget and the panel differently from
    // the fresh form.
    EXPECT_EQ(view->width(), 320);
    EXPECT_EQ(view->m_pLaserStatus->pos(), QPoint(5, 24));
    EXPECT_EQ(view->m_pLaserPosition->pos(), QPoint(3, 64));
    EXPECT_EQ(view->m_pStatus->geometry(), QRect(146, 34, 170, 157));
    EXPECT_EQ(Title(), QString("Sensor values"));
    EXPECT_EQ(view->m_pStatus->m_pLXPositionName->text(), QString("X"));
    EXPECT_EQ(view->m_pStatus->m_pLAveragingName->text(), QString("Average"));
    // With the Brixel, the temperature row is hidden and the serial number row shown.
    EXPECT_FALSE(view->m_pStatus->m_pLTemperatureName->isVisible());
    EXPECT_TRUE(view->m_pStatus->m_pLSerialNumberValue->isVisible());
    EXPECT_EQ(view->GetController().GetViewCount(), 1);
    // Open passes the program's averaging of 2.0 to the sensor controller.
    EXPECT_DOUBLE_EQ(CMDSensorController::GetAveragingLevel(), 2.0);
    EXPECT_TRUE(view->m_pLaserStatus->IsInitializing());

    // Opened again it is connected once.
    view->SelectCurrentController();
    view->SelectCurrentController();
    EXPECT_EQ(view->GetController().GetViewCount(), 1);

    // 16 is one of the bits in 92 (4 + 8 + 16 + 64), and closing must leave all of them off.
    view->SetLedsOn(16);
    view->WindowClose();
    EXPECT_EQ(view->GetController().GetViewCount(), 0);
    EXPECT_EQ(LedsOn() & 92, 0);
}

TEST_F(XYViewTest, PositionsAreAveragedAndUndefinedOnesShownAsDashes)
{
    Open();
    // Each update emits the averaged position before halving.
    QSignalSpy values(view.get(), &CMSXYView::signalValueChanged);
    view->UpdateLaserPosition(CMDCommon::LASER_POSITION_OK);
    view->UpdatePointCoordinates(XytPoint(1.0, 2.0));
    // 300 ms apart, both entries lie inside the 2.0 s averaging.
    clock.Advance(300);
    view->UpdatePointCoordinates(XytPoint(1.2, 2.2));
    // Half the averaged position, in hundredths of a millimetre.
    EXPECT_EQ(X(), QString("0.55"));
    EXPECT_EQ(Y(), QString("1.05"));
    // The unit text millimetre shows as its first four letters.
    EXPECT_EQ(view->m_pStatus->m_pLXPositionUnit->text(), QString("mill"));
    EXPECT_EQ(view->m_pStatus->m_pLAveragingValue->text(), QString("2.0 s"));
    ASSERT_EQ(values.size(), 2);
    // The signal carries the averaged 1.1 and 2.1 before halving.
    EXPECT_DOUBLE_EQ(values.last().at(0).toDouble(), 1.1);
    EXPECT_DOUBLE_EQ(values.last().at(1).toDouble(), 2.1);

    // A jump of more than 0.5 starts anew.
    view->UpdatePointCoordinates(XytPoint(1.2, 2.8));
    // 2.8 lies 0.7 from the average of 2.1, so the average restarts with 2.8 alone, halved to
    // 1.40.
    EXPECT_EQ(Y(), QString("1.40"));
    // Older entries than the averaging leave it.
    clock.Advance(2500);
    // At 2800 ms the entry from 300 ms is 2.5 s old, past the 2.0 s averaging, so X is 1.0 alone,
    // halved to 0.50.
    view->UpdatePointCoordinates(XytPoint(1.0, 2.6));
    EXPECT_EQ(X(), QString("0.50"));

    // Undefined or not a number in one coordinate: both dashes, the
    // undefined position goes on to the view and the signal.
    const double nan = std::numeric_limits<double>::quiet_NaN();
    // Each pair breaks one coordinate: undefined X, undefined Y, or NaN X.
    for (const auto& p : { qMakePair(XYT_UNDEFINED, 1.0), qMakePair(1.0, XYT_UNDEFINED), qMakePair(nan, 1.0) }) {
        view->UpdatePointCoordinates(XytPoint(p.first, p.second));
        EXPECT_EQ(X(), QString("---"));
        EXPECT_EQ(Y(), QString("---"));
        EXPECT_EQ(values.last().at(0).toDouble(), XYT_UNDEFINED);
        EXPECT_EQ(values.last().at(1).toDouble(), XYT_UNDEFINED);
        int dotX = 0;
        int dotY = 0;
        view->m_pLaserPosition->GetLaserDotPosition(dotX, dotY);
        // -100 means no dot is drawn.
        EXPECT_EQ(dotX, -100);
    }
    // The average started again.
    view->UpdatePointCoordinates(XytPoint(3.0, 3.0));
    // 3.0 alone, halved: no older entry survived the undefined points.
    EXPECT_EQ(X(), QString("1.50"));

    // Laser off: every point is undefined until the laser is back.
    view->UpdateLaserPosition(CMDCommon::LASER_POSITION_OFF);
    view->UpdatePointCoordinates(XytPoint(3.0, 3.0));
    EXPECT_EQ(X(), QString("---"));
    // A bad angle clears once; later points count again.
    view->UpdateLaserPosition(CMDCommon::LASER_POSITION_BAD_ANGLE);
    // The bad angle emptied the average, so 4.0 alone gives 2.00.
    view->UpdatePointCoordinates(XytPoint(4.0, 4.0));
    EXPECT_EQ(X(), QString("2.00"));
}

TEST_F(XYViewTest, TheAngleIsAveragedWithoutAThreshold)
{
    Open();
    view->UpdateSensorAngle(10.4);
    // (10.4 + 12.0) / 2 = 11.2, shown as 11.
    view->UpdateSensorAngle(12.0);
    // Cut to whole degrees.
    EXPECT_EQ(view->m_pStatus->m_pLAngleValue->text(), QString("11"));
    view->UpdateSensorAngle(XYT_UNDEFINED);
    EXPECT_EQ(view->m_pStatus->m_pLAngleValue->text(), QString("---"));
    view->UpdateSensorAngle(std::numeric_limits<double>::infinity());
    EXPECT_EQ(view->m_pStatus->m_pLAngleValue->text(), QString("---"));
    // 359 shows as 359 rather than averaged with 11.2, so the undefined readings emptied the angle
    // average.
    view->UpdateSensorAngle(359.0);
    EXPECT_EQ(view->m_pStatus->m_pLAngleValue->text(), QString("359"));
}

TEST_F(XYViewTest, AbsoluteModeShowsPositionsFromTheFirstAveragedOne)
{
    Open();
    view->UpdateLaserPosition(CMDCommon::LASER_POSITION_OK);
    view->UpdatePointCoordinates(XytPoint(1.0, 1.0));
    // Enter switches it on.
    EXPECT_TRUE(view->OnHardKey(0x3008));
    EXPECT_TRUE(view->IsAbsoluteMode());
    EXPECT_EQ(Title(), QString("Absolute values"));
    EXPECT_EQ(view->m_pStatus->m_pLXPositionName->text(), QString("X abs"));
    EXPECT_EQ(view->m_pStatus->m_pLYPositionName->text(), QString("Y abs"));
    EXPECT_EQ(HintText(), QString("Absolute on"));
    EXPECT_EQ(Hint()->GetTimeout(), 10);
    // No begin is taken yet, so the absolute values read dashes.
    EXPECT_EQ(X(), QString("---"));
    EXPECT_EQ(MenuIds().count(4), 1);

    // An undefined position takes no begin.
    view->UpdatePointCoordinates(XytPoint(XYT_UNDEFINED, 1.0));
    // An undefined X leaves the begin unset.
    EXPECT_EQ(view->GetBeginPositionX(), XYT_UNDEFINED);
    // The next defined one does, without coordinates.
    view->UpdatePointCoordinates(XytPoint(2.0, 3.0));
    EXPECT_EQ(view->GetBeginPositionX(), 2.0);
    EXPECT_EQ(view->GetBeginPositionY(), 3.0);
    // The position widget receives the begin as well, for its marker.
    EXPECT_TRUE(view->m_pLaserPosition->IsBeginValid());
    EXPECT_EQ(X(), QString("---"));
    EXPECT_EQ(Y(), QString("---"));
    clock.Advance(100);
    view->UpdatePointCoordinates(XytPoint(2.4, 2.6));
    // Averaged (2.2, 2.8) less the begin, halved.
    EXPECT_EQ(X(), QString("0.10"));
    EXPECT_EQ(Y(), QString("-0.10"));
    view->UpdatePointCoordinates(XytPoint(XYT_UNDEFINED, XYT_UNDEFINED));
    EXPECT_EQ(X(), QString("---"));

    // Enter again: back to normal.
    CJXHintWidget::HideMessage();
    EXPECT_TRUE(view->OnHardKey(0x3008));
    EXPECT_FALSE(view->IsAbsoluteMode());
    EXPECT_EQ(Title(), QString("Sensor values"));
    EXPECT_EQ(HintText(), QString("Absolute off"));
    EXPECT_FALSE(view->m_pLaserPosition->IsBeginValid());
    // Clear in normal mode does nothing.
    CJXHintWidget::HideMessage();
    // Clear is taken even when it has nothing to do, and raises no hint.
    EXPECT_TRUE(view->OnHardKey(0x300E));
    EXPECT_EQ(Hint(), nullptr);
    // Clear switches it off.
    view->SetAbsoluteMode(true);
    EXPECT_TRUE(view->OnHardKey(0x300E));
    EXPECT_FALSE(view->IsAbsoluteMode());
}

TEST_F(XYViewTest, TheLaserDotAndTheBeginMarkerAreDrawn)
{
    Open();
    view->UpdateLaserPosition(CMDCommon::LASER_POSITION_OK);
    view->UpdatePointCoordinates(XytPoint(2.0, -1.5));
    QCoreApplication::processEvents();
    int dotX = 0;
    int dotY = 0;
    view->m_pLaserPosition->GetLaserDotPosition(dotX, dotY);
    // A negative x would mean no dot is drawn.
    ASSERT_GE(dotX, 0);
    // Right of and below the centre, as x = 2 and y = -1.5 lie.
    const QRect area = view->m_pLaserPosition->rect();
    // Screen y grows downward, so a negative sensor Y lands below the centre.
    EXPECT_GT(dotX, area.center().x());
    EXPECT_GT(dotY, area.center().y());
    QImage shot = view->grab().toImage();
    // The dot position is mapped into the view so it can index the grabbed picture.
    const QPoint dot = view->m_pLaserPosition->mapTo(view.get(), QPoint(dotX, dotY));
    const QColor atDot(shot.pixel(dot));
    EXPECT_GT(atDot.red(), 200);
    EXPECT_LT(atDot.green(), 80);

    // In absolute mode the begin marker stays where the begin was taken.
    view->SetAbsoluteMode(true);
    // In absolute mode, the first point becomes the begin.
    view->UpdatePointCoordinates(XytPoint(2.0, -1.5));
    const QImage before = view->m_pLaserPosition->grab().toImage();
    view->UpdatePointCoordinates(XytPoint(2.3, -1.2));
    view->UpdatePointCoordinates(XytPoint(2.6, -0.9));
    QCoreApplication::processEvents();
    const QImage after = view->m_pLaserPosition->grab().toImage();
    // The dot moves on while the marker stays at the begin.
    EXPECT_NE(before, after);
    // The old place of the dot is no longer the dot's colour but the marker's.
    EXPECT_NE(QColor(after.pixel(dotX, dotY)), QColor(before.pixel(dotX, dotY)));
}

TEST_F(XYViewTest, OneMoreDecimalWithTheHighResultsResolution)
{
    const QString data = k4test::Sysroot() + "/data";
    // Results resolution 1 adds a decimal: 1.234 halved is 0.617, and 2.0 halved is 1.000.
    ASSERT_TRUE(CJXSingleton<CSAApplicationProfile>::GetInstance()->SetParam("JX_CURRENT_RESULTS_RESOLUTION", 1));
    Open();
    view->UpdatePointCoordinates(XytPoint(1.234, 2.0));
    EXPECT_EQ(X(), QString("0.617"));
    EXPECT_EQ(Y(), QString("1.000"));
    ASSERT_TRUE(CJXSingleton<CSAApplicationProfile>::GetInstance()->SetParam("JX_CURRENT_RESULTS_RESOLUTION", 0));
    // 5 s moves the earlier 1.234 out of the 2.0 s averaging, so X is the new reading alone: 0.617
    // rounded to 0.62.
    clock.Advance(5000);
    view->UpdatePointCoordinates(XytPoint(1.234, 2.0));
    EXPECT_EQ(X(), QString("0.62"));
}

TEST_F(XYViewTest, WithoutAveragingChangesTheViewShowsTheFixedAveraging)
{
    CJXSensorApplication::s_dAveraging = 6.4;
    Open();
    // With averaging changes allowed, the menu has entries 1 to 6.
    EXPECT_EQ(MenuIds(), (QList<int> { 1, 2, 3, 4, 5, 6 }));
    view->UpdatePointCoordinates(XytPoint(1.0, 1.0));
    EXPECT_EQ(view->m_pStatus->m_pLAveragingValue->text(), QString("6.4 s"));
    // The sweep length 42 goes with the 6.4 s averaging.
    EXPECT_EQ(view->m_pLaserStatus->GetSweepLength(), 42);

    CMSXYViewController::AllowAveragingChange(false);
    view->WindowClose();
    // Closing and opening again applies the change and drops entry 2 from the menu.
    view->WindowOpen();
    EXPECT_EQ(MenuIds(), (QList<int> { 1, 3, 4, 5, 6 }));
    // The status bar got 0.05 s: the shortest animation.
    EXPECT_EQ(view->m_pLaserStatus->GetSweepLength(), 10);
    view->UpdatePointCoordinates(XytPoint(1.0, 1.0));
    // The panel now shows 0.1 s instead of the program's 6.4 s.
    EXPECT_EQ(view->m_pStatus->m_pLAveragingValue->text(), QString("0.1 s"));
}

TEST_F(XYViewTest, BackReturnsToTheNamedWindowOrThePreviousOne)
{
    // parameter is what the view is opened with, switched lists the windows it must switch to, and
    // previous is how often it must go back.
    struct Case {
        QVariant parameter;
        QList<int> switched;
        int previous;
    };
    // A window id given as a number or a numeric string is switched to; no parameter or a
    // non-numeric one goes back to the previous window.
    const Case cases[] = { { QVariant(30002), { 30002 }, 0 }, { QVariant(QString("30003")), { 30003 }, 0 },
        { QVariant(), {}, 1 }, { QVariant(QString("back")), {}, 1 } };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.parameter.toString().toStdString());
        // The manager's record is cleared for each case, because the cases share the fixture's
        // manager.
        manager.switchedTo.clear();
        manager.previousSwitches = 0;
        Open(CMDCommon::DEVICE_TYPE_BRIXEL, c.parameter);
        EXPECT_TRUE(view->OnHardKey(0x3009));
        EXPECT_EQ(manager.switchedTo, c.switched);
        EXPECT_EQ(manager.previousSwitches, c.previous);
    }
    // Joystick keys are taken and do nothing.
    EXPECT_TRUE(view->OnJoystick(0x3000));
    EXPECT_TRUE(manager.switchedTo.isEmpty());
}

TEST_F(XYViewTest, AGyrentaSensorFromTheMenuHandsOverToItsView)
{
    Open(CMDCommon::DEVICE_TYPE_GYRENTA, QVariant(30001));
    // A second Gyrenta is registered so the sensor list has another entry to pick.
    const int radio = Register(CMDCommon::DEVICE_TYPE_GYRENTA, CJXPort::EPort(257), "BT G", 0x444);
    // The posted keys move in the list and confirm; the check below shows that the chosen entry is
    // the radio sensor.
    k4test::WhenModalRuns<CJXSensorListPopup>(&m_context, [](CJXSensorListPopup* popup) {
        k4test::PostKeys(popup->GetList(), { 0x3003, 0x3008 });
    });
    // Choosing a Gyrenta assigns it to channel 0 and hands over to window 40001 with the view's
    // parameter.
    view->OnMenu(CMSXYView::MENU_SENSOR);
    EXPECT_EQ(CMDSensorModel::GetInstance()->GetChannelInterfaceId(0), radio);
    ASSERT_EQ(manager.switchedTo, QList<int> { 40001 });
    EXPECT_EQ(manager.parameters.value(0), QVariant(30001));

    // A Brixel sensor stays here, with its name in the view.
    manager.switchedTo.clear();
    const int brixel = Register(CMDCommon::DEVICE_TYPE_BRIXEL, CJXPort::PORT_RS232_2);
    // A Brixel is assigned to the channel without leaving this view.
    view->ChangeSensor(brixel);
    EXPECT_EQ(CMDSensorModel::GetInstance()->GetChannelInterfaceId(0), brixel);
    EXPECT_TRUE(manager.switchedTo.isEmpty());
    // The current one again: nothing.
    view->ChangeSensor(brixel);
    EXPECT_TRUE(manager.switchedTo.isEmpty());

    // The other menu entries switch windows.
    view->OnMenu(CMSXYView::MENU_FIRMWARE_UPGRADE);
    view->OnMenu(CMSXYView::MENU_SENSOR_CHECK);
    // Each entry switches to its own window, in call order.
    EXPECT_EQ(manager.switchedTo, (QList<int> { 40004, 40005 }));
}

TEST_F(XYViewTest, TheFiveKeyShowsTheSensorsFirmware)
{
    // The version answer is padded with spaces to 40 bytes, and the view takes the version 1.23
    // from it.
    sensor().SetVersionAnswers({ QByteArray(";SN 12345 1.23 DATE 2019-04-01").leftJustified(40, ' ') });
    Open();
    // The key is reported as taken.
    EXPECT_TRUE(view->OnNumericKey(0x3013));
    EXPECT_EQ(HintText(), QString("Firmware 1.23"));
    EXPECT_EQ(Hint()->GetTimeout(), 10);

    // No answer: no hint, the key is still taken.
    CJXHintWidget::HideMessage();
    // The version wait is cut to 50 ms so the three empty answers end quickly.
    Lower(CMSSensorUpgradeController::s_iVersionTimeoutMs, 50);
    sensor().SetVersionAnswers({ QByteArray(), QByteArray(), QByteArray() });
    EXPECT_TRUE(view->OnNumericKey(0x3013));
    EXPECT_EQ(Hint(), nullptr);
}

TEST_F(XYViewTest, TheAveragingChoiceIsKeptForTheProgram)
{
    // The script offers four averagings for the popup to list.
    devtest::TestDeviceScript script = ScriptOf(CMDCommon::DEVICE_TYPE_BRIXEL);
    script.averagings << 0.5 << 1.0 << 2.0 << 4.0;
    device = PutCableSensor(script);
    view.reset(new CMSXYView);
    // The view is activated and opened directly rather than through Open, so this custom script is
    // used.
    ASSERT_TRUE(Activate(view.get()));
    view->WindowOpen();
    k4test::WhenModalRuns<CJXAveragingListPopup>(&m_context, [](CJXAveragingListPopup* popup) {
        k4test::PostKeys(popup->GetList(), { 0x3003, 0x3008 });
    });
    view->OnMenu(CMSXYView::MENU_AVERAGING);
    // The choice reaches the controller's last averaging, the program's averaging and the sensor
    // controller's level.
    EXPECT_DOUBLE_EQ(CMSXYViewController::GetLastAveraging(), 4.0);
    EXPECT_DOUBLE_EQ(CJXSensorApplication::Averaging(), 4.0);
    EXPECT_DOUBLE_EQ(CMDSensorController::GetAveragingLevel(), 4.0);
    EXPECT_EQ(HintText(), QString("Averaging now 4.0"));
    // This hint uses timeout 1, not the 10 of the other hints.
    EXPECT_EQ(Hint()->GetTimeout(), 1);
    // After a new averaging is chosen, the status bar animation runs.
    EXPECT_TRUE(view->m_pLaserStatus->IsAnimationRunning());

    // Cancelled: nothing is kept.
    k4test::WhenModalRuns<CJXAveragingListPopup>(&m_context, [](CJXAveragingListPopup* popup) {
        k4test::PostKeys(popup->GetList(), { 0x3009 });
    });
    // Cancelling leaves the kept 4.0 in place.
    view->OnMenu(CMSXYView::MENU_AVERAGING);
    EXPECT_DOUBLE_EQ(CMSXYViewController::GetLastAveraging(), 4.0);
}

TEST_F(XYViewTest, ThePrismPopupFollowsThePositionWhileItIsOpen)
{
    Open();
    bool ran = false;
    QRect placed;
    double halfX = 0.0;
    // Runs while the popup is modal: it records the popup's place and range, sends it a position,
    // then closes it with a key.
    k4test::WhenModalRuns<CJXPrismAdjustPopUp>(&m_context, [&](CJXPrismAdjustPopUp* popup) {
        ran = true;
        placed = popup->geometry();
        halfX = popup->m_dXHalfRange;
        // The position reaches it while it is open.
        view->UpdatePointCoordinates(XytPoint(1.0, 1.0));
        CJXWidgetInterface::SendKeyEvent(popup, 0x3009, 0);
    });
    view->OnMenu(CMSXYView::MENU_LASER_ADJUSTMENT);
    EXPECT_TRUE(ran);
    // The popup's half range is half the area width at the end position, without the 1.1 factor
    // the Gyrenta view's reference uses.
    EXPECT_DOUBLE_EQ(halfX, device->Device().GetAreaWidth(CMDCommon::LASER_POSITION_END) / 2.0);
    EXPECT_EQ(placed.topLeft(), QPoint(135, 22));
    view->UpdatePointCoordinates(XytPoint(1.0, 1.0));
    // After the popup closed, the next point finds a sensor state refresh forced.
    EXPECT_TRUE(view->GetController().IsSensorStateRefreshForced());

    // Without a device no popup.
    ASSERT_TRUE(CMDSensorModel::GetInstance()->AssignChannelToInterface(0, -1)
        || CMDSensorModel::GetInstance()->GetInterfaceFromChannel(0) == nullptr);
    ran = false;
    // With no interface on channel 0 the popup must not open, even after events run.
    view->ShowLaserAdjustment();
    QCoreApplication::processEvents();
    EXPECT_FALSE(ran);
}

TEST_F(XYViewTest, LaserAndDeviceReportsSetTheStatusBar)
{
    Open(CMDCommon::DEVICE_TYPE_GYRENTA);
    struct PositionCase {
        CMDCommon::ELaserPosition position;
        QString text;
    };
    // Each laser position sets its own status bar text.
    const PositionCase positions[] = { { CMDCommon::LASER_POSITION_OFF, "Laser off" },
        { CMDCommon::LASER_POSITION_END, "Laser at the end" }, { CMDCommon::LASER_POSITION_OK, "OK" },
        { CMDCommon::LASER_POSITION_CENTERED, "Centred" } };
    for (const PositionCase& c : positions) {
        view->UpdateLaserPosition(c.position);
        EXPECT_EQ(view->m_pLaserStatus->GetText(), c.text);
    }
    view->UpdateLaserPosition(CMDCommon::LASER_POSITION_NONE);
    EXPECT_TRUE(view->m_pLaserStatus->IsInitializing());

    struct StatusCase {
        CMDCommon::ELaserStatus status;
        QString text;
    };
    // Two different causes share the text Too much light.
    const StatusCase statuses[] = { { CMDCommon::LASER_STATUS_ABMIENT_ERROR, "Too much light" },
        { CMDCommon::LASER_STATUS_LASER_TOO_STRONG, "Too much light" },
        { CMDCommon::LASER_STATUS_TRANSMISSION_ERROR, "Too weak" },
        { CMDCommon::LASER_STATUS_BEAM_DEFORMATION_ERROR, "Beam deformed" },
        { CMDCommon::LASER_STATUS_INTERUPTED, "Laser off" } };
    for (const StatusCase& c : statuses) {
        view->UpdateLaserStatus(c.status);
        EXPECT_EQ(view->m_pLaserStatus->GetText(), c.text);
    }
    // Above 12 nothing happens at all.
    view->UpdateLaserStatus(CMDCommon::LASER_STATUS_SEARCHING);
    EXPECT_EQ(view->m_pLaserStatus->GetText(), QString("Laser off"));

    // Device errors empty the panel; the rest refresh serial and version.
    view->m_pStatus->m_pLSerialNumberValue->setText("1234");
    // A communication error also empties the serial number.
    view->UpdateDeviceStatus(CMDCommon::DEVICE_STATUS_COMMUNICATION_ERROR);
    EXPECT_EQ(view->m_pLaserStatus->GetText(), QString("Sensor error"));
    EXPECT_TRUE(view->m_pStatus->m_pLSerialNumberValue->text().isEmpty());
    view->UpdateDeviceStatus(CMDCommon::DEVICE_STATUS_DEVICE_OFF);
    EXPECT_EQ(view->m_pLaserStatus->GetText(), QString("Sensor off"));
    // A range-end error shows the same text as the laser at its end.
    view->UpdateDeviceStatus(CMDCommon::DEVICE_STATUS_RANGE_END_ERROR);
    EXPECT_EQ(view->m_pLaserStatus->GetText(), QString("Laser at the end"));
    // A value is set first so the coordinate error can be seen to clear it.
    view->UpdatePointCoordinates(XytPoint(1.0, 1.0));
    view->UpdateDeviceStatus(CMDCommon::DEVICE_STATUS_COORDINATE_ERROR);
    EXPECT_EQ(X(), QString("---"));
    view->UpdateSensorAngle(5.0);
    view->UpdateDeviceStatus(CMDCommon::DEVICE_STATUS_INCLINOMETER_ERROR);
    EXPECT_EQ(view->m_pStatus->m_pLAngleValue->text(), QString("---"));
    // A temperature warning shows in the status bar and in the position widget.
    view->UpdateDeviceStatus(CMDCommon::DEVICE_STATUS_TEMPERATURE_WARNING);
    EXPECT_TRUE(view->m_pLaserStatus->IsTemperatureWarningShown());
    EXPECT_TRUE(view->m_pLaserPosition->m_bWarningShown);
    view->UpdateDeviceStatus(CMDCommon::DEVICE_STATUS_DEVICE_BOOTING);
    EXPECT_TRUE(view->m_pLaserStatus->IsInitializing());

    // A delay shows the lost link only on Bluetooth.
    view->UpdateLaserPosition(CMDCommon::LASER_POSITION_OK);
    // From the cable sensor a delay changes nothing; after the same report from a radio sensor,
    // the bar reads Link lost.
    view->UpdateDeviceStatus(CMDCommon::DEVICE_STATUS_COMMUNICATION_DELAY);
    EXPECT_EQ(view->m_pLaserStatus->GetText(), QString("OK"));
    PutRadioSensor(ScriptOf(CMDCommon::DEVICE_TYPE_GYRENTA), "BT 1");
    view->UpdateDeviceStatus(CMDCommon::DEVICE_STATUS_COMMUNICATION_DELAY);
    EXPECT_EQ(view->m_pLaserStatus->GetText(), QString("Link lost"));
}

TEST_F(XYViewTest, SensorEventsReachTheHooksThroughTheController)
{
    Open();
    // An auto-detection report goes to the detection hook only.
    CJXSensorApplication::s_iAutodetectionEventId = 55;
    // Device -100 with the detection event id set above must raise no hint.
    view->OnSensor(-100, 55, CJXValueSet(), true);
    EXPECT_EQ(Hint(), nullptr);
    // The icon shows exactly while the current device sends empty events.
    view->UpdateLaserPosition(CMDCommon::LASER_POSITION_OK);
    // 4711 is not the current device, so its empty event leaves the icon off.
    view->OnSensor(4711, 3, CJXValueSet(), true);
    EXPECT_FALSE(view->m_pLaserStatus->IsAveragingIconShown());
    view->OnSensor(view->GetCurrentDeviceId(), 3, CJXValueSet(), true);
    EXPECT_TRUE(view->m_pLaserStatus->IsAveragingIconShown());
    // A set that holds a value turns the icon off again.
    view->OnSensor(view->GetCurrentDeviceId(), 3, devtest::ValueSetOf({ MD_VALUE_AVERAGED_POINT_X }), true);
    EXPECT_FALSE(view->m_pLaserStatus->IsAveragingIconShown());
    EXPECT_EQ(view->GetCurrentDeviceId(), CMDSensorModel::GetInstance()->GetChannelInterfaceId(0));
}

TEST_F(XYViewTest, ADueCalibrationIsAnnouncedOncePerDay)
{
    Open();
    // soon is two years ago plus 10 days, and fresh is ten days ago; only the 4712 date makes the
    // view ask for calibration.
    const QString soon = QDate::currentDate().addYears(-2).addDays(10).toString(Qt::ISODate);
    const QString fresh = QDate::currentDate().addDays(-10).toString(Qt::ISODate);
    // Records each box's text, so the test can count the announcements.
    MvBoxAnswerer boxes;
    view->UpdateCalibrationDate("4711", fresh, QString(), QString());
    view->UpdateCalibrationDate("4712", soon, QString(), QString());
    EXPECT_EQ(boxes.texts, QStringList { "Calibrate 4712" });
    // Not again today.
    view->UpdateCalibrationDate("4712", soon, QString(), QString());
    EXPECT_EQ(boxes.texts.size(), 1);
}

// Shown with the shipped English texts, in both modes.
TEST_F(XYViewTest, EachValueStandsBesideItsNameAndEveryTextIsWhole)
{
    // The texts come from the source tree's shipped English texts, so the layout is checked with
    // real text lengths.
    k4test::UseEnglishTexts(k4test::ShippedEnglishTexts(QString::fromUtf8(K4_SOURCE_DIR)));
    Open();
    CMSXYViewControl* panel = view->m_pStatus;
    // Before the first reading every value reads undefined.
    for (QLabel* value : { panel->m_pLXPositionValue, panel->m_pLYPositionValue, panel->m_pLAngleValue })
        EXPECT_EQ(value->text(), QString("---")) << value->objectName().toStdString();

    view->UpdateLaserPosition(CMDCommon::LASER_POSITION_OK);
    // -11.0 and 359 give long values: a minus sign and three digits.
    view->UpdatePointCoordinates(XytPoint(-11.0, 12.0));
    view->UpdateSensorAngle(359.0);
    // Set directly so that these rows hold text of a known length.
    panel->m_pLSerialNumberValue->setText("1234567");
    panel->m_pLSoftwareVersionValue->setText("12.34");
    // Shown so that geometry and visibility are real.
    view->show();
    const struct {
        QLabel* name;
        QList<QLabel*> others;
    } rows[] = { { panel->m_pLXPositionName, { panel->m_pLXPositionValue, panel->m_pLXPositionUnit } },
        { panel->m_pLYPositionName, { panel->m_pLYPositionValue, panel->m_pLYPositionUnit } },
        { panel->m_pLAngleName, { panel->m_pLAngleValue, panel->m_pLAngleUnit } },
        { panel->m_pLSerialNumberName, { panel->m_pLSerialNumberValue } },
        { panel->m_pLSoftwareVersionName, { panel->m_pLSoftwareVersionValue } },
        { panel->m_pLAveragingName, { panel->m_pLAveragingValue } } };
    // Absolute mode changes the names, so the layout is checked again in that mode.
    for (bool absolute : { false, true }) {
        view->SetAbsoluteMode(absolute);
        QApplication::processEvents();
        QList<QLabel*> shown;
        for (const auto& row : rows) {
            ASSERT_TRUE(row.name->isVisible());
            shown << row.name;
            for (QLabel* other : row.others) {
                // Each value and unit shares its name's vertical centre.
                EXPECT_EQ(other->geometry().center().y(), row.name->geometry().center().y())
                    << other->objectName().toStdString();
                shown << other;
            }
        }
        for (QLabel* label : shown) {
            const std::string name = label->objectName().toStdString();
            // Every shown label must lie inside the panel, fit its text in both width and height,
            // and overlap no other shown label.
            EXPECT_TRUE(panel->rect().contains(label->geometry())) << name;
            EXPECT_LE(label->fontMetrics().horizontalAdvance(label->text()), label->contentsRect().width())
                << name << " " << label->text().toStdString();
            EXPECT_LE(label->fontMetrics().height(), label->contentsRect().height()) << name;
            for (QLabel* other : shown) {
                if (other != label) {
                    EXPECT_FALSE(label->geometry().intersects(other->geometry()))
                        << name << " " << other->objectName().toStdString();
                }
            }
        }
    }
}
