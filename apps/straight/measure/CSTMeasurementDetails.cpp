#include "apps/straight/measure/CSTMeasurementDetails.h"

#include "apps/level/app/CLVTableForm.h"
#include "apps/straight/measure/CSTMeasurementTable.h"
#include "apps/straight/results/CSTTolerancesTableWidget.h"
#include "basemodel/CBBaseValue.h"
#include "basemodel/CBValue.h"
#include "common/CJXSingleton.h"
#include "common/CJXUnit.h"
#include "frame/app/CJXDateTime.h"
#include "frame/app/CJXStatusBarWidget.h"
#include "levelmodel/CBWMeasurement.h"
#include "levelmodel/CBWPoint.h"
#include "levelmodel/CBWResultXy.h"
#include "levelmodel/CBWResultsCalculator.h"
#include "levelmodel/CBWSensorMeasurement.h"
#include "levelmodel/CBWTolerance.h"
#include "levelviews/CWEGridController.h"
#include "levelviews/CWEViewSingleLine.h"
#include "translate/CITranslator.h"

#include <QAbstractItemView>
#include <QCoreApplication>
#include <QDateTime>
#include <QFrame>
#include <QPixmap>
#include <QRect>
#include <QSize>
#include <QTableWidgetItem>

namespace {

const int kDetailsRowHeight = 30;
const int kDetailsTableWidth = 250;
const int kDetailsTableHeight = 180;
const int kDetailsCaptionWidth = 90;
const int kDetailsAlignment = Qt::AlignRight | Qt::AlignVCenter;
// Editable, user-checkable and enabled: not selectable.
const int kDetailsUnselectable = 0x32;
const QString kDetailsNone = QStringLiteral("--- ");
const QString kDetailsJoiner = QStringLiteral(", ");

CWEGridController* DetailsGrid()
{
    return CJXSingleton<CWEGridController>::CheckInstance() ? CJXSingleton<CWEGridController>::GetInstance()
                                                            : nullptr;
}

CBWResultsCalculator* DetailsCalculator()
{
    CWEGridController* grid = DetailsGrid();
    return grid ? grid->GetResultsCalculator() : nullptr;
}

// The result as the calculator writes it; empty when undefined.
QString DetailsResult(double value)
{
    const QString text = CBWResultsCalculator::GetResultString(value);
    return text == CBBaseValue::EMPTY_STRING ? QString() : text;
}

QString DetailsUnit()
{
    CWEGridController* grid = DetailsGrid();
    if (!grid)
        return QString();
    return CJXUnit::GetEnglishUnit(grid->GetCurrentToleranceValue(CBWTolerance::AXIS_BOTH).SelectUnit());
}

} // namespace

CSTMeasurementDetails::CSTMeasurementDetails(CSTMeasurementTable* parent, CBWMeasurement* measurement)
    : CJXAdjustedPopUp(parent)
    , m_pMeasurementTable(parent)
    , m_pMeasurement(measurement)
{
    Init();
}

CSTMeasurementDetails::~CSTMeasurementDetails() = default;

void CSTMeasurementDetails::Init()
{
    m_pTableWidget = new CSTTolerancesTableWidget(this, Qt::WindowFlags());
    m_pTableWidget->setObjectName(QStringLiteral("m_pTableWidget"));
    CLVStyleFormTable(m_pTableWidget, 10);
    m_pTableWidget->setRowCount(ROW_COUNT);
    m_pTableWidget->setColumnCount(2);
    m_pTableWidget->setFixedSize(kDetailsTableWidth, kDetailsTableHeight);
    m_pTableWidget->setGeometry(QRect(5, 5, kDetailsTableWidth, kDetailsTableHeight));
    m_pTableWidget->SetFirstColumnWidth(kDetailsCaptionWidth);
    m_pTableWidget->clearFocus();
    // The keys are the popup's: the table neither moves nor takes them.
    m_pTableWidget->m_bLocked = true;
    m_pTableWidget->setFocusPolicy(Qt::NoFocus);
    m_pTableWidget->clearFocus();
    FillTable();
    m_pTableWidget->SetAlignment(kDetailsAlignment);
    for (int column = 0; column < 2; ++column) {
        if (QTableWidgetItem* cell = m_pTableWidget->item(0, column))
            cell->setFlags(Qt::ItemFlags(int(cell->flags()) & kDetailsUnselectable));
    }
}

QString CSTMeasurementDetails::GetRowCaption(int row)
{
    switch (row) {
    case ROW_VERTICAL:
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
    const bool manual
        = measurement.GetMeasurementType() == CBWMeasurement::MEASUREMENT_TYPE_MANUAL || !sensor;
    switch (row) {
    case ROW_VERTICAL:
    case ROW_HORIZONTAL: {
        const CBWResultXy result = measurement.GetResult();
        const QString text = DetailsResult(row == ROW_VERTICAL ? result.GetY() : result.GetX());
        return text + QLatin1Char(' ') + DetailsUnit() + QLatin1Char(' ');
    }
    case ROW_AVERAGING:
        if (manual)
            return kDetailsNone;
        return QString("%1").arg(sensor->GetAveragingValue(), 0, 'g', -1, QLatin1Char(' '))
            + QStringLiteral(" s ");
    case ROW_DATE:
    case ROW_TIME: {
        // Without the regional formats the text has no joiner to split at:
        // the date row shows the date alone and the time row the time alone.
        const QDateTime& time = measurement.GetTime();
        const QString text = CJXDateTime::ToString(time, true);
        if (!text.contains(kDetailsJoiner))
            return (row == ROW_DATE ? CJXDateTime::ToString(time.date(), true)
                                    : QLatin1Char(' ') + CJXDateTime::ToString(time.time()))
                + QLatin1Char(' ');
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
    return joiner < 0 ? text : text.left(joiner);
}

QString CSTMeasurementDetails::GetTimePart(const QString& text)
{
    // The time keeps the blank that followed the comma.
    const int joiner = text.lastIndexOf(kDetailsJoiner);
    return joiner < 0 ? text : text.mid(joiner + 1);
}

void CSTMeasurementDetails::FillTable()
{
    if (!DetailsCalculator() || !m_pMeasurement)
        return;
    for (int row = 0; row < ROW_COUNT; ++row)
        m_pTableWidget->AddRow(GetRowCaption(row), QPixmap(), GetRowValue(row, *m_pMeasurement));
    for (int row = 0; row < ROW_COUNT; ++row)
        m_pTableWidget->setRowHeight(row, kDetailsRowHeight);
}

void CSTMeasurementDetails::UpdateTable()
{
    CBWPoint* point = m_pMeasurementTable ? m_pMeasurementTable->GetCurrentPoint() : nullptr;
    if (!point)
        return;
    m_pMeasurement = point->GetMeasurementAt(0);
    if (DetailsCalculator()) {
        for (int row = 0; row < ROW_COUNT; ++row) {
            const QString value = m_pMeasurement ? GetRowValue(row, *m_pMeasurement) : kDetailsNone;
            m_pTableWidget->UpdateRow(row, QPixmap(), value, QString());
        }
    }
    for (int row = 0; row < ROW_COUNT; ++row)
        m_pTableWidget->setRowHeight(row, kDetailsRowHeight);
}

void CSTMeasurementDetails::Execute()
{
    CJXStatusBarWidget::AddMessage(CITranslator::Str(5188));
    SetupSkin();
    ModalExec();
    // Gives the screen its own message back.
    CJXStatusBarWidget::RestoreMessage();
}

bool CSTMeasurementDetails::SetupSkin()
{
    m_frame.LoadTableBackgroundFrame();
    setContentsMargins(
        m_frame.GetLeftMargin(), m_frame.GetTopMargin(), m_frame.GetRightMargin(), m_frame.GetBottomMargin());
    return true;
}

bool CSTMeasurementDetails::OnHardKey(int key)
{
    ModalExit(-1);
    switch (key) {
    case WIDGET_KEY_FIRST_SCREEN:
    case WIDGET_KEY_SECOND_SCREEN:
    case WIDGET_KEY_THIRD_SCREEN:
    case WIDGET_KEY_MENU:
    case WIDGET_KEY_HARD_LONG_MENU:
        // The screen acts on the application and menu keys as well.
        return false;
    default:
        return true;
    }
}

bool CSTMeasurementDetails::OnJoystick(int key)
{
    if (key != WIDGET_KEY_LEFT && key != WIDGET_KEY_RIGHT)
        return true;
    CWEViewSingleLine* view = CWEViewSingleLine::GetInstance();
    CWEGridController* grid = DetailsGrid();
    if (!view || !m_pMeasurementTable)
        return true;
    // One round of the line at most: the point the popup was opened on has
    // readings, unless they went meanwhile.
    const int points = grid ? int(grid->GetPointCount()) : 0;
    for (int step = 0; step < points; ++step) {
        if (key == WIDGET_KEY_LEFT)
            view->Left();
        else
            view->Right();
        CBWPoint* point = m_pMeasurementTable->GetCurrentPoint();
        if (!point || point->GetMeasurementCount() > 0)
            break;
    }
    m_pMeasurementTable->RefreshTable();
    UpdateTable();
    CJXStatusBarWidget::ShowMessage(CITranslator::Str(5188));
    return true;
}
