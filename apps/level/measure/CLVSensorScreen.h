#pragma once

#include "apps/level/measure/CLVSensorStatusView.h"
#include "common/CJXMeasurementController.h"
#include "common/CJXSingleton.h"
#include "common/CJXValueSet.h"
#include "devcore/framework/CMDDeviceInterface.h"
#include "devproto/CMDCommon.h"
#include "devscreens/CMSMeasurementView.h"
#include "frame/app/CJXApplication.h"
#include "frame/app/CJXHintWidget.h"
#include "frame/app/CJXWindow.h"
#include "hardware/CJXHardware.h"
#include "hardware/CJXHardwareUnit.h"
#include "frame/popups/CJXMenu.h"
#include "frame/widgets/CDSDisplayScheme.h"
#include "frame/widgets/CJXLaserPositionWidget.h"
#include "frame/widgets/CJXLaserStatusWidget.h"
#include "levelmodel/CBWMeasurementParameters.h"
#include "levelviews/CWEGridController.h"
#include "levelviews/CWEViewController.h"
#include "translate/CITranslator.h"

#include <QIcon>
#include <QLabel>
#include <QObject>
#include <QString>
#include <Qt>

class CMSMeasurementController;
class QWidget;

// What the levelling programs' measurement and move screens share: the
// program's screen base (Window), the screen's form (Form, with the laser
// status, spot and result widgets) and the controller (Controller) that
// gets keys, commands and sensor events first. The instrument stays awake
// while such a screen is open. No meta-object of its own: the screen's
// goes on to Window's.
template <class Window, class Form, class Controller>
class CLVSensorScreen : public Window, public Form, public CMSMeasurementView {
public:
    static constexpr double UNDEFINED = -999.666;

    CLVSensorScreen(QWidget* parent, Qt::WindowFlags flags)
        : Window(parent, flags)
        , CMSMeasurementView()
    {
    }

    virtual Controller* GetCurrentMeasurementController() = 0;
    // The controller's message in the status line, and what else shows its state.
    virtual void UpdateStatusMessage() = 0;

    CMSMeasurementController* GetCurrentController() override { return GetCurrentMeasurementController(); }

    bool OnJoystick(int key) override
    {
        if (GetCurrentMeasurementController()->OnHardKey(key)) {
            UpdateNavigationLock();
            return true;
        }
        return CJXWindow::OnJoystick(key);
    }

    bool OnNumericKey(int key) override
    {
        if (GetCurrentMeasurementController()->OnHardKey(key)) {
            UpdateNavigationLock();
            return true;
        }
        return Window::OnHardKey(key);
    }

    void LimitWidgetSizes() override
    {
        this->m_pResult->setMinimumSize(this->m_pResult->GetBackgroundSize());
        Window::LimitWidgetSizes();
    }

    void WindowClose() override
    {
        CJXApplication::s_bAllowSleepMode = true;
        if (CJXHardware::CheckInstance())
            CJXHardware::GetInstance()->EnableSleepMode();
        PrepareClose();
        ConnectView(false);
        GetCurrentMeasurementController()->ControllerStop();
        GetCurrentMeasurementController()->SetMeasurementView(nullptr);
        this->m_pLaserStatus->StopAnimation();
        CJXHintWidget::HideMessage();
        CJXWindow::WindowClose();
        CMSMeasurementView::SetLedsOff();
    }

    void UpdateMeasurement(long) override { UpdateStatusMessage(); }
    void UpdateMeasurementStateControls(long, long) override { UpdateStatusMessage(); }
    void UpdateMeasurementData() override { UpdateStatusMessage(); }

protected:
    // The view's navigation holds still while a measurement runs.
    virtual void UpdateNavigationLock() = 0;
    // Connects the screen's slots to the view again; false only disconnects.
    virtual void ConnectView(bool connectAgain) = 0;
    // What the screen undoes before it closes.
    virtual void PrepareClose() { }

    // The controller starts, then takes the current averaging; the laser
    // widgets show that they wait for the sensor.
    void StartController()
    {
        Controller* controller = GetCurrentMeasurementController();
        // The screen hears of every change of the controller's state, also
        // of those that no sensor event follows (a route step, a reading
        // that ends the measurement).
        controller->SetMeasurementView(this);
        controller->ControllerStart();
        const double averaging = this->GetCurrentAveraging();
        this->m_pLaserStatus->SetInitializing();
        this->m_pLaserStatus->SetAveraging(averaging);
        this->m_pLaserPosition->SetInitializing();
        this->m_pLaserPosition->SetAutoSensorName();
        controller->m_dAveraging = averaging;
    }

    // Switches the Bluetooth LED; false without the hardware unit.
    static bool SwitchBluetoothLed(bool on, int led)
    {
        CJXHardwareUnit* unit = CJXHardware::GetHardwareUnit();
        if (!unit)
            return false;
        if (on)
            unit->SetLedsOn(led);
        else
            unit->SetLedsOff(led);
        return true;
    }

    static void KeepAwake()
    {
        CJXApplication::s_bAllowSleepMode = false;
        if (CJXHardware::CheckInstance())
            CJXHardware::DisableSleepMode();
    }
};

// The straightness and flatness measurement screens: besides the sensor's
// controller one for values typed by hand, chosen by s_bManualMeasurement.
template <class Window, class Form, class Controller>
class CLVMeasurementScreen : public CLVSensorScreen<Window, Form, Controller> {
    using Base = CLVSensorScreen<Window, Form, Controller>;

public:
    CLVMeasurementScreen(QWidget* parent, Qt::WindowFlags flags)
        : Base(parent, flags)
    {
    }

    bool OnHardKey(int key) override
    {
        // In manual mode the keys go on to the window even when the
        // controller took them.
        if (this->GetCurrentMeasurementController()->OnHardKey(key) && !s_bManualMeasurement) {
            this->UpdateNavigationLock();
            return true;
        }
        // Back never leaves this screen.
        if (key == Window::WIDGET_KEY_BACK)
            return true;
        return Window::OnHardKey(key);
    }

    void UpdateMeasurementStateControls(long previous, long current) override
    {
        if (!s_bManualMeasurement)
            this->UpdateNavigationLock();
        Base::UpdateMeasurementStateControls(previous, current);
    }

    void OnSensor(long deviceId, long measurementId, CJXValueSet values, bool completed) override
    {
        this->m_pLaserStatus->ShowAveragingIcon(this->IsSensorEventEmpty(deviceId, measurementId, values));
        this->GetCurrentMeasurementController()->OnSensorEvent(deviceId, measurementId, values, completed);
        if (!s_bManualMeasurement)
            this->UpdateNavigationLock();
        this->UpdateStatusMessage();
    }

    void ChangeSensor(int id) override
    {
        CMSMeasurementView::ChangeSensor(id);
        this->m_pLaserPosition->SetAutoSensorName();
    }

    void UpdateStatusMessage() override
    {
        if (!this->IsMenuShown() && !m_bSelectionOpen)
            this->ShowMessage(this->GetCurrentMeasurementController()->GetMessage());
    }

    void ShowSensorSelection() override
    {
        m_bSelectionOpen = true;
        CMSMeasurementView::ShowSensorSelection();
        m_bSelectionOpen = false;
        this->UpdateStatusMessage();
    }

    void UpdateLaserStatus(CMDCommon::ELaserStatus status) override
    {
        CMSMeasurementView::UpdateLaserStatus(status);
        CLVSensorStatusView view(*this->m_pLaserStatus, *this->m_pLaserPosition);
        if (view.ShowLaserStatus(int(status), this->IsLaserOffState()))
            this->UpdateStatusMessage();
    }

    void UpdateDeviceStatus(CMDCommon::EDeviceStatus status) override
    {
        CMSMeasurementView::UpdateDeviceStatus(status);
        Controller* controller = this->GetCurrentMeasurementController();
        controller->ProcessDeviceStatus(status);
        const int s = int(status);
        CLVSensorStatusView view(*this->m_pLaserStatus, *this->m_pLaserPosition);
        if (view.ShowDeviceStatus(s, this->IsBluetoothCommunication(), true)) {
            controller->MeasurementCancel();
            controller->SetState(CJXMeasurementController::SMS_NOT_READY);
        }
        if (s >= 37 && s <= 39) {
            this->m_pLaserStatus->SetInitializing();
            this->m_pLaserPosition->SetInitializing();
            SensorRestarting(*controller);
            controller->SetState(CJXMeasurementController::SMS_NOT_READY);
        }
        DeviceStatusShown(*controller, s);
        this->UpdateStatusMessage();
    }

    // Whether points are entered by hand; a new or loaded document starts
    // with the sensor again.
    static bool s_bManualMeasurement;
    // A selection popup is open: the status line keeps what it shows.
    bool m_bSelectionOpen = false;

protected:
    // The view whose focus the screen follows; null without one.
    virtual CWEViewController* NavigationView() const = 0;

    // One item of the measurement menu: its command, user value and shortcut.
    struct MenuEntry {
        int id;
        long value;
        int shortcut;
    };
    // The menu's items about the focused point and the mode; the sub items'
    // shortcuts are 1 and 2.
    struct PointMenu {
        MenuEntry cancel, takePoint, table, mode;
        int modeSensor, modeManual;
    };
    // The sensor's items, shown in sensor mode only; the sub items'
    // shortcuts are 1 to 3.
    struct SensorMenu {
        MenuEntry sensor;
        int averaging, laserView, selection;
        long selectionPicture;
    };

    static void AddMenuItem(CJXMenu& menu, const MenuEntry& entry, int text, int hint, long picture)
    {
        menu.AddItem(entry.id, CITranslator::Str(text), CITranslator::Str(hint),
            QIcon(CDSDisplayScheme::GetPixmap(picture)), entry.value, entry.shortcut);
    }

    static void AddMenuSubItem(CJXMenu& menu, int id, int parent, int text, int hint, long picture, int shortcut)
    {
        menu.AddSubItem(id, parent, CITranslator::Str(text), CITranslator::Str(hint),
            QIcon(CDSDisplayScheme::GetPixmap(picture)), picture, shortcut);
    }

    // While measuring only the cancel item, and false; else taking the point
    // (with the sensor ready, or typed by hand), the table and the mode, for
    // a focused point.
    bool AddPointMenuItems(CJXMenu& menu, const PointMenu& items, bool pointFocused)
    {
        Controller* controller = this->GetCurrentMeasurementController();
        if (controller->IsMeasurementInProgress()) {
            AddMenuItem(menu, items.cancel, 5002, 5176, 0x8009014);
            return false;
        }
        if (pointFocused && (controller->IsSensorStateOk() || s_bManualMeasurement))
            AddMenuItem(menu, items.takePoint, 1820, 1821, 0x8009017);
        if (pointFocused) {
            AddMenuItem(menu, items.table, 5177, 5178, 0x900e02d);
            AddMenuItem(menu, items.mode, 5281, 5282, 0x900e035);
            AddMenuSubItem(menu, items.modeSensor, items.mode.id, 5101, 5283, 0x900e036, 1);
            AddMenuSubItem(menu, items.modeManual, items.mode.id, 5122, 9020, 0x900e037, 2);
        }
        return true;
    }

    void AddSensorMenuItems(CJXMenu& menu, const SensorMenu& items)
    {
        if (s_bManualMeasurement)
            return;
        const int parent = items.sensor.id;
        AddMenuItem(menu, items.sensor, 5181, 5068, this->GetSensorSelectionPixmapId());
        AddMenuSubItem(menu, items.averaging, parent, 1832, 1833, 0x900e02f, 1);
        AddMenuSubItem(menu, items.laserView, parent, 2344, 5070, 0x8009021, 2);
        AddMenuSubItem(menu, items.selection, parent, 1834, 1835, items.selectionPicture, 3);
    }

    // The controller starts and the sensor's state, the texts and the mode
    // are shown.
    void StartAndShowMode()
    {
        this->StartController();
        UpdateStatusMessage();
        this->UpdateSensorChanged(QString());
        this->OnLanguageChange();
        ShowMode();
    }

    // Switches the work's extension tubes off while typed readings (or the
    // screen) want them off; wasOn tells whether they were on. Nothing
    // without measurement parameters.
    static void HoldTubesOff(bool& wasOn)
    {
        if (CBWMeasurementParameters* parameters = Controller::GetMeasurementParameters()) {
            wasOn = parameters->IsExtendByTubeEnabled();
            if (wasOn)
                parameters->SetExtendByTubeEnabled(false);
        }
    }

    // The view may zoom out fully again (the dimensions screen limits it),
    // and the screen follows its focus.
    void FollowNavigationView()
    {
        if (CWEViewController* view = NavigationView()) {
            view->m_bZoomOutLimited = false;
            this->ConnectView(true);
        }
    }

    // The selection of the averaging: with a chosen one, the application
    // keeps it (KeepAveraging), the controller and the laser status take it,
    // the user is told and the sensor states are refreshed. The status line
    // follows before or after the selection counts as closed.
    void SelectAveragingShown(bool statusAfterClosing)
    {
        m_bSelectionOpen = true;
        const double value = this->AveragingSelection(false);
        if (value != Base::UNDEFINED) {
            KeepAveraging(value);
            this->GetCurrentMeasurementController()->m_dAveraging = value;
            this->m_pLaserStatus->StopAnimation();
            this->m_pLaserStatus->SetAveraging(value);
            this->m_pLaserStatus->StartAnimation();
            this->ShowHintMessage(CITranslator::Str(1955), 10);
            RefreshSensorStates();
        }
        if (!statusAfterClosing)
            UpdateStatusMessage();
        m_bSelectionOpen = false;
        if (statusAfterClosing)
            UpdateStatusMessage();
    }
    // What else keeps a chosen averaging; nothing here.
    virtual void KeepAveraging(double) { }
    // The sensor controllers ask their sensors' states again.
    virtual void RefreshSensorStates() = 0;

    // The spot view's range and the averaging of `device`; the sensor's
    // name in any case.
    void ShowSensorOf(CMDDeviceInterface* device)
    {
        if (device) {
            this->m_pLaserPosition->SetDisplayMaxValues(device->GetAreaWidth(CMDCommon::ELaserPosition(2)) / 2,
                device->GetAreaHeight(CMDCommon::ELaserPosition(2)) / 2);
            const double averaging = this->GetCurrentAveraging();
            this->m_pLaserStatus->SetAveraging(averaging);
            Controller* controller = this->GetCurrentMeasurementController();
            controller->m_dAveraging = averaging;
            controller->ForceSensorStateRefreshing();
        }
        this->m_pLaserPosition->SetAutoSensorName();
    }

    // Whether the laser adjustment may open by itself: no measurement runs,
    // no selection is open and no point was taken since the document came.
    bool MayAdjustLaserByItself()
    {
        CWEGridController* grid = CJXSingleton<CWEGridController>::CheckInstance()
            ? CJXSingleton<CWEGridController>::GetInstance()
            : nullptr;
        return !this->GetCurrentMeasurementController()->IsMeasurementInProgress() && !m_bSelectionOpen && grid
            && !grid->IsLaserWizardAccessed();
    }

    // The controller for values typed by hand.
    virtual QObject* ManualController() = 0;

    void ConnectView(bool connectAgain) override
    {
        QObject* view = NavigationView();
        if (!view)
            return;
        QObject::disconnect(view, SIGNAL(signalPointChanged()), this, SLOT(slotPointSelectionChanged()));
        QObject::disconnect(view, SIGNAL(signalViewChanged()), this, SLOT(slotViewChanged()));
        QObject::disconnect(ManualController(), SIGNAL(signalMeasurementProgressChange()), this,
            SLOT(slotMeasurementStateChanged()));
        if (!connectAgain)
            return;
        QObject::connect(view, SIGNAL(signalPointChanged()), this, SLOT(slotPointSelectionChanged()));
        QObject::connect(view, SIGNAL(signalViewChanged()), this, SLOT(slotViewChanged()));
        QObject::connect(ManualController(), SIGNAL(signalMeasurementProgressChange()), this,
            SLOT(slotMeasurementStateChanged()));
    }

    // The sensor starts up again (device statuses 37 to 39).
    virtual void SensorRestarting(Controller& controller) = 0;
    // After a device status has been shown, before the status line.
    virtual void DeviceStatusShown(Controller&, int) { }

    // Laser widgets or the manual-entry picture, and the title that names the mode.
    void ShowMode()
    {
        if (s_bManualMeasurement) {
            this->m_pLaserStatus->hide();
            this->m_pLaserPosition->hide();
            this->m_pManualPixmap->show();
            this->SetTitle(CITranslator::Str(5280));
        } else {
            this->m_pManualPixmap->hide();
            this->m_pLaserStatus->show();
            this->m_pLaserPosition->show();
            this->SetTitle(CITranslator::Str(5175));
        }
    }
};

template <class Window, class Form, class Controller>
bool CLVMeasurementScreen<Window, Form, Controller>::s_bManualMeasurement = false;
