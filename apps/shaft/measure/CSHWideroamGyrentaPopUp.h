#pragma once

#include "common/CJXValueSet.h"
#include "frame/popups/CJXPopUp.h"

#include <QObject>
#include <QString>

class CJXGyrentaAdjustDelegate;
class CJXMeasurementModel;
class CJXVectorLaserPositionWidget;
class CMDDeviceInterface;
class CMDStatusSet;
class QPaintEvent;
class QResizeEvent;
class QWidget;

// The extended-range popup of the two-plane sensors (Gyrenta and Vesk). It
// takes a begin point while the laser still hits the detector, guides the
// user back to the centre and, once the laser stands centred and steady (or
// on Enter or F2), asks for a last point; begin minus last is stored as an
// extend point in the model's measurement. The centring start only guides
// back to the centre and stores nothing.
class CSHWideroamGyrentaPopUp : public CJXPopUp {
    Q_OBJECT
public:
    enum EState { STATE_WAIT_BEGIN = 0, STATE_CENTRING = 1, STATE_LAST_POINT = 2, STATE_CENTRING_START = 3,
        STATE_LASER_LOST = 4 };
    enum ECode { CODE_DEVICE_OFF = 0, CODE_DELAY = 1, CODE_DEVICE_ERROR = 2, CODE_LASER_OFF = 3, CODE_LASER_END = 4,
        CODE_BAD_ANGLE = 5, CODE_LASER_ERROR = 6, CODE_LASER_GOOD = 7, CODE_LASER_CENTRED = 8 };

    // Four values: X and Y of detector plane 1 and of plane 2.
    struct SPoint {
        double x1 = -999.666;
        double y1 = -999.666;
        double x2 = -999.666;
        double y2 = -999.666;
        bool IsDefined() const;
    };

    CSHWideroamGyrentaPopUp(QWidget* parent, CJXMeasurementModel* model, bool painterFlag, bool centringFlag);
    ~CSHWideroamGyrentaPopUp() override;

    // Runs the popup modally; returns at once without a visible parent or a device.
    void Exec();

    bool OnHardKey(int key) override;

    virtual CMDDeviceInterface* GetDeviceInterface();
    virtual CMDDeviceInterface* GetDeviceInterface() const;

    void RequestLastPoint();

    int GetState() const { return m_iState; }
    long GetRequestId() const { return m_lRequestId; }
    const QString& GetMessage() const { return m_sMessage; }
    const SPoint& GetBegin() const { return m_Begin; }
    CJXVectorLaserPositionWidget* GetLaserView() const { return m_pLaserView; }
    CJXGyrentaAdjustDelegate* GetAdjustPainter() const { return m_pAdjustPainter; }

    // The steadiness check is shared by every popup of the class, one at a time.
    static void ResetSteadiness();

    // The time-outs of the closing hint and the word-wrapped message area.
    static constexpr int RESULT_HINT_MS = 3000;
    // The longest wait for the answer of the last point.
    int m_iLastPointWaitMs = 5000;
    static const QRect MESSAGE_AREA;

public slots:
    void slotSensorChanged(long a_iDeviceId, long a_lMeasurementId, CJXValueSet a_valueSet, bool a_bDone);
    void ModalExit(int a_iResult) override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

    int ClassifyLaser(const CMDStatusSet& device, int position, const CMDStatusSet& laser);
    void ShowLaserPoint(float x1, float y1, float x2, float y2, int position);
    void ClearLaserDisplay();
    void SetMessage(const QString& text);
    void ShowStatusText(const QString& text);
    void ShowResultHint(const QString& text, bool error, bool close);
    bool FinishExtendedRange(bool ask);
    void SleepMs(int ms);

    CJXGyrentaAdjustDelegate* m_pAdjustPainter = nullptr;
    CJXVectorLaserPositionWidget* m_pLaserView = nullptr;
    CJXMeasurementModel* m_pModel = nullptr;
    double m_dHalfWidth = 0.0;
    double m_dHalfHeight = 0.0;
    SPoint m_Begin;
    bool m_bBeginTaken = false;
    SPoint m_End;
    double m_dCentreTolerance = 0.2;
    QString m_sMessage;
    int m_iState = STATE_WAIT_BEGIN;
    long m_lRequestId = -1;
    bool m_bQuestionOpen = false;
    bool m_bBusy = false;

private:
    // The display values of one reading: Y negated, single precision.
    struct SShown {
        float x1, y1, x2, y2, meanX, meanY;
    };
    void HandleReading(int code, long id, const SPoint& averaged, const SPoint& shown);
    void ShowOrClear(const SPoint& shown, int position);
    void ClosingErrorHint(int text);
    void CheckSteadiness(int code, int referenceState, int countdownText, float meanX, float meanY);
    bool StopQuestion();
    static SShown Display(const SPoint& point);

    int m_iPosition = 0;
    bool m_bVesk = false;

    static qint64 s_iSteadySinceMs;
    static float s_aReference[5][2];
};
