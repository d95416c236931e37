#pragma once

#include "devscreens/CMSMeasurementController.h"
#include "devproto/CMDCommon.h"

#include <QColor>
#include <QObject>
#include <QString>
#include <QTimer>

#include "compat/Q3ValueList.h"

class CSHMeasurementOvalModel;

// The rotating multipoint measurement: the user turns the shafts and takes
// single points at several angles. It is the base of every shaft measurement
// controller of the program, which reuse its states, its key and menu
// decisions, its rotation-range tracker, its delayed point request and its
// messages. Its parent is the measurement screen.
class CSHMeasurementOvalController : public CMSMeasurementController {
    Q_OBJECT
public:
    // Menu entries of the measurement screen the controller decides on.
    enum : int { MENU_TAKE_POINT = 1, MENU_END_MEASUREMENT = 3, MENU_START_MEASUREMENT = 7 };
    // Averagings of the default family above this (seconds) delay the point request.
    static constexpr double DELAYED_REQUEST_AVERAGING = 2.0;
    static constexpr double MINIMUM_END_ROTATION = 40.0;

    explicit CSHMeasurementOvalController(QObject* parent);
    ~CSHMeasurementOvalController() override;

    bool ControllerStart() override;
    QString GetMessage() const override;
    using CMSMeasurementController::ProcessRequestedData;
    void ProcessRequestedData(const Q3ValueList<double>& angles) override;
    void OnTaskNotHandled() override;
    void ProcessSensorChanged() override;
    void ProcessDeviceStatus(CMDCommon::EDeviceStatus status) override;
    bool MeasurementTakePoint() override;

    // The measurement keys; true when consumed.
    bool OnHardKey(long key) override;
    // The screen's menu entries and the framework's menu commands.
    bool OnSoftKey(long option) override;
    bool MeasurementStart() override;
    virtual bool EndMeasurement();
    bool MeasurementCancel() override;
    virtual bool CancelAfterError();
    // The live flag is for the controllers that colour a moving range.
    virtual QColor GetQualityColor(bool live = false) const;
    virtual QString GetPointsText() const;

    void Reset();

    // The rotation range covered so far (degrees, negative = unset).
    void ResetAngleRange();
    void KeepAngleRange() { m_bRangeRestart = false; }
    void ClearAngleRangeReset() { m_bRangeRestart = false; }
    bool UpdateAngleRange(double angle);
    double GetAngleRange() const;
    void SetAngleRange(double start, double end);
    double GetStartAngle() const { return m_dStartAngle; }
    double GetEndAngle() const { return m_dEndAngle; }
    double GetLastAngle() const { return m_dLastAngle; }
    bool IsAngleRangeReset() const { return m_bRangeRestart; }

    QColor GetColor() const { return m_Color; }
    void SetColor(const QColor& color) { m_Color = color; }
    bool IsCancelledByUser() const { return m_bCancelledByUser; }
    bool IsEndedByError() const { return m_bEndedByError; }

    bool StopDataLogging();
    void ResetScreenProgress(bool repaint);
    void ShowCannotStartReason();
    void MarkEvaluationFailed();
    CSHMeasurementOvalModel* GetModel() const;
    bool IsDelayedRequestPending() const { return m_DelayTimer.isActive(); }
    int GetDelayedRequestInterval() const { return m_DelayTimer.interval(); }

    static void SetLaserAdjustment(bool on) { s_bLaserAdjustment = on; }
    static bool IsLaserAdjustment() { return s_bLaserAdjustment; }

    static bool s_bLaserAdjustment;

protected:
    // The controller's message with "Ready to measure" left out and key
    // placeholders turned into words, for the boxes that explain a refusal;
    // "No sensor connected." while no sensor is found, as the status line says.
    QString PreparedMessage(int emptyText1, int emptyText2 = -1) const;
    // Marks failed, cancels after the error, then the hint and status 1810.
    bool Reject(int text, bool error);

private slots:
    void slotSendDealyedRequest();

private:
    double m_dStartAngle;
    double m_dEndAngle;
    bool m_bRangeRestart;
    bool m_bCancelledByUser;
    bool m_bEndedByError;
    double m_dLastAngle;
    QColor m_Color;
    QTimer m_DelayTimer;
};
