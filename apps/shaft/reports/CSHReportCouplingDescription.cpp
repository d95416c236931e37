/*
 * Draws the one-row header that introduces a coupling in the report: a four-column table with a
 * single header row and no content rows, whose first two cells hold the coupling's numbered label
 * and its coupling-type name. The label helper is static, and the dimensions and results sections
 * use it for their own header rows.
 */
#include "apps/shaft/reports/CSHReportCouplingDescription.h"

#include "apps/shaft/train/CSHTrainController.h"
#include "reports/CPSPainter.h"
#include "shaftmodel/train/CBBaseCoupling.h"
#include "shaftmodel/train/CBCoupling.h"
#include "shaftmodel/train/CBTrain.h"
#include "translate/CITranslator.h"

#include <QColor>
#include <QFont>

CSHReportCouplingDescription::CSHReportCouplingDescription(CBCoupling* coupling, CRElement* parent)
    : CRSectionTabular(QFont(), QColor(), 0, parent, 10, 10)
    , m_pCoupling(coupling)
{
}

CSHReportCouplingDescription::~CSHReportCouplingDescription() = default;

QString CSHReportCouplingDescription::GetCouplingLabel(long position)
{
    // Dividing the position by 2 and adding 1 numbers the couplings from 1, so position 1 gives 1
    // and position 3 gives 2. A field width of 0 adds no padding.
    return CITranslator::Str(20057).arg(position / 2 + 1, 0, 10, QLatin1Char(' '));
}

void CSHReportCouplingDescription::DrawRow(CPSPainter& painter, ETableSection part, long row)
{
    CBTrain* train = CSHTrainController::GetTrain(0);
    // Only header row 0 is drawn. The position is looked up in the controller's first train, and a
    // negative position, checked next, leaves the row blank.
    if (!train || !m_pCoupling || part != TABLE_HEADER || row != 0)
        return;
    const long position = train->GetPosition(m_pCoupling);
    if (position < 0)
        return;
    DrawCell(painter, 0, GetCouplingLabel(position), false);
    DrawCell(painter, 1, CBBaseCoupling::GetCouplingTypeName(m_pCoupling->GetCouplingType()), false);
}

void CSHReportCouplingDescription::GetTableLayout(long& columns, long& headerRows, long& footerRows,
    long& contentRows, long& rowHeight)
{
    columns = 4;
    headerRows = 1;
    footerRows = 0;
    contentRows = 0;
    rowHeight = 16;
}

void CSHReportCouplingDescription::InitializeColumns()
{
    SetColumnProperties(0, 230, 1);
    SetColumnProperties(1, 230, 1);
    SetColumnProperties(2, 235, 1);
    SetColumnProperties(3, 150, 1);
}
