#include "apps/flat/measure/CFLMeasurementDetails.h"

#include "apps/flat/measure/CFLMeasurementTable.h"
#include "apps/flat/results/CFLTolerancesTableWidget.h"
#include "basemodel/CBBaseValue.h"
#include "frame/app/CJXDateTime.h"
#include "levelmodel/CBWMeasurement.h"
#include "levelmodel/CBWPoint.h"
#include "levelmodel/CBWResultsCalculator.h"
#include "levelmodel/CBWSensorMeasurement.h"
#include "levelviews/CWEViewRectangular.h"
#include "translate/CITranslator.h"

#include <QDateTime>
#include <QPair>
#include <QShowEvent>

namespace {

const int kDetailsRows = 5;
const int kDetailsNameWidth = 90;
// CJXDateTime joins the date and the time with this.
const QString kDetailsDateTimeJoiner = QStringLiteral(", ");

// The text of the reading's time and where its date ends: at the joiner's
// comma, -1 without one.
int DetailsSplit(const CBWMeasurement& measurement, QString& text)
{
    text = CJXDateTime::ToString(measurement.GetTime(), true);
    return text.lastIndexOf(kDetailsDateTimeJoiner);
}

} // namespace

CFLMeasurementDetails::CFLMeasurementDetails(CFLMeasurementTable* screen, CBWMeasurement* measurement)
    : CLVMeasurementDetails(screen, measurement)
    , m_pScreen(screen)
{
    Init();
}

CFLMeasurementDetails::~CFLMeasurementDetails()
{
    if (m_pTableWidget && !m_pTableWidget->parent())
        delete m_pTableWidget;
}

QString CFLMeasurementDetails::ResultText(const CBWMeasurement& measurement)
{
    QString number = CBWResultsCalculator::GetResultString(measurement.GetResult().GetY());
    // An undefined result shows no number, only its unit.
    if (number == CBBaseValue::EMPTY_STRING)
        number.clear();
    return number + " " + CFLMeasurementTable::ResultUnitName() + " ";
}

QString CFLMeasurementDetails::AveragingText(const CBWMeasurement& measurement)
{
    const auto* sensor = qobject_cast<const CBWSensorMeasurement*>(&measurement);
    if (measurement.GetMeasurementType() == CBWMeasurement::MEASUREMENT_TYPE_MANUAL || !sensor)
        return QStringLiteral("--- ");
    return QString("%1").arg(sensor->GetAveragingValue(), 0, 'g', -1, QLatin1Char(' ')) + " s ";
}

QString CFLMeasurementDetails::SensorText(const CBWMeasurement& measurement)
{
    const auto* sensor = qobject_cast<const CBWSensorMeasurement*>(&measurement);
    if (measurement.GetMeasurementType() == CBWMeasurement::MEASUREMENT_TYPE_MANUAL || !sensor)
        return QStringLiteral("--- ");
    return sensor->GetSensorSerialNo() + " ";
}

QString CFLMeasurementDetails::DateText(const CBWMeasurement& measurement)
{
    // Split at the last joiner: a date format may hold a comma of its own.
    QString text;
    const int split = DetailsSplit(measurement, text);
    // Without the regional formats there is no joiner: the date alone.
    return (split < 0 ? CJXDateTime::ToString(measurement.GetTime().date(), true) : text.left(split)) + " ";
}

QString CFLMeasurementDetails::TimeText(const CBWMeasurement& measurement)
{
    QString text;
    const int split = DetailsSplit(measurement, text);
    return (split < 0 ? " " + CJXDateTime::ToString(measurement.GetTime().time()) : text.mid(split + 1)) + " ";
}

void CFLMeasurementDetails::Init()
{
    m_pTableWidget = new CFLTolerancesTableWidget(this);
    // The popup keeps the keys; the table only shows.
    m_pTableWidget->m_bReadOnly = true;
    SetUpTable(m_pTableWidget, 150);
}

int CFLMeasurementDetails::RowCount() const
{
    return kDetailsRows;
}

QString CFLMeasurementDetails::RowCaption(int row) const
{
    // The value is z, as in the table's header; then averaging, date, time, sensor.
    return CITranslator::Str(row == 0 ? 9192 : 5183 + row) + " ";
}

QString CFLMeasurementDetails::RowValue(int row, const CBWMeasurement& measurement) const
{
    switch (row) {
    case 0:
        return ResultText(measurement);
    case 1:
        return AveragingText(measurement);
    case 2:
        return DateText(measurement);
    case 3:
        return TimeText(measurement);
    default:
        return SensorText(measurement);
    }
}

CBWPoint* CFLMeasurementDetails::FocusedPoint() const
{
    return m_pScreen ? m_pScreen->GetCurrentPoint() : nullptr;
}

void CFLMeasurementDetails::RefreshScreen()
{
    m_pScreen->RefreshTable();
}

void CFLMeasurementDetails::showEvent(QShowEvent* event)
{
    CJXAdjustedPopUp::showEvent(event);
    // The value column fills the rest of the viewport, which has its size
    // only now.
    m_pTableWidget->SetFirstColumnWidth(kDetailsNameWidth);
}

bool CFLMeasurementDetails::MoveToPointWithReadings(int key)
{
    if (key < WIDGET_KEY_LEFT || key > WIDGET_KEY_DOWN)
        return false;
    CWEViewRectangular* view = CWEViewRectangular::GetInstance();
    if (!view || !m_pScreen)
        return false;
    const QPair<int, int> start = view->GetFocusedPosition();
    // The view wraps round at the grid's edges: at the latest the walk ends
    // where it started (or where the view stops moving).
    for (;;) {
        const QPair<int, int> before = view->GetFocusedPosition();
        if (key == WIDGET_KEY_LEFT)
            view->Left();
        else if (key == WIDGET_KEY_RIGHT)
            view->Right();
        else if (key == WIDGET_KEY_UP)
            view->Up();
        else
            view->Down();
        CBWPoint* point = m_pScreen->GetCurrentPoint();
        const QPair<int, int> now = view->GetFocusedPosition();
        if (!point || point->GetMeasurementCount() > 0 || now == start || now == before)
            break;
    }
    return true;
}
