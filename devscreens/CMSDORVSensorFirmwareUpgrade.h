#pragma once

#include "common/CJXValueSet.h"
#include "frame/app/CJXWindow.h"
#include "frame/hardware/CJXHardwareUnit.h"

#include <QString>

class CMSSensorUpgradeController;
class QLabel;
class QMovie;
class QPainter;
class QRect;
class QWidget;

// The wizard's form, as the form compiler writes it.
class Ui_CMSDORVSensorFirmwareUpgrade {
public:
    QLabel* m_pLTitleMessage = nullptr;
    QLabel* m_pLInformation = nullptr;

    void setupUi(CJXWindow* CMSDORVSensorFirmwareUpgrade);
    void retranslateUi(CJXWindow* CMSDORVSensorFirmwareUpgrade);
};

namespace Ui {
class CMSDORVSensorFirmwareUpgrade : public Ui_CMSDORVSensorFirmwareUpgrade { };
} // namespace Ui

// Window 40003: updates the firmware of a DORV sensor (VeskGyr, device
// type 14) from the newest firmware file, over the cable or, when allowed,
// over Bluetooth. The device framework carries the update out on its worker
// thread; the wizard follows it through sensor events and the update record.
// Once the update has started every way out leads to powering off.
class CMSDORVSensorFirmwareUpgrade : public CJXWindow, public Ui::CMSDORVSensorFirmwareUpgrade {
    Q_OBJECT
public:
    enum : int { WINDOW_ID = 40003 };
    enum EStep : int {
        STEP_INTRODUCTION = 0,
        STEP_PREPARATION = 1,
        STEP_WAITING = 2,
        STEP_UPDATE = 3,
        STEP_FINISHED = 4,
        STEP_FAILED = 6
    };
    enum : int { SELECTION_RIGHT = 0, SELECTION_LEFT = 1 };
    // The three answers of the question whether to update over Bluetooth.
    enum : int { ANSWER_STAY_WIRELESS = 1, ANSWER_USE_CABLE = 2, ANSWER_UPDATE_ANYWAY = 3 };
    static const char* const VERSIONDECORATION; // " -> "
    static constexpr int POWEROFF_TIMEOUT_MS = 40000;
    static constexpr int ANIMATION_ID = 4096;
    static constexpr int QUESTION_TIMEOUT_S = 60;

    explicit CMSDORVSensorFirmwareUpgrade(QWidget* parent);
    ~CMSDORVSensorFirmwareUpgrade() override;

    bool OnJoystick(int key) override;
    bool OnHardKey(int key) override;
    bool OnNumericKey(int key) override;
    void WindowCreated() override;
    void WindowDestroyed() override;
    void WindowOpen() override;
    void WindowClose() override;
    bool CanClose() override;
    void OnLanguageChange() override;
    void OnQuitApplication(bool immediately) override;
    void OnSensor(long interfaceId, long taskId, CJXValueSet values, bool done) override;
    void PaintWidget(QPainter& painter, const QRect& rect) override;
    bool ExitApplication() override;

    void Init();
    void ReadSettings();
    void MoveToNextStep();
    void CheckConnection();
    void UpdateSensorFirmwareProcedure(bool force);
    void ForceUpdateAnyway();
    void RebootDevice(bool ask);
    void ExitWizard();
    void UpdateMemberVariableVersions();
    void UpdateStatusBarHint();
    void GetAnimatedProgressText(QString& first, QString& middle, QString& last);
    void AskForSensorUpdateCableOrWireless();
    void AskForSensorUpdateWirelessNotCable();
    void UpdateLEDs();
    void SetLedsOn(CJXHardwareUnit::EJXLeds leds);
    void SetLedsOff();
    void EnableFullPowerScheme();

    int GetStep() const { return m_iStep; }
    int GetSelection() const { return m_iSelection; }
    bool IsUpdateStarted() const { return m_bUpdateStarted; }
    bool IsSensorConnected() const { return m_bSensorConnected; }
    bool IsForceUpdate() const { return m_bForceUpdate; }
    bool IsForceQuestionAsked() const { return m_bForceQuestionAsked; }
    int GetUpdateTaskId() const { return m_iUpdateTaskId; }
    int GetLedMask() const { return m_iLedMask; }
    QString GetSensorVersion() const { return m_strSensorVersion; }
    QString GetFileVersion() const { return m_strFileVersion; }

protected:
    int m_iStep;
    int m_iSelection;
    CMSSensorUpgradeController* m_pController;
    bool m_bUpdateStarted;
    bool m_bSensorConnected;
    bool m_bForceUpdate;
    bool m_bForceQuestionAsked;
    int m_iAnimationFrame;
    int m_iLedMask;
    QString m_strFileVersion;
    QString m_strSensorVersion;
    int m_iUpdateTaskId;
    QMovie* m_pMovie;

private:
    // Seconds as the message box takes them; 0: the question waits for an answer.
    bool AskYes(int text, int timeout = -1);
    void ShowCornerHint(int text, int seconds);
    // The controller singleton, taken afresh: tests and the program may
    // replace it while the window lives.
    CMSSensorUpgradeController* Controller();
};
