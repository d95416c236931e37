/*
 * Adapts the measurement controller to screens that only watch live sensor data. Taking points,
 * starting a measurement and key handling all decline, stopping always succeeds, and the device is
 * whatever interface sits on the current measurement channel. The class adds an adjustable event
 * timing and two process-wide averaging settings held in statics. Status and message handling add
 * a few texts and one device-status notice, then defer to the base classes.
 */
#include "devscreens/CMSXYViewController.h"

#include "common/JXCommonValues.h"
#include "devcore/framework/CMDDeviceInterface.h"
#include "devcore/framework/CMDSensorModel.h"
#include "devproto/CMDCommon.h"
#include "devproto/CMDStatusSet.h"
#include "frame/app/CJXHintWidget.h"
#include "frame/app/CJXSensorApplication.h"
#include "translate/CITranslator.h"

#include <QApplication>

using namespace JXCommonValues;

bool CMSXYViewController::s_bAllowAveragingChanging = true;
// Starts at the value the Gyrenta screen compares against as undefined, so GetLastAveraging
// returns it until an averaging is set.
double CMSXYViewController::s_dLastSetAveraging = -999.666;

CMSXYViewController::CMSXYViewController(QObject* parent)
    : CMSMeasurementController(parent)
    , m_dAutoEventsTiming(CMDSensorController::GetAutomaticEventsTiming(nullptr))
{
}

CMSXYViewController::~CMSXYViewController() = default;

bool CMSXYViewController::ControllerStart()
{
    return CMSMeasurementController::ControllerStart();
}

CMDDeviceInterface* CMSXYViewController::GetDeviceInterface()
{
    CMDSensorModel* model = CMDSensorModel::GetInstance();
    // Looked up anew on each call, so a channel switch takes effect at once. Returns null when
    // there is no sensor model.
    return model ? model->GetInterfaceFromChannel(CJXSensorApplication::GetCurrentMeasurementChannel()) : nullptr;
}

CMDDeviceInterface* CMSXYViewController::GetDeviceInterface() const
{
    CMDSensorModel* model = CMDSensorModel::GetInstance();
    return model ? model->GetInterfaceFromChannel(CJXSensorApplication::GetCurrentMeasurementChannel()) : nullptr;
}

QString CMSXYViewController::GetMessage() const
{
    // While the sensor state is good, a fixed text replaces the controller's own message.
    if (IsSensorStateOk())
        return CITranslator::Str(2798);
    return CMDSensorController::GetMessage();
}

void CMSXYViewController::OnTaskNotHandled() { }

void CMSXYViewController::ProcessDeviceStatusSet(const CMDStatusSet& status)
{
    // For any of the three reports, the views are told the extra status before the base class
    // handles the set.
    if (status.IsSet(CMDCommon::DEVICE_STATUS_DEVICE_READY) || status.IsSet(CMDCommon::DEVICE_STATUS_DEVICE_SETUP)
        || status.IsSet(CMDCommon::DEVICE_STATUS_LINEARISATION_ACTIVE))
        PropagateUpdateDeviceStatus(CMDCommon::EDeviceStatus(DEVICE_STATUS_AFTER_LAST));
    CMDSensorController::ProcessDeviceStatusSet(status);
}

void CMSXYViewController::ProcessSensorChanged()
{
    CJXHintWidget::ShowMessage(QApplication::activeWindow(), CITranslator::Str(1679), false, 10, false);
    // No measurement to warn about: the screens only show live data.
    CMDSensorController::ProcessSensorChanged();
    // The error transition runs after the base handling of the change; a hint has already been
    // shown on the active window.
    StateTransitionOnError();
}

void CMSXYViewController::SetMessage(EMessageId id)
{
    if (id == MESSAGE_LASER_CENTERED)
        CMDSensorController::SetMessage(CITranslator::Str(2234));
    else if (id == MESSAGE_LASER_OK)
        CMDSensorController::SetMessage(CITranslator::Str(2235));
    else
        CMSMeasurementController::SetMessage(id);
}

CJXValueSet CMSXYViewController::GetValueSetAutomatic() const
{
    CJXValueSet values = CMSMeasurementController::GetValueSetAutomatic();
    CMDDeviceInterface* device = GetDeviceInterface();
    // Gyrenta devices also report their serial number with each automatic set; other devices get
    // the base set unchanged.
    if (device && device->GetDeviceType() == CMDCommon::DEVICE_TYPE_GYRENTA)
        values << MD_VALUE_SERIAL_NUMBER;
    return values;
}

double CMSXYViewController::GetAutomaticEventsTiming(const CMDDeviceInterface*) const
{
    return m_dAutoEventsTiming;
}

void CMSXYViewController::SetDefaultAutoEventsTiming()
{
    m_dAutoEventsTiming = CMDSensorController::GetAutomaticEventsTiming(nullptr);
}

// Returns false, so no point is ever taken. MeasurementStart likewise refuses, and MeasurementStop
// reports success, so a stop request passes without a running measurement.
bool CMSXYViewController::MeasurementTakePoint()
{
    return false;
}

// Keys are never consumed here, which leaves them to the screen.
bool CMSXYViewController::OnHardKey(long)
{
    return false;
}

bool CMSXYViewController::OnSoftKey(long)
{
    return false;
}

bool CMSXYViewController::MeasurementStart()
{
    return false;
}

bool CMSXYViewController::MeasurementStop(bool)
{
    return true;
}
