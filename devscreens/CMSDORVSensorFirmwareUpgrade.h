#pragma once

#include "common/CJXValueSet.h"
#include "devscreens/CMSFirmwareWizard.h"
#include "frame/app/CJXWindow.h"
#include "hardware/CJXHardwareUnit.h"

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
class CMSDORVSensorFirmwareUpgrade : public CMSFirmwareWizard, public Ui::CMSDORVSensorFirmwareUpgrade {
    Q_OBJECT
public:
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
    static constexpr int QUESTION_TIMEOUT_S = 60;

    explicit CMSDORVSensorFirmwareUpgrade(QWidget* parent);
    ~CMSDORVSensorFirmwareUpgrade() override;

    bool OnJoystick(int key) override;
    bool OnHardKey(int key) override;
    bool OnNumericKey(int key) override;
    void WindowCreated() override;
    void WindowOpen() override;
    void WindowClose() override;
    bool CanClose() override;
    void OnQuitApplication(bool immediately) override;
    void OnSensor(long interfaceId, long taskId, CJXValueSet values, bool done) override;
    void PaintWidget(QPainter& painter, const QRect& rect) override;
    bool ExitApplication() override;

    void Init();
    void MoveToNextStep() override;
    void CheckConnection();
    void UpdateSensorFirmwareProcedure(bool force);
    void ForceUpdateAnyway();
    void UpdateMemberVariableVersions();
    void UpdateStatusBarHint() override;
    void GetAnimatedProgressText(QString& first, QString& middle, QString& last);
    void AskForSensorUpdateCableOrWireless();
    void AskForSensorUpdateWirelessNotCable();
    void UpdateLEDs();
    void SetLedsOn(CJXHardwareUnit::EJXLeds leds);

    int GetSelection() const { return m_iSelection; }
    bool IsUpdateStarted() const { return m_bUpdateStarted; }
    bool IsForceUpdate() const { return m_bForceUpdate; }
    bool IsForceQuestionAsked() const { return m_bForceQuestionAsked; }
    int GetUpdateTaskId() const { return m_iUpdateTaskId; }

protected:
    void ShowStepTexts() override;

    int m_iSelection;
    bool m_bUpdateStarted;
    bool m_bForceUpdate;
    bool m_bForceQuestionAsked;
    int m_iAnimationFrame;
    int m_iUpdateTaskId;

private:
    void ShowCornerHint(int text, int seconds);
    // The controller singleton, taken afresh: tests and the program may
    // replace it while the window lives.
    CMSSensorUpgradeController* Controller();
};
