/*
 * Builds a report table of a coupling's target values. GetTableLayout sets how many content rows
 * there are from the coupling type and whether targets are enabled. DrawRow then draws a header
 * with the coupling's train label and type name. Below it come one or two rows, each with a value
 * name, the vertical and horizontal target in current units, and the bracketed unit.
 */
#include "apps/shaft/reports/CSHReportCouplingTargets.h"

#include "apps/shaft/reports/CSHReportCouplingDescription.h"
#include "basemodel/SCouplingResult.h"
#include "reports/CPSPainter.h"
#include "shaftmodel/train/CBBaseCoupling.h"
#include "shaftmodel/train/CBCoupling.h"
#include "shaftmodel/train/CBTarget.h"
#include "shaftmodel/train/CBTrain.h"
#include "translate/CITranslator.h"

#include <QColor>
#include <QFont>

CSHReportCouplingTargets::CSHReportCouplingTargets(CBCoupling* coupling, CRElement* parent)
    : CRSectionTabular(QFont(), QColor(), 0, parent, 10, 10)
    , m_pCoupling(coupling)
{
}

CSHReportCouplingTargets::~CSHReportCouplingTargets() = default;

void CSHReportCouplingTargets::GetTableLayout(long& columns, long& headerRows, long& footerRows,
    long& contentRows, long& rowHeight)
{
    // With a null coupling or targets switched off there are no content rows, so only the header
    // is drawn. Short flex and spacer couplings get two rows (first and second value); every other
    // type gets one.
    contentRows = 0;
    if (m_pCoupling && m_pCoupling->IsTargetEnabled()) {
        const int type = m_pCoupling->GetCouplingType();
        contentRows = (type == CBBaseCoupling::CT_SHORT_FLEX || type == CBBaseCoupling::CT_SPACER) ? 2 : 1;
    }
    // Four columns: label, vertical value, horizontal value and unit, in the widths
    // InitializeColumns gives them.
    columns = 4;
    headerRows = 1;
    footerRows = 0;
    rowHeight = 16;
}

void CSHReportCouplingTargets::InitializeColumns()
{
    // Widths 500/150/150/110; the label column takes 1 as third argument and the value and unit
    // columns take 2.
    SetColumnProperties(0, 500, 1);
    SetColumnProperties(1, 150, 2);
    SetColumnProperties(2, 150, 2);
    SetColumnProperties(3, 110, 2);
}

void CSHReportCouplingTargets::DrawRow(CPSPainter& painter, ETableSection part, long row)
{
    // The coupling's position in its train gives its label; with no train or a negative position
    // nothing is drawn at all, not even the header.
    CBTrain* train = m_pCoupling ? m_pCoupling->GetTrain() : nullptr;
    const long position = train ? train->GetPosition(m_pCoupling) : -1;
    if (position < 0)
        return;
    CBTarget& target = m_pCoupling->GetTarget();
    if (part == TABLE_HEADER) {
        QString text = CSHReportCouplingDescription::GetCouplingLabel(position) + QLatin1Char(' ')
            + CBBaseCoupling::GetCouplingTypeName(m_pCoupling->GetCouplingType());
        // Switched-off targets keep the header but add a note to it.
        if (!m_pCoupling->IsTargetEnabled())
            text += QStringLiteral(", ") + CITranslator::Str(1422);
        DrawCell(painter, 0, text, false);
        return;
    }
    // Only content rows 0 and 1 exist, which matches the two-row maximum in GetTableLayout.
    if (part != TABLE_CONTENT || (row != 0 && row != 1))
        return;
    QString horizontalFirst;
    QString horizontalSecond;
    QString verticalFirst;
    QString verticalSecond;
    bool firstNotNegative = false;
    bool secondNotNegative = false;
    // X fills the horizontal column and Y the vertical one; if either direction cannot be
    // converted, the row stays blank.
    if (!target.GetTargetInCurrentUnits(
            DIRECTION_X, horizontalFirst, horizontalSecond, firstNotNegative, secondNotNegative, 2)
        || !target.GetTargetInCurrentUnits(
            DIRECTION_Y, verticalFirst, verticalSecond, firstNotNegative, secondNotNegative, 2))
        return;
    // The tab lead indents the value names under the header text.
    const QString lead = QStringLiteral("\t \t");
    // Row 0 shows the first value and row 1 the second, so a one-row layout shows only the first
    // value.
    if (row == 0) {
        DrawCell(painter, 0, lead + target.GetFirstValueName(), false);
        DrawCell(painter, 1, verticalFirst, false);
        DrawCell(painter, 2, horizontalFirst, false);
        DrawCell(painter, 3, QStringLiteral("[") + target.GetFirstValueUnitName() + QStringLiteral("]"), false);
    } else {
        DrawCell(painter, 0, lead + target.GetSecondValueName(), false);
        DrawCell(painter, 1, verticalSecond, false);
        DrawCell(painter, 2, horizontalSecond, false);
        DrawCell(painter, 3, QStringLiteral("[") + target.GetSecondValueUnitName() + QStringLiteral("]"), false);
    }
}
