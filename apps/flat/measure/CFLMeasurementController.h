#pragma once

#include "apps/flat/measure/CFLAutoRouteNavigator.h"
#include "apps/level/measure/CLVMeasurementController.h"
#include "common/CJXValueSet.h"
#include "devcore/framework/CMDSensorPointData.h"

#include <QObject>
#include <QString>

class CBWPoint;
class CWEGridController;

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
    // The state machine's key operations, forwarded to this program's names.
    bool OnHardKey(long key) final;
    bool OnSoftKey(long command) final;
    virtual bool OnControllerHardKey(int key);
    virtual bool OnControllerMenuOption(int command);
    virtual void ProcessMeasuredPoint(const CMDSensorPointData& point);

    // The grid's point at the view's focus; null when either is missing.
    static CBWPoint* GetSelectedPoint();

    void Init();
    // The base's storing step: StoreMeasurement.
    void StoreReading() override;
    // Stores the template reading at the selected point (nothing without
    // one), autosaves, then runs the deferred key command or refreshes and
    // takes the route's step.
    void StoreMeasurement();
    // Runs the key command deferred while measuring; false when none was.
    bool ExecutePendingCommand() { return RunPendingSwitch(); }

    CFLAutoRouteNavigator m_Navigator;

    // This program's names of the shared state.
    int& m_ePendingCommand = m_iPendingSwitch;
    bool& m_bLaserAdjustmentActive = m_bLaserAdjustmentShown;
    bool& m_bAutoOffsetEnabled = m_bAutoOffset;
    bool& m_bExtendByTubeEnabled = m_bExtendByTube;
    bool& m_bAutoRoutingEnabled = m_bAutoRouting;
    bool& m_bCancelQuestionOpen = m_bQuestionOpen;

    // Flatness's refused command hint is kept until replaced (straightness's
    // goes after 2 s).
    static constexpr int REFUSED_HINT_SECONDS = 0;
    static constexpr bool REFUSED_HINT_KEPT = true;

public slots:
    virtual void slotMoveByAutoRouting();

protected:
    CBWPoint* FocusedPoint() const override { return GetSelectedPoint(); }
    void MoveAlongRoute(CWEGridController& grid) override;
    void OpenLastResultsScreen() override;
    // Moves the focus with the route, skipping hidden points; one pass over
    // the grid at most.
    void MoveFocusAlongRoute(bool useRoute);
};
