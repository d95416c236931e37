#pragma once

#include "apps/level/measure/CLVSensorScreen.h"
#include "apps/straight/app/CSTWindow.h"
#include "apps/straight/measure/CSTGyrentaMeasurementController.h"
#include "apps/straight/measure/CSTMeasurementController.h"
#include "apps/straight/measure/CSTMeasurementManualController.h"
#include "common/CJXValueSet.h"
#include "devcore/framework/CMDSensorPointData.h"
#include "devproto/CMDCommon.h"

#include <QPixmap>
#include <QString>
#include <Qt>

class CJXLaserPositionWidget;
class CJXLaserStatusWidget;
class CJXMenu;
class CSTInfoBaloon;
class CSTLineMeasurementWidget;
class CSTResultWidget;
class CSTRouteControl;
class CSTValueIndicator;
class CWEViewController;
class QGridLayout;
class QHBoxLayout;
class QLabel;
class QVBoxLayout;
class QWidget;

// The measurement screen's form, as the form compiler writes it.
class Ui_CSTMeasurement {
public:
    QGridLayout* gridLayout = nullptr;
    QVBoxLayout* vboxLayout1 = nullptr;
    CJXLaserStatusWidget* m_pLaserStatus = nullptr;
    CJXLaserPositionWidget* m_pLaserPosition = nullptr;
    QLabel* m_pManualPixmap = nullptr;
    QVBoxLayout* vboxLayout = nullptr;
    CSTInfoBaloon* m_pPointInfo = nullptr;
    CSTLineMeasurementWidget* m_pLineControl = nullptr;
    QHBoxLayout* hboxLayout = nullptr;
    CSTRouteControl* m_pRouteControl = nullptr;
    CSTValueIndicator* m_pAutoOffsetIndicator = nullptr;
    CSTValueIndicator* m_pExtendIndicator = nullptr;
    CSTResultWidget* m_pResultH = nullptr;
    CSTResultWidget* m_pResult = nullptr;

    void setupUi(QWidget* CSTMeasurement);
    void retranslateUi(QWidget* CSTMeasurement);
};

namespace Ui {
class CSTMeasurement : public Ui_CSTMeasurement { };
} // namespace Ui

// Window 30001: the line is measured point by point here. Left the laser
// status and the spot on the detector (or the manual-entry picture), right
// the focused point's name, the line, the route, offset and extension
// states and the focused point's result. Keys, menu commands and sensor
// events go first to the current one of the three controllers.
class CSTMeasurement
    : public CLVMeasurementScreen<CSTWindow, Ui::CSTMeasurement, CSTMeasurementController> {
    Q_OBJECT
public:
    // Menu commands of this screen.
    enum : int {
        MENU_TAKE_POINT = 0,
        MENU_CANCEL = 2,
        MENU_TABLE = 3,
        MENU_OPTIONS = 6,
        MENU_MODE = 7,
        MENU_MODE_SENSOR = 8,
        MENU_MODE_MANUAL = 9,
        MENU_SENSOR = 10,
        MENU_AVERAGING = 11,
        MENU_LASER_VIEW = 12,
        MENU_SENSOR_SELECTION = 13,
        MENU_ZOOM = 14,
        MENU_ZOOM_IN = 15,
        MENU_ZOOM_OUT = 16,
        MENU_VIEW_ALL = 17,
    };
    // The two-axis sensor's mark of a coordinate outside the detector.
    static constexpr double OUT_OF_RANGE = -8.192;

    explicit CSTMeasurement(QWidget* parent = nullptr, Qt::WindowFlags flags = Qt::WindowFlags());
    ~CSTMeasurement() override;

    bool OnNumericKey(int key) override;
    void WindowCreated() override;
    void WindowOpen() override;
    void OnLanguageChange() override;
    void LimitWidgetSizes() override;
    void OnMenu(int id) override;
    void InitializeMenu(CJXMenu& menu) override;
    void UpdateLaserPosition(CMDCommon::ELaserPosition position) override;
    void UpdatePointCoordinates(CMDSensorPointData point) override;
    void UpdateSensorChanged(QString name) override;
    void UpdateCalibrationDate(const QString& serialNumber, const QString& calibrationDate,
        const QString& laserSerialNumber, const QString& laserCalibrationDate) override;
    void OnMeasurementPoint(const CMDSensorPointData& point) override;
    bool SetBluetoothLed(bool on) override;
    CSTMeasurementController* GetCurrentMeasurementController() override;

    void UpdateResults();
    void UpdatePointInfo();
    void SelectAveraging();
    void ShowLaserAdjustmentPopup(bool automatic);
    void RestoreExtendByTube();

    CSTMeasurementController m_SensorController;
    CSTGyrentaMeasurementController m_GyrentaController;
    CSTMeasurementManualController m_ManualController;
    bool m_bExtendWasEnabled;
    QPixmap m_ManualPixmap;
    bool m_bClosing;
    bool m_bPopupGuard;

signals:
    void signalValueChanged(double, double);
    void signalValueChanged(double, double, double, double);
    void signalLaserStateChanged(CMDCommon::ELaserPosition a_eState);

private slots:
    void slotShowLaserAdjustmentPopup();
    void slotPointSelectionChanged();
    void slotViewChanged();
    void slotMeasurementStateChanged();

private:
    void Init();
    // The line view's lock follows whether a measurement runs.
    void UpdateNavigationLock() override;
    CWEViewController* NavigationView() const override;
    void KeepAveraging(double value) override;
    void RefreshSensorStates() override;
    QObject* ManualController() override { return &m_ManualController; }
    void PrepareClose() override;
    void SensorRestarting(CSTMeasurementController& controller) override;
    void DeviceStatusShown(CSTMeasurementController& controller, int status) override;
    void PostLaserAdjustmentPopup();
    // Undefined spot values to an open adjustment pop-up.
    void SendUndefinedSpot();
    void MoveBalloonArrow();
};
