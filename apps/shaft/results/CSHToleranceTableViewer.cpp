/*
 * Shows the table tolerance of the current coupling as a window: a label row with the coupling
 * type, the tolerance picture and the units, above a CSHToleranceTable with one row per speed.
 * UpdateTable gathers the table's speeds plus the coupling's own speed, sorts them into
 * m_RowSpeeds and adds a row for each, so table row n stands for m_RowSpeeds[n - 1]. Choosing a
 * row by hard key, menu or the table's signalReturnRow sets that speed on the document's coupling
 * after a yes/no question, and switches table tolerance on if needed. Long joystick presses and a
 * menu item step between couplings. A spacer or cardan coupling without a length sends the user to
 * the dimensions window first.
 */
#include "apps/shaft/results/CSHToleranceTableViewer.h"

#include "apps/shaft/results/CSHToleranceTable.h"
#include "apps/shaft/setup/CSHToleranceTablePrintout.h"
#include "apps/shaft/train/CSHTrainController.h"
#include "basemodel/CBValue.h"
#include "common/CJXSingleton.h"
#include "frame/popups/CJXMenu.h"
#include "frame/popups/CJXMessageBox.h"
#include "frame/widgets/CDSDisplayScheme.h"
#include "frame/widgets/CJXWidgetInterface.h"
#include "shaftmodel/measurements/CBTolerance.h"
#include "shaftmodel/measurements/CBToleranceTable.h"
#include "shaftmodel/train/CBBaseCoupling.h"
#include "shaftmodel/train/CBCoupling.h"
#include "shaftmodel/train/CBTrain.h"
#include "shaftmodel/train/CBTrainElement.h"
#include "translate/CITranslator.h"

#include <QApplication>
#include <QColor>
#include <QGridLayout>
#include <QIcon>
#include <QLabel>
#include <QMargins>
#include <QPainter>
#include <QPalette>
#include <QString>
#include <QTimer>
#include <QVariant>

#include <algorithm>
#include <cmath>

namespace {

const int kToleranceViewerHintSeconds = 10;
const long kToleranceViewerBackground = 0x08012005;

// Returns null while no train controller instance exists, and the coupling helpers below then
// return null too.
CSHTrainController* ToleranceViewerTrains()
{
    return CJXSingleton<CSHTrainController>::CheckInstance() ? CJXSingleton<CSHTrainController>::GetInstance() : nullptr;
}

// The coupling whose table is changed (the document's) and the one shown
// (from the rotated view while the view is rotated).
CBCoupling* ToleranceViewerDocumentCoupling()
{
    return ToleranceViewerTrains() ? CSHTrainController::GetCurrentCoupling(CSHTrainController::VIEW_DOCUMENT)
                                   : nullptr;
}

CBCoupling* ToleranceViewerViewCoupling()
{
    return ToleranceViewerTrains() ? CSHTrainController::GetCurrentCoupling(CSHTrainController::VIEW_DRAWN)
                                   : nullptr;
}

QIcon ToleranceViewerIcon(long id)
{
    return QIcon(CDSDisplayScheme::GetPixmap(id));
}

// The speed as a whole number of revolutions, or -1 when undefined.
int ToleranceViewerSpeed(const CBCoupling* coupling)
{
    // Example: 1499.9 gives 1499. The -1 of an undefined speed is treated by UpdateTable, like 0,
    // as no speed.
    const CBValue& speed = coupling->GetRPM();
    if (!speed.IsDefined())
        return -1;
    return int(std::trunc(speed.GetValue()));
}

QString ToleranceViewerUnits(const CBTolerance* tolerance)
{
    const QString first = tolerance->GetFirstValueUnitName();
    const QString second = tolerance->GetSecondValueUnitName();
    // Units are shown in brackets. Both appear only when they differ and the pair stays under 10
    // characters; otherwise the first is shown alone. Example: "[mm][deg]" has 9 characters and is
    // shown whole, while any longer pair falls back to the first unit.
    const QString single = QLatin1Char('[') + first + QLatin1Char(']');
    if (first == second || second.isEmpty())
        return single;
    const QString both = single + QLatin1Char('[') + second + QLatin1Char(']');
    return both.length() < 10 ? both : single;
}

} // namespace

CSHToleranceTableViewer::CSHToleranceTableViewer(QWidget* parent, Qt::WindowFlags flags)
    : CSHWindow(parent, flags)
    , m_pCoupling(nullptr)
{
    setupUi(this);
}

CSHToleranceTableViewer::~CSHToleranceTableViewer() = default;

void CSHToleranceTableViewer::WindowCreated()
{
    CJXWindow::WindowCreated();
    const QColor grey(230, 230, 230);
    // setFixedWidth also sets the minimum widths that SetTableGeometry subtracts when sizing the
    // type name label.
    m_pLCouplingType->setFixedWidth(100);
    m_pLCouplingType->setFont(CDSDisplayScheme::GetFont(265));
    QPalette typePalette = m_pLCouplingType->palette();
    typePalette.setColor(QPalette::Active, QPalette::WindowText, grey);
    m_pLCouplingType->setPalette(typePalette);
    m_pLCouplingTypeName->setAlignment(Qt::AlignHCenter | Qt::AlignVCenter);
    m_pLTolerance->setFixedWidth(17);
    m_pLUnit->setFixedWidth(70);
    m_pLUnit->setAlignment(Qt::AlignRight);
    m_pLUnit->setFont(CDSDisplayScheme::GetFont(9));
    QPalette unitPalette = m_pLUnit->palette();
    unitPalette.setColor(QPalette::Active, QPalette::WindowText, grey);
    m_pLUnit->setPalette(unitPalette);
}

void CSHToleranceTableViewer::WindowOpen()
{
    // The controller's results resolution is updated before the table is filled.
    if (CSHTrainController* trains = ToleranceViewerTrains())
        trains->UpdateResultsResolution();
    // Connections are kept in m_Connections so WindowClose can drop them; each opening adds them
    // anew.
    m_Connections << connect(m_pToleranceTable, &QTableWidget::currentCellChanged, this,
        &CSHToleranceTableViewer::slotUpdateToolbar);
    m_Connections << connect(
        m_pToleranceTable, &CSHToleranceTable::signalReturnRow, this, &CSHToleranceTableViewer::slotChangeRPM);
    // The table starts from the heading row alone, before its geometry and contents are set.
    m_pToleranceTable->InitHeaderRow();
    CJXWindow::WindowOpen();
    SelectCouplingNavigation();
    SetTableGeometry();
    OnLanguageChange();
    UpdateView();
    m_pToleranceTable->setFocus(Qt::OtherFocusReason);
    ShowRotatedViewHint();
}

void CSHToleranceTableViewer::WindowClose()
{
    CJXWindow::WindowClose();
    // Dropping the connections stops the table from driving the toolbar text and speed changes
    // while the window is closed.
    for (const QMetaObject::Connection& connection : m_Connections)
        disconnect(connection);
    m_Connections.clear();
}

void CSHToleranceTableViewer::OnLanguageChange()
{
    CSHTrainController* trains = ToleranceViewerTrains();
    if (trains && trains->IsSelectionTypeAvailable()) {
        const int index = CSHTrainController::GetCurrentCouplingIndex(CSHTrainController::VIEW_DOCUMENT);
        // With an index of 2, index / 2 is 1 and the character is '2'; indices 0 and 1 both give
        // '1'.
        SetTitle(CITranslator::Str(2522).arg(QChar('1' + index / 2)));
    } else {
        SetTitle(CITranslator::Str(2523));
    }
    m_pLCouplingType->setText(CITranslator::Str(2524));
    // UpdateView runs here too, so a language change also rebuilds the table.
    UpdateView();
    CJXWindow::OnLanguageChange();
}

void CSHToleranceTableViewer::UpdateView()
{
    // Reading the table at every speed changes the coupling for a moment.
    CSHTrainController::SaveModifiedState();
    if (ToleranceViewerTrains())
        UpdateTable(ToleranceViewerViewCoupling());
    m_pToleranceTable->setFocus(Qt::OtherFocusReason);
    // The restore pairs with the save above and must follow every change UpdateTable makes.
    CSHTrainController::RestoreModifiedState();
}

int CSHToleranceTableViewer::TableWidth() const
{
    // The width of the screen between the layout's margins.
    const QMargins margins = gridLayout->contentsMargins();
    // Example: with margins of 5 on each side, the table is WINDOW_WIDTH - 10 wide.
    return WINDOW_WIDTH - margins.left() - margins.right();
}

void CSHToleranceTableViewer::SetTableGeometry()
{
    m_pToleranceTable->setFixedSize(TableWidth(), TABLE_HEIGHT);
    // The label row is as wide as the table below it; the type's name
    // takes what the caption, the unit and the mark leave.
    m_pLCouplingTypeName->setFixedWidth(
        TableWidth() - m_pLCouplingType->minimumWidth() - m_pLUnit->minimumWidth() - m_pLTolerance->minimumWidth());
    // Column widths are set after the fixed size, since SetColumnWidths divides the table's
    // current width.
    m_pToleranceTable->SetColumnWidths(FIRST_COLUMN_WIDTH);
    m_pToleranceTable->show();
}

void CSHToleranceTableViewer::ShowTolerancePicture(bool active)
{
    m_pLTolerance->setPixmap(CDSDisplayScheme::GetPixmap(active ? PICTURE_TABLE_ACTIVE : PICTURE_TABLE_INACTIVE));
}

bool CSHToleranceTableViewer::UpdateTable(CBCoupling* coupling)
{
    // Every call starts from the heading row and the current geometry. A null coupling returns
    // false and leaves only the heading.
    SetTableGeometry();
    m_pToleranceTable->InitHeaderRow();
    if (!coupling)
        return false;
    m_pLCouplingTypeName->setText(CBBaseCoupling::GetCouplingTypeName(coupling->GetCouplingType()));
    // The picture and the check mark follow the document's coupling, while the rows are read from
    // the coupling passed in.
    const bool active = IsTableToleranceActive();
    ShowTolerancePicture(active);

    CBTolerance* tolerance = coupling->GetTolerance();
    const int type = tolerance ? tolerance->GetToleranceType() : -1;
    // Only a table tolerance refreshes m_TableSpeeds. For other types the list kept from the last
    // table stays, and its speeds still become rows.
    if (type == CBTolerance::TOLERANCE_TABLE) {
        m_pLUnit->setText(ToleranceViewerUnits(tolerance));
        m_TableSpeeds.clear();
        // Speeds are cut to whole revolutions: 1499.9 becomes 1499.
        if (auto* table = qobject_cast<CBToleranceTable*>(tolerance))
            for (const CBToleranceTable::STableRow& row : table->GetAvailableTableRows())
                m_TableSpeeds << int(std::trunc(row.m_dSpeed));
    } else if (type == CBTolerance::TOLERANCE_MAX_VALUE) {
        // A maximum-value tolerance only adds a translated hint for kToleranceViewerHintSeconds.
        ShowHintMessage(CITranslator::Str(3285), kToleranceViewerHintSeconds);
    }

    // Rows are the positive table speeds, plus the coupling's own speed when it is positive and
    // not yet among them, sorted ascending. Example: table speeds 3000 and 1500 with a coupling
    // speed of 1800 give rows 1500, 1800 and 3000.
    m_RowSpeeds.clear();
    for (int speed : m_TableSpeeds)
        if (speed > 0)
            m_RowSpeeds << speed;
    const int speed = ToleranceViewerSpeed(coupling);
    if (speed > 0 && !m_RowSpeeds.contains(speed))
        m_RowSpeeds << speed;
    m_pCoupling = coupling;
    std::sort(m_RowSpeeds.begin(), m_RowSpeeds.end());

    m_pToleranceTable->setRowCount(m_RowSpeeds.size() + 1);
    for (int rowSpeed : m_RowSpeeds)
        m_pToleranceTable->AddRow(rowSpeed, coupling, active && rowSpeed == speed);

    CreateBackgroundPixmap(coupling);
    SetBackgroundPixmap(m_BackgroundPixmap);
    // The toolbar text is set from whichever row is current after the rows were added.
    slotUpdateToolbar(m_pToleranceTable->currentRow(), 0, 0, 0);
    // The row of the coupling's own speed becomes current. With rows 1500, 1800 and 3000 and a
    // speed of 1800, position 1 selects table row 2.
    const int position = speed > 0 ? m_RowSpeeds.lastIndexOf(speed) : -1;
    if (position >= 0)
        m_pToleranceTable->setCurrentCell(position + 1, 0);
    return true;
}

void CSHToleranceTableViewer::CreateBackgroundPixmap(CBCoupling* coupling)
{
    if (!coupling) {
        m_BackgroundPixmap = QPixmap();
        return;
    }
    // A 310 by 190 transparent pixmap with the scheme's background picture drawn at its top-left
    // corner; a null coupling leaves a null pixmap.
    m_BackgroundPixmap = QPixmap(310, 190);
    m_BackgroundPixmap.fill(Qt::transparent);
    QPainter painter(&m_BackgroundPixmap);
    painter.drawPixmap(0, 0, CDSDisplayScheme::GetPixmap(kToleranceViewerBackground));
}

int CSHToleranceTableViewer::GetSelectedRPM() const
{
    // Table row 0 is the heading, so row n maps to m_RowSpeeds[n - 1]. The heading, or no current
    // row, gives -1.
    const int index = m_pToleranceTable->currentRow() - 1;
    return index >= 0 && index < m_RowSpeeds.size() ? m_RowSpeeds.at(index) : -1;
}

void CSHToleranceTableViewer::slotUpdateToolbar(int, int, int, int)
{
    const int speed = GetSelectedRPM();
    ShowMessage(speed < 0 ? QString() : CITranslator::Str(2525).arg(speed));
}

void CSHToleranceTableViewer::slotChangeRPM(int row)
{
    // Rows outside the data rows, such as the heading, are ignored.
    const int index = row - 1;
    if (index >= 0 && index < m_RowSpeeds.size())
        ChangeRPM(m_RowSpeeds.at(index));
}

void CSHToleranceTableViewer::ChangeRPM(double speed)
{
    // The speed is always set on the document's coupling, even while a rotated view shows another
    // coupling.
    CBCoupling* coupling = ToleranceViewerDocumentCoupling();
    if (!coupling)
        return;
    const QString number = QString::number(speed, 'g');
    // A speed equal to the defined current one only gets an information box and changes nothing.
    if (coupling->GetRPM().IsDefined() && coupling->GetRPM().GetValue() == speed) {
        CJXMessageBox::Info(this, CITranslator::Str(2548).arg(number), -1, false);
        return;
    }
    // No time-out: the speed the user entered is replaced only on an answer.
    if (CJXMessageBox::YesNo(this, CITranslator::Str(2526).arg(number), CJXMessageBox::BUTTON_YES, 0)
        != CJXMessageBox::BUTTON_YES)
        return;
    // The speed is set without an entered text and the check mark moves at once. Turning table
    // tolerance on afterwards also rebuilds the table.
    coupling->SetRPM(speed, QString());
    m_pToleranceTable->MarkCurrentSpeed();
    if (!IsTableToleranceActive())
        ActivateTableTolerance();
}

bool CSHToleranceTableViewer::IsTableToleranceActive() const
{
    CBCoupling* coupling = ToleranceViewerDocumentCoupling();
    // Active means both enabled and of table type on the document's coupling; the check mark and
    // the menu text depend on this.
    return coupling && coupling->IsToleranceEnabled() && coupling->GetTolerance()
        && coupling->GetTolerance()->GetToleranceType() == CBTolerance::TOLERANCE_TABLE;
}

void CSHToleranceTableViewer::ActivateTableTolerance()
{
    if (CBCoupling* coupling = ToleranceViewerDocumentCoupling()) {
        // The type change and the enabling are separate steps, each taken and reported only when
        // needed. The table is rebuilt in every case, even without a coupling.
        if (coupling->GetToleranceType() != CBTolerance::TOLERANCE_TABLE) {
            CSHTrainController::SetToleranceType(coupling, CBTolerance::TOLERANCE_TABLE);
            ShowHintMessage(CITranslator::Str(2664), kToleranceViewerHintSeconds);
        }
        if (!coupling->IsToleranceEnabled())
            coupling->SetToleranceEnabled(true);
        ShowTolerancePicture(IsTableToleranceActive());
    }
    UpdateTable(ToleranceViewerViewCoupling());
}

void CSHToleranceTableViewer::DeactivateTableTolerance()
{
    CBCoupling* coupling = ToleranceViewerDocumentCoupling();
    // Deactivating only disables the tolerance; the type stays table, so activating again needs no
    // type change.
    if (coupling && coupling->IsToleranceEnabled()) {
        coupling->SetToleranceEnabled(false);
        ShowHintMessage(CITranslator::Str(2665), kToleranceViewerHintSeconds);
        ShowTolerancePicture(false);
    }
    UpdateTable(ToleranceViewerViewCoupling());
}

// Returns true when the user is sent to the dimensions window, which happens only for a spacer or
// cardan coupling without a defined length. This window's id goes along as the parameter.
bool CSHToleranceTableViewer::CheckCouplingLength()
{
    CBCoupling* coupling = ToleranceViewerDocumentCoupling();
    if (!coupling)
        return false;
    const int type = coupling->GetCouplingType();
    if (type != CBBaseCoupling::CT_SPACER && type != CBBaseCoupling::CT_CARDAN)
        return false;
    if (coupling->GetCouplingLength().IsDefined())
        return false;
    // The box is shown over the active window when there is one.
    QWidget* active = QApplication::activeWindow();
    CJXMessageBox::Info(active ? active : this,
        tr("Please enter coupling length before switching to another coupling."), kToleranceViewerHintSeconds, false);
    SwitchTo(WINDOW_DIMENSIONS, QVariant(WINDOW_ID));
    return true;
}

void CSHToleranceTableViewer::SteppedToCoupling()
{
    // The navigation is updated before the length check, and the table is rebuilt only when the
    // user stays in this window.
    SelectCouplingNavigation();
    if (CheckCouplingLength())
        return;
    SetTableGeometry();
    UpdateView();
    OnLanguageChange();
}

void CSHToleranceTableViewer::SwitchToNextElement()
{
    CSHTrainController* trains = ToleranceViewerTrains();
    if (!trains || !trains->IsSelectionTypeAvailable())
        return;
    trains->GoToNextElement();
    SteppedToCoupling();
}

void CSHToleranceTableViewer::SwitchToPreviousElement()
{
    CSHTrainController* trains = ToleranceViewerTrains();
    if (!trains || !trains->IsSelectionTypeAvailable())
        return;
    trains->SelectPreviousElementCyclic();
    SteppedToCoupling();
}

bool CSHToleranceTableViewer::OnJoystickLong(int key)
{
    CSHTrainController* trains = ToleranceViewerTrains();
    // Long presses are consumed even when no selection is possible, or when the key is neither of
    // the two long keys.
    if (!trains || !trains->IsSelectionTypeAvailable())
        return true;
    bool previous = key == CJXWidgetInterface::WIDGET_KEY_JOYSTICK_LONG_FIRST;
    const bool next = key == CJXWidgetInterface::WIDGET_KEY_JOYSTICK_LONG_FIRST + 1;
    if (!previous && !next)
        return true;
    // The picture runs the other way while the view is rotated.
    if (trains->IsViewRotated())
        previous = !previous;
    if (previous)
        trains->SelectPreviousElementCyclic();
    else
        trains->SelectNextElementCyclic();
    SteppedToCoupling();
    return true;
}

bool CSHToleranceTableViewer::OnJoystick(int key)
{
    // Keys FIRST + 2 and FIRST + 3 are consumed here without further handling; all other keys go
    // to CJXWindow::OnJoystick.
    if (key == CJXWidgetInterface::WIDGET_KEY_FIRST + 2 || key == CJXWidgetInterface::WIDGET_KEY_FIRST + 3)
        return true;
    return CJXWindow::OnJoystick(key);
}

bool CSHToleranceTableViewer::OnHardKey(int key)
{
    // The first hard key applies the selected row's speed, the same as the default menu item.
    if (key == CJXWidgetInterface::WIDGET_KEY_HARD_FIRST) {
        const int speed = GetSelectedRPM();
        if (speed >= 0)
            ChangeRPM(speed);
        return true;
    }
    if (key == CJXWidgetInterface::WIDGET_KEY_HARD_FIRST + 1) {
        bool number = false;
        // The second hard key returns to the window given as a positive number in this window's
        // parameter, and otherwise to the previous window.
        const int window = GetParameter().toString().toInt(&number);
        if (number && window > 0)
            SwitchTo(window, QVariant());
        else
            SwitchToPrevious(QVariant());
        return true;
    }
    return CSHWindow::OnHardKey(key);
}

void CSHToleranceTableViewer::InitializeMenu(CJXMenu& menu)
{
    // Items show translated texts with pictures from the scheme. "Next coupling" appears only when
    // the document's train has more than one coupling. The table tolerance item offers the
    // opposite of the current state.
    menu.AddItem(MENU_CHANGE_RPM, CITranslator::Str(2515), CITranslator::Str(2516), ToleranceViewerIcon(0x08012003),
        0x08012003, -1);
    menu.AddItem(
        MENU_PRINT, CITranslator::Str(2518), CITranslator::Str(2519), ToleranceViewerIcon(0x04002002), 0x04002002, -1);
    CBTrain* train = CSHTrainController::GetTrain(CSHTrainController::VIEW_DOCUMENT);
    if (train && train->GetNumberOfElements(CBTrainElement::ELEMENT_TYPE_COUPLING) > 1)
        menu.AddItem(MENU_NEXT_COUPLING, CITranslator::Str(1824), CITranslator::Str(1825),
            ToleranceViewerIcon(0x0800901A), 0x0800901A, -1);
    if (IsTableToleranceActive())
        menu.AddItem(MENU_TABLE_TOLERANCE, CITranslator::Str(2661), CITranslator::Str(2662),
            ToleranceViewerIcon(PICTURE_TABLE_INACTIVE), PICTURE_TABLE_INACTIVE, -1);
    else
        menu.AddItem(MENU_TABLE_TOLERANCE, CITranslator::Str(2520), CITranslator::Str(2521),
            ToleranceViewerIcon(PICTURE_TABLE_ACTIVE), PICTURE_TABLE_ACTIVE, -1);
    menu.AddItem(MENU_SETTINGS, CITranslator::Str(2558), CITranslator::Str(2559), ToleranceViewerIcon(0x03000059),
        0x03000059, -1);
    menu.SetDefaultItem(MENU_CHANGE_RPM);
}

void CSHToleranceTableViewer::OnMenuOption(int command)
{
    switch (command) {
    case MENU_CHANGE_RPM: {
        const int speed = GetSelectedRPM();
        if (speed >= 0)
            ChangeRPM(speed);
        return;
    }
    case MENU_PRINT:
        Print();
        return;
    case MENU_NEXT_COUPLING: {
        CSHTrainController* trains = ToleranceViewerTrains();
        // In a rotated view the next coupling on screen is the previous element, matching
        // OnJoystickLong.
        if (trains && trains->IsViewRotated())
            SwitchToPreviousElement();
        else
            SwitchToNextElement();
        return;
    }
    case MENU_TABLE_TOLERANCE:
        if (IsTableToleranceActive())
            DeactivateTableTolerance();
        else
            ActivateTableTolerance();
        return;
    case MENU_SETTINGS:
        // The settings window receives this window's id, as the dimensions window does from
        // CheckCouplingLength.
        SwitchTo(WINDOW_APPLICATION_SETTINGS, QVariant(WINDOW_ID));
        return;
    default:
        CJXWindow::OnMenuOption(command);
    }
}

void CSHToleranceTableViewer::Print()
{
    const CSHToleranceTablePrintout::EOutcome outcome = CSHToleranceTablePrintout::Print(
        this, CSHToleranceTablePrintout::POWER_BLOCK, kToleranceViewerHintSeconds);
    // After a print, one of two finished messages follows after s_iFinishedDelayMs: the internal
    // one for PRINTED_INTERNAL, the general one for PRINTED. Other outcomes show nothing here.
    if (outcome == CSHToleranceTablePrintout::PRINTED || outcome == CSHToleranceTablePrintout::PRINTED_INTERNAL)
        QTimer::singleShot(CSHToleranceTablePrintout::s_iFinishedDelayMs, this,
            outcome == CSHToleranceTablePrintout::PRINTED_INTERNAL ? &CSHToleranceTableViewer::slotShowFinishedMessage
                                                                   : &CSHToleranceTableViewer::ShowFinishedPrintMessage);
}

void CSHToleranceTableViewer::ShowFinishedPrintMessage() { CSHToleranceTablePrintout::ShowFinishedPrintMessage(this); }

void CSHToleranceTableViewer::slotShowFinishedMessage()
{
    CSHToleranceTablePrintout::ShowFinishedInternalMessage(this);
}
