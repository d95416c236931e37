/*
 * Builds the shared file browser: setupUi stacks an arrow label, the CJXFileTable and a second
 * arrow label, and Init adds the skin pictures and connects the table's signals. Opening loads the
 * list from the CJXFileController singleton, shows a status line for the selected row and keeps
 * the arrows in step with the table's scroll bar. Rename, delete and restore go through the
 * controller and then reload the list with UpdateFiles. m_bOpen records whether the window is
 * open, so a delayed focus reclaim does nothing once another screen has taken over.
 */
#include "frame/popups/CJXFileWindow.h"

#include "frame/app/CJXDateTime.h"
#include "frame/editors/CJXEditorPopup.h"
#include "frame/popups/CJXFileController.h"
#include "frame/popups/CJXFileTable.h"
#include "frame/popups/CJXMenu.h"
#include "frame/popups/CJXMessageBox.h"
#include "frame/widgets/CDSDisplayScheme.h"
#include "frame/widgets/CJXWidgetInterface.h"
#include "translate/CITranslator.h"

#include <QApplication>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFrame>
#include <QIcon>
#include <QLabel>
#include <QPoint>
#include <QRect>
#include <QScrollBar>
#include <QSize>
#include <QTableWidgetItem>
#include <QTimer>
#include <QVBoxLayout>
#include <QVariant>

void Ui_CJXFileWindow::setupUi(QWidget* CJXFileWindow)
{
    if (CJXFileWindow->objectName().isEmpty())
        CJXFileWindow->setObjectName(QStringLiteral("CJXFileWindow"));
    // Starting size; the last line of setupUi grows it to at least the layout's minimum size hint.
    CJXFileWindow->resize(276, 337);
    vboxLayout = new QVBoxLayout(CJXFileWindow);
    vboxLayout->setSpacing(2);
    vboxLayout->setContentsMargins(2, 2, 2, 2);
    vboxLayout->setObjectName(QStringLiteral("vboxLayout"));
    m_pLArrowUp = new QLabel(CJXFileWindow);
    m_pLArrowUp->setObjectName(QStringLiteral("m_pLArrowUp"));
    m_pLArrowUp->setAlignment(Qt::AlignHCenter | Qt::AlignVCenter);
    vboxLayout->addWidget(m_pLArrowUp);
    m_pTWFileTable = new CJXFileTable(CJXFileWindow);
    m_pTWFileTable->setObjectName(QStringLiteral("m_pTWFileTable"));
    m_pTWFileTable->setAutoFillBackground(false);
    m_pTWFileTable->setFrameShape(QFrame::NoFrame);
    vboxLayout->addWidget(m_pTWFileTable);
    m_pLArrowDown = new QLabel(CJXFileWindow);
    m_pLArrowDown->setObjectName(QStringLiteral("m_pLArrowDown"));
    m_pLArrowDown->setAlignment(Qt::AlignHCenter | Qt::AlignVCenter);
    vboxLayout->addWidget(m_pLArrowDown);
    // The placeholder texts last until UpdateArrows sets a pixmap, which replaces a QLabel's text.
    retranslateUi(CJXFileWindow);
    CJXFileWindow->resize(QSize(276, 337).expandedTo(CJXFileWindow->minimumSizeHint()));
}

void Ui_CJXFileWindow::retranslateUi(QWidget* CJXFileWindow)
{
    CJXFileWindow->setWindowTitle(QCoreApplication::translate("CJXFileWindow", "File Window"));
    m_pLArrowUp->setText(QCoreApplication::translate("CJXFileWindow", "(up arrow)"));
    m_pLArrowDown->setText(QCoreApplication::translate("CJXFileWindow", "(down arrow)"));
}

CJXFileWindow::CJXFileWindow(QWidget* parent, Qt::WindowFlags flags)
    : CJXWindow(parent, flags)
{
    Init();
}

CJXFileWindow::~CJXFileWindow() = default;

void CJXFileWindow::Init()
{
    setupUi(this);
    SetBackgroundPixmap(CDSDisplayScheme::GetPixmap(FILE_BACKGROUND_PICTURE));
    m_pixArrowUp = CDSDisplayScheme::GetPixmap(ARROW_UP_PICTURE);
    m_pixArrowDown = CDSDisplayScheme::GetPixmap(ARROW_DOWN_PICTURE);
    // The list keeps its place whether an arrow shows or not.
    m_pLArrowUp->setFixedHeight(m_pixArrowUp.height());
    m_pLArrowDown->setFixedHeight(m_pixArrowDown.height());
    // The table emits files, not rows, so the derived screen's slotItemActivated receives the
    // QFileInfo directly.
    connect(m_pTWFileTable, &CJXFileTable::signalItemActivated, this, &CJXFileWindow::slotItemActivated);
    connect(
        m_pTWFileTable, &CJXFileTable::signalSelectionChanged, this, &CJXFileWindow::slotSelectionChanged);
    // The list lays itself out after it was filled: the arrows follow its
    // scrolling, not only the selection.
    if (QScrollBar* bar = m_pTWFileTable->verticalScrollBar()) {
        connect(bar, &QScrollBar::valueChanged, this, [this] { UpdateArrows(); });
        connect(bar, &QScrollBar::rangeChanged, this, [this] { UpdateArrows(); });
    }
}

void CJXFileWindow::WindowOpen()
{
    // Set before the focus timer starts, so slotReclaimFocus can tell the window is still the open
    // one.
    m_bOpen = true;
    // The files are loaded first so the status line at the end has a selection to describe.
    UpdateFiles();
    m_pTWFileTable->setFocus(Qt::OtherFocusReason);
    // A single shot: if the window is still open but inactive when it fires, it takes the
    // activation back.
    QTimer::singleShot(RECLAIM_FOCUS_MS, this, &CJXFileWindow::slotReclaimFocus);
    CJXWindow::WindowOpen();
    // The status bar is the window's only from here on.
    slotSelectionChanged();
}

void CJXFileWindow::WindowClose()
{
    // Cleared before the base class closes, so a pending reclaim finds the window already left.
    m_bOpen = false;
    CJXWindow::WindowClose();
}

void CJXFileWindow::slotReclaimFocus()
{
    // Once the window was left (a quick save takes less than the wait), the
    // activation and the keys belong to the screen shown now: taken back,
    // the keys would act on this window behind it.
    if (m_bOpen && isVisible() && QApplication::activeWindow() != this) {
        activateWindow();
        m_pTWFileTable->setFocus(Qt::OtherFocusReason);
    }
}

void CJXFileWindow::UpdateFiles()
{
    // Without a controller the table keeps its old rows and only the arrows are refreshed.
    if (CJXFileController* controller = CJXFileController::GetInstance()) {
        m_pTWFileTable->SetData(controller->GetFiles());
        // Forces the first row even when SetData kept the old selection, so each reload starts at
        // the top; callers that want another row, such as the rename, select it afterwards.
        m_pTWFileTable->setCurrentCell(0, 0);
    }
    UpdateArrows();
}

void CJXFileWindow::UpdateArrows()
{
    const QScrollBar* bar = m_pTWFileTable->verticalScrollBar();
    if (!bar)
        return;
    // An arrow shows only while the table can scroll further that way. At either end, or when
    // everything fits and minimum equals maximum, the label gets an empty pixmap but keeps its
    // fixed height.
    m_pLArrowUp->setPixmap(bar->value() != bar->minimum() ? m_pixArrowUp : QPixmap());
    m_pLArrowDown->setPixmap(bar->value() != bar->maximum() ? m_pixArrowDown : QPixmap());
}

void CJXFileWindow::slotSelectionChanged()
{
    QFileInfo file;
    // TEXT_STATUS takes four arguments in order: position counted from 1, file count, size text
    // and modification time. For the third of 8 files the first two are 3 and 8.
    if (m_pTWFileTable->GetSelectedFile(file)) {
        ShowMessage(CITranslator::Str(TEXT_STATUS)
                        .arg(QString::number(m_pTWFileTable->currentRow() + 1),
                            QString::number(m_pTWFileTable->GetFileCount()),
                            CJXFileController::FileSizeToString(file.size()),
                            CJXDateTime::ToString(file.lastModified(), false)));
    } else {
        ShowMessage(CITranslator::Str(TEXT_NO_FILES));
    }
    UpdateArrows();
}

bool CJXFileWindow::OnHardKey(int key)
{
    switch (key) {
    case WIDGET_KEY_BACK:
        SwitchToPrevious(QVariant());
        return true;
    case WIDGET_KEY_CLEAR:
        // Clear deletes after the same question as the menu entry.
        DeleteSelectedFile();
        return true;
    default:
        return CJXWindow::OnHardKey(key);
    }
}

bool CJXFileWindow::OnNumericKey(int key)
{
    QFileInfo file;
    // Any digit starts a rename, and the digit goes on as the editor's first key; without a
    // selected file the digit is still consumed.
    if (m_pTWFileTable->GetSelectedFile(file))
        RenameSelectedFile(key);
    return true;
}

void CJXFileWindow::InitializeMenu(CJXMenu& menu)
{
    auto picture = [](long id) { return QIcon(CDSDisplayScheme::GetPixmap(id)); };
    QFileInfo file;
    // Rename and delete are offered only while the current row holds a file.
    if (m_pTWFileTable->GetSelectedFile(file)) {
        menu.AddItem(MENU_RENAME, CITranslator::Str(TEXT_RENAME), CITranslator::Str(TEXT_RENAME_HINT),
            picture(RENAME_PICTURE), RENAME_PICTURE, -1);
        menu.AddItem(MENU_DELETE, CITranslator::Str(TEXT_DELETE), CITranslator::Str(TEXT_DELETE_HINT),
            picture(DELETE_PICTURE), DELETE_PICTURE, -1);
    }
    // The controller answers an empty name when nothing was removed.
    CJXFileController* controller = CJXFileController::GetInstance();
    if (controller && !controller->FileToRestore().isEmpty()) {
        menu.AddItem(MENU_RESTORE, CITranslator::Str(TEXT_RESTORE), CITranslator::Str(TEXT_RESTORE_HINT),
            picture(RESTORE_PICTURE), RESTORE_PICTURE, -1);
    }
    // The sort entry is the parent of two checkable sub-items; the table's other two orders leave
    // both unchecked.
    menu.AddItem(MENU_SORT, CITranslator::Str(TEXT_SORT), CITranslator::Str(TEXT_SORT_HINT),
        picture(SORT_PICTURE), 0, -1);
    const CJXFileTable::ESortOrder order = m_pTWFileTable->GetSortOrder();
    menu.AddCheckableSubItem(MENU_SORT_NEWEST_FIRST, MENU_SORT, CITranslator::Str(TEXT_SORT_NEWEST_FIRST),
        CITranslator::Str(TEXT_SORT_NEWEST_FIRST_HINT), QIcon(),
        order == CJXFileTable::SORT_BY_DATE_REVERSED ? Qt::Checked : Qt::Unchecked, 0, 1);
    menu.AddCheckableSubItem(MENU_SORT_BY_NAME, MENU_SORT, CITranslator::Str(TEXT_SORT_BY_NAME),
        CITranslator::Str(TEXT_SORT_BY_NAME_HINT), QIcon(),
        order == CJXFileTable::SORT_BY_NAME ? Qt::Checked : Qt::Unchecked, 0, 2);
    menu.AddItem(MENU_BACK, CITranslator::Str(TEXT_BACK), CITranslator::Str(TEXT_BACK_HINT),
        picture(BACK_PICTURE), 0, -1);
}

void CJXFileWindow::OnMenuOption(int id)
{
    switch (id) {
    case MENU_RENAME:
        RenameSelectedFile(-1);
        break;
    case MENU_DELETE:
        DeleteSelectedFile();
        break;
    case MENU_RESTORE:
        RestoreFile();
        break;
    case MENU_BACK:
        SwitchToPrevious(QVariant());
        break;
    case MENU_SORT_NEWEST_FIRST:
        m_pTWFileTable->SetSortOrder(CJXFileTable::SORT_BY_DATE_REVERSED);
        break;
    case MENU_SORT_BY_NAME:
        m_pTWFileTable->SetSortOrder(CJXFileTable::SORT_BY_NAME);
        break;
    default:
        break;
    }
}

void CJXFileWindow::RenameSelectedFile(int key)
{
    QFileInfo file;
    CJXFileController* controller = CJXFileController::GetInstance();
    if (!controller || !m_pTWFileTable->GetSelectedFile(file))
        return;
    // The editor starts from the base name; the suffix is kept and added back below.
    QString name = file.completeBaseName();
    QString newPath;
    // Loops until the user cancels or picks a name no existing file has. Each clash shows a
    // message and reopens the editor with the rejected name. Keeping the name unchanged also
    // clashes, because the old file exists.
    for (;;) {
        if (!EditFileName(name, CITranslator::Str(TEXT_RENAME_TITLE), key))
            return;
        // For report.txt renamed to notes, this is the same folder plus /notes.txt.
        newPath = file.absolutePath() + "/" + name + "." + file.suffix();
        if (!QFile::exists(newPath))
            break;
        CJXMessageBox::Info(
            this, CITranslator::Str(TEXT_NAME_EXISTS).arg(CJXFileController::BreakableName(QFileInfo(newPath).completeBaseName())), -1, false);
    }
    // A refused rename shows in the list, which still has the old name.
    controller->RenameFile(file.absoluteFilePath(), newPath);
    // UpdateFiles moves to the first row, so the file is selected again by its new path; if the
    // rename was refused, no row matches and the first row stays current.
    UpdateFiles();
    m_pTWFileTable->SelectFile(newPath);
}

bool CJXFileWindow::EditFileName(QString& name, QString title, int key)
{
    CJXEditorPopup popup(this);
    // The popup lives on the stack for this one edit and is placed over the current row,
    // EDITOR_WIDTH wide.
    popup.PlaceOverItem(*m_pTWFileTable, m_pTWFileTable->currentItem(), EDITOR_WIDTH);
    // Values of zero or below send nothing, such as the -1 that the menu passes.
    if (key > 0)
        CJXWidgetInterface::SendKeyEvent(&popup, key, 1);
    return popup.EditFileName(name, title);
}

void CJXFileWindow::DeleteSelectedFile()
{
    QFileInfo file;
    if (!m_pTWFileTable->GetSelectedFile(file))
        return;
    // The file is removed only on Yes and only when a controller exists; any other answer leaves
    // the list as it is.
    const int answer = CJXMessageBox::YesNo(this,
        CITranslator::Str(TEXT_DELETE_QUESTION).arg(CJXFileController::BreakableName(file.completeBaseName())), CJXMessageBox::BUTTON_NO, -1);
    CJXFileController* controller = CJXFileController::GetInstance();
    if (answer == CJXMessageBox::BUTTON_YES && controller) {
        // A refused removal shows in the list, which still holds the file.
        controller->RemoveFile(file.absoluteFilePath());
        UpdateFiles();
    }
}

void CJXFileWindow::RestoreFile()
{
    if (CJXFileController* controller = CJXFileController::GetInstance()) {
        // An empty name means nothing is waiting to be restored, so no question is asked.
        const QString name = controller->FileToRestore();
        if (!name.isEmpty()) {
            const int answer = CJXMessageBox::YesNo(
                this, CITranslator::Str(TEXT_RESTORE_QUESTION).arg(CJXFileController::BreakableName(name)), CJXMessageBox::BUTTON_NO, -1);
            if (answer == CJXMessageBox::BUTTON_YES)
                controller->RestoreFile();
        }
    }
    // Reloads even when nothing was restored or the answer was no.
    UpdateFiles();
}
