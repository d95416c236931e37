/*
 * Prints a thermal-growth table for one machine. There is one header row with the machine's label.
 * When the machine has thermal growth and more than one fixation, two content rows follow for its
 * first and last fixation, with Y and X growth and the distance unit. GetTableLayout fixes the row
 * count and InitializeColumns the widths. DrawRow then fills each row as the tabular base asks for
 * it.
 */
#include "apps/shaft/reports/CSHReportMachineThermalGrowth.h"

#include "apps/shaft/reports/CSHReportMachineDescription.h"
#include "basemodel/CBBusinessSettings.h"
#include "basemodel/CBValue.h"
#include "common/CJXUnit.h"
#include "reports/CPSPainter.h"
#include "shaftmodel/train/CBFixation.h"
#include "shaftmodel/train/CBMachine.h"
#include "shaftmodel/train/CBTrain.h"
#include "translate/CITranslator.h"
#include "translate/TextNumbers.h"

#include <QColor>
#include <QFont>

CSHReportMachineThermalGrowth::CSHReportMachineThermalGrowth(CBMachine* machine, CRElement* parent)
    : CRSectionTabular(QFont(), QColor(), 0, parent, 10, 10)
    , m_pMachine(machine)
{
}

CSHReportMachineThermalGrowth::~CSHReportMachineThermalGrowth() = default;

void CSHReportMachineThermalGrowth::GetTableLayout(long& columns, long& headerRows, long& footerRows,
    long& contentRows, long& rowHeight)
{
    // With fewer than two fixations there are no content rows, since the first and last fixation
    // would be the same one.
    contentRows = (m_pMachine && m_pMachine->GetThermalGrowth() && m_pMachine->GetNumberOfFixations() > 1) ? 2 : 0;
    columns = 4;
    headerRows = 1;
    footerRows = 0;
    rowHeight = 16;
}

void CSHReportMachineThermalGrowth::InitializeColumns()
{
    SetColumnProperties(0, 500, 1);
    SetColumnProperties(1, 150, 2);
    SetColumnProperties(2, 150, 2);
    SetColumnProperties(3, 90, 2);
}

void CSHReportMachineThermalGrowth::DrawRow(CPSPainter& painter, ETableSection part, long row)
{
    CBTrain* train = m_pMachine ? m_pMachine->GetTrain() : nullptr;
    const long position = train ? train->GetPosition(m_pMachine) : -1;
    if (position < 0)
        return;
    // The unit follows the current distance setting and is looked up again on every row call.
    const QString unit = QStringLiteral("[")
        + CJXUnit::GetResultsUnit(CBBusinessSettings::GetInstance()->GetCurrentDistanceUnit()) + QStringLiteral("]");
    const long n = m_pMachine->GetNumberOfFixations();
    if (part == TABLE_HEADER) {
        if (row != 0)
            return;
        // Without thermal growth the header uses another text, and its placeholder is filled with
        // an empty string.
        if (m_pMachine->GetThermalGrowth())
            DrawCell(painter, 0, CSHReportMachineDescription::GetLabel(K4_TEXT(1434), int(position / 2), -1, -1), false);
        else
            DrawCell(painter, 0,
                CSHReportMachineDescription::GetLabel(K4_TEXT(2059), int(position / 2), -1, -1)
                    .arg(QString(), 0, QLatin1Char(' ')),
                false);
        return;
    }
    if (part != TABLE_CONTENT || (row != 0 && row != 1))
        return;
    // Row 0 takes the first fixation and row 1 the last. With 3 fixations that is indices 0 and 2,
    // printed as numbers 1 and 3.
    const long index = row == 0 ? 0 : n - 1;
    CBFixation* fixation = index >= 0 ? m_pMachine->GetFixationAt(index) : nullptr;
    // A flange fixation leaves its row blank rather than removing it, because GetTableLayout has
    // already fixed the row count.
    if (!fixation || fixation->GetFixationType() == CBFixation::FIXATION_TYPE_FLANGE)
        return;
    DrawCell(painter, 0,
        QStringLiteral("\t \t") + fixation->GetFixationTypeName() + QLatin1Char(' ') + QString::number(index + 1)
            + QLatin1Char(' ') + CITranslator::Str(1452),
        false);
    DrawCell(painter, 1, fixation->GetYThermalGrowth().GetString(true), false);
    DrawCell(painter, 2, fixation->GetXThermalGrowth().GetString(true), false);
    DrawCell(painter, 3, unit, false);
}
