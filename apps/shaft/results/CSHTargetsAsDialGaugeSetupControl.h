#pragma once

#include "frame/widgets/CJXBDimensionsControl.h"

#include <Qt>

class CBDialGaugeSetup;
class QWidget;

// The drawing of how the dial gauges are mounted: the picture of the set-up
// type with its dimensions and the two bracket sags as editable fields. The
// values are the set-up's own; the control does not own the set-up.
class CSHTargetsAsDialGaugeSetupControl : public CJXBDimensionsControl {
    Q_OBJECT
public:
    CSHTargetsAsDialGaugeSetupControl(QWidget* parent, Qt::WindowFlags flags);
    ~CSHTargetsAsDialGaugeSetupControl() override;

    // Rebuilds, also for the set-up shown already.
    void SetDialGaugeSetup(CBDialGaugeSetup* setup);
    CBDialGaugeSetup* GetDialGaugeSetup() const { return m_pDialGaugeSetup; }
    // Each rebuilds only when the flag changes.
    void SetSpacerCoupling(bool spacer);
    void SetShowSag(bool show);
    bool IsSpacerCoupling() const { return m_bSpacerCoupling; }
    bool IsShowSag() const { return m_bShowSag; }

    void UpdateControl();
    void CreateBackgroundPixmap() override;

private:
    CBDialGaugeSetup* m_pDialGaugeSetup = nullptr;
    bool m_bSpacerCoupling = false;
    bool m_bShowSag = true;
};
