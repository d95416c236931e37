/*
 * Shows one reading in a six-row popup. Init builds a locked, non-focusable tolerance table of
 * fixed height, and the base fills its rows through GetRowCaption and GetRowValue. Results are
 * shown as calculator text with the grid's tolerance unit. Averaging and the serial number are
 * shown only for sensor readings. Date and time are split from one formatted text. Left and right
 * step the single-line view until a point with readings is reached, and a refresh goes to the
 * table screen that owns the popup.
 */
#include "apps/straight/measure/CSTMeasurementDetails.h"

#include "apps/straight/measure/CSTMeasurementTable.h"
#include "apps/straight/results/CSTTolerancesTableWidget.h"
#include "basemodel/CBBaseValue.h"
#include "basemodel/CBValue.h"
#include "common/CJXSingleton.h"
#include "common/CJXUnit.h"
#include "frame/app/CJXDateTime.h"
#include "levelmodel/CBWMeasurement.h"
#include "levelmodel/CBWPoint.h"
#include "levelmodel/CBWResultXy.h"
#include "levelmodel/CBWResultsCalculator.h"
#include "levelmodel/CBWSensorMeasurement.h"
#include "levelmodel/CBWTolerance.h"
#include "levelviews/CWEGridController.h"
#include "levelviews/CWEViewSingleLine.h"
#include "translate/CITranslator.h"

#include <QCoreApplication>
#include <QDateTime>

namespace {

const int kDetailsTableHeight = 180;
// Shown in the averaging and serial rows of a manual reading.
const QString kDetailsNone = QStringLiteral("--- ");
const QString kDetailsJoiner = QStringLiteral(", ");

CWEGridController* DetailsGrid()
{
    // Null when the singleton reports no instance, so a missing grid is never created here.
    return CJXSingleton<CWEGridController>::CheckInstance() ? CJXSingleton<CWEGridController>::GetInstance()
                                                            : nullptr;
}

// The result as the calculator writes it; empty when undefined.
QString DetailsResult(double value)
{
    const QString text = CBWResultsCalculator::GetResultString(value);
    // The calculator's empty marker becomes an empty text, so an undefined result shows only its
    // unit.
    return text == CBBaseValue::EMPTY_STRING ? QString() : text;
}

QString DetailsUnit()
{
    CWEGridController* grid = DetailsGrid();
    if (!grid)
        return QString();
    // The unit is the one of the grid's current tolerance for both axes; without a grid it is
    // empty.
    return CJXUnit::GetEnglishUnit(grid->GetCurrentToleranceValue(CBWTolerance::AXIS_BOTH).SelectUnit());
}

} // namespace

CSTMeasurementDetails::CSTMeasurementDetails(CSTMeasurementTable* parent, CBWMeasurement* measurement)
    : CLVMeasurementDetails(parent, measurement)
    , m_pMeasurementTable(parent)
{
    Init();
}

CSTMeasurementDetails::~CSTMeasurementDetails() = default;

void CSTMeasurementDetails::Init()
{
    m_pTableWidget = new CSTTolerancesTableWidget(this, Qt::WindowFlags());
    // The keys are the popup's: the table neither moves nor takes them.
    m_pTableWidget->m_bLocked = true;
    m_pTableWidget->setFocusPolicy(Qt::NoFocus);
    SetUpTable(m_pTableWidget, kDetailsTableHeight);
}

QString CSTMeasurementDetails::GetRowCaption(int row)
{
    switch (row) {
    case ROW_VERTICAL:
        // Each caption ends with a blank, matching the trailing blank every value carries.
        return CITranslator::Str(5183) + QLatin1Char(' ');
    case ROW_HORIZONTAL:
        return QCoreApplication::translate("CSTMeasurementDetails", "Value H") + QLatin1Char(' ');
    case ROW_AVERAGING:
        return CITranslator::Str(5184) + QLatin1Char(' ');
    case ROW_DATE:
        return CITranslator::Str(5185) + QLatin1Char(' ');
    case ROW_TIME:
        return CITranslator::Str(5186) + QLatin1Char(' ');
    case ROW_SERIAL:
        return CITranslator::Str(5187) + QLatin1Char(' ');
    default:
        return QString();
    }
}

QString CSTMeasurementDetails::GetRowValue(int row, const CBWMeasurement& measurement)
{
    const auto* sensor = dynamic_cast<const CBWSensorMeasurement*>(&measurement);
    // A reading that is not a sensor measurement counts as manual whatever its type says, so the
    // sensor pointer is only used when it is not null.
    const bool manual
        = measurement.GetMeasurementType() == CBWMeasurement::MEASUREMENT_TYPE_MANUAL || !sensor;
    switch (row) {
    case ROW_VERTICAL:
    case ROW_HORIZONTAL: {
        const CBWResultXy result = measurement.GetResult();
        // The vertical row shows Y and the horizontal row shows X.
        const QString text = DetailsResult(row == ROW_VERTICAL ? result.GetY() : result.GetX());
        return text + QLatin1Char(' ') + DetailsUnit() + QLatin1Char(' ');
    }
    case ROW_AVERAGING:
        if (manual)
            return kDetailsNone;
        // The averaging value is formatted with 'g', for example 2.5 gives "2.5 s ".
        return QString("%1").arg(sensor->GetAveragingValue(), 0, 'g', -1, QLatin1Char(' '))
            + QStringLiteral(" s ");
    case ROW_DATE:
    case ROW_TIME: {
        // Without the regional formats the text has no joiner to split at:
        // the date row shows the date alone and the time row the time alone.
        const QDateTime& time = measurement.GetTime();
        // The full date and time text; the separate formats below are used only when it has no
        // joiner.
        const QString text = CJXDateTime::ToString(time, true);
        if (!text.contains(kDetailsJoiner))
            return (row == ROW_DATE ? CJXDateTime::ToString(time.date(), true)
                                    : QLatin1Char(' ') + CJXDateTime::ToString(time.time()))
                + QLatin1Char(' ');
        // For a text "D, M, T" the date row gets "D, M" and the time row gets " T".
        return (row == ROW_DATE ? GetDatePart(text) : GetTimePart(text)) + QLatin1Char(' ');
    }
    case ROW_SERIAL:
        return manual ? kDetailsNone : sensor->GetSensorSerialNo() + QLatin1Char(' ');
    default:
        return QString();
    }
}

QString CSTMeasurementDetails::GetDatePart(const QString& text)
{
    // A long date format may hold a comma itself: only the last joiner
    // separates the time.
    const int joiner = text.lastIndexOf(kDetailsJoiner);
    // Without a joiner the whole text is the date.
    return joiner < 0 ? text : text.left(joiner);
}

QString CSTMeasurementDetails::GetTimePart(const QString& text)
{
    // The time keeps the blank that followed the comma.
    const int joiner = text.lastIndexOf(kDetailsJoiner);
    // For "A, B" the joiner is at index 1 and mid(2) gives " B".
    return joiner < 0 ? text : text.mid(joiner + 1);
}

CBWPoint* CSTMeasurementDetails::FocusedPoint() const
{
    // Without the table there is no focused point.
    return m_pMeasurementTable ? m_pMeasurementTable->GetCurrentPoint() : nullptr;
}

void CSTMeasurementDetails::RefreshScreen()
{
    m_pMeasurementTable->RefreshTable();
}

bool CSTMeasurementDetails::MoveToPointWithReadings(int key)
{
    // Other keys return false, so the base handles them.
    if (key != WIDGET_KEY_LEFT && key != WIDGET_KEY_RIGHT)
        return false;
    CWEViewSingleLine* view = CWEViewSingleLine::GetInstance();
    CWEGridController* grid = DetailsGrid();
    if (!view || !m_pMeasurementTable)
        return false;
    // One round of the line at most: the point the popup was opened on has
    // readings, unless they went meanwhile.
    const int points = grid ? int(grid->GetPointCount()) : 0;
    for (int step = 0; step < points; ++step) {
        if (key == WIDGET_KEY_LEFT)
            view->Left();
        else
            view->Right();
        CBWPoint* point = m_pMeasurementTable->GetCurrentPoint();
        // Stops at the first point holding readings, or where the view has no point.
        if (!point || point->GetMeasurementCount() > 0)
            break;
    }
    // True even when the round found no point with readings.
    return true;
}
