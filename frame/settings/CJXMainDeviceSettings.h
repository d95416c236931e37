#pragma once

#include "frame/app/CJXWindow.h"

#include <QPixmap>
#include <QString>
#include <QTimer>

class CJXPropertiesTable;
class QGridLayout;
class QKeyEvent;
class QSpacerItem;

// The device settings screen's form, as the form compiler writes it.
class Ui_CJXMainDeviceSettings {
public:
    QGridLayout* gridLayout = nullptr;
    QSpacerItem* spacerItem = nullptr;
    CJXPropertiesTable* tableWidget = nullptr;
    QSpacerItem* spacerItem1 = nullptr;

    void setupUi(CJXWindow* CJXMainDeviceSettings);
    void retranslateUi(CJXWindow* CJXMainDeviceSettings);
};

namespace Ui {
class CJXMainDeviceSettings : public Ui_CJXMainDeviceSettings { };
} // namespace Ui

// The device-wide hardware settings: brightness (joystick left and right),
// key beep, power and resume schemes, Bluetooth, the battery state and the
// boot-up picture. Every choice is applied and stored at once; a timer
// refreshes the rows while the screen is open.
class CJXMainDeviceSettings : public CJXWindow, public Ui::CJXMainDeviceSettings {
    Q_OBJECT
public:
    explicit CJXMainDeviceSettings(QWidget* parent = nullptr);
    ~CJXMainDeviceSettings() override;

    bool OnJoystick(int key) override;
    bool OnHardKey(int key) override;
    void WindowCreated() override;
    void WindowOpen() override;
    void WindowClose() override;
    void OnLanguageChange() override;
    void OnMenuOption(int id) override;
    void InitializeMenu(CJXMenu& menu) override;

    void Init();
    void ReadSettings();
    void SetRowsHeight(int height);
    void SetBrightness(int value);
    void ShowBrightnessValue();
    QString GetBatteryLabel();
    void DisplayKeyboarBeepPopup();
    void DisplayPowerSchemePopup();
    void DisplayResumeSchemePopup();
    void DisplayBluetoothPopup();

    // The boot-up picture.
    bool DisplayBootupPopup();
    void SelectNewBootupScreen();
    bool TryToLoadImage(QPixmap& picture, const QString& path);
    // The shell command that makes the boot-up screen file from the frame
    // buffer.
    static QString BootupScreenCommand();

    int GetBrightness() const { return m_iBrightness; }
    QTimer& GetUpdateTimer() { return m_UpdateTimer; }

    enum : int {
        ROW_BRIGHTNESS = 0,
        ROW_KEY_BEEP = 1,
        ROW_POWER = 2,
        ROW_BATTERY = 3,
        ROW_RESUME = 4,
        ROW_BLUETOOTH = 5,
        ROW_BOOTUP = 6,
        ROW_COUNT = 7
    };
    static constexpr int BRIGHTNESS_STEP = 9;
    static constexpr int UPDATE_INTERVAL_MS = 1000;

    // The picture's name on the memory stick, and the boot-up screen file.
    static QString s_strLogoFile;
    static QString s_strDirLogoFile;
    // Waits for the USB power on edition 1 and before the question of the
    // preview; tests lower them.
    static int s_iUsbPowerWaitMs;
    static int s_iPreviewWaitMs;

protected:
    void keyReleaseEvent(QKeyEvent* event) override;

public slots:
    void slotUserChoose(int a_iRow);
    void slotUpdateToolbar(int a_iRow, int, int, int);
    void slotUpdateSlot();

private:
    int m_iBrightness = 0;
    int m_iBrightnessMax = 0;
    int m_iBrightnessMin = 0;
    int m_iCurrentRow = 0;
    QPixmap m_BackgroundPixmap;
    QTimer m_UpdateTimer;
};
