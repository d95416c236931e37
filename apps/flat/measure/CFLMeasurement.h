#pragma once

#include "apps/flat/app/CFLWindow.h"
#include "apps/level/measure/CLVSensorScreen.h"
#include "apps/flat/measure/CFLMeasurementController.h"
#include "apps/flat/measure/CFLMeasurementManualController.h"
#include "common/CJXValueSet.h"
#include "devcore/framework/CMDSensorPointData.h"
#include "devproto/CMDCommon.h"

#include <QPixmap>
#include <QString>
#include <Qt>

class CFLResultWidget;
class CFLRouteControl;
class CFLSurfaceMeasurementWidget;
class CJXLaserPositionWidget;
class CJXLaserStatusWidget;
class CJXMenu;
class CWEViewController;
class QGridLayout;
class QHBoxLayout;
class QLabel;
class QVBoxLayout;
class QWidget;

// The measurement screen's form, as the form compiler writes it.
class Ui_CFLMeasurement {
public:
    QGridLayout* gridLayout = nullptr;
    QVBoxLayout* vboxLayout = nullptr;
    CFLSurfaceMeasurementWidget* m_pSurfaceControl = nullptr;
    QHBoxLayout* hboxLayout = nullptr;
    CFLRouteControl* m_pRouteControl = nullptr;
    CFLResultWidget* m_pResult = nullptr;
    QVBoxLayout* vboxLayout1 = nullptr;
    CJXLaserStatusWidget* m_pLaserStatus = nullptr;
    CJXLaserPositionWidget* m_pLaserPosition = nullptr;
    QLabel* m_pManualPixmap = nullptr;

    void setupUi(QWidget* CFLMeasurement);
    void retranslateUi(QWidget* CFLMeasurement);
};

namespace Ui {
class CFLMeasurement : public Ui_CFLMeasurement { };
} // namespace Ui

// Window 30001: the surface is measured point by point here. Left the
// surface with the focused point, the route and the point's value; right
// the laser status and the spot on the detector, or the manual-entry
// picture. Keys, menu commands and sensor events go first to the current
// controller: the sensor's, or the one for values typed by hand.
class CFLMeasurement
    : public CLVMeasurementScreen<CFLWindow, Ui::CFLMeasurement, CFLMeasurementController> {
    Q_OBJECT
public:
    // Menu commands of this screen.
    enum : int {
        MENU_TAKE_POINT = 1,
        MENU_CANCEL = 2,
        MENU_TABLE = 3,
        MENU_ROUTING = 4,
        MENU_MODE = 5,
        MENU_SENSOR = 6,
        MENU_MODE_SENSOR = 13,
        MENU_MODE_MANUAL = 14,
        MENU_AVERAGING = 15,
        MENU_LASER_VIEW = 16,
        MENU_SENSOR_SELECTION = 17,
    };

    explicit CFLMeasurement(QWidget* parent = nullptr, Qt::WindowFlags flags = Qt::WindowFlags());
    ~CFLMeasurement() override;

    void WindowOpen() override;
    void OnLanguageChange() override;
    void OnMenu(int command) override;
    void InitializeMenu(CJXMenu& menu) override;
    void UpdateLaserPosition(CMDCommon::ELaserPosition position) override;
    void UpdateLaserStatus(CMDCommon::ELaserStatus status) override;
    void UpdatePointCoordinates(CMDSensorPointData point) override;
    void UpdateSensorChanged(QString name) override;
    void OnMeasurementPoint(const CMDSensorPointData& point) override;
    bool SetBluetoothLed(bool on) override;
    CFLMeasurementController* GetCurrentMeasurementController() override;

    void UpdateResultValue();
    void SelectAveraging();
    void ShowLaserAdjustment(bool automatic);
    void RestoreTubeExtension();

    CFLMeasurementController m_Controller;
    CFLMeasurementManualController m_ManualController;
    bool m_bTubeExtensionSuspended;
    QPixmap m_ManualPixmap;
    // This program's name of the shared flag: a selection popup is open.
    bool& m_bPopupActive = m_bSelectionOpen;

signals:
    void signalValueChanged(double, double);

public slots:
    void slotShowLaserAdjustmentPopup();
    void slotPointSelectionChanged();
    void slotViewChanged();
    void slotMeasurementStateChanged();

private:
    void Init();
    // The surface's navigation follows whether the controller measures.
    void UpdateNavigationLock() override;
    CWEViewController* NavigationView() const override;
    void RefreshSensorStates() override;
    QObject* ManualController() override { return &m_ManualController; }
    void PrepareClose() override;
    void SensorRestarting(CFLMeasurementController& controller) override;
};
