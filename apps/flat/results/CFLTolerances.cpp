#include "apps/flat/results/CFLTolerances.h"

#include "apps/flat/app/CFLBusinessSettingsModel.h"
#include "apps/flat/results/CFLTolerancesTableWidget.h"
#include "basemodel/CBBusinessSettings.h"
#include "basemodel/CBValue.h"
#include "common/CJXSingleton.h"
#include "common/CJXUnit.h"
#include "frame/popups/CJXListPopup.h"
#include "frame/popups/CJXMenu.h"
#include "frame/popups/CJXMessageBox.h"
#include "frame/popups/CJXOptionList.h"
#include "frame/popups/CJXOptionListItem.h"
#include "frame/widgets/CDSDisplayScheme.h"
#include "frame/widgets/CJXBValueEditorPopup.h"
#include "frame/widgets/CJXPainter.h"
#include "frame/widgets/CJXWidgetInterface.h"
#include "levelmodel/CBWFlamiroWork.h"
#include "levelmodel/CBWGrid.h"
#include "levelmodel/CBWResultsParameters.h"
#include "levelmodel/CBWTolerance.h"
#include "levelmodel/CBWToleranceTable.h"
#include "levelviews/CWEGridController.h"
#include "translate/CITranslator.h"

#include <QCoreApplication>
#include <QIcon>
#include <QMetaObject>
#include <QPainter>
#include <QPixmap>
#include <QSize>
#include <QSizePolicy>
#include <QSpacerItem>
#include <QTableWidgetItem>
#include <QVariant>

#include <cmath>
#include <memory>

namespace {

const double kFlatTolerancesUndefined = -999.666;
// Data role of a greyed value cell.
const int kFlatTolerancesGreyedRole = 35;

CWEGridController* FlatTolerancesGrid()
{
    return CJXSingleton<CWEGridController>::CheckInstance() ? CJXSingleton<CWEGridController>::GetInstance()
                                                            : nullptr;
}

// The first tolerance of the current grid: the one the screen edits.
CBWTolerance* FlatTolerancesFirst()
{
    CWEGridController* grid = FlatTolerancesGrid();
    if (!grid || !grid->GetWork() || !grid->GetWork()->GetCurrentGrid())
        return nullptr;
    CBWToleranceTable& table = grid->GetWork()->GetCurrentGrid()->GetToleranceTable();
    return table.GetCount() > 0 ? table.GetToleranceAt(0) : nullptr;
}

QString FlatTolerancesUnit(CWEGridController& grid)
{
    return CJXUnit::GetEnglishUnit(grid.GetCurrentToleranceValue(CBWTolerance::AXIS_BOTH).SelectUnit());
}

struct FlatToleranceLimit {
    int band;
    bool negative;
    int x;
    int y;
};

const FlatToleranceLimit kFlatToleranceLimits[] = {
    { 0, true, 32, 150 },
    { 1, true, 86, 150 },
    { 2, true, 115, 127 },
    { 3, true, 129, 104 },
    { 3, false, 189, 104 },
    { 2, false, 204, 127 },
    { 1, false, 232, 150 },
    { 0, false, 285, 150 },
};

} // namespace

void Ui_CFLTolerances::setupUi(QWidget* CFLTolerances)
{
    SetUpTableForm(CFLTolerances, QStringLiteral("CFLTolerances"),
        new QSpacerItem(71, 61, QSizePolicy::Minimum, QSizePolicy::Expanding));
    m_pTableWidget->setFixedSize(295, 225);

    retranslateUi(CFLTolerances);
    CFLTolerances->resize(QSize(431, 417).expandedTo(CFLTolerances->minimumSizeHint()));
    QMetaObject::connectSlotsByName(CFLTolerances);
}

void Ui_CFLTolerances::retranslateUi(QWidget* CFLTolerances)
{
    CFLTolerances->setWindowTitle(QCoreApplication::translate("CFLTolerances", "MyWindow"));
}

CFLTolerances::CFLTolerances(QWidget* parent, Qt::WindowFlags flags)
    : CFLResultsWindow(parent, flags)
{
    setupUi(this);
    m_TableFrame.LoadTableBackgroundFrame();
}

CFLTolerances::~CFLTolerances() = default;

void CFLTolerances::WindowCreated()
{
    CWEGridController* grid = FlatTolerancesGrid();
    if (grid && grid->GetWork()) {
        m_pTableWidget->AddRow(CITranslator::Str(5114), QPixmap(), QString());
        m_pTableWidget->AddRow(CITranslator::Str(5116), QPixmap(), QString());
        if (grid->IsCurrentToleranceAuto())
            SetValueRowGreyed(m_pTableWidget->item(ROW_VALUE, 1));
        else
            SetValueRowNormal(m_pTableWidget->item(ROW_VALUE, 1));
    }
    m_pTableWidget->SetFirstColumnWidth(160);
    CFLResultsWindow::WindowCreated();
}

void CFLTolerances::WindowOpen()
{
    CFLResultsWindow::WindowOpen();
    OnLanguageChange();
    EnsureToleranceAxis();
    m_pTableWidget->setFocus(Qt::OtherFocusReason);
    m_pTableWidget->selectRow(ROW_MODE);
    bool high = false;
    CBBusinessSettings* settings = CBBusinessSettings::GetInstance();
    m_iDecimals = settings
            && settings->GetSetting(CFLBusinessSettingsModel::SETTING_HIGH_RESULTS_RESOLUTION, high) && high
        ? 3
        : 2;
    connect(m_pTableWidget, &CJXPropertiesTable::signalReturnRow, this, &CFLTolerances::slotUserChoose,
        Qt::UniqueConnection);
    connect(m_pTableWidget, &QTableWidget::currentCellChanged, this, &CFLTolerances::slotUpdateToolbar,
        Qt::UniqueConnection);
    m_pTableWidget->show();
    UpdateTable();
    SaveTolerance();
    slotUpdateToolbar(m_pTableWidget->currentRow());
}

void CFLTolerances::WindowClose()
{
    disconnect(m_pTableWidget, &CJXPropertiesTable::signalReturnRow, this, &CFLTolerances::slotUserChoose);
    disconnect(m_pTableWidget, &QTableWidget::currentCellChanged, this, &CFLTolerances::slotUpdateToolbar);
    CFLResultsWindow::WindowClose();
}

void CFLTolerances::OnLanguageChange()
{
    SetTitle(CITranslator::Str(5125));
}

void CFLTolerances::UpdateResults()
{
    UpdateTable();
    update();
}

void CFLTolerances::AddResultsMenuItems(CJXMenu&) { }

void CFLTolerances::EnsureToleranceAxis()
{
    CWEGridController* grid = FlatTolerancesGrid();
    if (!grid || !grid->GetWork())
        return;
    CBWResultsParameters& parameters = grid->GetWork()->GetParameters().m_ResultsParameters;
    if (parameters.GetToleranceAxis() != CBWTolerance::AXIS_SECOND)
        parameters.SetToleranceAxis(CBWTolerance::AXIS_SECOND);
}

void CFLTolerances::UpdateTable()
{
    CWEGridController* grid = FlatTolerancesGrid();
    if (!grid)
        return;
    CBWTolerance* first = FlatTolerancesFirst();
    const bool automatic = grid->IsCurrentToleranceAuto();
    const QString mode = CITranslator::Str(automatic ? 5124 : 5115);
    const QString unit = FlatTolerancesUnit(*grid);
    const CBValue& value = grid->GetCurrentToleranceValue(CBWTolerance::AXIS_SECOND);
    QString number;
    if (value.GetEnteredDecimals() >= 0) {
        // A manual tolerance shows as typed: 0.5 mm is no 0.50 mm.
        number = value.GetStringAsEntered();
    } else if (unit == QLatin1String("mm")) {
        const double shown = value.IsDefined() ? value.GetValue() : kFlatTolerancesUndefined;
        number = QStringLiteral("%1").arg(double(float(shown)), 0, 'f', m_iDecimals);
    } else {
        number = value.GetString(true);
    }
    m_pTableWidget->UpdateRow(ROW_MODE, QPixmap(), mode, CITranslator::Str(5114));
    const bool defined = first && first->GetToleranceValue(CBWTolerance::AXIS_BOTH).IsDefined();
    m_pTableWidget->UpdateRow(ROW_VALUE, QPixmap(),
        defined ? number + QLatin1Char(' ') + unit : QStringLiteral("---"), CITranslator::Str(5116));
    if (QTableWidgetItem* cell = m_pTableWidget->item(ROW_VALUE, 1)) {
        if (automatic)
            SetValueRowGreyed(cell);
        else
            SetValueRowNormal(cell);
    }
    // The band limits are painted by the window, not by the table.
    update();
}

void CFLTolerances::SetValueRowGreyed(QTableWidgetItem* cell)
{
    if (!cell)
        return;
    for (int column = 0; column < 2; ++column) {
        if (QTableWidgetItem* item = m_pTableWidget->item(ROW_VALUE, column))
            item->setFlags(Qt::ItemFlags(int(item->flags()) & 0x5C));
    }
    cell->setData(kFlatTolerancesGreyedRole, true);
    m_pTableWidget->m_bReadOnly = true;
}

void CFLTolerances::SetValueRowNormal(QTableWidgetItem* cell)
{
    if (!cell)
        return;
    for (int column = 0; column < 2; ++column) {
        if (QTableWidgetItem* item = m_pTableWidget->item(ROW_VALUE, column))
            item->setFlags(Qt::ItemFlags(int(item->flags()) | 0x23));
    }
    cell->setData(kFlatTolerancesGreyedRole, false);
    m_pTableWidget->m_bReadOnly = false;
}

void CFLTolerances::SelectToleranceMode()
{
    CWEGridController* grid = FlatTolerancesGrid();
    if (!grid)
        return;
    const int current = grid->IsCurrentToleranceAuto() ? MODE_AUTOMATIC : MODE_MANUAL;
    CJXOptionList list;
    struct ModeOption {
        int id, text, description;
    };
    const ModeOption options[] = { { MODE_MANUAL, 5115, 5123 }, { MODE_AUTOMATIC, 5120, 5121 } };
    for (const ModeOption& option : options) {
        CJXOptionListItem& item
            = list.AddItem(option.id, CITranslator::Str(option.text), QIcon(), nullptr, 0, -1);
        item.m_strHint = CITranslator::Str(option.description);
        item.m_bCheckable = true;
        item.m_eCheckState = option.id == current ? Qt::Checked : Qt::Unchecked;
    }
    std::unique_ptr<CJXListPopup> popup(new CJXListPopup(this));
    popup->move(180, 20);
    const int chosen = popup->SelectOption(list, current);
    popup.reset();
    if (chosen < 0)
        return;
    if (chosen != current)
        grid->SetCurrentToleranceAuto(chosen == MODE_AUTOMATIC);
    QTableWidgetItem* cell = m_pTableWidget->item(ROW_VALUE, 1);
    if (grid->IsCurrentToleranceAuto())
        SetValueRowGreyed(cell);
    else
        SetValueRowNormal(cell);
    UpdateTable();
}

void CFLTolerances::EditToleranceValue(int initialKey)
{
    CBWTolerance* first = FlatTolerancesFirst();
    if (first) {
        CJXBValueEditorPopup popup(this);
        popup.setFixedWidth(135);
        popup.move(140, 40);
        if (initialKey != -1)
            CJXWidgetInterface::SendKeyEvent(&popup, initialKey, 1);
        CBValue value(nullptr, nullptr);
        value.SetValidateMethod(&CBWTolerance::Validate, this);
        value = first->GetToleranceManualValue(CBWTolerance::STORED_SECOND);
        if (popup.EditValue(value, CITranslator::Str(5129), false))
            first->SetToleranceManualValue(value, CBWTolerance::STORED_SECOND);
    }
    UpdateTable();
}

void CFLTolerances::SaveTolerance()
{
    if (CBWTolerance* first = FlatTolerancesFirst()) {
        m_dSavedManualValue = first->GetToleranceManualValue(CBWTolerance::STORED_SECOND).GetValue();
        m_bSavedAuto = first->IsAuto();
        m_bSavedDefined = first->GetToleranceValue(CBWTolerance::AXIS_BOTH).IsDefined();
    }
}

void CFLTolerances::RestoreTolerance()
{
    CBWTolerance* first = FlatTolerancesFirst();
    if (!first)
        return;
    first->SetToleranceManualValue(m_dSavedManualValue, CBWTolerance::STORED_SECOND);
    first->SetAuto(m_bSavedAuto);
}

QString CFLTolerances::GetToleranceLimitText(int band, bool negative)
{
    static const double kBandShares[] = { 100.0, 50.0, 25.0, 10.0 };
    CWEGridController* grid = FlatTolerancesGrid();
    CBWTolerance* first = FlatTolerancesFirst();
    if (!grid || !first || band < 0 || band > 3)
        return QString();
    if (!first->GetToleranceValue(CBWTolerance::AXIS_BOTH).IsDefined())
        return QStringLiteral("---");
    const int decimals = FlatTolerancesUnit(*grid) == QLatin1String("mm") ? m_iDecimals : 1;
    const double v = grid->GetCurrentToleranceValue(CBWTolerance::AXIS_SECOND).GetUnitValue();
    QString text = QStringLiteral("%1").arg(std::fabs(v) / 100.0 * kBandShares[band], 0, 'f', decimals);
    if (negative && v != 0.0)
        text.prepend(QLatin1Char('-'));
    return text;
}

void CFLTolerances::slotUserChoose(int a_iRow)
{
    if (a_iRow == ROW_MODE) {
        SelectToleranceMode();
    } else if (a_iRow == ROW_VALUE) {
        CWEGridController* grid = FlatTolerancesGrid();
        if (grid && !grid->IsCurrentToleranceAuto())
            EditToleranceValue(-1);
    }
    slotUpdateToolbar(m_pTableWidget->currentRow());
}

void CFLTolerances::slotUpdateToolbar(int a_iRow)
{
    if (a_iRow == ROW_MODE) {
        ShowMessage(CITranslator::Str(5126));
    } else if (a_iRow == ROW_VALUE) {
        CWEGridController* grid = FlatTolerancesGrid();
        const bool automatic = !grid || grid->IsCurrentToleranceAuto();
        ShowMessage(CITranslator::Str(automatic ? 5128 : 5127));
    }
}

bool CFLTolerances::OnNumericKey(int key)
{
    QTableWidgetItem* cell = m_pTableWidget->item(ROW_VALUE, 1);
    CWEGridController* grid = FlatTolerancesGrid();
    // The value is typed in by hand only.
    if (!cell || !cell->isSelected() || !grid || grid->IsCurrentToleranceAuto())
        return false;
    EditToleranceValue(key);
    return true;
}

bool CFLTolerances::OnHardKey(int key)
{
    if (key != KEY_CLEAR)
        return CFLResultsWindow::OnHardKey(key);
    QTableWidgetItem* cell = m_pTableWidget->item(ROW_VALUE, 1);
    const bool valueSelected = cell && cell->isSelected();
    CWEGridController* grid = FlatTolerancesGrid();
    if (!valueSelected) {
        if (grid && !grid->IsCurrentToleranceAuto()) {
            grid->SetCurrentToleranceAuto(true);
            SetValueRowGreyed(cell);
        }
    } else if (CBWTolerance* first = FlatTolerancesFirst()) {
        first->SetToleranceManualValue(kFlatTolerancesUndefined, CBWTolerance::STORED_SECOND);
    }
    UpdateTable();
    update();
    return true;
}

void CFLTolerances::InitializeMenu(CJXMenu& menu)
{
    auto add = [&menu](int id, int text, int hint, long picture) {
        menu.AddItem(id, CITranslator::Str(text), CITranslator::Str(hint),
            QIcon(CDSDisplayScheme::GetPixmap(picture)), picture, -1);
    };
    add(MENU_ACCEPT, 5000, 5001, 0x4003004);
    add(MENU_CANCEL, 3053, 5003, 0x4003006);
    CWEGridController* grid = FlatTolerancesGrid();
    if (grid && grid->IsCurrentToleranceAuto())
        add(MENU_MANUAL, 5122, 5123, 0x900E017);
    else
        add(MENU_AUTOMATIC, 5120, 5121, 0x900B005);
    menu.SetDefaultItem(MENU_ACCEPT);
    CJXWindow::InitializeMenu(menu);
}

void CFLTolerances::OnMenuOption(int id)
{
    CWEGridController* grid = FlatTolerancesGrid();
    switch (id) {
    case MENU_ACCEPT:
        SwitchToPrevious(QVariant());
        break;
    case MENU_CANCEL:
        // No time-out: the changes are thrown away only on an answer.
        if (CJXMessageBox::YesNo(
                this, CITranslator::Str(5006), CJXMessageBox::BUTTON_YES, 0)
            == CJXMessageBox::BUTTON_YES) {
            RestoreTolerance();
            SwitchToPrevious(QVariant());
        }
        break;
    case MENU_AUTOMATIC:
    case MENU_MANUAL:
        if (grid)
            grid->SetCurrentToleranceAuto(id == MENU_AUTOMATIC);
        UpdateTable();
        m_pTableWidget->selectRow(ROW_MODE);
        break;
    default:
        CFLResultsWindow::OnMenuOption(id);
        break;
    }
}

void CFLTolerances::PaintWidget(QPainter& painter, const QRect& rect)
{
    CJXWindow::PaintWidget(painter, rect);
    m_TableFrame.Paint(painter, QRect(QPoint(7, 20), QPoint(312, 87)));
    painter.drawPixmap(0, 96, CDSDisplayScheme::GetPixmap(0x900C000));
    for (const FlatToleranceLimit& limit : kFlatToleranceLimits) {
        const QString text = GetToleranceLimitText(limit.band, limit.negative);
        if (text.isEmpty())
            continue;
        const int w = CJXPainter::GetTinyNumberSize(text).width();
        CJXPainter::DrawTinyNumber(painter, limit.x - w / 2, limit.y, text);
    }
}
