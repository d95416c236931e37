#pragma once

#include "common/CJXValueSet.h"
#include "frame/app/CJXWindowInterface.h"
#include "frame/widgets/CJXWidget.h"

#include <QPixmap>
#include <QString>
#include <QTime>
#include <QVariant>

class CJXMenu;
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
    // No printer is set up: Yes opens the printer settings, No says that
    // nothing can be printed.
    void OfferPrinterSettings();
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
    // The window menu and the common commands.
    virtual CJXMenu* CreateMenu();
    virtual void InitializeMenu(CJXMenu& menu);
    virtual void ShowMenu(bool secondForm);
    virtual void OnMenu(int id);
    virtual void OnMenuOption(int id);
    // Asks before the program ends; false when the user stays.
    virtual bool ExitApplication();
    virtual void NewFile();
    virtual void ResumeFile();
    void OpenFile();
    // The saving question; true when the caller may go on.
    bool AskAboutFileSaving(const QString& text);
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

    // Common menu commands.
    enum : int {
        MENU_FIRST_SCREEN = 1345,
        MENU_SECOND_SCREEN = 1346,
        MENU_THIRD_SCREEN = 1347,
        MENU_FOURTH_SCREEN = 1348,
        MENU_EXIT = 1350,
        MENU_SAVE_FILE = 1351,
        MENU_OPEN_FILE = 1352,
        MENU_REPORT = 1353,
        MENU_CONFIGURATION = 1354,
        MENU_APPLICATION_MANAGER = 1355,
        MENU_NEW_FILE = 1356,
        MENU_RESUME_FILE = 1357,
        MENU_APPLICATION_DETAILS = 1358,
        MENU_FILE_INFO = 1359
    };
    // Texts of the questions.
    enum : int {
        TEXT_SAVE_BEFORE_EXIT = 2634,
        TEXT_SAVE_BEFORE_REPLACE = 2636,
        TEXT_EXIT_QUESTION = 1575,
        TEXT_SAVE = 5239,
        TEXT_DONT_SAVE = 2635,
        TEXT_CANCEL = 1544
    };
    static constexpr long BLUETOOTH_ALLOWED_PICTURE = 0x300006E;
    static constexpr long BLUETOOTH_NOT_ALLOWED_PICTURE = 0x300006F;
    static constexpr long SAVE_PICTURE = 0x4002001;

public slots:
    void slotFocusChanged(QWidget* a_pWidget);
    void slotUnitsChanged();
    void slotLanguageChanged();
    void slotSensorChanged(long a_lInterfaceId, long a_lTaskId, CJXValueSet a_ValueSet, bool a_bDone);
    void slotQuitApplication(bool a_bImmediately);
    void slotChangeSleepMode();
    void slotBatteryChanged(int a_iBatteryStatus);
    void slotSwitchToFileOpen();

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
