#pragma once

#include "apps/shaft/results/CSHCouplingResultsWindow.h"
#include "apps/shaft/results/Ui_CSHResults.h"
#include "basemodel/SCouplingResult.h"

#include <QPixmap>
#include <Qt>

class CBCoupling;
class CJXMenu;
class QWidget;

// The coupling results screen: both result values of both directions of
// the current coupling with their tolerance colours and sign pictures, a
// small picture of the coupling per direction, the tolerance smileys, the
// thermal-growth and targets icons, and the instrument's tolerance LEDs.
// From here the user steps through the couplings and moves on to the other
// result screens.
class CSHResults : public CSHCouplingResultsWindow, public Ui::CSHResults {
    Q_OBJECT
public:
    explicit CSHResults(QWidget* parent = nullptr, Qt::WindowFlags flags = Qt::WindowFlags());
    ~CSHResults() override;

    bool OnJoystickLong(int key) override;
    bool OnHardKey(int key) override;
    void WindowOpen() override;
    void WindowClose() override;
    bool CanOpen() override;
    void OnLanguageChange() override;
    void OnUnitsChange() override;
    void LimitWidgetSizes() override;
    void OnMenu(int command) override;
    void InitializeMenu(CJXMenu& menu) override;
    void UpdateResults() override;

    void UpdateCouplingValues(CBCoupling* coupling);
    void UpdateSmileys(CBCoupling* coupling);
    void UpdateResultIcons(CBCoupling* coupling);
    void UpdateCouplingPictures(CBCoupling* coupling);
    void UpdateTargetAndThermalIcons();
    // The bolt corrections of the flange machine beside the coupling, in a popup.
    void ShowFlangeDetails();

    // The coupling pictures of one direction.
    QPixmap CreateCouplingPicture(CBCoupling* coupling, EDirection direction);
    QPixmap CreateStandardCouplingPicture(CBCoupling* coupling, EDirection direction);
    QPixmap CreateCardanCouplingPicture(CBCoupling* coupling, EDirection direction);
    QPixmap CreateSpacerCouplingPicture(CBCoupling* coupling, EDirection direction);

    bool IsCardanBackgroundShown() const { return m_bCardanBackground; }

private:
    void AfterCouplingStep() override;
    // Sign pictures of one value pair by the coupling's format.
    void UpdateSignIcons(CBCoupling* coupling, long firstPositive, long firstNegative, long secondPositive,
        long secondNegative);

    bool m_bCardanBackground;
};
