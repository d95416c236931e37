#pragma once

#include "apps/shaft/results/CSHCouplingResultsWindow.h"
#include "apps/shaft/results/Ui_CSHAllInOneResults.h"
#include "basemodel/SCouplingResult.h"

#include <Qt>

class CBCoupling;
class CJXMenu;
class QPainter;
class QRect;
class QWidget;

// The all-in-one results screen: both result values of both directions of
// the current coupling with their tolerance colours and sign pictures, the
// drawings of the two machines per direction, the thermal-growth and
// targets icons, and the instrument's tolerance LEDs. From here the user
// steps through the couplings and jumps to the other result screens.
class CSHAllInOneResults : public CSHCouplingResultsWindow, public Ui::CSHAllInOneResults {
    Q_OBJECT
public:
    // The pipe strain wizard opens on its information page.
    enum : int { WINDOW_PIPE_STRAIN_INFORMATION = WINDOW_PIPE_STRAIN_WIZARD };

    explicit CSHAllInOneResults(QWidget* parent = nullptr, Qt::WindowFlags flags = Qt::WindowFlags());
    ~CSHAllInOneResults() override;

    bool OnJoystickLong(int key) override;
    bool OnHardKey(int key) override;
    void WindowOpen() override;
    void WindowClose() override;
    void OnLanguageChange() override;
    void OnUnitsChange() override;
    void LimitWidgetSizes() override;
    void OnMenu(int command) override;
    void InitializeMenu(CJXMenu& menu) override;
    void PaintWidget(QPainter& painter, const QRect& rect) override;
    void UpdateResults() override;

    void Init();

    // The results panel.
    void UpdateCouplingResults(CBCoupling* coupling);
    void UpdateResultIcons(CBCoupling* coupling);
    void UpdateStateIcons();
    void SetResultFont(bool small);

    bool IsCardanBackgroundShown() const { return m_bCardanBackgroundShown; }

    // The jumps to the other results screens and the values' tolerance
    // levels; the base shared with the results screen does the work.
    void GoToFeetResults(int parameter) { ShowFeetResults(parameter); }
    void GoToEnhancedOverview(int parameter) { ShowEnhancedResultsOverview(parameter); }
    bool HasFlangeMachine() { return IsFlangeDetailsAvailable(); }
    void GoToFlangeCorrections() { SwitchToFlangeCorrections(); }
    static int GetFirstValueLevel(CBCoupling* coupling, EDirection direction)
    {
        return GetFirstValueToleranceLevel(coupling, direction);
    }
    static int GetSecondValueLevel(CBCoupling* coupling, EDirection direction)
    {
        return GetSecondValueToleranceLevel(coupling, direction);
    }

private:
    void AfterCouplingStep() override;
    // Back from the dimensions, the screen asked for opens.
    int DimensionsParameter(int window) const override;

    bool m_bCardanBackgroundShown;
};
