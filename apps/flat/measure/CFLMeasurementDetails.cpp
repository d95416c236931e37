#include "apps/flat/measure/CFLMeasurementDetails.h"

#include "apps/flat/measure/CFLMeasurementTable.h"
#include "apps/flat/results/CFLTolerancesTableWidget.h"
#include "apps/level/app/CLVTableForm.h"
#include "basemodel/CBBaseValue.h"
#include "common/CJXSingleton.h"
#include "frame/app/CJXDateTime.h"
#include "frame/app/CJXStatusBarWidget.h"
#include "levelmodel/CBWMeasurement.h"
#include "levelmodel/CBWPoint.h"
#include "levelmodel/CBWResultsCalculator.h"
#include "levelmodel/CBWSensorMeasurement.h"
#include "levelviews/CWEGridController.h"
#include "levelviews/CWEViewRectangular.h"
#include "translate/CITranslator.h"

#include <QAbstractItemView>
#include <QDateTime>
#include <QFrame>
#include <QPair>
#include <QPixmap>
#include <QShowEvent>
#include <QSize>
#include <QTableWidgetItem>

namespace {

const int kDetailsRows = 5;
const int kDetailsRowHeight = 30;
const int kDetailsNameWidth = 90;
const int kDetailsAlignment = int(Qt::AlignRight | Qt::AlignVCenter);
// Editable, user-checkable and enabled: the result row cannot be selected.
const int kDetailsUnselectableFlags = 0x32;
const int kDetailsStatusText = 5188;
// CJXDateTime joins the date and the time with this.
const QString kDetailsDateTimeJoiner = QStringLiteral(", ");

CBWResultsCalculator* DetailsCalculator()
{
    if (!CJXSingleton<CWEGridController>::CheckInstance())
        return nullptr;
    return CJXSingleton<CWEGridController>::GetInstance()->GetResultsCalculator();
}

QString DetailsName(int text)
{
    return CITranslator::Str(text) + " ";
}

// The row values of the reading, rows 0 to 4.
QStringList DetailsValues(const CBWMeasurement& measurement)
{
    return { CFLMeasurementDetails::ResultText(measurement), CFLMeasurementDetails::AveragingText(measurement),
        CFLMeasurementDetails::DateText(measurement), CFLMeasurementDetails::TimeText(measurement),
        CFLMeasurementDetails::SensorText(measurement) };
}

// The text of the reading's time and where its date ends: at the joiner's
// comma, -1 without one.
int DetailsSplit(const CBWMeasurement& measurement, QString& text)
{
    text = CJXDateTime::ToString(measurement.GetTime(), true);
    return text.lastIndexOf(kDetailsDateTimeJoiner);
}

} // namespace

CFLMeasurementDetails::CFLMeasurementDetails(CFLMeasurementTable* screen, CBWMeasurement* measurement)
    : CJXAdjustedPopUp(screen)
    , m_pScreen(screen)
    , m_pMeasurement(measurement)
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
    m_pTableWidget->setObjectName(QStringLiteral("m_pTableWidget"));
    CLVStyleFormTable(m_pTableWidget, 10);
    m_pTableWidget->setRowCount(kDetailsRows);
    m_pTableWidget->setColumnCount(2);
    m_pTableWidget->setFixedSize(250, 150);
    m_pTableWidget->SetFirstColumnWidth(kDetailsNameWidth);
    m_pTableWidget->setGeometry(5, 5, 250, 150);
    // The popup keeps the keys; the table only shows.
    m_pTableWidget->clearFocus();
    m_pTableWidget->m_bReadOnly = true;
    m_pTableWidget->clearFocus();
    FillRows();
    m_pTableWidget->SetAlignment(kDetailsAlignment);
    for (int column = 0; column < 2; ++column) {
        if (QTableWidgetItem* cell = m_pTableWidget->item(0, column))
            cell->setFlags(Qt::ItemFlags(int(cell->flags()) & kDetailsUnselectableFlags));
    }
}

void CFLMeasurementDetails::FillRows()
{
    if (!DetailsCalculator() || !m_pMeasurement)
        return;
    const QStringList values = DetailsValues(*m_pMeasurement);
    for (int row = 0; row < kDetailsRows; ++row)
        m_pTableWidget->AddRow(DetailsName(5183 + row), QPixmap(), values[row]);
    for (int row = 0; row < kDetailsRows; ++row)
        m_pTableWidget->setRowHeight(row, kDetailsRowHeight);
}

void CFLMeasurementDetails::UpdateRows()
{
    CBWPoint* point = m_pScreen ? m_pScreen->GetCurrentPoint() : nullptr;
    if (!point)
        return;
    m_pMeasurement = point->GetMeasurementAt(0);
    if (!DetailsCalculator())
        return;
    QStringList values;
    if (m_pMeasurement)
        values = DetailsValues(*m_pMeasurement);
    else
        for (int row = 0; row < kDetailsRows; ++row)
            values << CBBaseValue::EMPTY_STRING + " ";
    for (int row = 0; row < kDetailsRows; ++row)
        m_pTableWidget->UpdateRow(row, QPixmap(), values[row], QString());
    for (int row = 0; row < kDetailsRows; ++row)
        m_pTableWidget->setRowHeight(row, kDetailsRowHeight);
}

void CFLMeasurementDetails::Exec()
{
    CJXStatusBarWidget::AddMessage(CITranslator::Str(kDetailsStatusText));
    SetupSkin();
    ModalExec();
    // The popup's message goes with it.
    CJXStatusBarWidget::RestoreMessage();
}

void CFLMeasurementDetails::showEvent(QShowEvent* event)
{
    CJXAdjustedPopUp::showEvent(event);
    // The value column fills the rest of the viewport, which has its size
    // only now.
    m_pTableWidget->SetFirstColumnWidth(kDetailsNameWidth);
}

bool CFLMeasurementDetails::OnJoystick(int key)
{
    if (key < WIDGET_KEY_LEFT || key > WIDGET_KEY_DOWN)
        return true;
    CWEViewRectangular* view = CWEViewRectangular::GetInstance();
    if (!view || !m_pScreen)
        return true;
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
    m_pScreen->RefreshTable();
    UpdateRows();
    CJXStatusBarWidget::ShowMessage(CITranslator::Str(kDetailsStatusText));
    return true;
}

bool CFLMeasurementDetails::OnHardKey(int key)
{
    ModalExit(-1);
    // The screen keys and the menu go on to the screen behind.
    return !((key >= WIDGET_KEY_FIRST_SCREEN && key <= WIDGET_KEY_MENU) || key == WIDGET_KEY_HARD_LONG_MENU);
}

bool CFLMeasurementDetails::SetupSkin()
{
    m_frame.LoadTableBackgroundFrame();
    setContentsMargins(
        m_frame.GetLeftMargin(), m_frame.GetTopMargin(), m_frame.GetRightMargin(), m_frame.GetBottomMargin());
    return true;
}
