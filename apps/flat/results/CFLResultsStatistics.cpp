#include "apps/flat/results/CFLResultsStatistics.h"

#include "apps/flat/results/CFLTolerancesTableWidget.h"
#include "basemodel/CBBaseValue.h"
#include "basemodel/CBValue.h"
#include "basemodel/SCouplingResult.h"
#include "common/CJXSingleton.h"
#include "common/CJXUnit.h"
#include "frame/popups/CJXMenu.h"
#include "frame/widgets/CDSDisplayScheme.h"
#include "levelmodel/CBWFlamiroWork.h"
#include "levelmodel/CBWGrid.h"
#include "levelmodel/CBWResultsCalculator.h"
#include "levelmodel/CBWTolerance.h"
#include "levelmodel/CBWToleranceTable.h"
#include "levelviews/CWEGridController.h"
#include "translate/CITranslator.h"

#include <QCoreApplication>
#include <QFont>
#include <QIcon>
#include <QMetaObject>
#include <QPainter>
#include <QPixmap>
#include <QPoint>
#include <QSize>
#include <QSizePolicy>
#include <QSpacerItem>
#include <QTableWidgetItem>
#include <QVariant>

namespace {

const int kFlatStatisticsRows = 4;

CWEGridController* FlatStatisticsGrid()
{
    return CJXSingleton<CWEGridController>::CheckInstance() ? CJXSingleton<CWEGridController>::GetInstance()
                                                            : nullptr;
}

QString FlatStatisticsLabel(int row)
{
    return CITranslator::Str(5093 + row) + QLatin1Char(' ');
}

// Left to right under the legend: below zero red to blue, perfect, above
// zero blue to red.
const int kFlatStatisticsRanges[] = { 0x100, 0x101, 0x102, 0x103, 4, 3, 2, 1, 0 };

} // namespace

void Ui_CFLResultsStatistics::setupUi(QWidget* CFLResultsStatistics)
{
    SetUpTableForm(CFLResultsStatistics, QStringLiteral("CFLResultsStatistics"),
        new QSpacerItem(71, 20, QSizePolicy::Minimum, QSizePolicy::Fixed));

    retranslateUi(CFLResultsStatistics);
    CFLResultsStatistics->resize(QSize(553, 417).expandedTo(CFLResultsStatistics->minimumSizeHint()));
    QMetaObject::connectSlotsByName(CFLResultsStatistics);
}

void Ui_CFLResultsStatistics::retranslateUi(QWidget* CFLResultsStatistics)
{
    CFLResultsStatistics->setWindowTitle(QCoreApplication::translate("CFLResultsStatistics", "MyWindow"));
}

CFLResultsStatistics::CFLResultsStatistics(QWidget* parent, Qt::WindowFlags flags)
    : CFLResultsWindow(parent, flags)
{
    setupUi(this);
    m_TableFrame.LoadTableBackgroundFrame();
}

CFLResultsStatistics::~CFLResultsStatistics() = default;

void CFLResultsStatistics::WindowCreated()
{
    for (int row = 0; row < kFlatStatisticsRows; ++row)
        m_pTableWidget->AddRow(FlatStatisticsLabel(row), QPixmap(), QString());
    m_pTableWidget->setFixedSize(300, STATISTICS_TABLE_HEIGHT);
    for (int row = 0; row < kFlatStatisticsRows; ++row)
        m_pTableWidget->setRowHeight(row, 25);
    m_pTableWidget->SetFirstColumnWidth(160);
    CFLResultsWindow::WindowCreated();
}

void CFLResultsStatistics::WindowOpen()
{
    CFLResultsWindow::WindowOpen();
    OnLanguageChange();
    m_pTableWidget->SetAlignment(Qt::AlignRight | Qt::AlignVCenter);
    for (int column = 0; column < 2; ++column) {
        if (QTableWidgetItem* cell = m_pTableWidget->item(0, column))
            cell->setFlags(Qt::ItemFlags(int(cell->flags()) & 0x32));
    }
    UpdateStatistics();
}

void CFLResultsStatistics::WindowClose()
{
    CFLResultsWindow::WindowClose();
}

void CFLResultsStatistics::OnLanguageChange()
{
    SetTitle(CITranslator::Str(5113));
    CFLResultsWindow::OnLanguageChange();
    UpdateStatistics();
}

void CFLResultsStatistics::UpdateResults()
{
    UpdateStatistics();
    update();
}

void CFLResultsStatistics::AddResultsMenuItems(CJXMenu&) { }

void CFLResultsStatistics::UpdateStatistics()
{
    CWEGridController* grid = FlatStatisticsGrid();
    if (!grid)
        return;
    CBWToleranceTable* tolerances = grid->GetToleranceTable();
    CBWResultsCalculator* calculator = grid->GetResultsCalculator();
    if (!tolerances || tolerances->GetCount() == 0 || !tolerances->GetToleranceAt(0) || !calculator
        || grid->GetPointCount() == 0)
        return;
    const QString unit
        = CJXUnit::GetEnglishUnit(grid->GetCurrentToleranceValue(CBWTolerance::AXIS_BOTH).SelectUnit());
    const double values[kFlatStatisticsRows] = {
        calculator->GetMaximumValue(DIRECTION_Y, true),
        calculator->GetMinumumValue(DIRECTION_Y, true),
        calculator->GetPeakToPeakValue(DIRECTION_Y, true),
        calculator->GetAverageValue(DIRECTION_Y, true),
    };
    for (int row = 0; row < kFlatStatisticsRows; ++row) {
        // An undefined figure shows its unit alone.
        QString number = CBWResultsCalculator::GetResultString(values[row]);
        if (number == CBBaseValue::EMPTY_STRING)
            number.clear();
        m_pTableWidget->UpdateRow(
            row, QPixmap(), number + QLatin1Char(' ') + unit + QLatin1Char(' '), FlatStatisticsLabel(row));
    }
}

int CFLResultsStatistics::CountPointsInRange(int range)
{
    CWEGridController* grid = FlatStatisticsGrid();
    if (!grid || !grid->GetWork())
        return 0;
    CBWResultsCalculator* calculator = grid->GetResultsCalculator();
    CBWGrid* surface = grid->GetWork()->GetCurrentGrid();
    if (!calculator || !surface)
        return 0;
    const CBWTolerance::EToleranceAxis axis = calculator->GetToleranceAxis();
    const int columns = int(surface->GetFirstCoordCount());
    const int rows = int(surface->GetSecondCoordCount());
    int found = 0;
    for (int column = 0; column < columns; ++column) {
        for (int row = 0; row < rows; ++row) {
            if (int(calculator->GetPointToleranceRangeAt(column, row, axis)) == range)
                ++found;
        }
    }
    return found;
}

bool CFLResultsStatistics::OnHardKey(int key)
{
    return CFLResultsWindow::OnHardKey(key);
}

void CFLResultsStatistics::InitializeMenu(CJXMenu& menu)
{
    menu.AddItem(MENU_BACK, CITranslator::Str(5097), CITranslator::Str(5098),
        QIcon(CDSDisplayScheme::GetPixmap(0x900E02B)), 0x900E02B, -1);
    menu.AddItem(MENU_REFERENCE_PARENT, CITranslator::Str(5099), CITranslator::Str(5100),
        QIcon(CDSDisplayScheme::GetPixmap(0x900E00E)), 0, -1);
    // The menu offers the other reference.
    struct ReferenceItem {
        int id, text, hint;
        long picture;
        int shortcut;
    };
    const ReferenceItem item = IsFirstResultReference()
        ? ReferenceItem { MENU_REFERENCE_TWO, 5103, 5104, 0x900E00D, 2 }
        : ReferenceItem { MENU_REFERENCE_ONE, 5101, 5102, 0x900E00C, 1 };
    menu.AddSubItem(item.id, MENU_REFERENCE_PARENT, CITranslator::Str(item.text),
        CITranslator::Str(item.hint), QIcon(CDSDisplayScheme::GetPixmap(item.picture)), item.picture,
        item.shortcut);
    menu.SetDefaultItem(MENU_BACK);
    CJXWindow::InitializeMenu(menu);
}

void CFLResultsStatistics::OnMenuOption(int id)
{
    if (id == MENU_BACK)
        SwitchToPrevious(QVariant());
    else
        CFLResultsWindow::OnMenuOption(id);
}

void CFLResultsStatistics::PaintWidget(QPainter& painter, const QRect& rect)
{
    CJXWindow::PaintWidget(painter, rect);
    m_TableFrame.Paint(painter, QRect(QPoint(7, 20), QPoint(312, 151)));
    painter.drawPixmap(4, 160, CDSDisplayScheme::GetPixmap(0x9009000));
    QFont font = CDSDisplayScheme::GetFont(9);
    font.setPointSize(9);
    painter.setFont(font);
    int place = 0;
    for (int range : kFlatStatisticsRanges) {
        const int count = CountPointsInRange(range);
        // Wider numbers start further left to stay under their range.
        const int shift = count >= 100 ? 9 : (count >= 10 ? 4 : 0);
        painter.drawText(16 + 35 * place - shift, COUNTS_Y, QString::number(count));
        ++place;
    }
}
