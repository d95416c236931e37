/*
 * Builds a report table of a coupling's tolerance table. It has two header rows, the title and
 * then column captions with the table's base frequency, followed by one or two content rows per
 * table row. For each content row the coupling is switched to the table tolerance and its speed is
 * set to that row's speed. The table is then asked for its t and w limits in current units, and
 * the coupling's earlier speed, tolerance type and enabled flag are restored. The title and the
 * sign-free limit text come from CSHReportCouplingTolerances.
 */
#include "apps/shaft/reports/CSHReportCouplingToleranceTable.h"

#include "apps/shaft/reports/CSHReportCouplingTolerances.h"
#include "apps/shaft/shell/CSHProfileValues.h"
#include "basemodel/CBValue.h"
#include "reports/CPSPainter.h"
#include "shaftmodel/measurements/CBTolerance.h"
#include "shaftmodel/measurements/CBToleranceTable.h"
#include "shaftmodel/train/CBBaseCoupling.h"
#include "shaftmodel/train/CBCoupling.h"
#include "translate/CITranslator.h"

#include <QColor>
#include <QFont>

#include <iterator>

namespace {

// Short flex and spacer couplings carry two values per limit, so each table row takes two report
// rows.
bool ToleranceTableTwoValues(const CBCoupling* coupling)
{
    const int type = coupling->GetCouplingType();
    return type == CBBaseCoupling::CT_SHORT_FLEX || type == CBBaseCoupling::CT_SPACER;
}

} // namespace

CSHReportCouplingToleranceTable::CSHReportCouplingToleranceTable(
    CBCoupling* coupling, CRElement* parent, const char*)
    : CRSectionTabular(QFont(), QColor(), 0, parent, 10, 10)
    , m_pCoupling(coupling)
{
}

CSHReportCouplingToleranceTable::~CSHReportCouplingToleranceTable() = default;

void CSHReportCouplingToleranceTable::GetTableLayout(long& columns, long& headerRows, long& footerRows,
    long& contentRows, long& rowHeight)
{
    // A disabled tolerance leaves only the title row; an enabled one adds the caption row.
    headerRows = 1;
    contentRows = 0;
    if (m_pCoupling && m_pCoupling->IsToleranceEnabled()) {
        headerRows = 2;
        const bool two = ToleranceTableTwoValues(m_pCoupling);
        auto* table = qobject_cast<CBToleranceTable*>(m_pCoupling->GetTolerance());
        // Cardan couplings get one content row. A table tolerance gives its row count, doubled for
        // two values (e.g. 4 table rows on a spacer give 8). A tolerance of another kind gives 3
        // or 1.
        if (m_pCoupling->GetCouplingType() == CBBaseCoupling::CT_CARDAN)
            contentRows = 1;
        else if (table)
            contentRows = two ? 2L * table->GetNumberOfTableRows() : table->GetNumberOfTableRows();
        else
            contentRows = two ? 3 : 1;
    }
    columns = 5;
    footerRows = 0;
    rowHeight = 16;
}

void CSHReportCouplingToleranceTable::InitializeColumns()
{
    // Columns: label, value name, w limit, t limit and unit; the captions in the second header row
    // match this order.
    SetColumnProperties(0, 510, 1);
    SetColumnProperties(1, 180, 4);
    SetColumnProperties(2, 160, 2);
    SetColumnProperties(3, 160, 2);
    SetColumnProperties(4, 100, 2);
}

void CSHReportCouplingToleranceTable::DrawRow(CPSPainter& painter, ETableSection part, long row)
{
    // Title is empty for a null coupling or one outside any train, which also guards every
    // m_pCoupling use below.
    const QString title = CSHReportCouplingTolerances::Title(m_pCoupling);
    if (title.isEmpty())
        return;
    const bool enabled = m_pCoupling->IsToleranceEnabled();
    if (part == TABLE_HEADER) {
        if (row == 0) {
            DrawCell(painter, 0, enabled ? title : title + QLatin1Char(' ') + CITranslator::Str(1423), false);
        } else if (row == 1 && enabled) {
            if (ToleranceTableTwoValues(m_pCoupling)) {
                // Base 1 shows as 50 Hz and any other base as 60 Hz. Without a table, the profile
                // value SH_DEFAULT_TOLERANCE_TABLE is shown, or -1 when it is not set.
                int hz = -1;
                if (auto* table = qobject_cast<CBToleranceTable*>(m_pCoupling->GetTolerance()))
                    hz = table->GetTableHzBase() == 1 ? 50 : 60;
                else
                    hz = CSHProfileInt("SH_DEFAULT_TOLERANCE_TABLE", -1);
                DrawCell(painter, 0,
                    QLatin1Char(' ') + CITranslator::Str(1406)
                        + QStringLiteral(" %1Hz").arg(hz, 0, 10, QLatin1Char(' ')),
                    false);
            } else {
                DrawCell(painter, 0, QStringLiteral(" "), false);
            }
            DrawCell(painter, 1, QStringLiteral(" "), false);
            // The captions are drawn out of column order; only the cell index decides where each
            // one lands.
            DrawCell(painter, 3, CITranslator::Str(1426), false);
            DrawCell(painter, 2, CITranslator::Str(1427), false);
            DrawCell(painter, 4, CITranslator::Str(1411), false);
        }
        return;
    }
    if (part == TABLE_CONTENT)
        DrawContentRow(painter, row);
}

// Every exit after the state is saved calls restore(), so the coupling never keeps the report's
// row speed or the forced table type.
void CSHReportCouplingToleranceTable::DrawContentRow(CPSPainter& painter, long row)
{
    // The table is asked at each row's speed through the coupling, which
    // gets back its speed (with the text the user entered), its tolerance
    // kind and its evaluation flag afterwards.
    const double speed = m_pCoupling->GetRPM().GetValue();
    const QString speedText = m_pCoupling->GetRPM().GetEnteredString();
    const CBTolerance::EToleranceType kind = m_pCoupling->GetToleranceType();
    const bool enabled = m_pCoupling->IsToleranceEnabled();
    const auto restore = [&]() {
        m_pCoupling->SetRPM(speed, speedText);
        m_pCoupling->SetToleranceType(kind);
        m_pCoupling->SetToleranceEnabled(enabled);
    };

    // Forcing the table type makes GetTolerance return the table even when another tolerance kind
    // is in force.
    m_pCoupling->SetToleranceType(CBTolerance::TOLERANCE_TABLE);
    auto* table = qobject_cast<CBToleranceTable*>(m_pCoupling->GetTolerance());
    const bool two = ToleranceTableTwoValues(m_pCoupling);
    // For two values, report rows come in pairs: row 5 maps to table row 2 and, being odd, shows
    // the second value.
    const long index = two ? row / 2 : row;
    if (!table || index < 0 || index >= table->GetNumberOfTableRows()) {
        restore();
        return;
    }
    // The available rows are walked with std::advance rather than indexed; the bounds check above
    // keeps the walk inside them.
    auto tableRow = table->GetAvailableTableRows().begin();
    std::advance(tableRow, index);
    // An empty entered text means the speed is shown from its numeric value.
    m_pCoupling->SetRPM(tableRow->m_dSpeed, QString());

    const bool cardan = m_pCoupling->GetCouplingType() == CBBaseCoupling::CT_CARDAN;
    const QString name1 = table->GetFirstValueName();
    const QString name2 = cardan ? QString() : table->GetSecondValueName();
    const QString unit1 = QStringLiteral("[") + table->GetFirstValueUnitName() + QStringLiteral("]");
    const QString unit2
        = cardan ? QString() : QStringLiteral("[") + table->GetSecondValueUnitName() + QStringLiteral("]");
    QString t1, t2, w1, w2;
    // If conversion fails the row stays blank, but the coupling state is still restored.
    if (!table->GetTableToleranceInCurrentUnits(t1, t2, w1, w2)) {
        restore();
        return;
    }
    // Limits are shown without signs; the undefined-limit text passes through unchanged.
    t1 = CSHReportCouplingTolerances::LimitText(t1);
    t2 = CSHReportCouplingTolerances::LimitText(t2);
    w1 = CSHReportCouplingTolerances::LimitText(w1);
    w2 = CSHReportCouplingTolerances::LimitText(w2);
    const QString blank = QStringLiteral(" ");
    // The even row of a pair shows the speed and the first values, and the odd row shows the
    // second values under a blank label. A one-value row shows only the first values, with no
    // speed.
    if (two && row % 2 == 0) {
        DrawCell(painter, 0, QStringLiteral("\t ") + m_pCoupling->GetRPM().GetString(true), false);
        DrawCell(painter, 1, name1, false);
        DrawCell(painter, 3, t1 + blank, false);
        DrawCell(painter, 2, w1 + blank, false);
        DrawCell(painter, 4, unit1, false);
    } else if (two) {
        DrawCell(painter, 0, blank, false);
        DrawCell(painter, 1, name2, false);
        DrawCell(painter, 3, t2 + blank, false);
        DrawCell(painter, 2, w2 + blank, false);
        DrawCell(painter, 4, unit2, false);
    } else {
        DrawCell(painter, 0, blank, false);
        DrawCell(painter, 1, name1, false);
        DrawCell(painter, 3, t1 + blank, false);
        DrawCell(painter, 2, w1 + blank, false);
        DrawCell(painter, 4, unit1, false);
    }
    restore();
}
