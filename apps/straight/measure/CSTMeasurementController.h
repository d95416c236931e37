#pragma once

#include "apps/straight/measure/CSTAutoRouteNavigator.h"
#include "basemodel/CBValue.h"
#include "devscreens/CMSMeasurementController.h"
#include "levelmodel/CBWExtend.h"
#include "levelmodel/CBWSensorMeasurement.h"

#include <QObject>
#include <QString>

class CBWMeasurementParameters;
class CBWPoint;

// Takes readings of the focused point of the line with a laser sensor,
// stores them with the line's offset and extension tubes and, with the
// automatic route, moves the focus on to the next point. The parent is the
// measurement screen, which receives the deferred point refresh.
class CSTMeasurementController : public CMSMeasurementController {
    Q_OBJECT
public:
    explicit CSTMeasurementController(QObject* parent);
    ~CSTMeasurementController() override;

    bool ControllerStart() override;
    bool OnSensorEvent(long deviceId, long measurementId, CJXValueSet values, bool completed) override;
    QString GetMessage() const override;
    void OnTaskNotHandled() override;
    void ProcessSensorChanged() override;
    void ProcessDeviceStatus(CMDCommon::EDeviceStatus status) override;
    bool MeasurementTakePoint() override;
    bool OnHardKey(long key) override;
    bool OnSoftKey(long key) override;
    virtual void ProcessMeasuredPoint(const CMDSensorPointData& point);

    // The work's measurement parameters, null without grid controller or work.
    static CBWMeasurementParameters* GetMeasurementParameters();
    // The grid's point at the view's focus, null when either is missing.
    static CBWPoint* GetCurrentPoint();

    void LoadParameters();
    void SetAutoRouting(bool on);
    bool ExecutePendingSwitch();
    void StorePoint();

    // Milliseconds between a stored reading and the route's step; tests lower it.
    static int s_iRouteDelayMs;

    enum : int { PENDING_NONE = 0, PENDING_SETUP = 1, PENDING_RESULTS = 2 };

    int m_iPendingSwitch;
    bool m_bLaserAdjustmentShown;
    bool m_bAutoOffset;
    bool m_bExtendByTube;
    bool m_bAutoRouting;
    bool m_bQuestionOpen;
    bool m_bPointPending;
    CBValue m_AutoOffset;
    CBWExtend m_Extend;
    CSTAutoRouteNavigator m_Navigator;
    double m_dAveraging;
    CBWSensorMeasurement m_Measurement;

protected slots:
    void slotMoveByAutoRouting();

protected:
    // Fills the template from an accepted reading; the sensor families differ.
    virtual void FillTemplate(const CMDSensorPointData& point);
    // Plane-0 Y as the template stores it.
    bool AskCancelMeasurement();
    void PostPointRefresh();
    // Hints at the bottom of the active window.
    static void ShowInfoHint(int text, int seconds, bool keepOnKeys);
    static void ShowWarningHint(int text, int seconds);
};
