#pragma once

#include "common/CJXValueSet.h"
#include "frame/app/CJXWindowInterface.h"
#include "frame/widgets/CJXWidget.h"

#include <QPixmap>
#include <QString>
#include <QTime>
#include <QVariant>

class QLabel;

// A screen: a frameless 320 x 240 widget with a title line, the scheme's
// background, the status bar at the bottom and the hooks through which the
// window manager and the application's signals drive it.
class CJXWindow : public CJXWidget, public CJXWindowInterface {
    Q_OBJECT
public:
    enum : int { WINDOW_WIDTH = 320, WINDOW_HEIGHT = 240, TITLE_HEIGHT = 19, STATUS_BAR_TOP = 221 };
    // Picture and fonts of the display scheme.
    static constexpr long BACKGROUND_PICTURE = 0x4000000;
    static const int TITLEBAR_MARGIN_LEFT;

    CJXWindow(QWidget* parent = nullptr, Qt::WindowFlags flags = Qt::WindowFlags());
    ~CJXWindow() override;

    bool OnJoystick(int key) override;
    bool OnHardKey(int key) override;

    virtual bool SwitchTo(int id, QVariant parameter);
    virtual bool ModalSwitchTo(int id, QVariant parameter);
    virtual bool SwitchToPrevious(QVariant parameter);
    void WindowCreated() override;
    void WindowDestroyed() override;
    void WindowOpen() override;
    void WindowClose() override;
    bool CanOpen() override;
    bool CanClose() override;
    void OnLanguageChange() override;
    void OnUnitsChange() override;
    virtual void LimitWidgetSizes();
    virtual int GetPrice();
    void OnFocusChange(QWidget* widget) override;
    virtual void OnQuitApplication(bool immediately);
    virtual void OnSleepMode();
    virtual void OnBattery(int status);
    virtual void OnSensor(long interfaceId, long taskId, CJXValueSet values, bool done);
    void PaintWidget(QPainter& painter, const QRect& rect) override;
    virtual void SetBackgroundPixmap(const QPixmap& pixmap);
    virtual void SetTitle(const QString& title);
    virtual int GetCurrentDistanceUnit() const;
    virtual int GetCurrentAngleUnit() const;
    virtual int GetCurrentTemperatureUnit() const;

    void SetParameter(const QVariant& parameter) { m_Parameter = parameter; }
    QVariant GetParameter() const { return m_Parameter; }
    QLabel* GetTitleLabel() const { return m_pTitleLabel; }
    bool IsMenuShown() const { return m_bMenuShown; }

    // Ends the menus and modal popups left open on the window with -1.
    void RemoveModalChildren();

    void ShowHintMessage(const QString& text, int seconds);
    void ShowHintWarning(const QString& text, int seconds);
    void ShowHintError(const QString& text, int seconds);
    void ShowHintMessage(const QString& text, Qt::Corner corner, int seconds);
    void ShowHintWarning(const QString& text, Qt::Corner corner, int seconds);
    void ShowHintError(const QString& text, Qt::Corner corner, int seconds);
    void HideHint();
    void ShowMessage(const QString& text);

    // Calls the named slot ("1slotName()") of the window after 10 ms, or `ms`.
    void Callback(const char* slot);
    void Callback(const char* slot, int ms);

    static void DisableExitApplicationQuestion(bool disable) { s_bDisableExitApplicationQUestion = disable; }

    // Text numbers of the battery hints.
    enum : int {
        TEXT_STATUS_BAR = 1573,
        TEXT_BATTERY_EMPTY_EX = 3127,
        TEXT_BATTERY_EMPTY = 2252,
        TEXT_BATTERY_LOW_EX = 3128,
        TEXT_BATTERY_LOW = 2253
    };
    static constexpr int BATTERY_HINT_SECONDS = 180;

public slots:
    void slotFocusChanged(QWidget* a_pWidget);
    void slotUnitsChanged();
    void slotLanguageChanged();
    void slotSensorChanged(long a_lInterfaceId, long a_lTaskId, CJXValueSet a_ValueSet, bool a_bDone);
    void slotQuitApplication(bool a_bImmediately);
    void slotChangeSleepMode();
    void slotBatteryChanged(int a_iBatteryStatus);

protected:
    void keyReleaseEvent(QKeyEvent* event) override;

    static bool s_bDisableExitApplicationQUestion;

private:
    QVariant m_Parameter;
    QPixmap m_SchemeBackground;
    QPixmap m_CentredPicture;
    QLabel* m_pTitleLabel = nullptr;
    bool m_bMenuShown = false;
    QTime m_LastEmptyHint;
    QTime m_LastLowHint;
};
