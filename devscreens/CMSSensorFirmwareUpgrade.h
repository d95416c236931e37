#pragma once

#include "frame/app/CJXWindow.h"
#include "frame/hardware/CJXHardwareUnit.h"

#include <QPixmap>
#include <QString>
#include <QTimer>

class CJXMenu;
class CMSSensorUpgradeController;
class QGridLayout;
class QLabel;
class QMovie;
class QPainter;
class QRect;
class QSpacerItem;
class QWidget;

// The wizard's form, as the form compiler writes it.
class Ui_CMSSensorFirmwareUpgrade {
public:
    QGridLayout* gridLayout = nullptr;
    QSpacerItem* spacerItem = nullptr;
    QGridLayout* gridLayout1 = nullptr;
    QLabel* m_pLTitleMessage = nullptr;
    QLabel* m_pLInformation = nullptr;
    QSpacerItem* spacerItem1 = nullptr;

    void setupUi(CJXWindow* CMSSensorFirmwareUpgrade);
    void retranslateUi(CJXWindow* CMSSensorFirmwareUpgrade);
};

namespace Ui {
class CMSSensorFirmwareUpgrade : public Ui_CMSSensorFirmwareUpgrade { };
} // namespace Ui

// Window 40002: takes the user through the firmware upgrade of a Brixel
// sensor on the cable port. Once the download step has been shown the
// sensor may hold half a firmware, so the only way out is powering off.
class CMSSensorFirmwareUpgrade : public CJXWindow, public Ui::CMSSensorFirmwareUpgrade {
    Q_OBJECT
public:
    enum : int { WINDOW_ID = 40002 };
    enum EStep : int {
        STEP_INTRODUCTION = 0,
        STEP_CONNECT = 1,
        STEP_CONNECTION = 2,
        STEP_DOWNLOAD = 3,
        STEP_FINISHED = 4,
        STEP_FAILED = 5,
        STEP_STOPPED = 6
    };
    enum : int { OPTION_RIGHT = 0, OPTION_LEFT = 1 };
    enum : int { MENU_NEXT = 1, MENU_AGAIN = 2, MENU_CANCEL = 3, MENU_STOP = 4, MENU_CANCEL_DOWNLOAD = 5 };
    static const char* const VERSIONDECORATION; // " -> "
    static const char* const FORCE_MARKER; // "/data/force_sensor_firmware_upgrade"
    static constexpr int PROGRESS_INTERVAL_MS = 200;
    static constexpr int CONNECTION_INTERVAL_MS = 3000;
    static constexpr int POWEROFF_TIMEOUT_MS = 40000;
    static constexpr int MIN_BATTERY_PERCENT = 20;
    static constexpr int ANIMATION_ID = 0x1000;

    explicit CMSSensorFirmwareUpgrade(QWidget* parent);
    ~CMSSensorFirmwareUpgrade() override;

    bool OnJoystick(int key) override;
    bool OnHardKey(int key) override;
    bool OnNumericKey(int key) override;
    void WindowCreated() override;
    void WindowDestroyed() override;
    void WindowOpen() override;
    void WindowClose() override;
    bool CanClose() override;
    void OnLanguageChange() override;
    void OnMenuOption(int id) override;
    void InitializeMenu(CJXMenu& menu) override;
    void PaintWidget(QPainter& painter, const QRect& rect) override;

    void Init();
    void ReadSettings();
    void MoveToNextStep();
    void ExitWizard();
    void RebootDevice(bool ask);
    void UpdateSensorFirmwareProcedure();
    void UpdateMemberVariableVersions();
    void GetAnimatedProgressText(QString& sensor, QString& arrow, QString& file);
    void UpdateStatusBarHint();
    void UpdateLEDs();
    void SetLedsOn(CJXHardwareUnit::EJXLeds leds);
    void SetLedsOff();
    void EnableFullPowerScheme();

    int GetStep() const { return m_iStep; }
    int GetSelectedOption() const { return m_iSelectedOption; }
    bool IsUpgradeStarted() const { return m_bUpgradeStarted; }
    bool IsSensorConnected() const { return m_bSensorConnected; }
    bool IsSkippingChecks() const { return m_bSkipChecks; }
    int GetLedMask() const { return m_iLedMask; }
    QString GetSensorVersion() const { return m_strSensorVersion; }
    QString GetFileVersion() const { return m_strFileVersion; }
    QTimer& GetProgressTimer() { return m_ProgressTimer; }
    QTimer& GetConnectionTimer() { return m_ConnectionTimer; }

public slots:
    void slotUpdateProgress();
    void slotCheckConnection();

protected:
    int m_iStep;
    int m_iSelectedOption;
    CMSSensorUpgradeController* m_pController;
    QTimer m_ProgressTimer;
    QTimer m_ConnectionTimer;
    bool m_bUpgradeStarted;
    bool m_bSensorConnected;
    int m_iAnimationCounter;
    int m_iLedMask;
    QString m_strFileVersion;
    QString m_strSensorVersion;
    bool m_bSkipChecks;
    QPixmap m_Frame;
    QPixmap m_IntroductionPicture;
    QPixmap m_ConnectionPicture;
    QPixmap m_ConnectedPicture;
    QPixmap m_NotConnectedPicture;
    QPixmap m_ProgressFramePicture;
    QPixmap m_ProgressFillPicture;
    QPixmap m_FinishedPicture;
    QPixmap m_FailedPicture;
    QPixmap m_StoppedPicture;
    QPixmap m_LeftKey;
    QPixmap m_LeftKeySelected;
    QPixmap m_RightKey;
    QPixmap m_RightKeySelected;
    QPixmap m_AgainKey;
    QPixmap m_AgainKeySelected;
    QMovie* m_pAnimation;

private:
    // The checks before the download; true when it was started.
    bool ContinueFromConnection();
    void StartConnectionChecks();
    // Seconds as the message box takes them; 0: the question waits for an answer.
    bool AskYes(int text, int timeout = -1);
    static QString VersionText(int major, int minor);
};
