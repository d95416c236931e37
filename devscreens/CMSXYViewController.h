#pragma once

#include "common/CJXValueSet.h"
#include "devscreens/CMSMeasurementController.h"

#include <QObject>
#include <QString>

class CMDDeviceInterface;
class CMDStatusSet;

// The controller of the XY laser-position screens and the sensor check: it
// shows live sensor data and never takes a point. Its averaging settings are
// shared by all XY screens and read by the shaft-alignment program.
class CMSXYViewController : public CMSMeasurementController {
    Q_OBJECT
public:
    explicit CMSXYViewController(QObject* parent);
    ~CMSXYViewController() override;

    bool ControllerStart() override;
    CMDDeviceInterface* GetDeviceInterface() override;
    CMDDeviceInterface* GetDeviceInterface() const override;
    QString GetMessage() const override;
    void OnTaskNotHandled() override;
    void ProcessDeviceStatusSet(const CMDStatusSet& status) override;
    void ProcessSensorChanged() override;
    using CMSMeasurementController::SetMessage;
    void SetMessage(EMessageId id) override;
    CJXValueSet GetValueSetAutomatic() const override;
    double GetAutomaticEventsTiming(const CMDDeviceInterface* device) const override;
    bool MeasurementTakePoint() override;
    bool OnHardKey(long key) override;
    bool OnSoftKey(long key) override;
    bool MeasurementStart() override;
    bool MeasurementStop(bool ask) override;

    void SetAutoEventsTiming(double seconds) { m_dAutoEventsTiming = seconds; }
    void SetDefaultAutoEventsTiming();

    static void AllowAveragingChange(bool allow) { s_bAllowAveragingChanging = allow; }
    static bool IsAveragingChangeAllowed() { return s_bAllowAveragingChanging; }
    static void SetLastAveraging(double averaging) { s_dLastSetAveraging = averaging; }
    static double GetLastAveraging() { return s_dLastSetAveraging; }

    // What the views are told before a ready, set-up or linearisation report.
    static constexpr int DEVICE_STATUS_AFTER_LAST = 44;

    static bool s_bAllowAveragingChanging;
    static double s_dLastSetAveraging;

protected:
    double m_dAutoEventsTiming;
};
