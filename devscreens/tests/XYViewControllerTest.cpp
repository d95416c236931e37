/*
 * Tests the XY view's controller and its value panel against a sensor placed by
 * MeasurementViewFixture. The controller is checked for its class-wide averaging settings, how it
 * passes device statuses to connected views, its event timing, the values it asks for, its
 * messages, its refusal to measure and its reaction to a sensor change. The panel CMSXYViewControl
 * is checked for showing rows by a bit mask, for resetting only its values, and for its form's
 * sizes, fonts and value column. Each test builds its own controller or panel.
 */
#include "common/JXCommonValues.h"
#include "devcore/framework/CMDSensorView.h"
#include "devcore/tests/ControllerTestSupport.h"
#include "devscreens/CMSXYViewControl.h"
#include "devscreens/CMSXYViewController.h"
#include "devscreens/tests/MeasurementViewFixture.h"
#include "frame/app/CJXWindow.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QLabel>
#include <QList>
#include <QString>

using namespace JXCommonValues;

namespace {

// Notes the device statuses a controller tells its views.
class XycStatusView : public CMDSensorView {
public:
    // Each status is stored as the enum cast to int, so the expectations compare plain integer
    // lists.
    void UpdateDeviceStatus(CMDCommon::EDeviceStatus status) override { statuses << int(status); }
    // The test clears this before each case, so it holds only what one ProcessDeviceStatusSet call
    // caused.
    QList<int> statuses;
};

} // namespace

using XYViewControllerTest = MeasurementViewFixture;

TEST_F(XYViewControllerTest, TheClassWideSettingsStartUndefinedAndAllowed)
{
    // -999.666 is the value the XY view tests name as undefined: a fresh state has no last
    // averaging and allows changes.
    EXPECT_EQ(CMSXYViewController::GetLastAveraging(), -999.666);
    EXPECT_TRUE(CMSXYViewController::IsAveragingChangeAllowed());
    // Both settings are static, so they are set and read through the class, not through an
    // instance.
    CMSXYViewController::SetLastAveraging(3.2);
    CMSXYViewController::AllowAveragingChange(false);
    EXPECT_EQ(CMSXYViewController::GetLastAveraging(), 3.2);
    EXPECT_FALSE(CMSXYViewController::IsAveragingChangeAllowed());
}

TEST_F(XYViewControllerTest, ReadyReportsAreAnnouncedWithTheStatusAfterTheLast)
{
    // The status reports below are processed with this Brixel sensor on the cable port.
    PutCableSensor(ScriptOf(CMDCommon::DEVICE_TYPE_BRIXEL));
    CMSXYViewController controller(nullptr);
    XycStatusView view;
    // The view must be connected for ProcessDeviceStatusSet to reach it, and it is disconnected at
    // the end before the stack-held view goes away.
    controller.ViewConnect(&view);
    // Then what the sensor controller makes of the set, if anything.
    struct Case {
        unsigned int bit;
        QList<int> told;
    };
    // Each case sets one status bit, and told lists in order the statuses the view must receive:
    // the ready and setup bits give two calls, and the error and warning bits give one.
    const Case cases[] = { { CMDCommon::DEVICE_STATUS_DEVICE_READY, { 44, 40 } },
        { CMDCommon::DEVICE_STATUS_DEVICE_SETUP, { 44, 38 } },
        { CMDCommon::DEVICE_STATUS_LINEARISATION_ACTIVE, { 44 } },
        { CMDCommon::DEVICE_STATUS_SENSOR_ERROR, { 10 } }, { CMDCommon::DEVICE_STATUS_TEMPERATURE_WARNING, { 5 } } };
    for (const Case& c : cases) {
        // The cases share one view and one controller, so this names the bit in any failure
        // message.
        SCOPED_TRACE(c.bit);
        view.statuses.clear();
        // StatusOf builds a set that holds just this bit.
        controller.ProcessDeviceStatusSet(devtest::StatusOf({ c.bit }));
        EXPECT_EQ(view.statuses, c.told);
    }
    controller.ViewDisconnect(&view);
}

TEST_F(XYViewControllerTest, MessagesTimingAndValuesOfTheLiveView)
{
    CMSXYViewController controller(nullptr);
    // The sensor controller's interval for no device, for every device.
    const double standard = controller.CMDSensorController::GetAutomaticEventsTiming(nullptr);
    // With no device, the XY controller's override gives the same interval as the base class.
    EXPECT_DOUBLE_EQ(controller.GetAutomaticEventsTiming(nullptr), standard);
    PutCableSensor(ScriptOf(CMDCommon::DEVICE_TYPE_GEO));
    const CMDDeviceInterface* geo = controller.GetDeviceInterface();
    ASSERT_NE(geo, nullptr);
    // For a Geo sensor the base class picks a different interval, yet the XY controller still
    // returns the no-device one, so its timing does not follow the device type.
    EXPECT_NE(controller.CMDSensorController::GetAutomaticEventsTiming(geo), standard);
    EXPECT_DOUBLE_EQ(controller.GetAutomaticEventsTiming(geo), standard);
    // An explicit timing overrides the standard one until SetDefaultAutoEventsTiming restores it.
    controller.SetAutoEventsTiming(4.0);
    EXPECT_DOUBLE_EQ(controller.GetAutomaticEventsTiming(geo), 4.0);
    controller.SetDefaultAutoEventsTiming();
    EXPECT_DOUBLE_EQ(controller.GetAutomaticEventsTiming(geo), standard);

    // The serial number is asked of a Gyrenta sensor only.
    PutCableSensor(ScriptOf(CMDCommon::DEVICE_TYPE_BRIXEL));
    // The value set is read after each sensor swap, so it follows the sensor now on the cable.
    EXPECT_FALSE(controller.GetValueSetAutomatic().IsSet(MD_VALUE_SERIAL_NUMBER));
    PutCableSensor(ScriptOf(CMDCommon::DEVICE_TYPE_GYRENTA));
    EXPECT_TRUE(controller.GetValueSetAutomatic().IsSet(MD_VALUE_SERIAL_NUMBER));

    // Messages: its own for the laser, the base's otherwise.
    controller.SetMessage(CMDSensorController::MESSAGE_LASER_CENTERED);
    // With the sensor state not ok, the message text shows; once the state is ok, the message
    // gives way to Sensor ready.
    controller.SetSensorStateOk(false);
    EXPECT_EQ(controller.GetMessage(), QString("Centred"));
    controller.SetMessage(CMDSensorController::MESSAGE_LASER_OK);
    EXPECT_EQ(controller.GetMessage(), QString("OK"));
    // The XY controller does not handle this id itself, so it falls to the base class, and the
    // test expects the text Sensor changed.
    controller.SetMessage(CMDSensorController::EMessageId(21));
    EXPECT_EQ(controller.GetMessage(), QString("Sensor changed"));
    controller.SetSensorStateOk(true);
    EXPECT_EQ(controller.GetMessage(), QString("Sensor ready"));

    // It never measures.
    EXPECT_FALSE(controller.MeasurementStart());
    EXPECT_FALSE(controller.MeasurementTakePoint());
    // Stop reports success although nothing runs, while starting, taking a point, the hard key and
    // the soft key are all refused.
    EXPECT_TRUE(controller.MeasurementStop(true));
    EXPECT_FALSE(controller.OnHardKey(0x3008));
    EXPECT_FALSE(controller.OnSoftKey(1));
    EXPECT_FALSE(controller.IsMeasurementInProgress());
}

TEST_F(XYViewControllerTest, ASensorChangeIsAnnouncedWithoutAWarningBox)
{
    // The hint appears in an active window, so the window is activated before the sensor change.
    CJXWindow window;
    ASSERT_TRUE(Activate(&window));
    PutCableSensor(ScriptOf(CMDCommon::DEVICE_TYPE_BRIXEL));
    CMSXYViewController controller(nullptr);
    // Starting from ready with a good sensor state lets the test see both fall back after the
    // change.
    controller.SetState(CJXMeasurementController::SMS_READY);
    controller.SetSensorStateOk(true);
    // The answerer records every message box that opens, so an empty list at the end shows that
    // none was raised.
    k4test::MessageBoxAnswerer boxes;
    boxes.Start();
    controller.ProcessSensorChanged();
    EXPECT_EQ(HintText(), QString("Sensor changed"));
    // The change hint uses timeout 10, the same timeout as the absolute-mode and firmware hints of
    // the XY view.
    EXPECT_EQ(Hint()->GetTimeout(), 10);
    EXPECT_FALSE(controller.IsSensorStateOk());
    EXPECT_EQ(controller.GetState(), CJXMeasurementController::SMS_NOT_READY);
    // Runs the queued events, so a box posted for later would also be caught.
    QCoreApplication::processEvents();
    EXPECT_TRUE(boxes.texts.isEmpty());
}

TEST_F(XYViewControllerTest, TheValuePanelShowsRowsByMask)
{
    // Shown, so that isVisible reflects each label's own visibility.
    CMSXYViewControl panel;
    panel.show();
    const QList<QList<QLabel*>> rows = { { panel.m_pLXPositionName, panel.m_pLXPositionValue, panel.m_pLXPositionUnit },
        { panel.m_pLYPositionName, panel.m_pLYPositionValue, panel.m_pLYPositionUnit },
        { panel.m_pLAngleName, panel.m_pLAngleValue, panel.m_pLAngleUnit },
        { panel.m_pLTemperatureName, panel.m_pLTemperatureValue, panel.m_pLTemperatureUnit },
        { panel.m_pLSerialNumberName, panel.m_pLSerialNumberValue },
        { panel.m_pLCalibrationDateName, panel.m_pLCalibrationDateValue },
        { panel.m_pLSoftwareVersionName, panel.m_pLSoftwareVersionValue },
        { panel.m_pLAveragingName, panel.m_pLAveragingValue } };
    int labels = 0;
    for (const auto& row : rows)
        labels += row.size();
    // 20 comes from four rows of name, value and unit (12) plus four rows of name and value (8).
    EXPECT_EQ(labels, 20);
    // Matching the panel's own label count keeps the table complete: a label added to the form
    // without a row here fails this check.
    EXPECT_EQ(panel.findChildren<QLabel*>().size(), 20);

    // Bit n of the mask shows row n. 215 is binary 11010111, which hides rows 3 and 5 (temperature
    // and calibration date). 0x1FF|8 sets bits 0 to 8, but bit 8 has no row, so all eight rows
    // show. 32 shows only the calibration date row.
    for (unsigned long mask : { 215UL, 0UL, 255UL, 0x1FFUL | 8UL, 32UL }) {
        SCOPED_TRACE(mask);
        panel.SetVisibilityMask(mask);
        for (int row = 0; row < rows.size(); ++row)
            for (QLabel* label : rows[row])
                EXPECT_EQ(label->isVisible(), ((mask >> row) & 1) != 0) << label->objectName().toStdString();
    }

    // Reset empties the values only, and hidden rows stay hidden.
    panel.SetVisibilityMask(215);
    for (const auto& row : rows)
        for (QLabel* label : row)
            label->setText("text");
    // Every label was set to "text" first, so the checks can tell which columns the reset touched.
    panel.ResetContent();
    for (const auto& row : rows) {
        EXPECT_EQ(row[0]->text(), QString("text"));
        // Only the value column, index 1, is emptied; the names and units keep their text.
        EXPECT_TRUE(row[1]->text().isEmpty());
        if (row.size() == 3) {
            EXPECT_EQ(row[2]->text(), QString("text"));
        }
    }
    EXPECT_FALSE(panel.m_pLTemperatureValue->isVisible());
    EXPECT_FALSE(panel.m_pLCalibrationDateName->isVisible());

    // The form's sizes and fonts.
    EXPECT_EQ(panel.objectName(), QString("CMSXYViewControl"));
    EXPECT_EQ(panel.windowTitle(), QString("Form"));
    // These are fixed widths from the form. The serial number value is the widest of those
    // checked.
    EXPECT_EQ(panel.m_pLXPositionValue->width(), 60);
    EXPECT_EQ(panel.m_pLSerialNumberValue->width(), 110);
    EXPECT_EQ(panel.m_pLAngleName->width(), 55);
    EXPECT_EQ(panel.m_pLAngleUnit->width(), 50);
    EXPECT_TRUE(panel.m_pLAngleValue->font().bold());
    EXPECT_FALSE(panel.m_pLAngleName->font().bold());

    // The values form one column: each starts where the others start, the
    // numbers as the serial number and the firmware.
    panel.SetVisibilityMask(255);
    QCoreApplication::processEvents();
    // The serial number value is the reference: every row's value label must share its x and align
    // left.
    const int left = panel.m_pLSerialNumberValue->x();
    for (const auto& row : rows) {
        QLabel* value = row[1];
        SCOPED_TRACE(value->objectName().toStdString());
        EXPECT_EQ(value->x(), left);
        EXPECT_TRUE(value->alignment() & Qt::AlignLeft);
    }
}
