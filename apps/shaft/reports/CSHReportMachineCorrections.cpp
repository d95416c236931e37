/*
 * Builds the corrections table of one machine from the train's polygon, generated with
 * RESULT_MEASURED_TO_TARGET. It prints a header with the machine label and column heads, content
 * rows taken from the planes of the machine's polygon line, and, for a flange, footer rows with
 * one offset per bolt. GetTableLayout sets the row counts from the first fixation's type and
 * resets the plane cursor m_nPlaneIndex. DrawRow then advances that cursor as content rows are
 * drawn, so the rows must be drawn in order after each layout call. HasResults chooses between
 * printed values and empty cells by checking the coupling next to the machine.
 */
#include "apps/shaft/reports/CSHReportMachineCorrections.h"

#include "apps/shaft/reports/CSHReportMachineDescription.h"
#include "apps/shaft/train/CSHTrainController.h"
#include "basemodel/CBBaseValue.h"
#include "basemodel/CBBusinessSettings.h"
#include "basemodel/CBValue.h"
#include "basemodel/SCouplingResult.h"
#include "common/CJXSingleton.h"
#include "common/CJXUnit.h"
#include "reports/CPSPainter.h"
#include "shaftmodel/train/CBBaseCoupling.h"
#include "shaftmodel/train/CBCoupling.h"
#include "shaftmodel/train/CBFixation.h"
#include "shaftmodel/train/CBFlange.h"
#include "shaftmodel/train/CBMachine.h"
#include "shaftmodel/train/CBPolygon.h"
#include "shaftmodel/train/CBPolygonLine.h"
#include "shaftmodel/train/CBPolygonPlane.h"
#include "shaftmodel/train/CBTrain.h"
#include "shaftmodel/train/CBTrainProperties.h"
#include "translate/CITranslator.h"
#include "translate/TextNumbers.h"

#include <QColor>
#include <QFont>

CSHReportMachineCorrections::CSHReportMachineCorrections(CBMachine* machine, CRElement* parent, const char*)
    : CRSectionTabular(QFont(), QColor(), 0, parent, 10, 10)
    , m_pMachine(machine)
{
}

CSHReportMachineCorrections::~CSHReportMachineCorrections() = default;

bool CSHReportMachineCorrections::HasResults() const
{
    // Without a machine or train the answer is true, so values are printed.
    CBTrain* train = m_pMachine ? m_pMachine->GetTrain() : nullptr;
    if (!train)
        return true;
    const long p = train->GetPosition(m_pMachine);
    long s = -1;
    // GetMachineStatic fills s with the static machine's position; when it reports none, s is -1.
    if (!train->GetMachineStatic(s))
        s = -1;
    // The coupling checked is the second element for the first machine and the one before the last
    // for the last machine; otherwise it is the neighbour on the static machine's side. In a
    // five-element train with the static machine at 0, the machine at 2 checks element 1; with the
    // static machine at 4 it checks element 3. A middle machine that is itself static, or a train
    // without a static machine, gives true.
    long neighbour = -1;
    if (p == 0)
        neighbour = 1;
    else if (p == train->GetNumberOfElements() - 1)
        neighbour = train->GetNumberOfElements() - 2;
    else if (s >= 0 && s < p)
        neighbour = p - 1;
    else if (s > p)
        neighbour = p + 1;
    else
        return true;
    auto* coupling = qobject_cast<CBCoupling*>(train->GetElementAt(neighbour));
    // A neighbour that is not a coupling also gives true; only a coupling with zero measurements
    // gives false.
    if (!coupling || coupling->GetElementType() != CBTrainElement::ELEMENT_TYPE_COUPLING)
        return true;
    return coupling->GetNumberOfMeasurements() > 0;
}

void CSHReportMachineCorrections::GetTableLayout(long& columns, long& headerRows, long& footerRows,
    long& contentRows, long& rowHeight)
{
    // Every drawing of the table (the measuring pass, then the printing
    // pass) starts at the line's first plane.
    m_nPlaneIndex = 0;
    columns = 4;
    headerRows = 1;
    rowHeight = 16;
    contentRows = 0;
    footerRows = 0;
    CBTrain* train = m_pMachine ? m_pMachine->GetTrain() : nullptr;
    CBFixation* first = m_pMachine ? m_pMachine->GetFixationAt(0) : nullptr;
    if (!train || !first)
        return;
    switch (first->GetFixationType()) {
    case CBFixation::FIXATION_TYPE_FOOT:
        // Feet give one content row per fixation, and none for a static machine.
        contentRows = m_pMachine->IsStatic() ? 0 : m_pMachine->GetNumberOfFixations();
        m_bSingleFixationRow = false;
        break;
    case CBFixation::FIXATION_TYPE_FLANGE:
        // A flange gets one content row. When results exist and the machine is not static, it also
        // gets a heading footer row plus one per bolt, so 4 bolts give 5 footer rows.
        // m_bSingleFixationRow is changed here only when HasResults is true.
        contentRows = 1;
        if (HasResults()) {
            auto* flange = qobject_cast<CBFlange*>(first);
            footerRows = (m_pMachine->IsStatic() || !flange) ? 0 : flange->GetNumberOfBolts() + 1;
            m_bSingleFixationRow = true;
        }
        break;
    // Other fixation types get the header row only.
    default:
        break;
    }
}

void CSHReportMachineCorrections::InitializeColumns()
{
    SetColumnProperties(0, 400, 1);
    SetColumnProperties(1, 200, 2);
    SetColumnProperties(2, 210, 2);
    SetColumnProperties(3, 90, 2);
}

void CSHReportMachineCorrections::DrawRow(CPSPainter& painter, ETableSection part, long row)
{
    const bool vertical = CJXSingleton<CSHTrainController>::CheckInstance()
        && CJXSingleton<CSHTrainController>::GetInstance()->IsVerticalTrain();
    CBBusinessSettings* settings = CBBusinessSettings::GetInstance();
    // Without business settings, distance unit 1 is assumed.
    const int distanceUnit = settings ? int(settings->GetCurrentDistanceUnit()) : 1;
    const QString unit = QStringLiteral("[") + CJXUnit::GetResultsUnit(distanceUnit) + QStringLiteral("]");

    CBTrain* train = m_pMachine ? m_pMachine->GetTrain() : nullptr;
    if (!train)
        return;
    const long position = train->GetPosition(m_pMachine);
    CBPolygon* polygon = train->GetPolygon();
    if (position < 0 || !polygon)
        return;
    // The polygon is regenerated on each row call, and the machine's line is the one at its train
    // position.
    polygon->GeneratePolygon(RESULT_MEASURED_TO_TARGET);
    CBPolygonLine* line = polygon->GetLineAt(position);
    if (!line)
        return;

    CBValue value;
    CBTrain* current = CSHTrainController::GetTrain(0);
    // Representation 5 is used when the distance unit is not 1 and the current train's coupling
    // resolution is 1; otherwise representation 6.
    value.SetRepresenting(CBBaseValue::ERepresentation(
        distanceUnit != 1 && current && current->GetTrainProperties().GetCouplingResolution() == 1 ? 5 : 6));
    // Reuses one CBValue: each call assigns the number, then formats it with the chosen
    // representation.
    const auto text = [&value](double number) {
        value = number;
        return value.GetString(true);
    };
    CBFixation* first = m_pMachine->GetFixationAt(0);

    if (part == TABLE_HEADER) {
        if (row != 0)
            return;
        // The letter index is position / 2, so the machine at position 4 gets letter index 2.
        QString label = CSHReportMachineDescription::GetLabel(K4_TEXT(1434), int(position / 2), -1, -1) + m_pMachine->GetName();
        // A static machine gets only its label with the static marker and no column heads.
        if (m_pMachine->IsStatic()) {
            DrawCell(painter, 0, label + CITranslator::Str(1445), false);
            return;
        }
        DrawCell(painter, 0, label, false);
        if (!first)
            return;
        const int type = first->GetFixationType();
        if (type == CBFixation::FIXATION_TYPE_FOOT || type == CBFixation::FIXATION_TYPE_FLANGE) {
            const bool vSupport = first->GetVSupport();
            // A V-support uses its own column heads; otherwise a vertical train picks its texts
            // over the horizontal ones.
            DrawCell(painter, 1, vSupport ? CITranslator::Str(1435) : (vertical ? CITranslator::Str(2219) : CITranslator::Str(1409)), false);
            DrawCell(painter, 2, vSupport ? CITranslator::Str(1436) : (vertical ? CITranslator::Str(2220) : CITranslator::Str(1410)), false);
            DrawCell(painter, 3, CITranslator::Str(1411), false);
        } else if (type == CBFixation::FIXATION_TYPE_BEARING) {
            DrawCell(painter, 2, CITranslator::Str(1437), false);
            DrawCell(painter, 3, CITranslator::Str(1411), false);
        }
        return;
    }

    const bool results = HasResults();
    if (part == TABLE_CONTENT) {
        if (m_pMachine->IsStatic())
            return;
        // Each foot row uses its own fixation; the single flange row uses the first fixation.
        CBFixation* fixation = m_pMachine->GetFixationAt(m_bSingleFixationRow ? 0 : row);
        if (!fixation)
            return;
        CBPolygonPlane* plane = line->GetPlaneAt(m_nPlaneIndex);
        // Skips planes whose type is not 3, 4 or 5, moving the cursor past them.
        while (plane && plane->GetPlaneType() != 3 && plane->GetPlaneType() != 4 && plane->GetPlaneType() != 5)
            plane = line->GetPlaneAt(++m_nPlaneIndex);
        // For feet, the cursor moves past the found plane so the next row starts at the following
        // plane; for the single flange row it stays put.
        if (!m_bSingleFixationRow)
            ++m_nPlaneIndex;
        if (!plane)
            return;
        const int planeType = plane->GetPlaneType();
        // A type 4 plane is consumed but draws nothing.
        if (planeType != 3 && planeType != 5)
            return;
        QString name;
        if (fixation->GetVSupport())
            name = CITranslator::Str(1439).arg(row + 1, 0, 10, QLatin1Char(' '));
        else if (planeType == 5)
            name = CITranslator::Str(2543);
        else
            name = CITranslator::Str(1440).arg(row + 1, 0, 10, QLatin1Char(' '));
        DrawCell(painter, 0, QStringLiteral("\t \t") + name, false);
        // Without results the value cells show the empty value string, while the row name and unit
        // are still drawn.
        if (!results) {
            DrawCell(painter, 1, CBBaseValue::EMPTY_STRING, false);
            DrawCell(painter, 2, CBBaseValue::EMPTY_STRING, false);
        } else if (fixation->GetVSupport()) {
            DrawCell(painter, 1, text(plane->GetVSupportFront()), false);
            DrawCell(painter, 2, text(plane->GetVSupportBack()), false);
        } else {
            // Values are printed with the sign of the plane offsets reversed.
            DrawCell(painter, 1, text(-plane->GetY(DIRECTION_Y)), false);
            DrawCell(painter, 2, text(-plane->GetY(DIRECTION_X)), false);
        }
        DrawCell(painter, 3, unit, false);
        return;
    }

    if (part == TABLE_FOOTER) {
        // Footer row 0 is the bolt heading.
        if (row == 0) {
            DrawCell(painter, 0, QStringLiteral("\t \t") + CITranslator::Str(2374), false);
            DrawCell(painter, 2, CITranslator::Str(2353) + QStringLiteral("(+)"), false);
            DrawCell(painter, 3, CITranslator::Str(1411), false);
            return;
        }
        auto* flange = qobject_cast<CBFlange*>(first);
        if (m_pMachine->IsStatic() || !flange)
            return;
        // Footer row k is bolt k, whose offset is read at zero-based index k - 1, using the line's
        // angles with reversed sign.
        DrawCell(painter, 1, CITranslator::Str(1444).arg(row, 0, 10, QLatin1Char(' ')), false);
        DrawCell(painter, 2,
            flange->GetBoltOffsetString(row - 1, -line->GetAngle(DIRECTION_X), -line->GetAngle(DIRECTION_Y),
                CBFlange::RESULT_MODE_LOWEST_POINT),
            false);
        DrawCell(painter, 3, unit, false);
    }
}
