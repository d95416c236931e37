#pragma once

#include "frame/app/CJXWindow.h"

#include <QString>

class CMSSensorUpgradeController;
class QLabel;
class QMovie;
class QPainter;
class QWidget;

// What the sensors' firmware wizards share: the title and information texts
// of each step, the picture, the animation and the background, the versions
// being exchanged, the LEDs and the way out, which after an upgrade has
// started is powering off.
class CMSFirmwareWizard : public CJXWindow {
    Q_OBJECT
public:
    static const char* const VERSIONDECORATION; // " -> "
    static constexpr int POWEROFF_TIMEOUT_MS = 40000;
    static constexpr int ANIMATION_ID = 0x1000;

    CMSFirmwareWizard(QWidget* parent, long backgroundPicture);
    ~CMSFirmwareWizard() override;

    // Back leaves, CLR does nothing.
    bool OnHardKey(int key) override;
    void WindowCreated() override;
    void WindowDestroyed() override;
    void OnLanguageChange() override;

    // The texts, the status bar and the title of the current step.
    void ReadSettings();
    void ExitWizard();
    // Asked first unless the upgrade has finished; the open document is not
    // saved.
    void RebootDevice(bool ask);
    void SetLedsOff();
    void EnableFullPowerScheme();

    virtual void UpdateStatusBarHint() = 0;
    virtual void MoveToNextStep() = 0;
    // The screen of a step as the user meets it, without the step's work (no
    // checks, no transfer): the screen gallery's views of the wizard.
    void ShowStep(int step);

    int GetStep() const { return m_iStep; }
    bool IsSensorConnected() const { return m_bSensorConnected; }
    int GetLedMask() const { return m_iLedMask; }
    QString GetSensorVersion() const { return m_strSensorVersion; }
    QString GetFileVersion() const { return m_strFileVersion; }

protected:
    // The step both wizards finish at.
    static constexpr int FINISHED_STEP = 4;

    // The title and information texts of the current step.
    virtual void ShowStepTexts() = 0;
    // Enter: the right option goes on; the left one leaves, by powering off
    // once the upgrade has started.
    void ChooseOption(bool right, bool started);
    void SetStepTexts(int title, int information);
    // The first step: the versions to be exchanged, when the sensor told its own.
    void ShowIntroductionTexts();
    // Seconds as the message box takes them; 0: the question waits for an answer.
    bool AskYes(int text, int timeout = -1);
    // The versions being exchanged, as the animation shows them at the bottom.
    void DrawVersionText(QPainter& painter, const QString& sensor, const QString& arrow, const QString& file);

    int m_iStep;
    CMSSensorUpgradeController* m_pController;
    bool m_bSensorConnected;
    int m_iLedMask;
    QString m_strFileVersion;
    QString m_strSensorVersion;
    QMovie* m_pAnimation;
    // Set by the wizard once its form is built.
    QLabel* m_pTitleLabel = nullptr;
    QLabel* m_pInformationLabel = nullptr;

private:
    long m_lBackgroundPicture;
};
