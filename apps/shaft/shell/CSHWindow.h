#pragma once

#include "apps/shaft/shell/CSHWindowManager.h"
#include "frame/app/CJXWindow.h"

#include <Qt>

class CBTrainElement;
class QWidget;

// Base of every screen of the shaft program: the function keys open the
// dimensions, measurement and results screens, long left and right step
// through the train, and the menu's soft-foot entry opens that screen.
class CSHWindow : public CJXWindow {
    Q_OBJECT
public:
    // Screens the function keys and the soft-foot entry open.
    enum : int {
        WINDOW_DIMENSIONS = CSHWindowManager::WINDOW_DIMENSIONS,
        WINDOW_MEASUREMENT = CSHWindowManager::WINDOW_MEASUREMENT,
        WINDOW_COUPLING_RESULTS = CSHWindowManager::WINDOW_COUPLING_RESULTS,
        WINDOW_SOFT_FOOT = CSHWindowManager::WINDOW_SOFT_FOOT,
    };
    // The menu command of the soft-foot screen.
    static constexpr int MENU_SOFT_FOOT = 1348;

    explicit CSHWindow(QWidget* parent = nullptr, Qt::WindowFlags flags = Qt::WindowFlags());
    ~CSHWindow() override;

    bool OnJoystickLong(int key) override;
    bool OnHardKey(int key) override;
    void LimitWidgetSizes() override;
    void OnMenu(int command) override;
    void NewFile() override;
    virtual void SwitchToNextElement();
    virtual void ShowRotatedViewHint();

    // Choose what navigation steps through; the element that became current.
    CBTrainElement* SelectCouplingNavigation();
    CBTrainElement* SelectMachineNavigation();
    CBTrainElement* SelectElementNavigation();
};
