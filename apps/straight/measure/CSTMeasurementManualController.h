#pragma once

#include "apps/straight/measure/CSTMeasurementController.h"

class CSTMeasurement;

// Manual entry: the user types the reading of the focused point in place
// of a sensor measurement (one value, or two with the two-axis sensor).
class CSTMeasurementManualController : public CSTMeasurementController {
    Q_OBJECT
public:
    explicit CSTMeasurementManualController(CSTMeasurement* parent);
    ~CSTMeasurementManualController() override;

    bool ControllerStart() override;
    bool ControllerStop() override;
    bool OnSensorEvent(long deviceId, long measurementId, CJXValueSet values, bool completed) override;
    QString GetMessage() const override;
    void OnTaskNotHandled() override;
    void ProcessSensorChanged() override;
    void ProcessDeviceStatus(CMDCommon::EDeviceStatus status) override;
    void ProcessMeasuredPoint(const CMDSensorPointData& point) override;
    bool MeasurementTakePoint() override;
    bool OnHardKey(long key) override;
    bool OnSoftKey(long key) override;

    bool EnterManualValues();

    // Editor places: the horizontal value first at the upper one (two-axis
    // sensor), the single value at the middle one.
    static constexpr int HORIZONTAL_EDITOR_X = 172;
    static constexpr int HORIZONTAL_EDITOR_Y = 133;
    static constexpr int VERTICAL_AFTER_HORIZONTAL_Y = 198;
    static constexpr int SINGLE_EDITOR_X = 142;
    static constexpr int SINGLE_EDITOR_Y = 163;

    bool m_bEntryInProgress;
    bool m_bValueAccepted;
    CSTMeasurement* m_pParentWindow;
    // The text of the editor the entry shows, also the screen's message
    // while it runs: with two editors each names its reading.
    int m_iEntryText;

signals:
    void signalMeasurementProgressChange();

private slots:
    void slotMoveByAutoRouting();

private:
    // Emits the signal, then clears the flag.
    void EndEntry();
    void EndManualEntry() override;
};
