#pragma once

#include "apps/level/measure/CLVMeasurementController.h"
#include "apps/straight/measure/CSTAutoRouteNavigator.h"
#include "devcore/framework/CMDSensorPointData.h"

#include <QObject>
#include <QString>

class CBWPoint;
class CWEGridController;

// Takes readings of the focused point of the line with a laser sensor,
// stores them with the line's offset and extension tubes and, with the
// automatic route, moves the focus on to the next point. The parent is the
// measurement screen, which receives the deferred point refresh.
class CSTMeasurementController : public CLVMeasurementController {
    Q_OBJECT
public:
    explicit CSTMeasurementController(QObject* parent);
    ~CSTMeasurementController() override;

    bool ControllerStart() override;
    QString GetMessage() const override;
    bool OnHardKey(long key) override;
    bool OnSoftKey(long key) override;
    virtual void ProcessMeasuredPoint(const CMDSensorPointData& point);

    // The grid's point at the view's focus, null when either is missing.
    static CBWPoint* GetCurrentPoint();

    void LoadParameters();
    // The base's storing step: StorePoint.
    void StoreReading() override;
    // Stores the template reading at the focused point (nothing without
    // one), then opens the deferred screen or refreshes and takes the
    // route's step.
    void StorePoint();
    // Opens the screen a key deferred while measuring; false when none was.
    bool ExecutePendingSwitch() { return RunPendingSwitch(); }

    enum : int {
        PENDING_NONE = PENDING_SWITCH_NONE,
        PENDING_SETUP = PENDING_SWITCH_DIMENSIONS,
        PENDING_RESULTS = PENDING_SWITCH_RESULTS
    };

    CSTAutoRouteNavigator m_Navigator;

    // Straightness's refused command hint goes after 2 s and closes on a key
    // (flatness keeps its hint until replaced).
    static constexpr int REFUSED_HINT_SECONDS = 2;
    static constexpr bool REFUSED_HINT_KEPT = false;

protected slots:
    void slotMoveByAutoRouting();

protected:
    // Fills the template from an accepted reading; the sensor families differ.
    virtual void FillTemplate(const CMDSensorPointData& point);
    CBWPoint* FocusedPoint() const override { return GetCurrentPoint(); }
    void MoveAlongRoute(CWEGridController& grid) override;
    void OpenLastResultsScreen() override;
};
