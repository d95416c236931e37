/*
 * Lays out a coupling's dimensions as a four-column table. The header row shows the coupling's
 * label and format name. Each content row shows an empty first cell, a description, a value and
 * its unit. GetTableLayout must count exactly the rows that the header pass of DrawRow appends to
 * m_aCells, four strings per row, and both derive the optional rows from the same coupling type,
 * sensor type, diameter rule and neighbour fixations. Content rows read back from m_aCells, so the
 * header row must be drawn before them.
 */
#include "apps/shaft/reports/CSHReportCouplingDimensions.h"

#include "apps/shaft/reports/CSHReportCouplingDescription.h"
#include "basemodel/CBBusinessSettings.h"
#include "basemodel/CBValue.h"
#include "common/CJXUnit.h"
#include "common/CJXKorvathenSensor.h"
#include "reports/CPSPainter.h"
#include "shaftmodel/train/CBBaseCoupling.h"
#include "shaftmodel/train/CBCoupling.h"
#include "shaftmodel/train/CBMachine.h"
#include "shaftmodel/train/CBTrain.h"
#include "translate/CITranslator.h"

#include <QColor>
#include <QFont>

CSHReportCouplingDimensions::CSHReportCouplingDimensions(CBCoupling* coupling, CRElement* parent)
    : CRSectionTabular(QFont(), QColor(), 0, parent, 10, 10)
    , m_pCoupling(coupling)
{
}

CSHReportCouplingDimensions::~CSHReportCouplingDimensions() = default;

// This uses the coupling's own train, not the controller's. The elements at position - 1 and
// position + 1 must both be machines, and both casts must succeed.
bool CSHReportCouplingDimensions::GetNeighbours(CBMachine*& left, CBMachine*& right, long& position) const
{
    left = nullptr;
    right = nullptr;
    CBTrain* train = m_pCoupling ? m_pCoupling->GetTrain() : nullptr;
    if (!train)
        return false;
    position = train->GetPosition(m_pCoupling);
    if (position < 0)
        return false;
    CBTrainElement* before = train->GetElementAt(position - 1);
    CBTrainElement* after = train->GetElementAt(position + 1);
    if (!before || !after || before->GetElementType() != CBTrainElement::ELEMENT_TYPE_MACHINE
        || after->GetElementType() != CBTrainElement::ELEMENT_TYPE_MACHINE)
        return false;
    left = qobject_cast<CBMachine*>(before);
    right = qobject_cast<CBMachine*>(after);
    return left && right;
}

bool CSHReportCouplingDimensions::IsDiameterShown() const
{
    if (!m_pCoupling)
        return false;
    switch (m_pCoupling->GetCouplingType()) {
    case CBBaseCoupling::CT_CARDAN:
        return false;
    case CBBaseCoupling::CT_SPACER: {
        const int format = m_pCoupling->GetCouplingFormat();
        // Spacers lose the diameter only in these four formats, and cardans never show it. Every
        // other type always shows it.
        return format != 4 && format != 6 && format != 9 && format != 10;
    }
    default:
        return true;
    }
}

void CSHReportCouplingDimensions::GetTableLayout(long& columns, long& headerRows, long& footerRows,
    long& contentRows, long& rowHeight)
{
    CBMachine* left = nullptr;
    CBMachine* right = nullptr;
    long position = -1;
    // Without two neighbouring machines, the method returns without writing any of its outputs.
    if (!GetNeighbours(left, right, position))
        return;
    const int type = m_pCoupling->GetCouplingType();
    // Example: a spacer in format 4, with a fixed left machine, an unfixed right machine and a
    // sensor type other than 3, starts at 4, goes to 5 for the left fixation and drops to 4 for
    // the hidden diameter. Those four rows are length, sensor-to-spacer, left distance and speed,
    // matching the rows that DrawRow adds.
    contentRows = (type == CBBaseCoupling::CT_SPACER || type == CBBaseCoupling::CT_CARDAN) ? 4 : 3;
    if (left->GetNumberOfFixations() > 0)
        ++contentRows;
    if (right->GetNumberOfFixations() > 0)
        ++contentRows;
    if (m_pCoupling->GetCouplingSensorType() == 3)
        ++contentRows;
    if (!IsDiameterShown())
        --contentRows;
    columns = 4;
    headerRows = 1;
    footerRows = 0;
    rowHeight = 16;
}

void CSHReportCouplingDimensions::InitializeColumns()
{
    SetColumnProperties(0, 200, 1);
    SetColumnProperties(1, 500, 1);
    SetColumnProperties(2, 120, 2);
    SetColumnProperties(3, 90, 1);
}

void CSHReportCouplingDimensions::DrawRow(CPSPainter& painter, ETableSection part, long row)
{
    CBMachine* left = nullptr;
    CBMachine* right = nullptr;
    long position = -1;
    if (!GetNeighbours(left, right, position))
        return;
    // Every length row shares this bracketed unit of the current distance setting. The speed row
    // uses its own unit text instead.
    const QString unit = QStringLiteral("[")
        + CJXUnit::GetEnglishUnit(CBBusinessSettings::GetInstance()->GetCurrentDistanceUnit()) + QStringLiteral("]");
    if (part == TABLE_HEADER) {
        if (row != 0)
            return;
        DrawCell(painter, 0, CSHReportCouplingDescription::GetCouplingLabel(position), false);
        DrawCell(painter, 1, m_pCoupling->GetCouplingFormatName(), false);
        // The header pass rebuilds the cell list from scratch, so drawing the header again does
        // not append duplicate rows.
        m_aCells.clear();
        // Each call appends one row of four strings with an empty first cell, in the order the
        // content rows are later drawn.
        const auto add = [this](const QString& description, const QString& value, const QString& unitText) {
            m_aCells << QString() << description << value << unitText;
        };
        const int type = m_pCoupling->GetCouplingType();
        if (type == CBBaseCoupling::CT_CARDAN)
            add(CITranslator::Str(1403), m_pCoupling->GetCouplingLength().GetString(true), unit);
        else if (type == CBBaseCoupling::CT_SPACER)
            add(CITranslator::Str(1402), m_pCoupling->GetCouplingLength().GetString(true), unit);
        if (m_pCoupling->GetCouplingSensorType() == 3)
            add(CITranslator::Str(1760), m_pCoupling->GetDistFromSensorToLaser().GetString(true), unit);
        if (IsDiameterShown())
            add(CITranslator::Str(1401) + QLatin1Char(':'), m_pCoupling->GetDiameter().GetString(true), unit);
        // This row is added for every type: the distance from sensor to spacer for spacers, and
        // from sensor to coupling for all others.
        if (type == CBBaseCoupling::CT_SPACER)
            add(CITranslator::Str(2442), m_pCoupling->GetDistanceFromSensorToSpacer().GetString(true), unit);
        else
            add(CITranslator::Str(2443), m_pCoupling->GetDistFromSensorToCoupling().GetString(true), unit);
        // The left machine gives its distance to its right reference, and the right machine its
        // distance to its left reference.
        if (left->GetNumberOfFixations() > 0)
            add(CITranslator::Str(1404) + QLatin1Char(':'), left->GetDistanceToRightReference().GetString(true),
                unit);
        if (right->GetNumberOfFixations() > 0)
            add(CITranslator::Str(1405) + QLatin1Char(':'), right->GetDistanceToLeftReference().GetString(true),
                unit);
        add(CITranslator::Str(1406) + QLatin1Char(':'), m_pCoupling->GetRPM().GetString(true),
            CITranslator::Str(1407));
        return;
    }
    // A content row is drawn only if the header pass stored it. For example, row 3 needs at least
    // 16 strings, so rows counted beyond the stored cells stay blank.
    if (part != TABLE_CONTENT || row < 0 || m_aCells.size() < 4 * row + 4)
        return;
    for (int column = 0; column < 4; ++column)
        DrawCell(painter, column, m_aCells.at(int(4 * row) + column), false);
}
