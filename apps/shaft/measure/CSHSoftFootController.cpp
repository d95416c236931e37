/*
 * Decides whether the current machine train can be measured for soft foot, turns that and the
 * sensor and measurement state into a status message, and drives one foot's measurement from the
 * keys. SFCtrlWhatIsMissing feeds both CheckPreconditions, which may offer the dimensions screen,
 * and PreconditionMessage, which GetMessage checks first. The Request methods send device commands
 * and record each task id that comes back. MeasurementStart takes a point right after the base
 * start, and MeasurementFinish first moves to the waiting state; a second call then stops.
 * OnEnter, OnHardKey and OnSoftKey route keys by the current state and hold back most keys while
 * the measurement waits.
 */
#include "apps/shaft/measure/CSHSoftFootController.h"

#include "apps/shaft/shell/CSHWindowManager.h"
#include "apps/shaft/train/CSHTrainController.h"
#include "basemodel/CBValue.h"
#include "common/CJXUnit.h"
#include "common/JXCommonValues.h"
#include "devcore/framework/CMDDeviceInterface.h"
#include "devcore/framework/CMDParameters.h"
#include "devscreens/CMSMeasurementView.h"
#include "frame/app/CJXHintWidget.h"
#include "frame/app/CJXStatusBarWidget.h"
#include "frame/app/CJXWindowManager.h"
#include "frame/popups/CJXMessageBox.h"
#include "frame/widgets/CJXWidgetInterface.h"
#include "shaftmodel/measurements/CBSFFeetState.h"
#include "shaftmodel/train/CBCoupling.h"
#include "shaftmodel/train/CBMachine.h"
#include "translate/CITranslator.h"

#include <QApplication>
#include <QVariant>

namespace {

// The undefined marker that distances and soft-foot values are compared against to tell whether
// they are set.
const double kSFCtrlU = CJXUnit::UNDEFINED_VALUE;

void SFCtrlStatus(const QString& text)
{
    CJXStatusBarWidget::ShowMessage(text);
}

// Yes is the default button. Only a result equal to BUTTON_YES counts as yes, so any other way of
// closing the dialog reads as no.
bool SFCtrlAsk(const QString& text)
{
    return CJXMessageBox::YesNo(QApplication::activeWindow(), text, CJXMessageBox::BUTTON_YES, -1)
        == CJXMessageBox::BUTTON_YES;
}

bool SFCtrlIsRotatingShaftDevice(int deviceType)
{
    // Device types 2 and 14 are the ones treated as rotating-shaft devices. The model file has an
    // identical check, so both must change together.
    return deviceType == 2 || deviceType == 14;
}

enum class SFCtrlLack { NOTHING, MACHINE_ON_TWO_FEET, DISTANCES };

// What the current machine and coupling lack for a soft-foot measurement.
// The rotating-shaft sensors need no sensor-to-laser distance.
SFCtrlLack SFCtrlWhatIsMissing()
{
    // Checks run in order and the first gap wins. No machine, a static machine or one with, say,
    // three fixations gives MACHINE_ON_TWO_FEET. An undefined distance for fixation 1 gives
    // DISTANCES. Device type 14 then passes without looking at the coupling, and any other type
    // needs a coupling whose sensor-to-laser distance is set.
    CBMachine* machine = CSHTrainController::GetCurrentMachine(0);
    if (!machine || machine->IsStatic() || machine->GetNumberOfFixations() != 2)
        return SFCtrlLack::MACHINE_ON_TWO_FEET;
    if (machine->GetFixationDistance(1, true) == kSFCtrlU)
        return SFCtrlLack::DISTANCES;
    if (SFCtrlIsRotatingShaftDevice(CSHTrainController::GetCurrentDeviceType()))
        return SFCtrlLack::NOTHING;
    CBCoupling* coupling = CSHTrainController::GetCurrentCoupling(0);
    if (!coupling || coupling->GetDistFromSensorToLaser().GetValue() == kSFCtrlU)
        return SFCtrlLack::DISTANCES;
    return SFCtrlLack::NOTHING;
}

} // namespace

CSHSoftFootController::CSHSoftFootController(QObject* parent)
    : CMSMeasurementController(parent)
    , m_iSelectedFoot(FOOT_NONE)
{
    Init();
}

CSHSoftFootController::~CSHSoftFootController() = default;

void CSHSoftFootController::Init()
{
    m_iSelectedFoot = FOOT_NONE;
}

void CSHSoftFootController::ShowMeasuringStatus()
{
    SFCtrlStatus(CITranslator::Str(1934));
}

bool CSHSoftFootController::CheckPreconditions(bool ask)
{
    const SFCtrlLack lack = SFCtrlWhatIsMissing();
    if (lack == SFCtrlLack::NOTHING)
        return true;
    // No machine: neither question applies, so none is asked.
    if (!CSHTrainController::GetCurrentMachine(0))
        return false;
    // The question needs a window manager; without one, or when ask is false, the method only
    // returns false. The question text follows the lack: the two-feet text, or else a distance
    // text that differs for rotating-shaft devices.
    if (ask && CJXWindowManager::s_pWindowManagerInstance) {
        QString question;
        if (lack == SFCtrlLack::MACHINE_ON_TWO_FEET)
            question = CITranslator::Str(2671) + "\n\n" + CITranslator::Str(2672);
        else if (SFCtrlIsRotatingShaftDevice(CSHTrainController::GetCurrentDeviceType()))
            question = CITranslator::Str(3324) + "\n\n" + CITranslator::Str(2546);
        else
            question = CITranslator::Str(1694) + "\n\n" + CITranslator::Str(2546);
        // On yes, the dimensions window opens with the soft-foot window as its argument. The
        // result is false either way, because the train still lacks what was missing when the
        // question was asked.
        if (SFCtrlAsk(question))
            CJXWindowManager::SwitchTo(
                CSHWindowManager::WINDOW_DIMENSIONS, QVariant(CSHWindowManager::WINDOW_SOFT_FOOT));
    }
    return false;
}

QString CSHSoftFootController::PreconditionMessage() const
{
    // Follows SFCtrlWhatIsMissing case by case, so this message and the question in
    // CheckPreconditions concern the same lack.
    switch (SFCtrlWhatIsMissing()) {
    case SFCtrlLack::MACHINE_ON_TWO_FEET:
        return CITranslator::Str(1958);
    case SFCtrlLack::DISTANCES:
        // Said as the question that offers the dimensions says it.
        if (SFCtrlIsRotatingShaftDevice(CSHTrainController::GetCurrentDeviceType()))
            return CITranslator::Str(9240);
        return CITranslator::Str(9241);
    case SFCtrlLack::NOTHING:
        break;
    }
    // Reached only for NOTHING. GetMessage reads the empty result as "go on to the sensor state".
    return QString();
}

QString CSHSoftFootController::GetMessage() const
{
    // Priority order: missing precondition, sensor state, measurement in progress, not ready
    // (empty), then the minimum-position hint or the ordinary foot hint. For example, a silent
    // sensor on a machine with three fixations still shows the two-feet message.
    const QString missing = PreconditionMessage();
    if (!missing.isEmpty())
        return missing;
    // The sensor controller only knows that the sensor does not answer, not
    // that it is being looked for or that none was found.
    if (!IsSensorStateOk())
        return CMSMeasurementView::SensorStatusMessage(CMDSensorController::GetMessage());
    if (IsMeasurementInProgress())
        return CITranslator::Str(1871);
    if (GetState() == SMS_NOT_READY)
        return QString();
    if (m_iSelectedFoot == FOOT_MINIMUM)
        return CITranslator::Str(2673);
    return CITranslator::Str(2557);
}

// ---- requests ---------------------------------------------------------------

bool CSHSoftFootController::RequestSinglePointMeasurement()
{
    // Without a device nothing is sent and nothing is recorded.
    CMDDeviceInterface* device = GetDeviceInterface();
    if (!device)
        return false;
    CJXValueSet values;
    // Device type 1 gets an explicit value set: the plain and averaged X and Y points, plus angle,
    // laser position, laser and device status, averaging and version. Every other type uses the
    // base take-point set.
    if (device->GetDeviceType() == 1) {
        values << JXCommonValues::MD_VALUE_POINT_X << JXCommonValues::MD_VALUE_AVERAGED_POINT_X << JXCommonValues::MD_VALUE_POINT_Y << JXCommonValues::MD_VALUE_AVERAGED_POINT_Y
               << JXCommonValues::MD_VALUE_ANGLE << JXCommonValues::MD_VALUE_LASER_POSITION_STATUS << JXCommonValues::MD_VALUE_LASER_STATUS
               << JXCommonValues::MD_VALUE_DEVICE_STATUS << JXCommonValues::MD_VALUE_AVERAGING << JXCommonValues::MD_VALUE_VERSION;
    } else {
        values = GetValueSetTakePoint();
    }
    // A negative task id means the request failed; only successful ids go to AddRequestedId.
    const int id = TakePointMethod(device, values);
    if (id < 0)
        return false;
    AddRequestedId(id);
    return true;
}

// The angle goes to the device as a parameter together with the base take-point value set,
// whatever the device type.
bool CSHSoftFootController::RequestSinglePointMeasurement(double angle)
{
    CMDDeviceInterface* device = GetDeviceInterface();
    if (!device)
        return false;
    CMDParameters parameters;
    parameters.SetDouble(JXCommonValues::MD_VALUE_ANGLE, angle);
    const int id = TakePointMethod(device, GetValueSetTakePoint(), parameters);
    if (id < 0)
        return false;
    AddRequestedId(id);
    return true;
}

bool CSHSoftFootController::RequestSweepStart()
{
    CMDDeviceInterface* device = GetDeviceInterface();
    if (!device)
        return false;
    // Only a positive result counts as started, so a zero result is a failure here, unlike in
    // RequestStaticStart.
    return SensorStartDataLogging(device, DATA_LOGGING_MODE_0) > 0;
}

bool CSHSoftFootController::RequestSweepStop()
{
    CMDDeviceInterface* device = GetDeviceInterface();
    // Without a device the stop is reported as done.
    if (!device)
        return true;
    if (device->SensorStopDataLogging() < 0)
        return false;
    // After logging stops, the sweep values are requested with the device's sweep mask, and the
    // task id is recorded as for a single point.
    const int id = device->TakeValue(device->GetSpecificParametersMask(CMDCommon::SPECIFIC_MASK_SWEEP), 0);
    if (id < 0)
        return false;
    AddRequestedId(id);
    return true;
}

bool CSHSoftFootController::RequestSweepCancel()
{
    CMDDeviceInterface* device = GetDeviceInterface();
    if (!device)
        return false;
    return device->SensorStopDataLogging() > 0;
}

bool CSHSoftFootController::RequestStaticStart()
{
    CMDDeviceInterface* device = GetDeviceInterface();
    // Without a device the start counts as done. Otherwise the buffer is cleared for measurement
    // mode 0, and any non-negative result succeeds.
    if (!device)
        return true;
    return device->ClearSensorBuffer(CMDCommon::MEASUREMENT_MODE_0, 0) >= 0;
}

bool CSHSoftFootController::RequestStaticEnd()
{
    return true;
}

// MeasurementStart calls this before taking its first point and does not look at the return value.
bool CSHSoftFootController::RequestMultipointStart()
{
    CMDDeviceInterface* device = GetDeviceInterface();
    if (!device)
        return true;
    return device->ClearSensorBuffer(CMDCommon::MEASUREMENT_MODE_0, 0) >= 0;
}

bool CSHSoftFootController::RequestMultipointEnd()
{
    return true;
}

// Tasks that no one handled are dropped without any action.
void CSHSoftFootController::OnTaskNotHandled() {}

CJXValueSet CSHSoftFootController::GetValueSetAutomatic() const
{
    // Device type 2 also reports its serial number among the automatic values.
    CJXValueSet values = CMSMeasurementController::GetValueSetAutomatic();
    const CMDDeviceInterface* device = GetDeviceInterface();
    if (device && device->GetDeviceType() == 2)
        values << JXCommonValues::MD_VALUE_SERIAL_NUMBER;
    return values;
}

// ---- measuring --------------------------------------------------------------

bool CSHSoftFootController::MeasurementStart()
{
    // The base start must succeed first. Only then is the buffer cleared, the first point taken
    // and the measuring status shown.
    if (!CJXMeasurementController::MeasurementStart())
        return false;
    RequestMultipointStart();
    MeasurementTakePoint();
    ShowMeasuringStatus();
    return true;
}

bool CSHSoftFootController::MeasurementFinish()
{
    // The first call while measuring only moves to SMS_MEASURING_WAIT and returns true. A call
    // made while already waiting, or with nothing in progress, stops through the base
    // MeasurementStop(true).
    if (IsMeasurementInProgress() && GetState() != SMS_MEASURING_WAIT && RequestMultipointEnd()) {
        SetState(SMS_MEASURING_WAIT);
        return true;
    }
    return CJXMeasurementController::MeasurementStop(true);
}

// ---- keys -------------------------------------------------------------------

QString CSHSoftFootController::KeyFreeMessage(int leaveOutText) const
{
    // The reason a key gives is the one the status line shows.
    QString message = GetMessage();
    // A negative leaveOutText never suppresses the message. Otherwise the message is dropped when
    // it equals that translated text.
    if (leaveOutText >= 0 && message == CITranslator::Str(leaveOutText))
        return QString();
    // The message goes through the status bar's key-pixmap-to-text conversion before it is
    // returned.
    CJXStatusBarWidget::TranlateKeyPixampsToText(message);
    return message;
}

void CSHSoftFootController::ShowCornerWarning()
{
    // Feet 1 and 3, and no foot, put the warning at the bottom left. Every other value, including
    // 2, 4 and FOOT_MINIMUM, puts it at the bottom right.
    const bool left = m_iSelectedFoot == 1 || m_iSelectedFoot == 3 || m_iSelectedFoot == FOOT_NONE;
    CJXHintWidget::ShowWarning(QApplication::activeWindow(), CITranslator::Str(3443),
        left ? Qt::BottomLeftCorner : Qt::BottomRightCorner, 0, false);
}

bool CSHSoftFootController::OnEnter()
{
    // The minimum position never starts a measurement. It only shows a hint: the machine's
    // smallest soft-foot value, in the half milli-distance representation with its unit, when that
    // value is defined, and the plain text otherwise.
    if (m_iSelectedFoot == FOOT_MINIMUM) {
        QString text = CITranslator::Str(2624);
        CBMachine* machine = CSHTrainController::GetCurrentMachine(0);
        CBSFFeetState* feet = machine ? machine->GetCurrentSoftFoot() : nullptr;
        if (feet && feet->GetMinSF().GetValue() != kSFCtrlU) {
            CBValue value(feet->GetMinSF());
            value.SetRepresenting(CBBaseValue::REPRESENTATION_MILI_DISTANCE_HALF);
            text = CITranslator::Str(2625) + value.GetString(true) + " "
                + CJXUnit::GetEnglishUnit(value.SelectUnit());
        }
        CJXHintWidget::ShowMessage(QApplication::activeWindow(), text, true, 10, false);
        return true;
    }
    // A failed check consumes the key, after possibly offering the dimensions screen, so none of
    // the states below is reached.
    if (!CheckPreconditions(true))
        return true;
    switch (GetState()) {
    // Not ready: the dialog shows the key-free reason after its heading, and the status line is
    // refreshed.
    case SMS_NOT_READY: {
        const QString message = KeyFreeMessage(-1);
        CJXMessageBox::Info(QApplication::activeWindow(), CITranslator::Str(1861) + message, -1, false);
        SFCtrlStatus(GetMessage());
        return true;
    }
    case SMS_READY:
        if (!CheckPreconditions(true))
            return false;
        ShowCornerWarning();
        MeasurementStart();
        return true;
    case SMS_MEASURING_WAIT: {
        const QString text = CITranslator::Str(1808);
        CJXHintWidget::ShowMessage(QApplication::activeWindow(), text, true, 10, false);
        SFCtrlStatus(text);
        return true;
    }
    case SMS_MEASURING_NOT_READY: {
        const QString message = KeyFreeMessage(1938);
        CJXMessageBox::Info(QApplication::activeWindow(), CITranslator::Str(1932) + message, -1, false);
        SFCtrlStatus(GetMessage());
        return true;
    }
    case SMS_MEASURING:
        MeasurementTakePoint();
        ShowMeasuringStatus();
        return true;
    // A finished foot goes back to SMS_READY before starting, so MeasurementStart runs from the
    // ready state, as on a first measurement.
    case SMS_FINISHED:
        if (!CheckPreconditions(true))
            return false;
        ShowCornerWarning();
        SetState(SMS_READY);
        MeasurementStart();
        return true;
    // Any other state leaves the key unhandled.
    default:
        return false;
    }
}

bool CSHSoftFootController::OnHardKey(long key)
{
    switch (key) {
    case CJXWidgetInterface::WIDGET_KEY_ENTER:
        return OnEnter();
    case CJXWidgetInterface::WIDGET_KEY_BACK:
    case CJXWidgetInterface::WIDGET_KEY_FIRST_SCREEN:
    case CJXWidgetInterface::WIDGET_KEY_SECOND_SCREEN:
    case CJXWidgetInterface::WIDGET_KEY_THIRD_SCREEN:
        // Outside a measurement these keys pass through. During one they are held back while
        // waiting, and otherwise go on only after the user confirms.
        if (!IsMeasurementInProgress())
            return false;
        if (GetState() == SMS_MEASURING_WAIT) {
            SFCtrlStatus(CITranslator::Str(1808));
            return true;
        }
        if (!SFCtrlAsk(CITranslator::Str(1862))) {
            SFCtrlStatus(GetMessage());
            return true;
        }
        // Back finishes the measurement and the screen keys take a point. Both then return false,
        // so this controller does not consume the key.
        if (key == CJXWidgetInterface::WIDGET_KEY_BACK)
            MeasurementFinish();
        else
            MeasurementTakePoint();
        return false;
    case CJXWidgetInterface::WIDGET_KEY_CLEAR:
        // Clear is held back only while the measurement waits.
        if (IsMeasurementInProgress() && GetState() == SMS_MEASURING_WAIT) {
            SFCtrlStatus(CITranslator::Str(1808));
            return true;
        }
        return false;
    default:
        return false;
    }
}

bool CSHSoftFootController::OnSoftKey(long command)
{
    // When idle, only command 7 is handled; it calls MeasurementStart directly.
    if (!IsMeasurementInProgress()) {
        if (command == 7) {
            MeasurementStart();
            return true;
        }
        return false;
    }
    if (GetState() == SMS_MEASURING_WAIT) {
        SFCtrlStatus(CITranslator::Str(1808));
        return true;
    }
    // Command 1 takes a point and 3 finishes. Commands 1346 and 1347 take a point without asking,
    // and the other listed commands do so only after confirmation. These cases return false, so
    // the command is not consumed here.
    switch (command) {
    case 1:
        MeasurementTakePoint();
        ShowMeasuringStatus();
        return true;
    case 3:
        MeasurementFinish();
        return true;
    case 1346:
    case 1347:
        MeasurementTakePoint();
        return false;
    case 1345:
    case 1348:
    case 1350:
    case 1351:
    case 1352:
    case 1353:
    case 1354:
    case 1355:
    case 1358:
        // Declining keeps the measurement running and consumes the command.
        if (!SFCtrlAsk(CITranslator::Str(1862)))
            return true;
        MeasurementTakePoint();
        return false;
    default:
        return false;
    }
}
