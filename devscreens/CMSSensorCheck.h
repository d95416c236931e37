#pragma once

#include "common/CJXValueSet.h"
#include "devproto/CMDCommon.h"
#include "devscreens/CMSMeasurementView.h"
#include "devscreens/CMSXYViewController.h"
#include "frame/app/CJXWindow.h"

#include <QString>

class CJXMenu;
class QLabel;
class QWidget;

// The screen's form, as the form compiler writes it.
class Ui_CMSSensorCheck {
public:
    QLabel* m_pLSensorType = nullptr;
    QLabel* m_pLPort = nullptr;
    QLabel* m_pLEditPort = nullptr;
    QLabel* m_pLSerialNumber = nullptr;
    QLabel* m_pLEditSerialNumber = nullptr;
    QLabel* m_pLVersion = nullptr;
    QLabel* m_pLEditVersion = nullptr;
    QLabel* m_pLCalibration = nullptr;
    QLabel* m_pLEditCalibration = nullptr;
    QLabel* m_pLSensorView = nullptr;
    QLabel* m_pLRecommendation = nullptr;

    void setupUi(QWidget* CMSSensorCheck);
    void retranslateUi(QWidget* CMSSensorCheck);
};

namespace Ui {
class CMSSensorCheck : public Ui_CMSSensorCheck { };
} // namespace Ui

// Window 40005: what the sensor on the current channel is, whether its
// firmware is at least as new as the firmware file of the older sensor
// families, whether it reported an error and when it was calibrated. Enter
// offers the firmware upgrade when one is due.
class CMSSensorCheck : public CJXWindow, public CMSMeasurementView, public Ui::CMSSensorCheck {
    Q_OBJECT
public:
    enum : int { MENU_SENSOR = 1, MENU_FIRMWARE_UPGRADE = 2 };
    static constexpr long BACKGROUND_PICTURE = 0x4008000;
    static constexpr long PICTURE_NO_RESULT = 0x4008001;
    static constexpr long PICTURE_CHECKING = 0x4008003;
    static constexpr long PICTURE_UPGRADE = 0x4008004;
    static constexpr long PICTURE_IN_ORDER = 0x4008006;
    static constexpr long UPGRADE_MENU_PICTURE = 0x300100f;
    static constexpr int CHECK_DELAY_MS = 1500;
    // A calibration older than this is not confirmed as in order.
    static constexpr int CALIBRATION_DAYS = 730;

    explicit CMSSensorCheck(QWidget* parent);
    ~CMSSensorCheck() override;

    bool OnJoystick(int key) override;
    bool OnHardKey(int key) override;
    void WindowCreated() override;
    void WindowOpen() override;
    void WindowClose() override;
    void OnLanguageChange() override;
    void OnMenuOption(int id) override;
    void OnSensor(long deviceId, long requestId, CJXValueSet values, bool done) override;
    void InitializeMenu(CJXMenu& menu) override;

    void UpdateMeasurement(long what) override;
    void UpdateMeasurementStateControls(long previous, long current) override;
    void UpdateMeasurementData() override;
    CMSMeasurementController* GetCurrentController() override;
    void UpdateDeviceStatus(CMDCommon::EDeviceStatus status) override;
    void UpdateLaserPosition(CMDCommon::ELaserPosition position) override;
    void UpdateLaserStatus(CMDCommon::ELaserStatus status) override;
    void UpdateSensorChanged(QString name) override;

    void Init();
    void ReadSettings();
    void ClearValues();
    void ResetScreenState();
    QString GetSensorPort();

    bool IsSensorReady() const { return m_bSensorReady; }
    bool IsFirmwareUpToDate() const { return m_bFirmwareUpToDate; }
    int GetCalibrationDateRequest() const { return m_iCalibrationDateRequest; }
    long GetShownPicture() const { return m_lShownPicture; }
    CMSXYViewController& GetController() { return m_Controller; }

public slots:
    void slotCheckStatusAndUpdatePixmap();

protected:
    bool m_bSensorReady;
    CMSXYViewController m_Controller;
    int m_iCalibrationDateRequest;
    bool m_bFirmwareUpToDate;

private:
    void ShowPicture(long id);
    void ShowStatus(int text);
    void SensorTypeLine(int argument);
    void Refresh();
    void OnCalibrationDate(long requestId);

    // The picture in the status view, for the tests and the paint.
    long m_lShownPicture;
};
