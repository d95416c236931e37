/*
 * Builds and runs the screen for the current document's seven information texts. setupUi puts a
 * single CJXFileInfoTable into the window, and Init connects the table's selection signal to
 * slotShowHint, which shows the current row's number as a status message. WindowOpen fills the
 * table from ReadHeader; here that returns an empty list, so all rows start empty. Enter, the edit
 * menu item and numeric keys open an editor over the current row, and Clear empties it. Back and
 * the store item pass GetData to SaveHeader before returning, while the leave item returns without
 * storing.
 */
#include "frame/popups/CJXFileInfoWindow.h"

#include "frame/editors/CJXEditorPopup.h"
#include "frame/popups/CJXFileInfoTable.h"
#include "frame/popups/CJXMenu.h"
#include "frame/widgets/CDSDisplayScheme.h"
#include "frame/widgets/CJXWidgetInterface.h"
#include "translate/CITranslator.h"

#include <QAbstractItemView>
#include <QCoreApplication>
#include <QCursor>
#include <QFrame>
#include <QIcon>
#include <QPoint>
#include <QSize>
#include <QString>
#include <QTableWidgetItem>
#include <QVBoxLayout>
#include <QVariant>

void Ui_CJXFileInfoWindow::setupUi(QWidget* CJXFileInfoWindow)
{
    // An object name that was already set is kept.
    if (CJXFileInfoWindow->objectName().isEmpty())
        CJXFileInfoWindow->setObjectName(QStringLiteral("CJXFileInfoWindow"));
    CJXFileInfoWindow->resize(276, 337);
    vboxLayout = new QVBoxLayout(CJXFileInfoWindow);
    vboxLayout->setSpacing(2);
    vboxLayout->setContentsMargins(2, 2, 2, 2);
    vboxLayout->setObjectName(QStringLiteral("vboxLayout"));
    m_pEntryTable = new CJXFileInfoTable(CJXFileInfoWindow);
    m_pEntryTable->setObjectName(QStringLiteral("m_pEntryTable"));
    // The blank cursor hides the mouse pointer over the table.
    m_pEntryTable->setCursor(QCursor(Qt::BlankCursor));
    m_pEntryTable->setContextMenuPolicy(Qt::DefaultContextMenu);
    m_pEntryTable->setAutoFillBackground(false);
    m_pEntryTable->setFrameShape(QFrame::NoFrame);
    m_pEntryTable->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_pEntryTable->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    m_pEntryTable->setAutoScroll(true);
    m_pEntryTable->setSelectionMode(QAbstractItemView::SingleSelection);
    m_pEntryTable->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_pEntryTable->setGridStyle(Qt::NoPen);
    // These counts last only until the table's first Update, which builds seven rows with two
    // columns.
    m_pEntryTable->setRowCount(7);
    m_pEntryTable->setColumnCount(1);
    vboxLayout->addWidget(m_pEntryTable);
    retranslateUi(CJXFileInfoWindow);
    // The window keeps its starting size unless the layout's minimum size hint needs more.
    CJXFileInfoWindow->resize(QSize(276, 337).expandedTo(CJXFileInfoWindow->minimumSizeHint()));
}

void Ui_CJXFileInfoWindow::retranslateUi(QWidget* CJXFileInfoWindow)
{
    CJXFileInfoWindow->setWindowTitle(QCoreApplication::translate("CJXFileInfoWindow", "File Window"));
}

CJXFileInfoWindow::CJXFileInfoWindow(QWidget* parent, Qt::WindowFlags flags)
    : CJXWindow(parent, flags)
{
    Init();
}

CJXFileInfoWindow::~CJXFileInfoWindow()
{
    disconnect(
        m_pEntryTable, &CJXFileInfoTable::signalSelectionChanged, this, &CJXFileInfoWindow::slotShowHint);
}

void CJXFileInfoWindow::Init()
{
    setupUi(this);
    SetBackgroundPixmap(CDSDisplayScheme::GetPixmap(INFO_BACKGROUND_PICTURE));
    m_pEntryTable->setFocus(Qt::OtherFocusReason);
    connect(m_pEntryTable, &CJXFileInfoTable::signalSelectionChanged, this, &CJXFileInfoWindow::slotShowHint);
}

void CJXFileInfoWindow::WindowOpen()
{
    // The table is filled before the base class opens the window, and the title is set afterwards.
    UpdateEntrys();
    m_pEntryTable->setFocus(Qt::OtherFocusReason);
    CJXWindow::WindowOpen();
    OnLanguageChange();
}

void CJXFileInfoWindow::OnLanguageChange()
{
    SetTitle(CITranslator::Str(TEXT_TITLE));
}

void CJXFileInfoWindow::UpdateEntrys()
{
    m_pEntryTable->SetData(ReadHeader());
}

QStringList CJXFileInfoWindow::ReadHeader()
{
    return QStringList();
}

void CJXFileInfoWindow::SaveHeader(QStringList) { }

void CJXFileInfoWindow::slotShowHint()
{
    // The shown number is the row plus FIRST_NUMBER, so row 0 reads as 2.
    ShowMessage(
        CITranslator::Str(TEXT_STATUS).arg(m_pEntryTable->currentRow() + CJXFileInfoTable::FIRST_NUMBER));
}

void CJXFileInfoWindow::EditComment(int key)
{
    CJXEditorPopup popup(this);
    const int row = m_pEntryTable->currentRow();
    // With no current row or no item there, the editor starts empty and nothing is written back.
    QTableWidgetItem* value = m_pEntryTable->item(row, 1);
    QString text = value ? value->text() : QString();
    popup.PlaceOverItem(*m_pEntryTable, value, EDITOR_WIDTH);
    // Only a positive key is sent to the editor as its first press, so the -1 from Enter or the
    // menu sends none.
    if (key > 0)
        CJXWidgetInterface::SendKeyEvent(&popup, key, 1);
    popup.EditText(text, CITranslator::Str(TEXT_EDITOR_TITLE).arg(row + CJXFileInfoTable::FIRST_NUMBER));
    // Stored only when the window is left storing.
    if (value)
        value->setText(text);
}

void CJXFileInfoWindow::InitializeMenu(CJXMenu& menu)
{
    menu.AddItem(MENU_EDIT, CITranslator::Str(TEXT_EDIT), CITranslator::Str(TEXT_EDIT_HINT),
        QIcon(CDSDisplayScheme::GetPixmap(EDIT_PICTURE)), EDIT_PICTURE, 1);
    menu.AddItem(MENU_STORE_AND_LEAVE, CITranslator::Str(TEXT_STORE), CITranslator::Str(TEXT_STORE_HINT),
        QIcon(CDSDisplayScheme::GetPixmap(STORE_PICTURE)), STORE_PICTURE, 2);
    menu.AddItem(MENU_LEAVE, CITranslator::Str(TEXT_LEAVE), CITranslator::Str(TEXT_LEAVE_HINT),
        QIcon(CDSDisplayScheme::GetPixmap(LEAVE_PICTURE)), LEAVE_PICTURE, 3);
}

void CJXFileInfoWindow::OnMenuOption(int id)
{
    switch (id) {
    case MENU_EDIT:
        // A value of -1 starts the editor without a preset key.
        EditComment(-1);
        break;
    case MENU_STORE_AND_LEAVE:
        StoreAndLeave();
        break;
    case MENU_LEAVE:
        // Leaving this way never calls SaveHeader, so edits made in the table are dropped.
        SwitchToPrevious(QVariant());
        break;
    default:
        break;
    }
}

bool CJXFileInfoWindow::OnHardKey(int key)
{
    switch (key) {
    case WIDGET_KEY_ENTER:
        EditComment(-1);
        return true;
    case WIDGET_KEY_BACK:
        StoreAndLeave();
        return true;
    case WIDGET_KEY_CLEAR:
        // Only the table is cleared; the empty text is stored only if the user later leaves
        // storing.
        if (QTableWidgetItem* value = m_pEntryTable->item(m_pEntryTable->currentRow(), 1))
            value->setText(QString());
        return true;
    default:
        return CJXWindow::OnHardKey(key);
    }
}

bool CJXFileInfoWindow::OnNumericKey(int key)
{
    // Every numeric key opens the editor with that key as its first press.
    EditComment(key);
    return true;
}

void CJXFileInfoWindow::StoreAndLeave()
{
    // The base SaveHeader does nothing; a derived screen decides where the values go.
    SaveHeader(m_pEntryTable->GetData());
    SwitchToPrevious(QVariant());
}
