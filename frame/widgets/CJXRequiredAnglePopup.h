#pragma once

#include "frame/popups/CJXPopUp.h"
#include "frame/widgets/CJXRequiredAngleControl.h"

#include <QSize>
#include <QString>
#include <QTimer>

class QResizeEvent;

// The required-angle control in a small popup that follows the live sensor
// angle, tells the status bar whether the sensor is in a permitted range and
// can close itself once the sensor rests there. In manual mode the joystick
// steps from range to range instead.
class CJXRequiredAnglePopup : public CJXPopUp {
    Q_OBJECT
public:
    explicit CJXRequiredAnglePopup(QWidget* parent);
    ~CJXRequiredAnglePopup() override;

    QSize sizeHint() const override;
    bool SetupSkin() override;
    bool OnJoystick(int key) override;
    bool OnHardKey(int key) override;

    void AddRequiredRange(double start, double end);
    void ClearRequiredRanges();
    void SelectFirstValidAngle();
    void SetGyrentaMode(CJXRequiredAngleControl::EViewModes mode);

    void Show();
    // -1 at once without a visible parent; otherwise the result of the run.
    int Execute(bool autoHide);

    void SetManualMode(bool manual);
    bool IsManualModeOn() const { return m_bManualMode; }
    // The angle selected in manual mode; -999.666 otherwise.
    double GetCurrentAngle() const;
    bool GetAutoHideFlag() const { return m_bAutoHide; }

    CJXRequiredAngleControl& GetControl() { return m_Control; }
    QTimer& GetAutoHideTimer() { return m_AutoHideTimer; }

    static constexpr int AUTO_HIDE_INTERVAL = 5000;

public slots:
    virtual void slotSetAngle(double a_dAngle);
    virtual void slotSetText(const QString& a_strText);
    void slotAutoHide();

protected:
    void resizeEvent(QResizeEvent* event) override;
    virtual void UpdateStatus();

private:
    void Init();

    CJXRequiredAngleControl m_Control;
    bool m_bAutoHide;
    bool m_bWasInRange;
    bool m_bManualMode;
    QTimer m_AutoHideTimer;
    double m_dTimerStartAngle;
};
