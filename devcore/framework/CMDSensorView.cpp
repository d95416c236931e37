/*
 * Base of the sensor screens: every hook is an empty virtual, so a derived view overrides only the
 * notifications it cares about. It keeps a guarded pointer to the controller it is connected to
 * and tells that controller when it is destroyed.
 */
#include "devcore/framework/CMDSensorView.h"

#include "devcore/framework/CMDSensorController.h"

CMDSensorView::CMDSensorView() = default;

CMDSensorView::~CMDSensorView()
{
    // The QPointer is null once the controller is deleted, so a view outliving its controller
    // makes no call.
    if (m_pController)
        m_pController->ViewDisconnect(this);
}

void CMDSensorView::Update() { }

void CMDSensorView::UpdatePointCoordinates(CMDSensorPointData) { }

void CMDSensorView::UpdateLaserPosition(CMDCommon::ELaserPosition) { }

void CMDSensorView::UpdateLaserStatus(CMDCommon::ELaserStatus) { }

void CMDSensorView::UpdateDeviceStatus(CMDCommon::EDeviceStatus) { }

void CMDSensorView::UpdateSensorAngle(double) { }

void CMDSensorView::UpdateSensorChanged(QString) { }

void CMDSensorView::UpdateAutodetectionStatusChanged(long) { }

void CMDSensorView::UpdateSensorSerialNumber(const QString&) { }

void CMDSensorView::UpdateCalibrationDate(const QString&, const QString&, const QString&, const QString&) { }

void CMDSensorView::OnMeasurementPoint(const CMDSensorPointData&) { }

void CMDSensorView::OnEllipseMeasurement(const CMDSensorEllipseData&) { }

void CMDSensorView::OnAngleDistribution(const Q3ValueList<double>&) { }

void CMDSensorView::StoreControllerToNotify(CMDSensorController* controller)
{
    // A null controller is accepted and clears the stored one.
    if (m_pController != controller)
        m_pController = controller;
}

CMDSensorController* CMDSensorView::GetController() const
{
    return m_pController;
}
