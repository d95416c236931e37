#include "apps/straight/results/CSTTolerances.h"

#include "apps/straight/app/CSTApplication.h"
#include "apps/straight/app/CSTBusinessSettingsModel.h"
#include "apps/straight/results/CSTTolerancesTableWidget.h"
#include "basemodel/CBBusinessSettings.h"
#include "basemodel/CBValue.h"
#include "common/CJXSingleton.h"
#include "common/CJXUnit.h"
#include "frame/popups/CJXListPopup.h"
#include "frame/popups/CJXMenu.h"
#include "frame/popups/CJXMessageBox.h"
#include "frame/popups/CJXOptionList.h"
#include "frame/widgets/CDSDisplayScheme.h"
#include "frame/widgets/CJXBValueEditorPopup.h"
#include "frame/widgets/CJXPainter.h"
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
#include <QSize>
#include <QSizePolicy>
#include <QSpacerItem>
#include <QTableWidgetItem>

#include <cmath>
#include <memory>

namespace {

const double kTolerancesUndefined = -999.666;
const int kTolerancesKeyClear = 0x300E;

CWEGridController* TolerancesGrid()
{
    return CJXSingleton<CWEGridController>::CheckInstance() ? CJXSingleton<CWEGridController>::GetInstance()
                                                            : nullptr;
}

// The first tolerance of the current grid, the one the screen edits.
CBWTolerance* TolerancesFirst()
{
    CWEGridController* grid = TolerancesGrid();
    if (!grid)
        return nullptr;
    CBWToleranceTable* table = grid->GetToleranceTable();
    if (!table || table->GetCount() == 0)
        return nullptr;
    return table->GetToleranceAt(0);
}

CBWTolerance* TolerancesFirstOfWork()
{
    CWEGridController* grid = TolerancesGrid();
    if (!grid || !grid->GetWork() || !grid->GetWork()->GetCurrentGrid())
        return nullptr;
    CBWToleranceTable& table = grid->GetWork()->GetCurrentGrid()->GetToleranceTable();
    return table.GetCount() > 0 ? table.GetToleranceAt(0) : nullptr;
}

QString TolerancesUnitText(CWEGridController& grid)
{
    return CJXUnit::GetEnglishUnit(grid.GetCurrentToleranceValue(CBWTolerance::AXIS_BOTH).SelectUnit());
}

struct TolerancesLimit {
    int level;
    bool negative;
    int x;
    int y;
};

const TolerancesLimit kTolerancesLimits[] = {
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

void Ui_CSTTolerances::setupUi(CSTWindow* CSTTolerances)
{
    SetUpTableForm(CSTTolerances, QStringLiteral("CSTTolerances"),
        new QSpacerItem(71, 61, QSizePolicy::Minimum, QSizePolicy::Expanding));
    m_pTableWidget->setRowCount(2);

    retranslateUi(CSTTolerances);
    CSTTolerances->resize(QSize(431, 417).expandedTo(CSTTolerances->minimumSizeHint()));
    QMetaObject::connectSlotsByName(CSTTolerances);
}

void Ui_CSTTolerances::retranslateUi(CSTWindow* CSTTolerances)
{
    CSTTolerances->setWindowTitle(QCoreApplication::translate("CSTTolerances", "MyWindow"));
    if (m_pTableWidget->columnCount() < 2)
        m_pTableWidget->setColumnCount(2);
    if (m_pTableWidget->rowCount() < 2)
        m_pTableWidget->setRowCount(2);
}

CSTTolerances::CSTTolerances(QWidget* parent, Qt::WindowFlags flags)
    : CSTWindow(parent, flags)
{
    Init();
}

CSTTolerances::~CSTTolerances() = default;

void CSTTolerances::Init()
{
    setupUi(this);
    m_TableFrame.LoadTableBackgroundFrame();
}

void CSTTolerances::WindowCreated()
{
    CJXWindow::WindowCreated();
    m_pTableWidget->setFixedSize(295, 225);
    m_pTableWidget->AddRow(CITranslator::Str(5114), QPixmap(), CITranslator::Str(5115));
    m_pTableWidget->AddRow(CITranslator::Str(5116), QPixmap(), QString());
    SetValueRowManual(m_pTableWidget->item(ROW_VALUE, 1));
    m_pTableWidget->m_bLocked = false;
    m_pTableWidget->SetFirstColumnWidth(160);
}

void CSTTolerances::WindowOpen()
{
    CJXWindow::WindowOpen();
    OnLanguageChange();
    UpdateToleranceAxis();
    m_pTableWidget->setFocus(Qt::OtherFocusReason);
    m_pTableWidget->selectRow(ROW_MODE);
    bool high = false;
    CBBusinessSettings* settings = CBBusinessSettings::GetInstance();
    m_iPrecision = settings
            && settings->GetSetting(CSTBusinessSettingsModel::SETTING_HIGH_RESULTS_RESOLUTION, high) && high
        ? 3
        : 2;
    connect(
        m_pTableWidget, SIGNAL(signalReturnRow(int)), this, SLOT(slotUserChoose(int)), Qt::UniqueConnection);
    connect(m_pTableWidget, SIGNAL(currentCellChanged(int, int, int, int)), this,
        SLOT(slotUpdateToolbar(int)), Qt::UniqueConnection);
    m_pTableWidget->show();
    UpdateTable();
    SaveToleranceState();
    slotUpdateToolbar(m_pTableWidget->currentRow());
}

void CSTTolerances::WindowClose()
{
    CJXWindow::WindowClose();
    disconnect(m_pTableWidget, SIGNAL(signalReturnRow(int)), this, SLOT(slotUserChoose(int)));
    disconnect(
        m_pTableWidget, SIGNAL(currentCellChanged(int, int, int, int)), this, SLOT(slotUpdateToolbar(int)));
}

void CSTTolerances::OnLanguageChange()
{
    SetTitle(CITranslator::Str(5125));
}

void CSTTolerances::UpdateToleranceAxis()
{
    if (CWEGridController* grid = TolerancesGrid())
        grid->ShowToleranceAxis(
            CSTApplication::IsVeskGyrSensor() ? CBWTolerance::AXIS_BOTH : CBWTolerance::AXIS_SECOND);
}

void CSTTolerances::UpdateTable()
{
    CWEGridController* grid = TolerancesGrid();
    if (!grid)
        return;
    CBWTolerance* first = TolerancesFirst();
    const bool automatic = grid->IsCurrentToleranceAuto();
    const QString mode = CITranslator::Str(automatic ? 5124 : 5115);
    const QString unit = TolerancesUnitText(*grid);
    const CBValue& vertical = grid->GetCurrentToleranceValue(CBWTolerance::AXIS_SECOND);
    QString value;
    if (vertical.GetEnteredDecimals() >= 0)
        // A manual tolerance shows as typed: 0.5 mm is no 0.50 mm.
        value = vertical.GetStringAsEntered();
    else if (unit == QLatin1String("mm"))
        value = QStringLiteral("%1").arg(vertical.GetValue(), 0, 'f', m_iPrecision, QLatin1Char(' '));
    else
        value = vertical.GetString(true);
    m_pTableWidget->UpdateRow(ROW_MODE, QPixmap(), mode, CITranslator::Str(5114));
    const bool defined = first && first->GetToleranceValue(CBWTolerance::AXIS_BOTH).IsDefined();
    m_pTableWidget->UpdateRow(
        ROW_VALUE, QPixmap(), defined ? value + unit : QStringLiteral("---"), CITranslator::Str(5116));
    if (QTableWidgetItem* cell = m_pTableWidget->item(ROW_VALUE, 1)) {
        if (automatic)
            SetValueRowAutomatic(cell);
        else
            SetValueRowManual(cell);
    }
    // The band limits are painted by the window, not by the table.
    update();
}

void CSTTolerances::SetValueRowAutomatic(QTableWidgetItem* cell)
{
    if (!cell)
        return;
    cell->setFlags(Qt::ItemFlags(int(cell->flags()) & 0x5C));
    if (QTableWidgetItem* caption = m_pTableWidget->item(ROW_VALUE, 0))
        caption->setFlags(Qt::ItemFlags(int(caption->flags()) & 0x5C));
    m_pTableWidget->m_bLocked = true;
}

void CSTTolerances::SetValueRowManual(QTableWidgetItem* cell)
{
    if (!cell)
        return;
    cell->setFlags(Qt::ItemFlags(int(cell->flags()) | 0x23));
    if (QTableWidgetItem* caption = m_pTableWidget->item(ROW_VALUE, 0))
        caption->setFlags(Qt::ItemFlags(int(caption->flags()) | 0x23));
    m_pTableWidget->m_bLocked = false;
}

void CSTTolerances::SelectToleranceMode()
{
    CWEGridController* grid = TolerancesGrid();
    if (!grid)
        return;
    const bool automatic = grid->IsCurrentToleranceAuto();
    const int current = automatic ? MODE_AUTOMATIC : MODE_MANUAL;
    CJXOptionList list;
    struct ModeOption {
        int id, text, second;
    };
    const ModeOption options[] = { { MODE_MANUAL, 5115, 5123 }, { MODE_AUTOMATIC, 5120, 5121 } };
    for (const ModeOption& option : options) {
        CJXOptionListItem& item
            = list.AddItem(option.id, CITranslator::Str(option.text), QIcon(), nullptr, 0, -1);
        item.m_strHint = CITranslator::Str(option.second);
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
    UpdateTable();
}

void CSTTolerances::EditToleranceValue(int initialKey)
{
    CJXBValueEditorPopup popup(this);
    popup.setFixedWidth(135);
    popup.move(140, 40);
    CBValue value(nullptr, nullptr);
    CWEGridController* grid = TolerancesGrid();
    CBWTolerance* first = TolerancesFirst();
    if (grid && first) {
        if (initialKey != -1)
            CJXWidgetInterface::SendKeyEvent(&popup, initialKey, 1);
        value.SetValidateMethod(&CBWTolerance::Validate, this);
        value = first->GetToleranceManualValue(CBWTolerance::STORED_SECOND);
        if (popup.EditValue(value, CITranslator::Str(5129), false)) {
            first->SetToleranceManualValue(value, CBWTolerance::STORED_FIRST);
            first->SetToleranceManualValue(value, CBWTolerance::STORED_SECOND);
        }
    }
    UpdateTable();
}

void CSTTolerances::SaveToleranceState()
{
    if (CBWTolerance* first = TolerancesFirstOfWork()) {
        m_dSavedManualValue = first->GetToleranceManualValue(CBWTolerance::STORED_SECOND).GetValue();
        m_bSavedAuto = first->IsAuto();
    }
}

void CSTTolerances::RestoreToleranceState()
{
    CBWTolerance* first = TolerancesFirstOfWork();
    if (!first)
        return;
    first->SetToleranceManualValue(m_dSavedManualValue, CBWTolerance::STORED_FIRST);
    first->SetToleranceManualValue(m_dSavedManualValue, CBWTolerance::STORED_SECOND);
    first->SetAuto(m_bSavedAuto);
    m_pTableWidget->m_bLocked = m_bSavedAuto;
}

QString CSTTolerances::GetThresholdText(int level, bool negative)
{
    CWEGridController* grid = TolerancesGrid();
    CBWTolerance* first = TolerancesFirstOfWork();
    if (!grid || !first)
        return QString();
    if (!first->GetToleranceValue(CBWTolerance::AXIS_BOTH).IsDefined())
        return QStringLiteral("---");
    const int decimals = TolerancesUnitText(*grid) == QLatin1String("mm") ? m_iPrecision : 1;
    const CBValue& vertical = grid->GetCurrentToleranceValue(CBWTolerance::AXIS_SECOND);
    // Single precision, as the band limits have always been printed.
    const float a = float(std::fabs(vertical.GetUnitValue()));
    static const float kShares[] = { 100.0f, 50.0f, 25.0f, 10.0f };
    if (level < 0 || level > 3)
        return QString();
    const float limit = a / 100.0f * kShares[level];
    QString text = QStringLiteral("%1").arg(double(limit), 0, 'f', decimals, QLatin1Char(' '));
    if (negative && vertical.GetValue() != 0.0)
        text.prepend(QLatin1Char('-'));
    return text;
}

void CSTTolerances::slotUserChoose(int a_iRow)
{
    if (a_iRow == ROW_MODE) {
        SelectToleranceMode();
    } else if (a_iRow == ROW_VALUE) {
        CWEGridController* grid = TolerancesGrid();
        if (grid && !grid->IsCurrentToleranceAuto())
            EditToleranceValue(-1);
    }
    slotUpdateToolbar(m_pTableWidget->currentRow());
}

void CSTTolerances::slotUpdateToolbar(int a_iRow)
{
    if (a_iRow == ROW_MODE) {
        ShowMessage(CITranslator::Str(5126));
    } else if (a_iRow == ROW_VALUE) {
        CWEGridController* grid = TolerancesGrid();
        const bool automatic = !grid || grid->IsCurrentToleranceAuto();
        ShowMessage(CITranslator::Str(automatic ? 5128 : 5127));
    }
}

bool CSTTolerances::OnNumericKey(int key)
{
    QTableWidgetItem* cell = m_pTableWidget->item(ROW_VALUE, 1);
    if (cell && cell->isSelected()) {
        EditToleranceValue(key);
        return true;
    }
    return false;
}

bool CSTTolerances::OnHardKey(int key)
{
    if (key != kTolerancesKeyClear)
        return CSTWindow::OnHardKey(key);
    QTableWidgetItem* cell = m_pTableWidget->item(ROW_VALUE, 1);
    const bool valueSelected = cell && cell->isSelected();
    CWEGridController* grid = TolerancesGrid();
    if (!valueSelected && grid && !grid->IsCurrentToleranceAuto()) {
        grid->SetCurrentToleranceAuto(true);
        SetValueRowAutomatic(cell);
    } else if (valueSelected) {
        if (CBWTolerance* first = TolerancesFirstOfWork()) {
            first->SetToleranceManualValue(kTolerancesUndefined, CBWTolerance::STORED_FIRST);
            first->SetToleranceManualValue(kTolerancesUndefined, CBWTolerance::STORED_SECOND);
        }
    }
    UpdateTable();
    update();
    return true;
}

void CSTTolerances::InitializeMenu(CJXMenu& menu)
{
    auto add = [&menu](int id, int text, int hint, long picture) {
        menu.AddItem(id, CITranslator::Str(text), CITranslator::Str(hint),
            QIcon(CDSDisplayScheme::GetPixmap(picture)), picture, -1);
    };
    add(MENU_ACCEPT, 5000, 5001, 0x4003004);
    add(MENU_CANCEL, 3053, 5003, 0x4003006);
    CWEGridController* grid = TolerancesGrid();
    if (grid && grid->IsCurrentToleranceAuto())
        add(MENU_MANUAL, 5122, 5123, 0x900E017);
    else
        add(MENU_AUTOMATIC, 5120, 5121, 0x900B005);
    menu.SetDefaultItem(MENU_ACCEPT);
}

void CSTTolerances::OnMenuOption(int option)
{
    CWEGridController* grid = TolerancesGrid();
    switch (option) {
    case MENU_ACCEPT:
        SwitchToPrevious(QVariant());
        break;
    case MENU_CANCEL:
        // No time-out: the changes are thrown away only on an answer.
        if (CJXMessageBox::YesNo(this, CITranslator::Str(5006), CJXMessageBox::BUTTON_YES, 0)
            == CJXMessageBox::BUTTON_YES) {
            RestoreToleranceState();
            SwitchToPrevious(QVariant());
        }
        break;
    case MENU_AUTOMATIC:
    case MENU_MANUAL:
        if (grid)
            grid->SetCurrentToleranceAuto(option == MENU_AUTOMATIC);
        UpdateTable();
        m_pTableWidget->selectRow(ROW_MODE);
        break;
    default:
        CJXWindow::OnMenuOption(option);
        break;
    }
}

void CSTTolerances::PaintWidget(QPainter& painter, const QRect& rect)
{
    CJXWindow::PaintWidget(painter, rect);
    m_TableFrame.Paint(painter, QRect(7, 20, 306, 68));
    painter.drawPixmap(0, 96, CDSDisplayScheme::GetPixmap(0x900C000));
    for (const TolerancesLimit& limit : kTolerancesLimits) {
        const QString text = GetThresholdText(limit.level, limit.negative);
        if (text.isEmpty())
            continue;
        const int w = CJXPainter::GetTinyNumberSize(text).width();
        CJXPainter::DrawTinyNumber(painter, limit.x - w / 2, limit.y, text);
    }
}
