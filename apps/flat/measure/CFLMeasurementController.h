#pragma once

#include "apps/flat/measure/CFLAutoRouteNavigator.h"
#include "basemodel/CBValue.h"
#include "devscreens/CMSMeasurementController.h"
#include "levelmodel/CBWExtend.h"
#include "levelmodel/CBWSensorMeasurement.h"

#include <QObject>
#include <QString>

class CBWMeasurementParameters;
class CBWPoint;

// Takes the sensor readings of the focused surface point, stores them with
// the work's offset and extension tubes, autosaves and, with the automatic
// route, moves the focus on to the next visible point. The parent is the
// measurement screen, which receives the deferred point refresh.
class CFLMeasurementController : public CMSMeasurementController {
    Q_OBJECT
public:
    enum : int { PENDING_NONE = 0, PENDING_DIMENSIONS = 1, PENDING_RESULTS = 2 };

    // What a sensor reports when it has no valid position.
    static constexpr double s_dInvalidCoordinate = -16.384;
    // Milliseconds between a stored reading and the route's step; tests lower it.
    static int s_iRouteDelayMs;

    explicit CFLMeasurementController(QObject* parent);
    ~CFLMeasurementController() override;

    bool ControllerStart() override;
    bool OnSensorEvent(long deviceId, long measurementId, CJXValueSet values, bool completed) override;
    QString GetMessage() const override;
    void OnTaskNotHandled() override;
    void ProcessSensorChanged() override;
    CJXValueSet GetValueSetAutomatic() const override;
    void ProcessDeviceStatus(CMDCommon::EDeviceStatus status) override;
    bool MeasurementTakePoint() override;
    bool OnHardKey(long key) override;
    bool OnSoftKey(long command) override;
    virtual void ProcessMeasuredPoint(const CMDSensorPointData& point);

    // The work's measurement parameters; null without grid controller or work.
    static CBWMeasurementParameters* GetMeasurementParameters();
    // The grid's point at the view's focus; null when either is missing.
    static CBWPoint* GetSelectedPoint();

    void Init();
    void SetAutoRouting(bool on);
    void StoreMeasurement();
    bool ExecutePendingCommand();

    int m_ePendingCommand;
    bool m_bLaserAdjustmentActive;
    bool m_bAutoOffsetEnabled;
    bool m_bExtendByTubeEnabled;
    bool m_bAutoRoutingEnabled;
    bool m_bCancelQuestionOpen;
    bool m_bPointPending;
    CBValue m_AutoOffset;
    CBWExtend m_Extend;
    CFLAutoRouteNavigator m_Navigator;
    double m_dAveraging;
    CBWSensorMeasurement m_Measurement;

public slots:
    virtual void slotMoveByAutoRouting();

protected:
    bool AskCancelMeasurement();
    // The pending command ran, or the route step was planned.
    void PostPointRefresh();
    // Moves the focus with the route, skipping hidden points; one pass over
    // the grid at most.
    void MoveFocusAlongRoute(bool useRoute);
    // Counts the visible points and hints whether any are left to measure.
    void ShowRouteProgress();
    static void ShowInfoHint(int text, int seconds, bool kept);
    static void ShowWarningHint(int text, int seconds);
};
