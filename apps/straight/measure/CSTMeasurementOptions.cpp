/*
 * Edits three measurement options held in the grid's work parameters: the automatic route, the
 * automatic offset and one extension tube. Every edit writes straight into the parameters. Each
 * opening snapshots them through SaveSettings, and Cancel with a Yes answer restores that
 * snapshot, while Accept simply leaves the screen. m_Extend mirrors the tube list trimmed to at
 * most one tube, whose first tube is the extension row's value. Enter on a row opens a list or
 * value editor, a digit on the offset or extension row opens the editor with that key, Clear
 * switches the current row off and the Defaults menu switches all three off.
 */
#include "apps/straight/measure/CSTMeasurementOptions.h"

#include "basemodel/CBValue.h"
#include "common/CJXSingleton.h"
#include "common/CJXUnit.h"
#include "frame/popups/CJXListPopup.h"
#include "frame/popups/CJXMenu.h"
#include "frame/popups/CJXMessageBox.h"
#include "frame/popups/CJXOptionList.h"
#include "frame/widgets/CDSDisplayScheme.h"
#include "frame/widgets/CJXBValueEditorPopup.h"
#include "frame/widgets/CJXPropertiesTable.h"
#include "frame/widgets/CJXWidgetInterface.h"
#include "levelmodel/CBWExtend.h"
#include "levelmodel/CBWFlamiroWork.h"
#include "levelmodel/CBWMeasurementParameters.h"
#include "levelmodel/CBWPoint.h"
#include "levelviews/CWEGridController.h"
#include "translate/CITranslator.h"

#include <QCoreApplication>
#include <QFont>
#include <QIcon>
#include <QPixmap>
#include <QSize>
#include <QSizePolicy>
#include <QSpacerItem>
#include <QTableWidgetItem>

#include <memory>

namespace {

// Null unless the singleton reports an instance, so no grid is created here.
CWEGridController* OptionsGrid()
{
    return CJXSingleton<CWEGridController>::CheckInstance() ? CJXSingleton<CWEGridController>::GetInstance()
                                                            : nullptr;
}

struct OptionsRow {
    int caption;
    int status;
};

// Caption and status-bar text ids for the routing, offset and extension rows, indexed by row
// number.
const OptionsRow kOptionsRows[] = { { 5007, 5015 }, { 5008, 5016 }, { 5009, 5017 } };

QString OptionsLength(const CBValue& value)
{
    // The value's text followed by a blank and its unit's English name.
    return value.GetString(true) + QLatin1Char(' ') + CJXUnit::GetEnglishUnit(value.SelectUnit());
}

} // namespace

void Ui_CSTMeasurementOptions::setupUi(CSTWindow* CSTMeasurementOptions)
{
    SetUpTableForm(CSTMeasurementOptions, QStringLiteral("CSTMeasurementOptions"),
        new QSpacerItem(71, 61, QSizePolicy::Minimum, QSizePolicy::Expanding));
    m_pTableWidget->setRowCount(4);
    retranslateUi(CSTMeasurementOptions);
    FinishTableForm(CSTMeasurementOptions, QSize(431, 417));
}

void Ui_CSTMeasurementOptions::retranslateUi(CSTWindow* CSTMeasurementOptions)
{
    CSTMeasurementOptions->setWindowTitle(QCoreApplication::translate("CSTMeasurementOptions", "MyWindow"));
    KeepTableSize(4);
}

CSTMeasurementOptions::CSTMeasurementOptions(QWidget* parent, Qt::WindowFlags flags)
    : CSTWindow(parent, flags)
{
    setupUi(this);
}

CSTMeasurementOptions::~CSTMeasurementOptions() = default;

CBWMeasurementParameters* CSTMeasurementOptions::GetParameters()
{
    CWEGridController* grid = OptionsGrid();
    CBWFlamiroWork* work = grid ? grid->GetWork() : nullptr;
    // Null when there is no grid or no work, and every reader checks for this.
    return work ? &work->GetParameters().m_MeasurementParameters : nullptr;
}

int CSTMeasurementOptions::GetRoutingChoice() const
{
    const CBWMeasurementParameters* parameters = GetParameters();
    // -1 means no choice: there are no parameters, or the primary move is neither route mode.
    if (!parameters)
        return -1;
    // Disabled routing reads as off whatever primary move is stored.
    if (!parameters->IsAutoRoutingEnabled())
        return ROUTING_OFF;
    switch (parameters->GetPrimaryMove()) {
    case CBWMeasurementParameters::ROUTE_MODE_0:
        return ROUTING_MODE_0;
    case CBWMeasurementParameters::ROUTE_MODE_1:
        return ROUTING_MODE_1;
    default:
        return -1;
    }
}

void CSTMeasurementOptions::SetRoutingChoice(int choice)
{
    CBWMeasurementParameters* parameters = GetParameters();
    if (!parameters)
        return;
    // Choosing off keeps the stored primary move, so switching routing back on without a mode
    // keeps it.
    switch (choice) {
    case ROUTING_OFF:
        parameters->SetAutoRoutingEnabled(false);
        break;
    case ROUTING_MODE_0:
        parameters->SetAutoRoutingEnabled(true);
        parameters->SetPrimaryMove(CBWMeasurementParameters::ROUTE_MODE_0);
        break;
    case ROUTING_MODE_1:
        parameters->SetAutoRoutingEnabled(true);
        parameters->SetPrimaryMove(CBWMeasurementParameters::ROUTE_MODE_1);
        break;
    default:
        break;
    }
}

QString CSTMeasurementOptions::GetRoutingText() const
{
    const CBWMeasurementParameters* parameters = GetParameters();
    if (!parameters)
        return QString();
    // Disabled routing shows the off text 5012; each mode has its own text.
    if (!parameters->IsAutoRoutingEnabled())
        return CITranslator::Str(5012);
    switch (parameters->GetPrimaryMove()) {
    case CBWMeasurementParameters::ROUTE_MODE_0:
        return CITranslator::Str(5010);
    case CBWMeasurementParameters::ROUTE_MODE_1:
        return CITranslator::Str(5011);
    default:
        return QString();
    }
}

QString CSTMeasurementOptions::GetOffsetText() const
{
    const CBWMeasurementParameters* parameters = GetParameters();
    if (!parameters)
        return QString();
    // A disabled offset shows text 5013 in place of the stored length.
    if (!parameters->IsAutoOffsetEnabled())
        return CITranslator::Str(5013);
    return OptionsLength(parameters->GetAutoOffset());
}

QString CSTMeasurementOptions::GetExtensionText() const
{
    const CBWMeasurementParameters* parameters = GetParameters();
    if (!parameters)
        return QString();
    const CBValue* tube = m_Extend.GetTubeAt(0);
    // The tube length shows only when the option is enabled and a first tube exists; otherwise
    // text 5013 shows.
    if (parameters->IsExtendByTubeEnabled() && tube)
        return OptionsLength(*tube);
    return CITranslator::Str(5013);
}

void CSTMeasurementOptions::FillTable()
{
    if (!GetParameters())
        return;
    // Values in row order, so values[row] matches kOptionsRows[row].
    const QString values[] = { GetRoutingText(), GetOffsetText(), GetExtensionText() };
    QFont small = font();
    // Captions use a 9-point copy of the window's font.
    small.setPointSize(9);
    for (int row = ROW_ROUTING; row <= ROW_EXTENSION; ++row) {
        m_pTableWidget->AddRow(
            QLatin1Char(' ') + CITranslator::Str(kOptionsRows[row].caption), QPixmap(), values[row]);
        if (QTableWidgetItem* caption = m_pTableWidget->item(row, 0))
            caption->setData(Qt::FontRole, small);
    }
    m_pTableWidget->setFixedSize(295, TABLE_HEIGHT);
    m_pTableWidget->SetFirstColumnWidth(160);
}

void CSTMeasurementOptions::UpdateRows()
{
    // Texts are refreshed in place, with the same order of values as in FillTable.
    const QString values[] = { GetRoutingText(), GetOffsetText(), GetExtensionText() };
    for (int row = ROW_ROUTING; row <= ROW_EXTENSION; ++row) {
        m_pTableWidget->UpdateRow(
            row, QPixmap(), values[row], QLatin1Char(' ') + CITranslator::Str(kOptionsRows[row].caption));
    }
}

void CSTMeasurementOptions::SwitchOptionOff(int row)
{
    CBWMeasurementParameters* parameters = GetParameters();
    switch (row) {
    case ROW_ROUTING:
        SetRoutingChoice(ROUTING_OFF);
        break;
    case ROW_OFFSET:
        if (parameters) {
            CBValue none;
            // The offset is zeroed with an empty text and then disabled.
            none.SetValueAndString(0, QString());
            parameters->SetAutoOffset(none);
            parameters->SetAutoOffsetEnabled(false);
        }
        break;
    case ROW_EXTENSION:
        if (parameters) {
            // The tube is removed from the local list, and the list is written back before the
            // option is disabled.
            m_Extend.RemoveTubeAt(0);
            parameters->SetExtendByTubeList(m_Extend);
            parameters->SetExtendByTubeEnabled(false);
        }
        break;
    default:
        break;
    }
}

void CSTMeasurementOptions::SetDefaults()
{
    SwitchOptionOff(ROW_ROUTING);
    SwitchOptionOff(ROW_OFFSET);
    SwitchOptionOff(ROW_EXTENSION);
}

void CSTMeasurementOptions::SaveSettings()
{
    CBWMeasurementParameters* parameters = GetParameters();
    if (!parameters)
        return;
    const int routing = GetRoutingChoice();
    // An unknown routing keeps the choice saved at an earlier opening.
    if (routing >= 0)
        m_iSavedRouting = routing;
    m_SavedOffset = parameters->GetAutoOffset();
    m_bSavedOffsetEnabled = parameters->IsAutoOffsetEnabled();
    // The snapshot reads the parameters' full list, before any trimming in m_Extend.
    m_Extend = parameters->GetExtendByTubeList();
    const CBValue* first = m_Extend.GetTubeAt(0);
    // Records whether a first tube existed, so restoring can remove one added meanwhile.
    m_bHadSavedTube = first != nullptr;
    if (first)
        m_SavedTube = *first;
    m_bSavedExtendEnabled = parameters->IsExtendByTubeEnabled();
}

void CSTMeasurementOptions::RestoreSettings()
{
    // Runs before the parameters check because SetRoutingChoice checks for parameters itself.
    SetRoutingChoice(m_iSavedRouting);
    CBWMeasurementParameters* parameters = GetParameters();
    if (!parameters)
        return;
    parameters->SetAutoOffsetEnabled(m_bSavedOffsetEnabled);
    parameters->SetAutoOffset(m_SavedOffset);
    // Restoring starts from the current list, so only its first tube is put back or removed.
    m_Extend = parameters->GetExtendByTubeList();
    if (m_bHadSavedTube) {
        // The tube may have been taken off since; it comes back as it was.
        if (m_Extend.GetTubeAt(0))
            m_Extend.SetTubeAt(0, m_SavedTube);
        else
            m_Extend.AddOffsetTube(m_SavedTube);
    } else {
        // A tube added during the session is taken off again.
        m_Extend.RemoveTubeAt(0);
    }
    parameters->SetExtendByTubeList(m_Extend);
    parameters->SetExtendByTubeEnabled(m_bSavedExtendEnabled);
}

void CSTMeasurementOptions::SelectRouting()
{
    if (!OptionsGrid())
        return;
    const int current = GetRoutingChoice();
    struct RoutingOption {
        int id, text, hint;
    };
    // Each choice has its routing id, its text id and its hint id.
    const RoutingOption options[] = { { ROUTING_OFF, 5018, 5019 }, { ROUTING_MODE_0, 5020, 5021 },
        { ROUTING_MODE_1, 5022, 5023 } };
    CJXOptionList list;
    for (const RoutingOption& option : options) {
        CJXOptionListItem& item = list.AddItem(option.id, CITranslator::Str(option.text), QIcon(), nullptr, 0, -1);
        item.m_strHint = CITranslator::Str(option.hint);
        item.m_bCheckable = true;
        // Only the current choice is shown checked.
        item.m_eCheckState = option.id == current ? Qt::Checked : Qt::Unchecked;
    }
    // The popup is deleted right after the selection, before any setting changes.
    std::unique_ptr<CJXListPopup> popup(new CJXListPopup(this));
    popup->move(175, 25);
    const int chosen = popup->SelectOption(list, current);
    popup.reset();
    // A negative result means the list was left without a choice: nothing changes and the rows are
    // not refreshed.
    if (chosen < 0)
        return;
    if (chosen != current)
        SetRoutingChoice(chosen);
    UpdateRows();
}

void CSTMeasurementOptions::EditAutoOffset(int key)
{
    CJXBValueEditorPopup popup(this);
    popup.setFixedWidth(50);
    popup.move(140, 35);
    CBValue value;
    CBWMeasurementParameters* parameters = GetParameters();
    if (parameters) {
        // The key that opened the editor is sent to the popup; -1 marks an opening by Enter, which
        // sends nothing.
        if (key != -1)
            CJXWidgetInterface::SendKeyEvent(&popup, key, 1);
        value.SetValidateMethod(&CBWPoint::ValidateOffset, this);
        value = m_Offset;
        // A cancelled or refused entry leaves the option as it was.
        if (popup.EditValue(value, CITranslator::Str(5024), false)) {
            // Entering 0 only disables the option: the stored offset and m_Offset keep their
            // previous length.
            if (value.GetUnitValue() == 0.0) {
                parameters->SetAutoOffsetEnabled(false);
            } else {
                parameters->SetAutoOffsetEnabled(true);
                parameters->SetAutoOffset(value);
                m_Offset = value;
            }
        }
    }
    UpdateRows();
}

void CSTMeasurementOptions::EditExtension(int key)
{
    CJXBValueEditorPopup popup(this);
    popup.setFixedWidth(50);
    popup.move(140, 65);
    CBWMeasurementParameters* parameters = GetParameters();
    if (parameters) {
        m_Extend = parameters->GetExtendByTubeList();
        // Without a tube, m_Tube keeps its last value, which is zero after WindowCreated.
        if (const CBValue* first = m_Extend.GetTubeAt(0))
            m_Tube = *first;
        if (key != -1)
            CJXWidgetInterface::SendKeyEvent(&popup, key, 1);
        m_Tube.SetValidateMethod(&CBWPoint::ValidateOffset, this);
        // A cancelled or refused entry leaves the option as it was.
        if (popup.EditValue(m_Tube, CITranslator::Str(5025), false)) {
            // A missing first tube is added before it is set, so SetTubeAt always has a tube at
            // index 0.
            if (!m_Extend.GetTubeAt(0))
                m_Extend.AddOffsetTube(m_Tube);
            m_Extend.SetTubeAt(0, m_Tube);
            // A zero length switches the option off and takes the tube out of m_Extend again.
            if (m_Tube.GetUnitValue() == 0.0) {
                parameters->SetExtendByTubeEnabled(false);
                m_Extend.RemoveTubeAt(0);
            } else {
                parameters->SetExtendByTubeEnabled(true);
                parameters->SetExtendByTubeList(m_Extend);
            }
        }
    }
    UpdateRows();
}

void CSTMeasurementOptions::WindowCreated()
{
    if (CBWMeasurementParameters* parameters = GetParameters()) {
        m_Extend = parameters->GetExtendByTubeList();
        // Trims from the end: a list of three tubes drops index 2, then index 1, leaving only the
        // first.
        while (m_Extend.GetTubeCount() > 1)
            m_Extend.RemoveTubeAt(m_Extend.GetTubeCount() - 1);
        // An enabled option without a tube is switched off, so the flag and the row agree.
        if (parameters->IsExtendByTubeEnabled() && !m_Extend.GetTubeAt(0))
            parameters->SetExtendByTubeEnabled(false);
        // The tube editor starts from zero until a stored tube replaces it.
        m_Tube.SetValueAndString(0, QString());
        // The offset editor starts from the stored offset.
        m_Offset = parameters->GetAutoOffset();
    }
    FillTable();
    CJXWindow::WindowCreated();
}

void CSTMeasurementOptions::WindowOpen()
{
    CSTWindow::WindowOpen();
    // Sets the title and row texts in the current language.
    OnLanguageChange();
    m_pTableWidget->setFocus(Qt::OtherFocusReason);
    m_pTableWidget->selectRow(ROW_ROUTING);
    // UniqueConnection keeps a reopened screen from connecting twice; WindowClose disconnects both
    // signals.
    connect(m_pTableWidget, SIGNAL(signalReturnRow(int)), this, SLOT(slotUserChoose(int)), Qt::UniqueConnection);
    connect(m_pTableWidget, SIGNAL(currentCellChanged(int, int, int, int)), this,
        SLOT(slotUpdateStatusbar(int)), Qt::UniqueConnection);
    m_pTableWidget->show();
    UpdateRows();
    // The snapshot is taken on every opening, and Cancel restores it.
    SaveSettings();
    slotUpdateStatusbar(m_pTableWidget->currentRow());
}

void CSTMeasurementOptions::WindowClose()
{
    CSTWindow::WindowClose();
    disconnect(m_pTableWidget, SIGNAL(signalReturnRow(int)), this, SLOT(slotUserChoose(int)));
    disconnect(
        m_pTableWidget, SIGNAL(currentCellChanged(int, int, int, int)), this, SLOT(slotUpdateStatusbar(int)));
}

void CSTMeasurementOptions::OnLanguageChange()
{
    SetTitle(CITranslator::Str(5014));
    UpdateRows();
}

void CSTMeasurementOptions::slotUserChoose(int a_iRow)
{
    switch (a_iRow) {
    case ROW_ROUTING:
        SelectRouting();
        break;
    case ROW_OFFSET:
        EditAutoOffset(-1);
        break;
    case ROW_EXTENSION:
        EditExtension(-1);
        break;
    default:
        break;
    }
    // The current row's status text is shown again after the choice.
    slotUpdateStatusbar(m_pTableWidget->currentRow());
}

void CSTMeasurementOptions::slotUpdateStatusbar(int a_iRow)
{
    // Rows outside the three options, such as -1 with nothing selected, leave the message as it
    // is.
    if (a_iRow >= ROW_ROUTING && a_iRow <= ROW_EXTENSION)
        ShowMessage(CITranslator::Str(kOptionsRows[a_iRow].status));
}

bool CSTMeasurementOptions::OnHardKey(int key)
{
    if (key != WIDGET_KEY_CLEAR)
        return CSTWindow::OnHardKey(key);
    // Clear switches off the option of the selected row; rows outside the three options change
    // nothing.
    SwitchOptionOff(m_pTableWidget->currentRow());
    UpdateRows();
    return true;
}

bool CSTMeasurementOptions::OnNumericKey(int key)
{
    // Digits open editors only on the two length rows; elsewhere false leaves the key to the
    // caller.
    switch (m_pTableWidget->currentRow()) {
    case ROW_OFFSET:
        EditAutoOffset(key);
        return true;
    case ROW_EXTENSION:
        EditExtension(key);
        return true;
    default:
        return false;
    }
}

void CSTMeasurementOptions::InitializeMenu(CJXMenu& menu)
{
    // Each entry's icon is drawn from the display scheme by its picture id, which is also passed
    // to the menu.
    auto add = [&menu](int id, int text, int hint, long picture) {
        menu.AddItem(id, CITranslator::Str(text), CITranslator::Str(hint),
            QIcon(CDSDisplayScheme::GetPixmap(picture)), picture, -1);
    };
    add(MENU_ACCEPT, 5000, 5001, 0x4003004);
    add(MENU_CANCEL, 5002, 5003, 0x4003006);
    add(MENU_DEFAULTS, 5004, 5005, 0x900E012);
    // Accept is the default item.
    menu.SetDefaultItem(MENU_ACCEPT);
}

void CSTMeasurementOptions::OnMenuOption(int option)
{
    switch (option) {
    case MENU_ACCEPT:
        // Accept keeps the edits, which are already written into the parameters.
        SwitchToPrevious(QVariant());
        break;
    case MENU_CANCEL:
        // No time-out: the changes are thrown away only on an answer.
        if (CJXMessageBox::YesNo(this, CITranslator::Str(5006), CJXMessageBox::BUTTON_YES, 0)
            == CJXMessageBox::BUTTON_YES) {
            RestoreSettings();
            SwitchToPrevious(QVariant());
        }
        break;
    case MENU_DEFAULTS:
        // Defaults switch all three options off and select the routing row again.
        SetDefaults();
        UpdateRows();
        m_pTableWidget->selectRow(ROW_ROUTING);
        break;
    default:
        // Other menu options go to the base window.
        CJXWindow::OnMenuOption(option);
        break;
    }
}

void CSTMeasurementOptions::PaintWidget(QPainter& painter, const QRect& rect)
{
    CJXWindow::PaintWidget(painter, rect);
}
