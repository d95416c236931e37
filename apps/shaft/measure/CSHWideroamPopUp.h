#pragma once

#include "common/CJXValueSet.h"
#include "frame/popups/CJXPopUp.h"

#include <QObject>
#include <QPixmap>
#include <QSize>
#include <QString>

class CJXMeasurementModel;
class CJXPrismAdjustDelegate;
class CJXVectorLaserPositionWidget;
class CMDDeviceInterface;
class CMDStatusSet;
class QPaintEvent;
class QResizeEvent;
class QWidget;

// The extended-range popup of every sensor family but the two-plane ones. It
// switches the sensor to mode 0, takes a begin point, shows the live laser
// while the user re-adjusts it and ends when the laser stands centred and
// steady or on a key; the difference to the last point goes into the model's
// measurement as an extend point and the resulting extend vector to the
// sensor. The centring start only guides back to the centre.
class CSHWideroamPopUp : public CJXPopUp {
    Q_OBJECT
public:
    struct SPoint {
        double x = 0.0;
        double y = 0.0;
    };

    CSHWideroamPopUp(QWidget* parent, CJXMeasurementModel* model, bool centringFlag);
    ~CSHWideroamPopUp() override;

    QSize sizeHint() const override;

    // Runs the popup modally; nothing without a visible parent.
    void Exec();

    bool OnJoystick(int key) override;
    bool OnHardKey(int key) override;

    // The device of the current measurement channel, looked up anew each time.
    virtual CMDDeviceInterface* GetDeviceInterface() const;

    void ClosePopup(bool a_bAccept, bool a_bWait, bool a_bImmediate);
    bool CompleteExtendedRange(bool a_bAbort);

    const QString& GetMessage() const { return m_sMessage; }
    bool IsBeginTaken() const { return m_bBeginTaken; }
    bool AreKeysEnabled() const { return m_bKeysEnabled; }
    CJXVectorLaserPositionWidget* GetLaserView() const { return m_pLaserView; }
    CJXPrismAdjustDelegate* GetAdjustPainter() const { return m_pAdjustPainter; }

    // The longest wait for an answer of the sensor: the mode switch, the
    // begin point and (in ClosePopup) the last point.
    int m_iCloseWaitMs = 5000;
    static constexpr int CLOSE_WAIT_STEP_MS = 200;

public slots:
    void slotSensorChanged(long a_iDeviceId, long a_lMeasurementId, CJXValueSet a_valueSet, bool a_bDone);

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

    bool CheckClosingState(const CMDStatusSet& device, const CMDStatusSet& laser, int position);
    bool HandleDeviceStatus(const CMDStatusSet& status);
    bool HandleLaserStatus(const CMDStatusSet& status);
    bool HandleLaserPosition(int position);
    void ShowLaserPoint(double x, double y);
    void ClearLaserDisplay();
    void SetMessage(const QString& text);
    void ShowStatusText(const QString& text);
    void SleepMs(int ms);

    CJXPrismAdjustDelegate* m_pAdjustPainter = nullptr;
    CJXVectorLaserPositionWidget* m_pLaserView = nullptr;
    CJXMeasurementModel* m_pModel = nullptr;
    double m_dHalfWidth = 0.0;
    double m_dHalfHeight = 0.0;
    SPoint m_Begin;
    SPoint m_End;
    double m_dCentreTolerance = 0.2;
    SPoint m_Reference;
    long m_lModeRequestId = -1;
    long m_lBeginRequestId = -1;
    long m_lRequestId = -1;
    int m_iMessageWidth = 100;
    int m_iMessageHeight = 40;
    int m_iSensorMode = 0;
    bool m_bAccept = false;
    bool m_bBeginTaken = false;
    bool m_bActive = true;
    bool m_bFinished = false;
    bool m_bLaserProblem = false;
    bool m_bBusy = false;
    bool m_bKeysEnabled = false;
    bool m_bCentringStart = false;
    bool m_bWaitingForLaser = false;
    // Monotonic start of the steadiness check; negative: stopped.
    qint64 m_iSteadySinceMs = -1;
    QString m_sMessage;
    QString m_sShownMessage;
    QPixmap m_MessagePixmap;

private:
    void BeginAnswer(CMDDeviceInterface* device, int id);
    void LastPointAnswer(CMDDeviceInterface* device, int id);
    void LiveReading(CMDDeviceInterface* device, int id);
    void Ask(int text);
    void RequestBegin(CMDDeviceInterface* device);
    // Ends the popup as if the last point had not come: nothing stored.
    void EndWithoutAnswer();
    // Bounds the wait for the answer of the mode switch or the begin point.
    void WatchAnswer();
    // The sensor did not answer before the begin point: ends as on a
    // communication error.
    void EndWithoutBegin();
    // Counts the watched requests, so that the time-out of an answered one does nothing.
    int m_iAnswerWatch = 0;
    void RestoreSensorMode(CMDDeviceInterface* device);
    // Counts the closing runs, so that a late time-out of an earlier one does nothing.
    int m_iClosing = 0;
};
