// What the measurement screen shows and does when its sensor reports:
// points, the live spot, the laser adjustment popup and its signals, device
// states, detected sensors and input that makes no sense.

#include "apps/shaft/measure/CSHMeasurement.h"
#include "apps/shaft/measure/CSHMeasurementOvalModel.h"
#include "apps/shaft/tests/ShaftCableProbe.h"
#include "apps/shaft/tests/measure/MeasureFixture.h"
#include "common/CJXPort.h"
#include "common/CJXValueSet.h"
#include "devcore/framework/CMDDeviceDescription.h"
#include "devcore/framework/CMDDeviceManager.h"
#include "devcore/framework/CMDSensorEllipseData.h"
#include "devcore/framework/CMDSensorPointData.h"
#include "devproto/CMDStatusSet.h"
#include "frame/popups/CJXPrismAdjustPopUp.h"
#include "frame/widgets/CDSDisplayScheme.h"
#include "frame/widgets/CJXLaserPositionWidget.h"
#include "frame/widgets/CJXLaserStatusWidget.h"
#include "frame/widgets/CJXMeasurementProgressWidget.h"
#include "frame/widgets/CJXWidgetInterface.h"

#include <gtest/gtest.h>

#include <QImage>
#include <QList>
#include <QPoint>
#include <QSignalSpy>
#include <QStringList>
#include <QTimer>
#include <QVariant>
#include <QVariantList>

#include <limits>

namespace {

// The drawn spot, read through member pointers.
struct DisplaySpotPeek : CJXLaserPositionWidget {
    using CJXLaserPositionWidget::m_iLaserX;
    using CJXLaserPositionWidget::m_iLaserY;
};

// Reads the drawn spot from protected members. Taking the address through the derived struct's
// public using-declarations yields a pointer to a member of CJXLaserPositionWidget itself, so it
// can be applied to the real widget, which is not a DisplaySpotPeek.
QPoint DisplaySpot(CJXLaserPositionWidget* view)
{
    int CJXLaserPositionWidget::*x = &DisplaySpotPeek::m_iLaserX;
    int CJXLaserPositionWidget::*y = &DisplaySpotPeek::m_iLaserY;
    return QPoint(view->*x, view->*y);
}

// Builds one sensor reading: plane 0 gets (x1, y1) and the angle, plane 1 gets (x2, y2). The laser
// position is set to 4, which the tests use for an acceptable point. The bad-angle test swaps in 6
// to get a point that is refused.
CMDSensorPointData DisplayReading(double x1, double y1, double x2 = 0.0, double y2 = 0.0, double angle = 30.0)
{
    CMDSensorPointData point;
    point.SetX(x1, CMDSensorPointData::PLANE_NUMBER_0);
    point.SetY(y1, CMDSensorPointData::PLANE_NUMBER_0);
    point.SetX(x2, CMDSensorPointData::PLANE_NUMBER_1);
    point.SetY(y2, CMDSensorPointData::PLANE_NUMBER_1);
    point.SetAngle(angle, CMDSensorPointData::PLANE_NUMBER_0);
    point.m_aeLaserPosition[0] = CMDCommon::ELaserPosition(4);
    return point;
}

// The tests send this value for an undefined coordinate or angle, and expect the same value back
// in the signals when a spot cannot be given.
constexpr double kDisplayUndefined = -999.666;

} // namespace

class MeasurementDisplayTest : public MeasureTest {
protected:
    CSHMeasurement* Open(int type, int mode)
    {
        // The channel's sensor and the coupling's sensor type are set before OpenScreen, so the
        // screen opens against a coupling that already names that sensor.
        PutSensorOnChannel(CMDCommon::EDeviceType(type));
        // The coupling names the sensor on the channel, so opening keeps it.
        Coupling()->SetCouplingSensorType(CJXKorvathenSensor::ESensorType(type == 2 ? 1 : type == 14 ? 6 : 3));
        // The mode numbers are used as the tests name them: 1 is sweep, 2 is static and 3 is oval.
        Coupling()->SetMeasurementMode(CBBaseMeasurement::EMeasurementMode(mode));
        if (!OpenScreen())
            return nullptr;
        // Fixes the geometry, so spot positions and grabbed images stay stable between runs.
        // Expected() uses the same widget's mapping, so it sees the same size.
        screen->resize(320, 220);
        Activate();
        return screen;
    }
    void Activate()
    {
        screen->activateWindow();
        QApplication::setActiveWindow(screen);
        // Activation can take effect after the calls return. Waiting until Qt reports the screen
        // as the active window makes later key and focus checks deterministic.
        k4test::WaitFor([this] { return QApplication::activeWindow() == screen; });
    }
    CSHMeasurementOvalController* Current() { return screen->GetCurrentOvalController(); }
    // A device of the type on the cable that is not on the channel.
    int Register(CMDCommon::EDeviceType type)
    {
        devtest::TestDeviceScript script;
        script.reportedType = type;
        // Installs a script under which a device of this type reports that same type when asked.
        families.Install(type, script);
        CMDDeviceDescription description(type);
        description.StorePort(CJXPort::PORT_RS232_1);
        // Returns the new description's id, which ChangeSensor and the cable probe take as the
        // sensor to switch to. Callers assert that it is not negative before they use it.
        return CMDDeviceManager::GetInstance()->AddDeviceDescription(description, false);
    }
    QPoint Spot() { return DisplaySpot(screen->m_pLaserPosition); }
    // Whether the laser status bar shows the lamp picture `id`: its opaque
    // pixels, drawn centred on the bar.
    bool BarLampIs(long id)
    {
        // Both images are converted to ARGB32, so pixel() returns values in the same format and
        // they can be compared directly.
        const QImage lamp = CDSDisplayScheme::GetPixmap(id).toImage().convertToFormat(QImage::Format_ARGB32);
        const QImage bar
            = screen->m_pLaserStatus->GetStateBackground().toImage().convertToFormat(QImage::Format_ARGB32);
        // Centres the lamp on the bar. For example, a 100x20 bar and a 16x16 lamp put the lamp's
        // top-left corner at (42, 2).
        const QPoint at((bar.width() - lamp.width()) / 2, (bar.height() - lamp.height()) / 2);
        int opaque = 0;
        for (int y = 0; y < lamp.height(); ++y)
            for (int x = 0; x < lamp.width(); ++x) {
                // Pixels that are not fully opaque are blended with the bar's background when
                // drawn, so only fully opaque pixels can be compared exactly.
                if (qAlpha(lamp.pixel(x, y)) != 255)
                    continue;
                ++opaque;
                if (bar.pixel(at.x() + x, at.y() + y) != lamp.pixel(x, y))
                    return false;
            }
        // A lamp picture with no opaque pixel never counts as shown, so an empty or failed pixmap
        // cannot pass the check.
        return opaque > 0;
    }
    QPoint Expected(double x, double y)
    {
        CJXLaserPositionWidget* view = screen->m_pLaserPosition;
        // Uses the widget's own conversion, so the tests compare sensor coordinates to pixels
        // without knowing the scale.
        return QPoint(view->GetXInWidgetCoordinates(x), view->GetYInWidgetCoordinates(y));
    }
};

TEST_F(MeasurementDisplayTest, ABadAnglePointIsRetakenInOvalModeAndIgnoredInSweepMode)
{
    // Oval mode runs first. Its hint would still be showing when sweep mode opens, which is why
    // the hint is hidden before each pass.
    for (int mode : { 3, 1 }) {
        SCOPED_TRACE(mode);
        // Each mode opens a fresh screen, so the state and points of the previous pass cannot
        // carry over.
        delete screen;
        screen = nullptr;
        CJXHintWidget::HideMessage();
        ASSERT_NE(Open(1, mode), nullptr);
        // The point is only taken while the controller waits for one.
        Current()->SetState(CJXMeasurementController::SMS_MEASURING_WAIT);
        CMDSensorPointData point = DisplayReading(1.0, 1.0);
        point.m_aeLaserPosition[0] = CMDCommon::ELaserPosition(6);
        // Position 6 makes the point unacceptable. Oval mode moves on to measuring and shows hint
        // 1932 so the user retakes it. Sweep mode stays waiting and shows nothing. In neither mode
        // is a point stored.
        screen->OnMeasurementPoint(point);
        if (mode == 3) {
            EXPECT_EQ(Current()->GetState(), CJXMeasurementController::SMS_MEASURING);
            EXPECT_TRUE(HintText().startsWith(Text(1932))) << HintText().toStdString();
        } else {
            EXPECT_EQ(Current()->GetState(), CJXMeasurementController::SMS_MEASURING_WAIT);
            EXPECT_TRUE(HintText().isEmpty());
        }
        EXPECT_EQ(Current()->GetModel()->GetNumberOfPoints(), 0);
    }
}

TEST_F(MeasurementDisplayTest, APointReachesTheModelWithTheSecondPlaneOfATwoPlaneSensor)
{
    struct Case {
        int type;
        double x2;
        double y2;
    };
    // Types 2 and 14 carry a second plane into the model. The one-plane type 1 stores (0, 0)
    // there, even though the reading carries (3, 4).
    for (const Case& c : { Case { 2, 3.0, 4.0 }, Case { 14, 3.0, 4.0 }, Case { 1, 0.0, 0.0 } }) {
        SCOPED_TRACE(c.type);
        delete screen;
        screen = nullptr;
        ASSERT_NE(Open(c.type, 3), nullptr);
        Current()->SetState(CJXMeasurementController::SMS_MEASURING_WAIT);
        screen->OnMeasurementPoint(DisplayReading(1.0, 2.0, 3.0, 4.0, 30.0));
        CSHMeasurementOvalModel* model = Current()->GetModel();
        ASSERT_EQ(model->GetNumberOfPoints(), 1);
        const CBMeasuredPoint& point = model->GetPoints().last();
        EXPECT_DOUBLE_EQ(point.GetXAtFirstPlane(), 1.0);
        EXPECT_DOUBLE_EQ(point.GetYAtFirstPlane(), 2.0);
        EXPECT_DOUBLE_EQ(point.GetXAtSecondPlane(), c.x2);
        EXPECT_DOUBLE_EQ(point.GetYAtSecondPlane(), c.y2);
        EXPECT_DOUBLE_EQ(point.GetAngle(), 30.0);
        EXPECT_EQ(Current()->GetState(), CJXMeasurementController::SMS_MEASURING);
        EXPECT_EQ(screen->m_pMeasurementStatus->GetNumberOfPoints(), 1);
        // The caption carries the point count, 1 after the first point.
        EXPECT_EQ(screen->m_pLaserPosition->m_sCaption, QString("text 1941 1"));
        // The first point shows how much rotation is still needed.
        EXPECT_TRUE(HintText().startsWith(Text(1877)));
    }
}

TEST_F(MeasurementDisplayTest, LiveSpotOfTwoPlanesIsTheirMeanWithYUpward)
{
    ASSERT_NE(Open(2, 3), nullptr);
    // The two planes are averaged and Y is negated: x = (1 + 3) / 2 = 2 and y = -((2 + 0) / 2) =
    // -1, giving (2, -1).
    screen->UpdatePointCoordinates(DisplayReading(1.0, 2.0, 3.0, 0.0));
    EXPECT_TRUE(screen->m_pLaserPosition->IsLaserDotVisible());
    EXPECT_EQ(Spot(), Expected(2.0, -1.0));
    EXPECT_TRUE(screen->m_pMeasurementStatus->IsSensorConnected());
    EXPECT_TRUE(screen->IsSensorAngleValid());

    // Each bad reading has one unusable value: -8.192 in a coordinate, the undefined value, or
    // NaN. Any one of them hides the dot.
    for (const CMDSensorPointData& bad : { DisplayReading(1.0, -8.192, 3.0, 0.0),
             DisplayReading(1.0, 2.0, kDisplayUndefined, 0.0),
             DisplayReading(std::numeric_limits<double>::quiet_NaN(), 2.0, 3.0, 0.0) }) {
        // A good reading first makes the dot visible, so hiding it is something each bad reading
        // has to do itself.
        screen->UpdatePointCoordinates(DisplayReading(1.0, 2.0, 3.0, 0.0));
        ASSERT_TRUE(screen->m_pLaserPosition->IsLaserDotVisible());
        screen->UpdatePointCoordinates(bad);
        EXPECT_FALSE(screen->m_pLaserPosition->IsLaserDotVisible());
    }

    // A one-plane sensor shows its spot as it is.
    delete screen;
    screen = nullptr;
    ASSERT_NE(Open(1, 3), nullptr);
    screen->UpdatePointCoordinates(DisplayReading(1.5, -2.0));
    // Unlike the two-plane case, Y is not negated here.
    EXPECT_EQ(Spot(), Expected(1.5, -2.0));
    screen->UpdatePointCoordinates(DisplayReading(kDisplayUndefined, -2.0));
    EXPECT_FALSE(screen->m_pLaserPosition->IsLaserDotVisible());
}

TEST_F(MeasurementDisplayTest, SignalsCarryTheSpotOnlyWhileTheLaserIsAdjusted)
{
    ASSERT_NE(Open(2, 3), nullptr);
    QSignalSpy four(screen, SIGNAL(signalValueChanged(double, double, double, double)));
    QSignalSpy two(screen, SIGNAL(signalValueChanged(double, double)));
    QList<int> states;
    QObject::connect(screen, &CSHMeasurement::signalLaserStateChanged,
        [&states](CMDCommon::ELaserPosition position) { states << int(position); });

    screen->UpdatePointCoordinates(DisplayReading(1.0, 2.0, 3.0, 4.0));
    // Before adjustment is switched on, neither the point, the status nor the laser position emits
    // the four-value signal. Only the laser state signal fires.
    screen->UpdateDeviceStatus(CMDCommon::EDeviceStatus(4));
    screen->UpdateLaserPosition(CMDCommon::ELaserPosition(1));
    EXPECT_EQ(four.count(), 0);
    EXPECT_EQ(states, QList<int> { 1 });

    // This flag lives on the controller class, not on this screen. Every later update in this test
    // is sent while it is set.
    CSHMeasurementOvalController::SetLaserAdjustment(true);
    struct Case {
        CMDSensorPointData reading;
        QList<double> sent;
    };
    const double u = kDisplayUndefined;
    // A good reading goes out per plane with Y negated: (1, 2, 3, 4) becomes (1, -2, 3, -4). One
    // undefined or -8.192 coordinate in either plane replaces all four values with the undefined
    // value.
    const QList<Case> cases = {
        { DisplayReading(1.0, 2.0, 3.0, 4.0), { 1.0, -2.0, 3.0, -4.0 } },
        { DisplayReading(1.0, 2.0, 3.0, u), { u, u, u, u } },
        { DisplayReading(1.0, -8.192, 3.0, 4.0), { u, u, u, u } },
        { DisplayReading(-8.192, 2.0, 3.0, 4.0), { u, u, u, u } },
    };
    for (const Case& c : cases) {
        four.clear();
        screen->UpdatePointCoordinates(c.reading);
        ASSERT_EQ(four.count(), 1);
        QList<double> sent;
        for (const QVariant& value : four.at(0))
            sent << value.toDouble();
        EXPECT_EQ(sent, c.sent);
    }
    // The laser off and every device status but ready send no spot.
    four.clear();
    // Three calls give two four-value emissions, and the laser position adds a second 1 to the
    // states. For a two-plane sensor the two-value signal never fires during the whole test.
    screen->UpdateLaserPosition(CMDCommon::ELaserPosition(1));
    screen->UpdateDeviceStatus(CMDCommon::EDeviceStatus(4));
    screen->UpdateDeviceStatus(CMDCommon::EDeviceStatus(40));
    EXPECT_EQ(four.count(), 2);
    EXPECT_EQ(two.count(), 0);
    EXPECT_EQ(states, (QList<int> { 1, 1 }));
}

TEST_F(MeasurementDisplayTest, OnePlaneSignalsSendTheSpotAsItIs)
{
    ASSERT_NE(Open(1, 3), nullptr);
    QSignalSpy two(screen, SIGNAL(signalValueChanged(double, double)));
    CSHMeasurementOvalController::SetLaserAdjustment(true);
    // A one-plane sensor uses the two-value signal. Y goes out as it came in (2.0, not negated),
    // and one undefined coordinate makes both values undefined.
    screen->UpdatePointCoordinates(DisplayReading(1.0, 2.0));
    screen->UpdatePointCoordinates(DisplayReading(1.0, kDisplayUndefined));
    ASSERT_EQ(two.count(), 2);
    EXPECT_EQ(two.at(0).at(1).toDouble(), 2.0);
    EXPECT_EQ(two.at(1).at(0).toDouble(), kDisplayUndefined);
    EXPECT_EQ(two.at(1).at(1).toDouble(), kDisplayUndefined);
}

TEST_F(MeasurementDisplayTest, TheAdjustmentPopupFollowsTheSpotAndSkipsOneSpotAfterAnAutomaticRun)
{
    ASSERT_NE(Open(2, 3), nullptr);
    // The spot of (1, 1) on both planes is kept as the reference for the skipped update.
    screen->UpdatePointCoordinates(DisplayReading(1.0, 1.0, 1.0, 1.0));
    const QPoint before = Spot();
    bool connected = false;
    k4test::WhenModalRuns<CJXPrismAdjustPopUp>(screen, [this, &connected](CJXPrismAdjustPopUp* popup) {
        // These conditions are checked while the popup is modal: adjustment is switched on, the
        // popup belongs to the screen, and it uses the view mode of the type-2 sensor.
        connected = CSHMeasurementOvalController::IsLaserAdjustment() && popup->parentWidget() == screen
            && popup->GetViewMode() == CJXPrismAdjustPopUp::VIEW_MODE_GYRENTA;
        popup->ModalExit(0);
    });
    // The true argument marks an automatic run. When it closes, the popup turns adjustment off, is
    // removed from the screen's children, and sets the skip flag.
    screen->ShowLaserAdjustmentPopup(true);
    EXPECT_TRUE(connected);
    EXPECT_FALSE(CSHMeasurementOvalController::IsLaserAdjustment());
    EXPECT_TRUE(screen->findChildren<CJXPrismAdjustPopUp*>().isEmpty());
    ASSERT_TRUE(screen->IsSkippingNextLaserPosition());

    // The first spot after an automatic run is dropped and only clears the flag. The same reading
    // sent again is drawn at the mean: (2, -(-2 + -2) / 2) = (2, 2).
    screen->UpdatePointCoordinates(DisplayReading(2.0, -2.0, 2.0, -2.0));
    EXPECT_EQ(Spot(), before);
    EXPECT_FALSE(screen->IsSkippingNextLaserPosition());
    screen->UpdatePointCoordinates(DisplayReading(2.0, -2.0, 2.0, -2.0));
    EXPECT_EQ(Spot(), Expected(2.0, 2.0));
}

TEST_F(MeasurementDisplayTest, TheSecondPlaneMarkClosesThePopupAndStillDrawsTheSpot)
{
    ASSERT_NE(Open(14, 3), nullptr);
    bool closedByMark = false;
    // The guard timer closes the popup after 3 s if the reading does not. The timer is still
    // active afterwards only when the reading closed the popup first.
    QTimer guard;
    guard.setSingleShot(true);
    k4test::WhenModalRuns<CJXPrismAdjustPopUp>(screen, [this, &guard](CJXPrismAdjustPopUp* popup) {
        QObject::connect(&guard, &QTimer::timeout, popup, [popup] { popup->ModalExit(0); });
        guard.start(3000);
        // The second plane's x of 0.002 is the mark that ends adjustment, sent while the popup is
        // modal.
        screen->UpdatePointCoordinates(DisplayReading(1.0, 1.0, 0.002, 0.0));
    });
    // A run that is not automatic sets no skip flag, so the closing reading is drawn: ((1 + 0.002)
    // / 2, -(1 + 0) / 2) = (0.501, -0.5).
    screen->ShowLaserAdjustmentPopup(false);
    closedByMark = guard.isActive();
    guard.stop();
    EXPECT_TRUE(closedByMark);
    EXPECT_EQ(HintText(), Text(3395));
    EXPECT_FALSE(screen->IsSkippingNextLaserPosition());
    EXPECT_EQ(Spot(), Expected(0.501, -0.5));
}

TEST_F(MeasurementDisplayTest, AStaticRangeOfExactly315DegreesIsDrawnAsAFullCircle)
{
    // 314 degrees is the contrast case: it must still be drawn as a partial arc, which shows that
    // the full-circle rule starts at exactly 315.
    for (double last : { 315.0, 314.0 }) {
        SCOPED_TRACE(last);
        delete screen;
        screen = nullptr;
        ASSERT_NE(Open(1, 2), nullptr);
        CSHMeasurementOvalController* controller = Current();
        controller->SetState(CJXMeasurementController::SMS_MEASURING);
        // The range covered grows to the last angle, so the controller reports 315 or 314.
        for (double angle : { 0.0, 90.0, 180.0, 270.0, last })
            screen->OnMeasurementPoint(DisplayReading(1.0, 1.0, 0.0, 0.0, angle));
        ASSERT_DOUBLE_EQ(controller->GetAngleRange(), last);
        CJXMeasurementProgressWidget* dial = screen->m_pMeasurementStatus;
        const QImage drawn = dial->grab().toImage();
        // The range layer is drawn afresh each time: a full circle drawn
        // again changes nothing only when it was a full circle already.
        dial->SetMeasuredRange(0.0, 360.0, controller->GetQualityColor());
        EXPECT_EQ(dial->grab().toImage() == drawn, last == 315.0);
    }
}

TEST_F(MeasurementDisplayTest, LaserAndDeviceStatesShowTheirTexts)
{
    ASSERT_NE(Open(1, 3), nullptr);
    CJXLaserStatusWidget* bar = screen->m_pLaserStatus;
    // An automatic adjustment popup, closed at once, takes the permission away.
    k4test::WhenModalRuns<CJXPrismAdjustPopUp>(screen, [](CJXPrismAdjustPopUp* popup) { popup->ModalExit(0); });
    // This calls the slot by name, the way a queued or automatic request would.
    ASSERT_TRUE(QMetaObject::invokeMethod(screen, "slotShowLaserAdjustmentPopup"));
    ASSERT_FALSE(screen->IsLaserAdjustmentAllowed());
    struct Position {
        int position;
        int text;
        bool allowsAdjustment;
    };
    // Only positions 4 and 5 give the adjustment permission back. The other positions leave it
    // off, including 6, which has its own text.
    for (const Position& c : { Position { 1, 183, false }, Position { 2, 270, false }, Position { 3, 270, false },
             Position { 6, 3201, false }, Position { 4, 271, true }, Position { 5, 269, true } }) {
        SCOPED_TRACE(c.position);
        // The bar is cleared before each update, so a text left by the previous case cannot
        // satisfy the check.
        bar->SetText(QString(), false);
        screen->UpdateLaserPosition(CMDCommon::ELaserPosition(c.position));
        // A popup posted now finds the permission gone.
        QCoreApplication::processEvents();
        EXPECT_EQ(bar->GetText(), Text(c.text));
        EXPECT_EQ(screen->IsLaserAdjustmentAllowed(), c.allowsAdjustment);
    }
    // Position 0 puts the bar back into its initializing display instead of showing a text.
    screen->UpdateLaserPosition(CMDCommon::ELaserPosition(0));
    EXPECT_TRUE(bar->IsInitializing());

    struct Status {
        int status;
        bool measuring;
        QString text;
    };
    // The same status can show a different text depending on whether a measurement is running: 12
    // shows 2801 only when not measuring, and 5 shows 183 only when not measuring. An empty
    // expectation passes only if the call leaves the cleared bar empty.
    for (const Status& c : { Status { 1, false, Text(1847) }, Status { 11, true, Text(1847) },
             Status { 9, true, Text(183) }, Status { 12, false, Text(2801) }, Status { 12, true, QString() },
             Status { 5, true, QString() }, Status { 5, false, Text(183) }, Status { 14, false, QString() } }) {
        SCOPED_TRACE(testing::Message() << c.status << (c.measuring ? " measuring" : ""));
        Current()->SetState(c.measuring ? CJXMeasurementController::SMS_MEASURING
                                        : CJXMeasurementController::SMS_READY);
        bar->SetText(QString(), false);
        screen->UpdateLaserStatus(CMDCommon::ELaserStatus(c.status));
        EXPECT_EQ(bar->GetText(), c.text);
    }

    // An unknown sensor counts as a communication error and says so for a
    // while (the cable probe it starts is not this test's).
    CMSMeasurementView::AllowCableProbing(false);
    Current()->SetState(CJXMeasurementController::SMS_READY);
    screen->UpdateDeviceStatus(CMDCommon::EDeviceStatus(31));
    EXPECT_EQ(bar->GetText(), Text(1853));
    EXPECT_EQ(HintText(), Text(2649));
    EXPECT_EQ(CJXHintWidget::s_pCurrentHintWidget->GetTimeout(), 5);
    // Status 5 shows the temperature warning on both the bar and the spot view.
    screen->UpdateDeviceStatus(CMDCommon::EDeviceStatus(5));
    EXPECT_TRUE(bar->IsTemperatureWarningShown());
    EXPECT_TRUE(screen->m_pLaserPosition->m_bWarningShown);
}

TEST_F(MeasurementDisplayTest, SensorFailuresAbandonARunningMeasurement)
{
    ASSERT_NE(Open(1, 3), nullptr);
    // Each pass starts from a good reading and a running measurement, so every one of these
    // statuses has to undo both on its own.
    for (int status : { 9, 11, 14, 36, 37, 38, 39 }) {
        SCOPED_TRACE(status);
        screen->UpdatePointCoordinates(DisplayReading(1.0, 1.0));
        ASSERT_TRUE(screen->IsSensorAngleValid());
        Current()->SetState(CJXMeasurementController::SMS_MEASURING);
        // As the sensor controller reports it to its views.
        Current()->PropagateUpdateDeviceStatus(CMDCommon::EDeviceStatus(status));
        EXPECT_EQ(Current()->GetState(), CJXMeasurementController::SMS_NOT_READY);
        // The failure ends the run as if the user had cancelled it.
        EXPECT_TRUE(Current()->IsCancelledByUser());
        EXPECT_FALSE(screen->m_pMeasurementStatus->IsSensorConnected());
        EXPECT_FALSE(screen->IsSensorAngleValid());
    }
    // A low battery only says so.
    screen->UpdatePointCoordinates(DisplayReading(1.0, 1.0));
    Current()->SetState(CJXMeasurementController::SMS_MEASURING);
    // Status 4 reaches the screen directly. It only changes the bar text, so the measurement is
    // not abandoned.
    screen->UpdateDeviceStatus(CMDCommon::EDeviceStatus(4));
    EXPECT_NE(Current()->GetState(), CJXMeasurementController::SMS_NOT_READY);
    EXPECT_EQ(screen->m_pLaserStatus->GetText(), Text(1851));
}

TEST_F(MeasurementDisplayTest, AnotherSensorFamilySendsTheUserToTheDimensions)
{
    // Records the text of each message box shown, so the tests can check which messages appeared
    // without anyone clicking.
    k4test::MessageBoxAnswerer boxes;
    boxes.Start();
    ASSERT_NE(Open(1, 3), nullptr);
    // A second coupling to see that every coupling follows.
    Train()->AddMachineAt(Train()->GetNumberOfElements());
    const int sameType = Register(CMDCommon::EDeviceType(1));
    const int gyrenta = Register(CMDCommon::EDeviceType(2));

    // A device of the type already in use changes nothing: no message and no window switch.
    screen->ChangeSensor(sameType);
    EXPECT_TRUE(boxes.texts.isEmpty());
    EXPECT_TRUE(manager->switches.isEmpty());

    ASSERT_GE(gyrenta, 0);
    screen->ChangeSensor(gyrenta);
    // Type 2 needs coupling distances of its own. Because they are missing, message 1957 appears
    // and the user is sent to the dimensions window.
    ASSERT_EQ(CSHTrainController::GetCurrentDeviceType(), 2);
    // The new family asks for distances of its own, which this coupling lacks.
    ASSERT_FALSE(CSHTrainController::AreCurrentCouplingDistancesDefined());
    EXPECT_EQ(boxes.texts, QStringList { Text(1957) });
    for (long i = 1; i < Train()->GetNumberOfElements(); i += 2)
        EXPECT_EQ(int(CouplingAt(i)->GetCouplingSensorType()), 1) << i;
    ASSERT_FALSE(manager->switches.isEmpty());
    EXPECT_EQ(manager->switches.last(), int(CSHWindow::WINDOW_DIMENSIONS));
    // The switch carries the window it came from and the reason, so the dimensions window can tell
    // why it was opened.
    EXPECT_EQ(manager->parameters.last(),
        QVariant(QVariantList { int(CSHWindow::WINDOW_MEASUREMENT), QString("sensorchanged") }));
    EXPECT_EQ(manager->GetCurrentWindowId(), int(CSHWindow::WINDOW_DIMENSIONS));

}

TEST_F(MeasurementDisplayTest, ASensorOfAnotherFamilyFoundOnTheCableSendsTheUserToTheDimensions)
{
    k4test::MessageBoxAnswerer boxes;
    boxes.Start();
    ASSERT_NE(Open(1, 3), nullptr);
    Train()->AddMachineAt(Train()->GetNumberOfElements());
    const int gyrenta = Register(CMDCommon::EDeviceType(2));
    // A detection run on the cable that finds the Gyrenta sensor.
    ShaftCableProbe probe;
    // The probe finds the type-2 device on the cable. The last argument is passed to the probe as
    // given.
    ASSERT_NO_FATAL_FAILURE(probe.Run(*screen, { gyrenta }, 1 << 2));
    // The message names the family found, via text 3251 set into text 3376.
    EXPECT_EQ(boxes.texts, QStringList { QString("text 3376 %1").arg(Text(3251)) });
    for (long i = 1; i < Train()->GetNumberOfElements(); i += 2)
        EXPECT_EQ(int(CouplingAt(i)->GetCouplingSensorType()), 1) << i;
    // Channel 0 now uses the device that was found.
    EXPECT_EQ(CMDSensorModel::GetInstance()->GetChannelInterfaceId(0), gyrenta);
    ASSERT_FALSE(manager->switches.isEmpty());
    EXPECT_EQ(manager->switches.last(), int(CSHWindow::WINDOW_DIMENSIONS));
    EXPECT_EQ(manager->parameters.last(),
        QVariant(QVariantList { int(CSHWindow::WINDOW_MEASUREMENT), QString("sensorchanged") }));
}

TEST_F(MeasurementDisplayTest, ADetectionThatFoundNothingNewLeavesTheUserHere)
{
    k4test::MessageBoxAnswerer boxes;
    boxes.Start();
    ASSERT_NE(Open(1, 3), nullptr);
    // Makes 4242 the id of the autodetection event, so the OnSensor call below is handled as a
    // detection result.
    CJXSensorApplication::AutodetectionEventId(4242);
    // An empty value set reports no new sensor, so the coupling keeps type 3, the one Open set for
    // type 1.
    screen->OnSensor(0, 4242, CJXValueSet(), true);
    EXPECT_TRUE(boxes.texts.isEmpty());
    EXPECT_TRUE(manager->switches.isEmpty());
    EXPECT_EQ(int(Coupling()->GetCouplingSensorType()), 3);
}

TEST_F(MeasurementDisplayTest, ACableProbeThatFoundNoSensorSaysSoUntilASensorAnswers)
{
    k4test::MessageBoxAnswerer boxes;
    boxes.Start();
    ASSERT_NE(Open(1, 3), nullptr);
    CJXLaserStatusWidget* bar = screen->m_pLaserStatus;
    const int sameType = Register(CMDCommon::EDeviceType(1));
    ASSERT_GE(sameType, 0);
    ShaftCableProbe probe;
    auto report = [this](CMDCommon::EDeviceStatus code) {
        // Sends a status set with only this one status raised, the way a device reports it to the
        // controller.
        CMDStatusSet status(CMDCommon::DEVICE_STATUS_COUNT);
        status.Set(code);
        Current()->ProcessDeviceStatusSet(status);
    };
    auto communicationError = [&] { report(CMDCommon::DEVICE_STATUS_COMMUNICATION_ERROR); };
    auto expectTexts = [&](int laser, int status) {
        EXPECT_EQ(bar->GetText(), Text(laser));
        EXPECT_EQ(StatusText(), Text(status));
    };

    // Before any probe, and after a probe that found a sensor, a sensor
    // that does not answer is a sensor error.
    communicationError();
    expectTexts(1853, 2222);
    {
        SCOPED_TRACE("found a sensor");
        ASSERT_NO_FATAL_FAILURE(probe.Run(*screen, { sameType }));
        communicationError();
        expectTexts(1853, 2222);
    }
    {
        SCOPED_TRACE("found nothing");
        ASSERT_NO_FATAL_FAILURE(probe.Run(*screen, {}));
        // The probe found nothing, so both lines show 2633. From now on communication errors keep
        // that text.
        expectTexts(2633, 2633);
        // Further communication errors change nothing, nor does opening
        // the window again: nothing has answered since.
        communicationError();
        expectTexts(2633, 2633);
        screen->WindowClose();
        screen->WindowOpen();
        // Stops the reopened screen from starting a probe of its own on the next communication
        // error.
        ShaftCableProbe::KeepScreensFromProbing();
        communicationError();
        expectTexts(2633, 2633);
    }
    // A sensor that reports its own error has answered.
    report(CMDCommon::DEVICE_STATUS_SENSOR_ERROR);
    EXPECT_EQ(bar->GetText(), Text(1853));
    ASSERT_NO_FATAL_FAILURE(probe.Run(*screen, {}));
    ASSERT_EQ(bar->GetText(), Text(2633));
    // So does one that sees the laser: the usual texts come back.
    Current()->ProcessLaserPosition(CMDCommon::ELaserPosition(4));
    EXPECT_EQ(bar->GetText(), Text(271));
    EXPECT_NE(StatusText(), Text(2633));
    communicationError();
    expectTexts(1853, 2222);
    // The probe only found a device of the same type, so no message box or window switch happens.
    EXPECT_TRUE(boxes.texts.isEmpty());
    EXPECT_TRUE(manager->switches.isEmpty());
}

TEST_F(MeasurementDisplayTest, WhileTheCableIsSearchedTheBarSaysSoInPlaceOfASensorError)
{
    k4test::MessageBoxAnswerer boxes;
    boxes.Start();
    ASSERT_NE(Open(1, 3), nullptr);
    CJXLaserStatusWidget* bar = screen->m_pLaserStatus;
    const int sameType = Register(CMDCommon::EDeviceType(1));
    ASSERT_GE(sameType, 0);
    ShaftCableProbe probe;
    auto report = [this](CMDCommon::EDeviceStatus code) {
        CMDStatusSet status(CMDCommon::DEVICE_STATUS_COUNT);
        status.Set(code);
        Current()->ProcessDeviceStatusSet(status);
    };
    // What the sensor on the channel reports when it does not answer, or
    // when the sensor on the cable is of another family.
    int probes = 0;
    for (CMDCommon::EDeviceStatus code : { CMDCommon::DEVICE_STATUS_COMMUNICATION_ERROR,
             CMDCommon::DEVICE_STATUS_SENSOR_ERROR, CMDCommon::DEVICE_STATUS_UNKNOWN_SENSOR }) {
        SCOPED_TRACE(int(code));
        CJXHintWidget::HideMessage();
        // The report itself starts the screen's probe.
        CMSMeasurementView::AllowCableProbing(true);
        report(code);
        ASSERT_TRUE(CMSMeasurementView::IsCableProbeRunning());
        ASSERT_TRUE(probe.WaitForHeldProbes(++probes));
        EXPECT_EQ(bar->GetText(), Text(1953));
        EXPECT_EQ(StatusText(), Text(1953));
        EXPECT_NE(HintText(), Text(2649));
        // Reported again while the probe runs.
        report(code);
        EXPECT_EQ(bar->GetText(), Text(1953));
        EXPECT_EQ(StatusText(), Text(1953));
        EXPECT_NE(HintText(), Text(2649));
        // No error's red lamp: the orange one of a state that waits.
        EXPECT_TRUE(BarLampIs(0x8003006));
        EXPECT_FALSE(BarLampIs(0x8003007));
        // The probe found the sensor the channel has: the search has ended
        // and the sensor's error shows, with its red lamp.
        ASSERT_NO_FATAL_FAILURE(probe.Run(*screen, { sameType }));
        EXPECT_EQ(bar->GetText(), Text(1853));
        EXPECT_NE(StatusText(), Text(1953));
        EXPECT_TRUE(BarLampIs(0x8003007));
    }
    // Without a probe the unknown sensor is named as such.
    ShaftCableProbe::KeepScreensFromProbing();
    report(CMDCommon::DEVICE_STATUS_UNKNOWN_SENSOR);
    EXPECT_EQ(bar->GetText(), Text(1853));
    EXPECT_EQ(HintText(), Text(2649));
    EXPECT_TRUE(boxes.texts.isEmpty());
    EXPECT_TRUE(manager->switches.isEmpty());
}

TEST_F(MeasurementDisplayTest, EnterWithoutASensorGivesTheReasonTheStatusLineGives)
{
    k4test::MessageBoxAnswerer boxes;
    boxes.Start();
    // Sweep, static and oval: each controller's Enter.
    for (int mode : { 1, 2, 3 }) {
        SCOPED_TRACE(testing::Message() << "mode " << mode);
        // Each mode starts before any probe; the fixture clears what the
        // last one leaves.
        CMSMeasurementView::s_bNoSensorFound = false;
        ASSERT_NE(Open(1, mode), nullptr);
        ShaftCableProbe probe;
        auto enter = [&] {
            boxes.texts.clear();
            // Enter is handled even without a sensor. The message it shows is 1861 followed by the
            // status line's reason.
            EXPECT_TRUE(screen->OnHardKey(CJXWidgetInterface::WIDGET_KEY_ENTER));
            return boxes.texts;
        };
        Current()->ProcessDeviceStatusSet(ShaftCableProbe::CommunicationError());
        ASSERT_EQ(Current()->GetState(), CJXMeasurementController::SMS_NOT_READY);
        EXPECT_EQ(enter(), QStringList { Text(1861) + Text(2222) });
        // While the cable probe runs the sensor is being looked for.
        probe.Start();
        Current()->ProcessDeviceStatusSet(ShaftCableProbe::CommunicationError());
        EXPECT_EQ(StatusText(), Text(1953));
        EXPECT_EQ(enter(), QStringList { Text(1861) + Text(1953) });
        // The probe ends having found nothing, so both the status line and the Enter message show
        // 2633.
        ASSERT_NO_FATAL_FAILURE(probe.Run(*screen, {}));
        ASSERT_EQ(StatusText(), Text(2633));
        EXPECT_EQ(enter(), QStringList { Text(1861) + Text(2633) });
        EXPECT_TRUE(manager->switches.isEmpty());
        // The window is closed before the screen is deleted, so the next mode opens on a fresh
        // screen.
        screen->WindowClose();
        delete screen;
        screen = nullptr;
    }
}

TEST_F(MeasurementDisplayTest, InputThatMakesNoSenseLeavesTheScreenSound)
{
    ASSERT_NE(Open(1, 3), nullptr);
    CSHMeasurementOvalController* controller = Current();
    controller->SetState(CJXMeasurementController::SMS_MEASURING_WAIT);

    // Events of another device and value sets the device lacks.
    CJXValueSet values;
    values.Set(JXCommonValues::EMDValue(150));
    // The first event comes from a device id that is not this screen's. The second uses an event
    // id the screen does not handle. Neither may touch the model.
    screen->OnSensor(9999, 77, values, true);
    screen->OnSensor(0, 78, values, false);

    // A point without an angle is not added; nor is one without coordinates.
    screen->OnMeasurementPoint(DisplayReading(1.0, 1.0, 0.0, 0.0, std::numeric_limits<double>::quiet_NaN()));
    screen->OnMeasurementPoint(DisplayReading(1.0, 1.0, 0.0, 0.0, kDisplayUndefined));
    screen->OnMeasurementPoint(DisplayReading(kDisplayUndefined, kDisplayUndefined));
    EXPECT_EQ(controller->GetModel()->GetNumberOfPoints(), 0);
    EXPECT_EQ(controller->GetState(), CJXMeasurementController::SMS_MEASURING);

    // A NaN angle marks the sensor as disconnected. The undefined value marks the angle as
    // invalid.
    screen->UpdateSensorAngle(std::numeric_limits<double>::quiet_NaN());
    EXPECT_FALSE(screen->m_pMeasurementStatus->IsSensorConnected());
    screen->UpdateSensorAngle(kDisplayUndefined);
    EXPECT_FALSE(screen->IsSensorAngleValid());

    // An ellipse of undefined values fails the evaluation, and the result says so.
    CMDSensorEllipseData ellipse;
    screen->OnEllipseMeasurement(ellipse);
    EXPECT_TRUE(controller->GetModel()->IsEvaluationFailed());
    // An empty angle distribution still ends the evaluation, and the failed ellipse leaves the
    // status line at 2783.
    screen->OnAngleDistribution(Q3ValueList<double>());
    EXPECT_EQ(controller->GetState(), CJXMeasurementController::SMS_FINISHED);
    EXPECT_EQ(StatusText(), Text(2783));

    // Without a train nothing is stored and nothing breaks.
    CJXSingleton<CSHTrainController>::DestroyInstance();
    controller->SetState(CJXMeasurementController::SMS_MEASURING);
    screen->OnMeasurementPoint(DisplayReading(1.0, 1.0));
    screen->ShowMeasurementResult();
    EXPECT_EQ(controller->GetState(), CJXMeasurementController::SMS_FINISHED);
    screen->ChangeMeasurementMode(2);
    EXPECT_TRUE(screen->CanClose());
}
