/*
 * Declares the sensor firmware-upgrade wizard window, built from CMSFirmwareWizard and its
 * generated form. Its step number drives texts, menu, keys and painting. Two timers pace the flow:
 * the connection timer polls the sensor during the connection step, and the progress timer polls
 * the upgrade controller during the download. Pictures are loaded once on creation, and step,
 * selection and flags are reset on each open.
 */
#pragma once

#include "devscreens/CMSFirmwareWizard.h"
#include "frame/app/CJXWindow.h"
#include "hardware/CJXHardwareUnit.h"

#include <QPixmap>
#include <QString>
#include <QTimer>

class CJXMenu;
class QGridLayout;
class QLabel;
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
class CMSSensorFirmwareUpgrade : public CMSFirmwareWizard, public Ui::CMSSensorFirmwareUpgrade {
    Q_OBJECT
public:
    // The numeric order is relied on: comparisons such as step <= STEP_CONNECTION and step <
    // STEP_FINISHED pick menu items, keys and captions.
    enum EStep : int {
        STEP_INTRODUCTION = 0,
        STEP_CONNECT = 1,
        STEP_CONNECTION = 2,
        STEP_DOWNLOAD = 3,
        STEP_FINISHED = 4,
        STEP_FAILED = 5,
        STEP_STOPPED = 6
    };
    // OPTION_RIGHT is the key drawn at the right (Next or Again), OPTION_LEFT the left one (cancel
    // or stop).
    enum : int { OPTION_RIGHT = 0, OPTION_LEFT = 1 };
    enum : int { MENU_NEXT = 1, MENU_AGAIN = 2, MENU_CANCEL = 3, MENU_STOP = 4, MENU_CANCEL_DOWNLOAD = 5 };
    static const char* const FORCE_MARKER; // "/data/force_sensor_firmware_upgrade"
    static constexpr int PROGRESS_INTERVAL_MS = 200;
    static constexpr int CONNECTION_INTERVAL_MS = 3000;
    // Below this charge in percent, the download is refused unless checks are skipped or the
    // marker file exists.
    static constexpr int MIN_BATTERY_PERCENT = 20;

    explicit CMSSensorFirmwareUpgrade(QWidget* parent);
    ~CMSSensorFirmwareUpgrade() override;

    bool OnJoystick(int key) override;
    bool OnHardKey(int key) override;
    bool OnNumericKey(int key) override;
    void WindowCreated() override;
    void WindowOpen() override;
    void WindowClose() override;
    bool CanClose() override;
    void OnMenuOption(int id) override;
    void InitializeMenu(CJXMenu& menu) override;
    void PaintWidget(QPainter& painter, const QRect& rect) override;

    void Init();
    void MoveToNextStep() override;
    void UpdateSensorFirmwareProcedure();
    void UpdateMemberVariableVersions();
    void GetAnimatedProgressText(QString& sensor, QString& arrow, QString& file);
    void UpdateStatusBarHint() override;
    void UpdateLEDs();
    void SetLedsOn(CJXHardwareUnit::EJXLeds leds);

    int GetSelectedOption() const { return m_iSelectedOption; }
    bool IsUpgradeStarted() const { return m_bUpgradeStarted; }
    bool IsSkippingChecks() const { return m_bSkipChecks; }
    QTimer& GetProgressTimer() { return m_ProgressTimer; }
    QTimer& GetConnectionTimer() { return m_ConnectionTimer; }

public slots:
    void slotUpdateProgress();
    void slotCheckConnection();

protected:
    void ShowStepTexts() override;

    // Which on-screen key Enter acts on; it is only changed by left and right outside the download
    // and finished steps.
    int m_iSelectedOption;
    QTimer m_ProgressTimer;
    QTimer m_ConnectionTimer;
    // Set once the download texts are shown; it makes closing a reboot question and swaps the left
    // key to stop.
    bool m_bUpgradeStarted;
    // Paint counter for the version animation; it runs from 0 to 18 and then wraps.
    int m_iAnimationCounter;
    // Set by a long press on 1 and cleared on each open; it skips the version and battery
    // refusals.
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

private:
    // The checks before the download; true when it was started.
    bool ContinueFromConnection();
    void StartConnectionChecks();
    // Joins major and minor with a dot and no padding.
    static QString VersionText(int major, int minor);
};
