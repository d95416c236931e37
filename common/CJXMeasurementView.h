#pragma once

// The screen that shows a measurement; its controller tells it of every
// change of state and data.
class CJXMeasurementView {
public:
    virtual ~CJXMeasurementView();

    virtual void UpdateMeasurement(long what) = 0;
    virtual void UpdateMeasurementStateControls(long previous, long current) = 0;
    virtual void UpdateMeasurementData() = 0;
};
