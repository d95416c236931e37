#pragma once

#include "apps/flat/measure/CFLAutoRouteNavigator.h"
#include "apps/level/measure/CLVMeasurementController.h"
#include "basemodel/CBValue.h"
#include "levelmodel/CBWExtend.h"
#include "levelmodel/CBWSensorMeasurement.h"

#include <QObject>
#include <QString>

class CBWPoint;

// Takes the sensor readings of the focused surface point, stores them with
// the work's offset and extension tubes, autosaves and, with the automatic
// route, moves the focus on to the next visible point. The parent is the
// measurement screen, which receives the deferred point refresh.
class CFLMeasurementController : public CLVMeasurementController {
    Q_OBJECT
public:
    enum : int {
        PENDING_NONE = PENDING_SWITCH_NONE,
        PENDING_DIMENSIONS = PENDING_SWITCH_DIMENSIONS,
        PENDING_RESULTS = PENDING_SWITCH_RESULTS
    };

    // What a sensor reports when it has no valid position.
    static constexpr double s_dInvalidCoordinate = -16.384;

    explicit CFLMeasurementController(QObject* parent);
    ~CFLMeasurementController() override;

    bool ControllerStart() override;
    QString GetMessage() const override;
    CJXValueSet GetValueSetAutomatic() const override;
    void ProcessDeviceStatus(CMDCommon::EDeviceStatus status) override;
    bool MeasurementTakePoint() override;
    bool OnHardKey(long key) override;
    bool OnSoftKey(long command) override;
    virtual void ProcessMeasuredPoint(const CMDSensorPointData& point);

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
    bool AskCancelMeasurement() override;
    void OpenLastResultsScreen() override;
    // Moves the focus with the route, skipping hidden points; one pass over
    // the grid at most.
    void MoveFocusAlongRoute(bool useRoute);
};
