#pragma once

#include "apps/shaft/shell/CSHWindow.h"
#include "basemodel/CBValue.h"
#include "shaftmodel/train/CBBaseCoupling.h"

#include <QPixmap>
#include <QString>
#include <Qt>

class CBCoupling;
class CBTarget;
class CJXBDimensionsControl;
class CJXEnableDisableButton;
class CJXMenu;
class CJXWindow;
class QLabel;
class QWidget;

// The coupling targets screen's form, as the form compiler writes it.
class Ui_CSHCouplingTargets {
public:
    CJXBDimensionsControl* m_pTargetsDimensions = nullptr;
    QLabel* m_pLVerticalIcon = nullptr;
    QLabel* m_pLVerticalTarget = nullptr;
    QLabel* m_pLHorizontalIcon = nullptr;
    QLabel* m_pLHorizontalTarget = nullptr;
    QLabel* m_pLVCouplings = nullptr;
    QLabel* m_pLHCouplings = nullptr;
    QLabel* m_pLVAngleIcon = nullptr;
    QLabel* m_pLVOffsetIcon = nullptr;
    QLabel* m_pLHAngleIcon = nullptr;
    QLabel* m_pLHOffsetIcon = nullptr;
    CJXEnableDisableButton* m_pPBEnableButton = nullptr;

    void setupUi(CJXWindow* CSHCouplingTargets);
    void retranslateUi(CJXWindow* CSHCouplingTargets);
};

namespace Ui {
class CSHCouplingTargets : public Ui_CSHCouplingTargets { };
} // namespace Ui

// The targets of the current coupling, entered on a picture: per direction
// one or two values in the coupling's format, with sign pictures beside the
// fields and a picture of the coupling halves drawn from the values. A
// button switches the coupling's targets on and off; on a short flexible
// coupling the menu can move the targets to the other side.
class CSHCouplingTargets : public CSHWindow, public Ui::CSHCouplingTargets {
    Q_OBJECT
public:
    enum : int {
        WINDOW_ID = CSHWindowManager::WINDOW_COUPLING_TARGETS,
        WINDOW_DIAL_GAUGE_TARGETS = CSHWindowManager::WINDOW_DIAL_GAUGE_TARGETS
    };
    // Menu commands.
    enum : int {
        MENU_TARGETS = 1,
        MENU_DIAL_GAUGE = 2,
        MENU_DIMENSIONS = 3,
        MENU_TARGETS_SIDE = 4,
        MENU_NEXT_COUPLING = 5,
        MENU_TARGETS_ON = 6,
        MENU_TARGETS_OFF = 7,
    };
    // The four values, in the order of the fields.
    enum ETargetValue : int {
        VERTICAL_FIRST = 0,
        VERTICAL_SECOND = 1,
        HORIZONTAL_FIRST = 2,
        HORIZONTAL_SECOND = 3,
        NUMBER_OF_TARGET_VALUES = 4,
    };

    explicit CSHCouplingTargets(QWidget* parent = nullptr, Qt::WindowFlags flags = Qt::WindowFlags());
    ~CSHCouplingTargets() override;

    bool OnJoystickLong(int key) override;
    bool OnHardKey(int key) override;
    void WindowOpen() override;
    void WindowClose() override;
    void OnLanguageChange() override;
    void OnUnitsChange() override;
    void LimitWidgetSizes() override;
    void OnMenu(int command) override;
    void InitializeMenu(CJXMenu& menu) override;
    void SwitchToNextElement() override;

    // Rebuilds fields, values and pictures from the current coupling's target.
    void UpdateControl();
    void SetTargetsEnabledState(bool on);
    bool IsTargetsEnabled() const;
    bool IsTargetsSideOne(bool withFlippedTrain) const;
    void ToggleTargetsSide();
    // True when it left the screen for the coupling length.
    bool CheckCouplingLength();

    // Values and limits.
    void LoadTargetValues(CBCoupling* coupling);
    short GetTargetValuePrecision(CBValue* value) const;
    QString GetDimensionHintText(CBTarget* target, bool horizontal, bool first) const;
    QString GetDimensionEditorHintText(CBTarget* target, bool horizontal, bool first) const;
    static bool ValidateTargetValue(void* candidate, void* value, QString& message);
    static bool ValidateTargetValue(
        void* candidate, void* value, QString& message, double& lower, double& upper);

    // Pictures.
    void UpdateResultIcons(CBCoupling* coupling);
    void UpdateCouplingPictures(CBCoupling* coupling);
    QPixmap CreateCouplingPicture(CBCoupling* coupling, EDirection direction);

    CBValue& GetTargetValue(ETargetValue which) { return m_aTargetValues[which]; }
    bool IsSideEntryOffered() const { return m_bSideEntryOffered; }

    static double s_dTargetsCouplingDiameter;

public slots:
    void slotDimensionModified(int a_iDimNumber);
    void slotFocusedNextPrevChild(bool a_bNext);
    void slotEnableButtonClicked();

private:
    void Init();
    void AddTargetFields(CBTarget* target);
    // Shows the current coupling's on/off state without changing it.
    void ShowCouplingState(bool withHint);

    CBValue m_aTargetValues[NUMBER_OF_TARGET_VALUES];
    bool m_bSideEntryOffered = false;
};
