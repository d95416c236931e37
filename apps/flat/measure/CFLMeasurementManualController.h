#pragma once

#include "apps/flat/measure/CFLMeasurementController.h"

class QWidget;

// Manual entry: the user types the reading of the focused point in place
// of a sensor measurement. Sensor events and device statuses are ignored.
class CFLMeasurementManualController : public CFLMeasurementController {
    Q_OBJECT
public:
    // Where the value editor opens, and its width.
    static constexpr int EDITOR_X = 142;
    static constexpr int EDITOR_Y = 163;
    static constexpr int EDITOR_WIDTH = 30;

    explicit CFLMeasurementManualController(QWidget* screen);
    ~CFLMeasurementManualController() override;

    bool ControllerStart() override;
    bool ControllerStop() override;
    bool OnSensorEvent(long deviceId, long measurementId, CJXValueSet values, bool completed) override;
    QString GetMessage() const override;
    void OnTaskNotHandled() override;
    void ProcessSensorChanged() override;
    void ProcessDeviceStatus(CMDCommon::EDeviceStatus status) override;
    bool MeasurementTakePoint() override;
    bool OnControllerHardKey(int key) override;
    bool OnControllerMenuOption(int command) override;
    void ProcessMeasuredPoint(const CMDSensorPointData& point) override;

    bool EnterManualValue();
    bool IsEntryInProgress() const { return m_bEntryInProgress; }

    bool m_bEntryInProgress;
    bool m_bValueEntered;
    QWidget* m_pScreen;

signals:
    void signalMeasurementProgressChange();

public slots:
    void slotMoveByAutoRouting() override;

private:
    // Emits the signal first, so that a receiver still reads the old flag.
    void SetEntryInProgress(bool on);
    void EndManualEntry() override;
};
