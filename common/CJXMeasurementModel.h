#pragma once

// The data of a measurement as its controller sees it. The defaults allow
// everything and do nothing.
class CJXMeasurementModel {
public:
    virtual ~CJXMeasurementModel();

    virtual bool CanStartModel();
    virtual bool CanStopModel();
    virtual void ModelRestart();
    virtual bool ModelStart();
    virtual bool ModelStop();
    virtual bool SetModelParameters();
};
