#pragma once

#include "apps/shaft/traincontrol/CSHMachineTrainControl.h"

#include <QRect>
#include <QString>

class CBCoupling;
class CBMachine;

// The machine-train control of the dimensions screen: the dimensions of
// the shown pair plus one focusable area over each machine and over the
// coupling. Enter on an area opens that element's properties menu; jumps to
// other screens leave as signals once the menu has closed.
class CSHFullMachineTrainControl : public CSHMachineTrainControl {
    Q_OBJECT
public:
    explicit CSHFullMachineTrainControl(QWidget* parent = nullptr, Qt::WindowFlags flags = Qt::WindowFlags());
    ~CSHFullMachineTrainControl() override;

    bool OnHardKey(int key) override;
    bool OnNumericKey(int key) override;
    void OnEmptyDimensionClicked(int a_iIndex) override;
    void CreateDimensions() override;

    void RefreshFocusingLeftMachine();
    void RefreshFocusingRightMachine();
    void RefreshFocusingCoupling();
    void ShowElementProperties(const QString& prefix);
    void ToggleMachineStatic(CBMachine* machine);

signals:
    void signalSwitchToFlangeEdit();
    void signalSwitchToThermalGrowth();
    void signalSwitchToSoftFoot();
    void signalSwitchToCouplingTargets();
    void signalSwitchToToleranceTable();
    void signalSwitchSensorToGYRENTA();
    void signalSwitchSensorToNewGYRENTA();
    void signalSwitchSensorToLUMOVEX();

protected:
    void ShowMachineMenu(CBMachine* machine, const QRect& neighbour, const QString& prefix);
    void ShowCouplingMenu(CBCoupling* coupling, const QRect& neighbour);
    void RefreshKeepingFocus();
    void RenameMachine(CBMachine* machine);
    void SelectMachineType(CBMachine* machine, const QString& prefix);
    void SwitchToCouplingTargets(CBCoupling* coupling);
    void SwitchToToleranceTable(CBCoupling* coupling);
    void SelectSpacerFormat();
    void SelectShortFlexFormat();
    void ApplyCouplingDefaults(CBCoupling* coupling);
    // Emits the signal from the event loop, after the menu has gone.
    void EmitDeferred(void (CSHFullMachineTrainControl::*signal)());

    QString m_strFocusElement;

private:
    void Init();
    bool IsFocusedArea(const char* letter) const;
    bool HasCouplingLengthForJump(CBCoupling* coupling, const char* message);
    void SelectFormat(const char* key, bool spacer);
};
