/*
 * Builds a report table of the tolerance in force at a coupling. The header carries the title with
 * the tolerance type name and two column captions. The content rows depend on the tolerance kind:
 * a table gives the current speed and then two labelled blocks of limits. A max-value tolerance
 * with separate vertical/horizontal limits gives two labelled sets of rows, and any other kind
 * gives one or two limit rows. GetTableLayout and DrawRow must agree on these row counts for each
 * kind. The static Title and LimitText are also used by the tolerance-table section.
 */
#include "apps/shaft/reports/CSHReportCouplingTolerances.h"

#include "apps/shaft/reports/CSHReportCouplingDescription.h"
#include "basemodel/CBBaseValue.h"
#include "reports/CPSPainter.h"
#include "shaftmodel/measurements/CBTolerance.h"
#include "shaftmodel/measurements/CBToleranceMaxValue.h"
#include "shaftmodel/measurements/CBToleranceTable.h"
#include "shaftmodel/train/CBBaseCoupling.h"
#include "shaftmodel/train/CBCoupling.h"
#include "shaftmodel/train/CBTrain.h"
#include "translate/CITranslator.h"

#include <QColor>
#include <QFont>

namespace {

// Short flex and spacer couplings have a second value in each limit.
bool TolerancesTwoValues(const CBCoupling* coupling)
{
    const int type = coupling->GetCouplingType();
    return type == CBBaseCoupling::CT_SHORT_FLEX || type == CBBaseCoupling::CT_SPACER;
}

// The max-value tolerance is looked up by kind, whichever kind is in force, and counts only if it
// exists and has separate vertical/horizontal limits switched on.
bool TolerancesSeparateMaxValues(CBCoupling* coupling)
{
    const auto* maxValue = qobject_cast<CBToleranceMaxValue*>(coupling->GetTolerance(CBTolerance::TOLERANCE_MAX_VALUE));
    return maxValue && maxValue->IsSeparateVHTolerancesEnabled();
}

} // namespace

CSHReportCouplingTolerances::CSHReportCouplingTolerances(CBCoupling* coupling, CRElement* parent, const char*)
    : CRSectionTabular(QFont(), QColor(), 0, parent, 10, 10)
    , m_pCoupling(coupling)
{
}

CSHReportCouplingTolerances::~CSHReportCouplingTolerances() = default;

// Every '-' is removed, so "-0.05" becomes "0.05".
QString CSHReportCouplingTolerances::LimitText(const QString& text)
{
    if (text == CBBaseValue::EMPTY_STRING)
        return text;
    // The text is copied because QString::remove works in place and the argument is const.
    QString magnitude = text;
    return magnitude.remove(QChar('-'), Qt::CaseSensitive);
}

// The label comes from the coupling's position in its train; a null coupling, a missing train or a
// negative position gives an empty title.
QString CSHReportCouplingTolerances::Title(CBCoupling* coupling)
{
    CBTrain* train = coupling ? coupling->GetTrain() : nullptr;
    const long position = train ? train->GetPosition(coupling) : -1;
    if (position < 0)
        return QString();
    return CSHReportCouplingDescription::GetCouplingLabel(position) + QLatin1Char(' ')
        + CBBaseCoupling::GetCouplingTypeName(coupling->GetCouplingType());
}

void CSHReportCouplingTolerances::GetTableLayout(long& columns, long& headerRows, long& footerRows,
    long& contentRows, long& rowHeight)
{
    // A table gives 7 or 5 rows, matching the twoRows/oneRows maps. Separate max values give 4 or
    // 3 rows; with one value, row 1 stays blank and row 2 holds the second set. Anything else
    // gives 2 or 1 rows.
    contentRows = 0;
    if (m_pCoupling && m_pCoupling->IsToleranceEnabled()) {
        const bool two = TolerancesTwoValues(m_pCoupling);
        CBTolerance* tolerance = m_pCoupling->GetTolerance();
        const int kind = tolerance ? tolerance->GetToleranceType() : -1;
        if (kind == CBTolerance::TOLERANCE_TABLE)
            contentRows = two ? 7 : 5;
        else if (kind == CBTolerance::TOLERANCE_MAX_VALUE && TolerancesSeparateMaxValues(m_pCoupling))
            contentRows = two ? 4 : 3;
        else
            contentRows = two ? 2 : 1;
    }
    // Three columns: label, limit value and unit.
    columns = 3;
    headerRows = 1;
    footerRows = 0;
    rowHeight = 16;
}

void CSHReportCouplingTolerances::InitializeColumns()
{
    SetColumnProperties(0, 650, 1);
    SetColumnProperties(1, 200, 2);
    SetColumnProperties(2, 110, 2);
}

void CSHReportCouplingTolerances::DrawRow(CPSPainter& painter, ETableSection part, long row)
{
    // An empty title, for a null coupling or one in no train, suppresses the whole section.
    const QString title = Title(m_pCoupling);
    if (title.isEmpty())
        return;
    if (part == TABLE_HEADER) {
        if (row != 0)
            return;
        // A disabled tolerance shows only the title with a note appended.
        if (!m_pCoupling->IsToleranceEnabled()) {
            DrawCell(painter, 0, title + QLatin1Char(' ') + CITranslator::Str(1423), false);
            return;
        }
        CBTolerance* tolerance = m_pCoupling->GetTolerance();
        DrawCell(painter, 0,
            title + QStringLiteral(", ") + CITranslator::Str(1424)
                + (tolerance ? CBTolerance::GetToleranceTypeName(tolerance->GetToleranceType()) : QString()),
            false);
        DrawCell(painter, 1, CITranslator::Str(1425), false);
        DrawCell(painter, 2, CITranslator::Str(1411), false);
        return;
    }
    if (part != TABLE_CONTENT)
        return;
    // Without a tolerance object the header is still drawn, but the content rows stay empty.
    CBTolerance* tolerance = m_pCoupling->GetTolerance();
    if (!tolerance)
        return;
    const bool two = TolerancesTwoValues(m_pCoupling);
    const bool cardan = m_pCoupling->GetCouplingType() == CBBaseCoupling::CT_CARDAN;
    const QString prefix = QStringLiteral("\t ");
    const QString name1 = tolerance->GetFirstValueName();
    // Cardan couplings have no second value, so its name and unit stay empty.
    const QString name2 = cardan ? QString() : tolerance->GetSecondValueName();
    const QString unit1 = QStringLiteral("[") + tolerance->GetFirstValueUnitName() + QStringLiteral("]");
    const QString unit2
        = cardan ? QString() : QStringLiteral("[") + tolerance->GetSecondValueUnitName() + QStringLiteral("]");
    // Every limit is drawn through LimitText, so it appears as a magnitude.
    const auto line = [&](const QString& label, const QString& value, const QString& unit) {
        DrawCell(painter, 0, label, false);
        DrawCell(painter, 1, LimitText(value), false);
        DrawCell(painter, 2, unit, false);
    };

    if (tolerance->GetToleranceType() == CBTolerance::TOLERANCE_TABLE) {
        auto* table = qobject_cast<CBToleranceTable*>(tolerance);
        QString t1, t2, w1, w2;
        // If the table cannot convert its limits, all of its rows stay blank.
        if (!table || !table->GetTableToleranceInCurrentUnits(t1, t2, w1, w2))
            return;
        // Rows of a two-value coupling; a one-value coupling skips the
        // second values. The wider limits come first, as in the tolerance
        // table's columns on the screens and in its printout.
        static const int twoRows[7] = { 0, 1, 2, 3, 4, 5, 6 };
        // The one-value map skips cases 3 and 6: one-value row 3 draws the case-4 caption and row
        // 4 draws the case-5 first limit.
        static const int oneRows[5] = { 0, 1, 2, 4, 5 };
        // This bounds check keeps the map arrays from being indexed out of range.
        if (row < 0 || row >= (two ? 7 : 5))
            return;
        switch (two ? twoRows[row] : oneRows[row]) {
        case 0:
            DrawCell(painter, 0, CITranslator::Str(1406), false);
            // The speed shown is the coupling's current speed, not one stepped through as in the
            // tolerance-table section.
            DrawCell(painter, 1, m_pCoupling->GetRPM().GetString(true), false);
            break;
        case 1:
            DrawCell(painter, 0, CITranslator::Str(1427), false);
            break;
        case 2:
            line(prefix + name1, w1, unit1);
            break;
        case 3:
            line(prefix + name2, w2, unit2);
            break;
        case 4:
            DrawCell(painter, 0, CITranslator::Str(1426), false);
            break;
        case 5:
            line(prefix + name1, t1, unit1);
            break;
        case 6:
            line(prefix + name2, t2, unit2);
            break;
        default:
            break;
        }
        return;
    }
    if (tolerance->GetToleranceType() == CBTolerance::TOLERANCE_MAX_VALUE && TolerancesSeparateMaxValues(m_pCoupling)) {
        auto* maxValue = qobject_cast<CBToleranceMaxValue*>(m_pCoupling->GetTolerance(CBTolerance::TOLERANCE_MAX_VALUE));
        QString l1, l2, y1, y2;
        // The two limit sets come from GetToleranceInCurrentUnits and GetYToleranceInCurrentUnits;
        // if either fails, nothing is drawn.
        if (!maxValue || !maxValue->GetToleranceInCurrentUnits(l1, l2, 0)
            || !maxValue->GetYToleranceInCurrentUnits(y1, y2, 0))
            return;
        const QString left = QLatin1Char(' ') + CITranslator::Str(5048);
        const QString right = QLatin1Char(' ') + CITranslator::Str(5054);
        // Rows 0–1 show the first set under one label and rows 2–3 show the second set under the
        // other; second-value rows are skipped for one-value couplings.
        if (row == 0)
            line(prefix + name1 + left, l1, unit1);
        else if (row == 1 && two)
            line(prefix + name2 + left, l2, unit2);
        else if (row == 2)
            line(prefix + name1 + right, y1, unit1);
        else if (row == 3 && two)
            line(prefix + name2 + right, y2, unit2);
        return;
    }
    // This covers every other kind, including max value without separate limits: row 0 shows the
    // first limit and, for two values, row 1 shows the second.
    QString l1, l2;
    if (!tolerance->GetToleranceInCurrentUnits(l1, l2, 0))
        return;
    if (row == 0)
        line(prefix + name1, l1, unit1);
    else if (row == 1 && two)
        line(prefix + name2, l2, unit2);
}
