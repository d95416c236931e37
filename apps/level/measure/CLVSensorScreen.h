#pragma once

#include "apps/level/measure/CLVSensorStatusView.h"
#include "common/CJXMeasurementController.h"
#include "common/CJXValueSet.h"
#include "devproto/CMDCommon.h"
#include "devscreens/CMSMeasurementView.h"
#include "frame/app/CJXApplication.h"
#include "frame/app/CJXHintWidget.h"
#include "frame/app/CJXWindow.h"
#include "frame/hardware/CJXHardware.h"
#include "frame/widgets/CJXLaserPositionWidget.h"
#include "frame/widgets/CJXLaserStatusWidget.h"
#include "translate/CITranslator.h"

#include <QLabel>
#include <QObject>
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
    virtual QObject* NavigationView() const = 0;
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
