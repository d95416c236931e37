#pragma once

#include "apps/shaft/reports/CSHReportPageHooks.h"
#include "reports/CRSectionTabular.h"

#include <QString>

class CBCoupling;
class CPSPainter;
class CRElement;

// The tolerance in force at a coupling and its limits in current units.
class CSHReportCouplingTolerances : public CRSectionTabular {
    Q_OBJECT
public:
    CSHReportCouplingTolerances(CBCoupling* coupling, CRElement* parent, const char* name);
    ~CSHReportCouplingTolerances() override;

    K4_SHAFT_REPORT_PAGE_HOOKS

    void DrawRow(CPSPainter& painter, ETableSection part, long row) override;
    void GetTableLayout(long& columns, long& headerRows, long& footerRows, long& contentRows,
        long& rowHeight) override;
    void InitializeColumns() override;

    // A limit as a magnitude: the signs of a number go, the text of an
    // undefined limit stays readable.
    static QString LimitText(const QString& text);
    // The coupling label and type name of the tolerance sections; empty
    // when the coupling is in no train.
    static QString Title(CBCoupling* coupling);

private:
    CBCoupling* m_pCoupling;
};
