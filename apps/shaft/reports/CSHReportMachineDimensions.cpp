/*
 * Draws the dimensions table of one machine: a header row with its label and name, then content
 * rows of description, value and unit. These rows cover the flange, the distances between
 * fixations and the V-support angles. The header row builds the strings of all content rows into
 * m_aCells, four per row, and the content rows only read them, so the header must be drawn first
 * in each pass. GetTableLayout predicts the row count, and content rows with no built cells draw
 * nothing.
 */
#include "apps/shaft/reports/CSHReportMachineDimensions.h"

#include "apps/shaft/reports/CSHReportMachineDescription.h"
#include "basemodel/CBBusinessSettings.h"
#include "basemodel/CBValue.h"
#include "basemodel/SCouplingResult.h"
#include "common/CJXUnit.h"
#include "reports/CPSPainter.h"
#include "shaftmodel/train/CBFixation.h"
#include "shaftmodel/train/CBFlange.h"
#include "shaftmodel/train/CBMachine.h"
#include "shaftmodel/train/CBTrain.h"
#include "translate/CITranslator.h"
#include "translate/TextNumbers.h"

#include <QColor>
#include <QFont>

#include <algorithm>

CSHReportMachineDimensions::CSHReportMachineDimensions(CBMachine* machine, CRElement* parent)
    : CRSectionTabular(QFont(), QColor(), 0, parent, 10, 10)
    , m_pMachine(machine)
{
}

CSHReportMachineDimensions::~CSHReportMachineDimensions() = default;

void CSHReportMachineDimensions::GetTableLayout(long& columns, long& headerRows, long& footerRows,
    long& contentRows, long& rowHeight)
{
    contentRows = 0;
    if (m_pMachine) {
        const long n = m_pMachine->GetNumberOfFixations();
        // A machine without fixations has no distance rows, but keeps both
        // V-support rows.
        contentRows = std::max(n - 1, 0L) + (m_pMachine->GetVSupport() ? 2 : 0);
        // Each flange fixation adds three rows: bolt count, flange size and bolt size. Three
        // fixations, the first a flange, with a V-support give 2 + 2 + 3 = 7 rows.
        for (long i = 0; i < n; ++i) {
            CBFixation* fixation = m_pMachine->GetFixationAt(i);
            if (fixation && fixation->GetFixationType() == CBFixation::FIXATION_TYPE_FLANGE)
                contentRows += 3;
        }
    }
    columns = 4;
    headerRows = 1;
    footerRows = 0;
    rowHeight = 16;
}

void CSHReportMachineDimensions::InitializeColumns()
{
    SetColumnProperties(0, 200, 1);
    SetColumnProperties(1, 420, 1);
    SetColumnProperties(2, 200, 2);
    SetColumnProperties(3, 90, 1);
}

void CSHReportMachineDimensions::DrawRow(CPSPainter& painter, ETableSection part, long row)
{
    CBTrain* train = m_pMachine ? m_pMachine->GetTrain() : nullptr;
    const long position = train ? train->GetPosition(m_pMachine) : -1;
    if (position < 0)
        return;
    // The unit text is the English name of the current distance unit, in brackets.
    const QString unit = QStringLiteral("[")
        + CJXUnit::GetEnglishUnit(CBBusinessSettings::GetInstance()->GetCurrentDistanceUnit()) + QStringLiteral("]");
    if (part == TABLE_HEADER) {
        if (row != 0)
            return;
        DrawCell(painter, 0, CSHReportMachineDescription::GetLabel(K4_TEXT(1434), int(position / 2), -1, -1), false);
        QString name = m_pMachine->GetName();
        // A static machine's name carries the static marker.
        if (m_pMachine->IsStatic())
            name += QLatin1Char(' ') + CITranslator::Str(1445);
        DrawCell(painter, 1, name, false);

        // Cells are rebuilt on each header draw, so a new pass does not append to the old rows.
        m_aCells.clear();
        const auto add = [this](const QString& description, const QString& value, const QString& unitText) {
            // Each row starts with an empty first column.
            m_aCells << QString() << description << value << unitText;
        };
        const long n = m_pMachine->GetNumberOfFixations();
        // A static machine with no fixations gets no flange or distance rows.
        if (!(m_pMachine->IsStatic() && n == 0)) {
            auto* flange = qobject_cast<CBFlange*>(m_pMachine->GetFixationAt(0));
            // Only the first fixation is checked for a flange.
            if (flange && flange->GetFixationType() == CBFixation::FIXATION_TYPE_FLANGE) {
                add(CITranslator::Str(2445), QString::number(flange->GetNumberOfBolts()), QString());
                add(CITranslator::Str(2446), flange->GetFlangeSize(DIRECTION_X).GetString(true), unit);
                add(CITranslator::Str(2447), flange->GetBoltsSize(DIRECTION_X).GetString(true), unit);
            }
            // Distances start at the second fixation and are labelled i + 1, so fixation index 1
            // is labelled 2 together with its type name.
            for (long i = 1; i < n; ++i) {
                CBFixation* fixation = m_pMachine->GetFixationAt(i);
                if (!fixation)
                    continue;
                CBValue distance;
                // Distances are formatted with representation 1.
                distance.SetRepresenting(CBBaseValue::ERepresentation(1));
                distance.SetValue(m_pMachine->GetFixationDistance(i, true));
                add(CITranslator::Str(1447)
                        .arg(i + 1, 0, 10, QLatin1Char(' '))
                        .arg(fixation->GetFixationTypeName(), 0, QLatin1Char(' ')),
                    distance.GetString(true), unit);
            }
        }
        if (m_pMachine->GetVSupport()) {
            const QString angleUnit = QStringLiteral("[ ") + CITranslator::Str(20672) + QStringLiteral(" ]");
            add(CITranslator::Str(1448), m_pMachine->GetVSupportAngleFront().GetString(true), angleUnit);
            add(CITranslator::Str(1449), m_pMachine->GetVSupportAngleBack().GetString(true), angleUnit);
        }
        return;
    }
    // Content row r reads cells 4r to 4r + 3, so row 2 reads cells 8 to 11; rows beyond the built
    // cells draw nothing.
    if (part != TABLE_CONTENT || row < 0 || m_aCells.size() < 4 * row + 4)
        return;
    for (int column = 0; column < 4; ++column)
        DrawCell(painter, column, m_aCells.at(int(4 * row) + column), false);
}
