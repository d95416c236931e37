#pragma once

#include "devcore/framework/CMDSensorPointData.h"
#include "devscreens/CMSMeasurementController.h"
#include "levelmodel/CBWMoveMeasurement.h"
#include "levelmodel/CBWResultXy.h"

#include <QObject>
#include <QString>

class CBWPoint;

// Guides the move of one point: after the start every live reading of the
// sensor shifts the point's result by the change since the first reading,
// and storing adds that shifted reading to the point as a move reading.
// No point request is sent; the parent is the move screen.
class CSTMoveController : public CMSMeasurementController {
    Q_OBJECT
public:
    explicit CSTMoveController(QObject* pParent);
    ~CSTMoveController() override;

    bool ControllerStart() override;
    bool OnSensorEvent(long deviceId, long measurementId, CJXValueSet values, bool completed) override;
    QString GetMessage() const override;
    int TakePointMethod(CMDDeviceInterface* device, const CJXValueSet& values) override;
    int TakePointMethod(CMDDeviceInterface* device, const CJXValueSet& values, CMDParameters& parameters) override;
    void OnTaskNotHandled() override;
    void ProcessPointsCoordinates(const CMDSensorPointData& point) override;
    void ProcessLaserPosition(CMDCommon::ELaserPosition position) override;
    CJXValueSet GetValueSetAutomatic() const override;
    bool TranslateSinglePoint(CMDDeviceInterface& device, long measurementId, CMDSensorPointData& point) override;
    bool TranslateAutomaticPoint(CMDDeviceInterface& device, long measurementId, CMDSensorPointData& point) override;
    void ProcessDeviceStatus(CMDCommon::EDeviceStatus status) override;
    bool MeasurementTakePoint() override;
    bool OnHardKey(long key) override;
    bool OnSoftKey(long key) override;

    // The grid's point at the view's focus; null when either is missing.
    static CBWPoint* GetSelectedPoint();
    void RefreshPointResult();
    CBWResultXy GetMeasuredChange() const;
    CBWResultXy GetCurrentResult() const;
    void StoreMove();
    static bool IsResultType3();

    bool m_bLaserAdjustmentShown;
    double m_dAveraging;
    CMDSensorPointData m_CurrentPoint;
    CMDSensorPointData m_StartPoint;
    CBWResultXy m_PointResult;
    CBWResultXy m_MeasuredResult;
    CBWMoveMeasurement m_MoveMeasurement;
    bool m_bMoveActive;
    int m_iLastLaserPosition;

private:
    void Init();
    void CancelMove();
    // The store-or-discard question of an application key during a move.
    bool AskBeforeLeaving(int okText, int faultText);
    bool IsVeskGyrDevice() const;
};
