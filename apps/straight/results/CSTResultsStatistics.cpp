#include "apps/straight/results/CSTResultsStatistics.h"

#include "apps/straight/app/CSTApplication.h"
#include "apps/straight/results/CSTTolerancesTableWidget.h"
#include "basemodel/CBValue.h"
#include "basemodel/SCouplingResult.h"
#include "common/CJXSingleton.h"
#include "common/CJXUnit.h"
#include "frame/popups/CJXMenu.h"
#include "frame/widgets/CDSDisplayScheme.h"
#include "levelmodel/CBWFlamiroWork.h"
#include "levelmodel/CBWResultsCalculator.h"
#include "levelmodel/CBWResultsParameters.h"
#include "levelmodel/CBWTolerance.h"
#include "levelmodel/CBWToleranceTable.h"
#include "levelviews/CWEGridController.h"
#include "translate/CITranslator.h"

#include <QCoreApplication>
#include <QFont>
#include <QIcon>
#include <QMetaObject>
#include <QPainter>
#include <QSize>
#include <QSizePolicy>
#include <QSpacerItem>
#include <QTableWidgetItem>

namespace {

const int kStatisticsRows = 4;

CWEGridController* StatisticsGrid()
{
    return CJXSingleton<CWEGridController>::CheckInstance() ? CJXSingleton<CWEGridController>::GetInstance()
                                                            : nullptr;
}

struct StatisticsRange {
    int range;
    int x;
};

// Left to right under the bar: negative red to blue, perfect, positive blue
// to red.
const StatisticsRange kStatisticsRanges[] = {
    { 0x100, 16 },
    { 0x101, 51 },
    { 0x102, 86 },
    { 0x103, 121 },
    { 4, 156 },
    { 3, 191 },
    { 2, 226 },
    { 1, 260 },
    { 0, 294 },
};

void StatisticsAddSubItem(CJXMenu& menu, int id, int parent, int text, int hint, long picture, int shortcut)
{
    menu.AddSubItem(id, parent, CITranslator::Str(text), CITranslator::Str(hint),
        QIcon(CDSDisplayScheme::GetPixmap(picture)), picture, shortcut);
}

} // namespace

void Ui_CSTResultsStatistics::setupUi(CSTWindow* CSTResultsStatistics)
{
    SetUpTableForm(CSTResultsStatistics, QStringLiteral("CSTResultsStatistics"),
        new QSpacerItem(71, 20, QSizePolicy::Minimum, QSizePolicy::Fixed));
    m_pTableWidget->setRowCount(4);

    retranslateUi(CSTResultsStatistics);
    CSTResultsStatistics->resize(QSize(553, 417).expandedTo(CSTResultsStatistics->minimumSizeHint()));
    QMetaObject::connectSlotsByName(CSTResultsStatistics);
}

void Ui_CSTResultsStatistics::retranslateUi(CSTWindow* CSTResultsStatistics)
{
    CSTResultsStatistics->setWindowTitle(QCoreApplication::translate("CSTResultsStatistics", "MyWindow"));
}

CSTResultsStatistics::CSTResultsStatistics(QWidget* parent)
    : CSTWindow(parent)
{
    m_eDirection = 1;
    setupUi(this);
    m_TableFrame.LoadTableBackgroundFrame();
    m_pixTableIcons = CDSDisplayScheme::GetPixmap(0x0900D00F);
}

CSTResultsStatistics::~CSTResultsStatistics() = default;

void CSTResultsStatistics::WindowCreated()
{
    for (int row = 0; row < kStatisticsRows; ++row)
        m_pTableWidget->AddRow(CITranslator::Str(5093 + row) + QLatin1Char(' '), QPixmap(), QString());
    m_pTableWidget->setFixedWidth(300);
    m_pTableWidget->setFixedHeight(STATISTICS_TABLE_HEIGHT);
    m_pTableWidget->SetFirstColumnWidth(160);
    for (int row = 0; row < kStatisticsRows; ++row)
        m_pTableWidget->setRowHeight(row, 25);
    CJXWindow::WindowCreated();
}

void CSTResultsStatistics::WindowOpen()
{
    m_eDirection = 1;
    CJXWindow::WindowOpen();
    OnLanguageChange();
    m_pTableWidget->m_bLocked = true;
    m_pTableWidget->SetAlignment(Qt::AlignRight | Qt::AlignVCenter);
    for (int column = 0; column < 2; ++column) {
        if (QTableWidgetItem* cell = m_pTableWidget->item(0, column))
            cell->setFlags(Qt::ItemFlags(int(cell->flags()) & 0x32));
    }
    UpdateStatistics();
    m_pTableWidget->show();
    ShowHorizontalResultsHint();
}

void CSTResultsStatistics::WindowClose()
{
    CJXWindow::WindowClose();
}

void CSTResultsStatistics::OnLanguageChange()
{
    SetTitle(CITranslator::Str(5113));
    UpdateStatistics();
}

void CSTResultsStatistics::UpdateStatistics()
{
    CWEGridController* grid = StatisticsGrid();
    if (!grid)
        return;
    CBWToleranceTable* tolerances = grid->GetToleranceTable();
    CBWResultsCalculator* calculator = grid->GetResultsCalculator();
    if (!tolerances || tolerances->GetCount() == 0 || !calculator || grid->GetPointCount() == 0)
        return;
    const QString unit
        = CJXUnit::GetEnglishUnit(grid->GetCurrentToleranceValue(CBWTolerance::AXIS_BOTH).SelectUnit());
    const EDirection direction = EDirection(m_eDirection);
    const double values[kStatisticsRows] = {
        calculator->GetMaximumValue(direction, true),
        calculator->GetMinumumValue(direction, true),
        calculator->GetPeakToPeakValue(direction, true),
        calculator->GetAverageValue(direction, true),
    };
    for (int row = 0; row < kStatisticsRows; ++row) {
        // An undefined value shows its unit only.
        QString number = CBWResultsCalculator::GetResultString(values[row]);
        if (values[row] == -999.666)
            number.clear();
        const QString text = number + QLatin1Char(' ') + unit + QLatin1Char(' ');
        m_pTableWidget->UpdateRow(row, QPixmap(), text, CITranslator::Str(5093 + row) + QLatin1Char(' '));
    }
}

int CSTResultsStatistics::CountPointsInRange(int range)
{
    CWEGridController* grid = StatisticsGrid();
    if (!grid)
        return 0;
    CBWResultsCalculator* calculator = grid->GetResultsCalculator();
    if (!calculator || !grid->GetWork() || !grid->GetWork()->GetCurrentGrid())
        return 0;
    CBWTolerance::EToleranceAxis axis = calculator->GetToleranceAxis();
    if (CSTApplication::IsVeskGyrSensor())
        axis = m_eDirection != 0 ? CBWTolerance::AXIS_SECOND : CBWTolerance::AXIS_FIRST;
    const int count = int(grid->GetPointCount());
    int found = 0;
    for (int i = 0; i < count; ++i) {
        if (int(calculator->GetPointToleranceRangeAt(i, 0, axis)) == range)
            ++found;
    }
    return found;
}

void CSTResultsStatistics::DrawRangeCounts(QPainter& painter)
{
    for (const StatisticsRange& slot : kStatisticsRanges) {
        const int count = CountPointsInRange(slot.range);
        // Wider numbers start further left to stay under their range.
        const int shift = count > 99 ? 9 : (count >= 10 ? 4 : 0);
        painter.drawText(slot.x - shift, COUNTS_BASELINE, QString::number(count));
    }
}

void CSTResultsStatistics::SwitchDirection(int direction)
{
    SetDirection(direction);
    UpdateStatistics();
    repaint();
}

bool CSTResultsStatistics::OnNumericKey(int key)
{
    if (key == WIDGET_KEY_NUMERIC_ZERO && CSTApplication::IsVeskGyrSensor()) {
        SwitchDirection(m_eDirection == 0 ? 1 : 0);
        return true;
    }
    return CJXWidget::OnNumericKey(key);
}

bool CSTResultsStatistics::OnHardKey(int key)
{
    return CSTWindow::OnHardKey(key);
}

void CSTResultsStatistics::InitializeMenu(CJXMenu& menu)
{
    menu.AddItem(MENU_BACK, CITranslator::Str(5097), CITranslator::Str(5098),
        QIcon(CDSDisplayScheme::GetPixmap(0x900E02B)), 0x900E02B, -1);
    menu.AddItem(MENU_REFERENCE, CITranslator::Str(5099), CITranslator::Str(5100),
        QIcon(CDSDisplayScheme::GetPixmap(0x900E00E)), 0, -1);
    CWEGridController* grid = StatisticsGrid();
    const bool referenceOne = grid && grid->GetWork() && grid->GetResultReference() == 1;
    if (referenceOne)
        StatisticsAddSubItem(menu, MENU_REFERENCE_TWO, MENU_REFERENCE, 5103, 5104, 0x900E00D, 2);
    else
        StatisticsAddSubItem(menu, MENU_REFERENCE_ONE, MENU_REFERENCE, 5101, 5102, 0x900E00C, 1);
    menu.AddItem(MENU_TYPE, CITranslator::Str(5105), CITranslator::Str(5106),
        QIcon(CDSDisplayScheme::GetPixmap(0x900E020)), 0, -1);
    int type = 0;
    if (grid && grid->GetWork())
        type = grid->GetWork()->GetParameters().m_ResultsParameters.GetResultType();
    if (type != CBWResultsParameters::RESULT_TYPE_MEASURED)
        StatisticsAddSubItem(menu, MENU_TYPE_TWO, MENU_TYPE, 5107, 5108, 0x900E021, 1);
    if (type != CBWResultsParameters::RESULT_TYPE_CORRECTED)
        StatisticsAddSubItem(menu, MENU_TYPE_ONE, MENU_TYPE, 5109, 5110, 0x900E022, 2);
    if (type != CBWResultsParameters::RESULT_TYPE_OFFSET)
        StatisticsAddSubItem(menu, MENU_TYPE_THREE, MENU_TYPE, 5111, 5112, 0x900E034, 3);
    menu.SetDefaultItem(MENU_BACK);
}

void CSTResultsStatistics::OnMenuOption(int id)
{
    CWEGridController* grid = StatisticsGrid();
    switch (id) {
    case MENU_BACK:
        SwitchToPrevious(QVariant());
        break;
    case MENU_REFERENCE_ONE:
    case MENU_REFERENCE_TWO:
        if (grid)
            grid->SetResultReference(
                CBWResultsParameters::EResultReference(id == MENU_REFERENCE_ONE ? 1 : 2));
        UpdateStatistics();
        break;
    case MENU_TYPE_TWO:
    case MENU_TYPE_ONE:
    case MENU_TYPE_THREE:
        if (grid && grid->GetWork()) {
            const auto type = id == MENU_TYPE_TWO ? CBWResultsParameters::RESULT_TYPE_MEASURED
                : id == MENU_TYPE_ONE             ? CBWResultsParameters::RESULT_TYPE_CORRECTED
                                                  : CBWResultsParameters::RESULT_TYPE_OFFSET;
            grid->GetWork()->GetParameters().m_ResultsParameters.SetResultType(type);
        }
        UpdateStatistics();
        break;
    default:
        CJXWindow::OnMenuOption(id);
        break;
    }
}

void CSTResultsStatistics::PaintWidget(QPainter& painter, const QRect& rect)
{
    QFont font = CDSDisplayScheme::GetFont(9);
    CJXWindow::PaintWidget(painter, rect);
    m_TableFrame.Paint(painter, QRect(QPoint(7, 20), QPoint(312, 151)));
    painter.drawPixmap(203, 20, m_pixTableIcons);
    m_ResultTypeIndicator.Paint(painter, QRect(QPoint(4, 22), QPoint(309, 153)));
    painter.drawPixmap(4, 160, CDSDisplayScheme::GetPixmap(0x09009000));
    font.setPointSize(8);
    painter.setFont(font);
    DrawRangeCounts(painter);
}
