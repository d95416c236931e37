#pragma once

#include "reports/CRElement.h"

#include <QString>

class CBCoupling;
class CPSPainter;

// The pipe-strain checks of one coupling under a caption with the coupling's
// label, or the label and a note when the coupling has none.
class CSHReportCouplingPipeStrainMeasurements : public CRElement {
    Q_OBJECT
public:
    CSHReportCouplingPipeStrainMeasurements(CBCoupling* coupling, CRElement* parent, const char* name);
    ~CSHReportCouplingPipeStrainMeasurements() override;

    bool GetData() override;
    bool DrawBeforeChildren(CPSPainter& painter) override;
    const QString& GetCaption() const { return m_strCaption; }

private:
    CBCoupling* m_pCoupling;
    QString m_strCaption;
};
