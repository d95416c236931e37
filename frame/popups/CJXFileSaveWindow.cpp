/*
 * Saves the current document under a name the user types. When the window opens, a document whose
 * file is found in the list is offered under its own name; otherwise the name editor starts empty
 * for the files directory. SaveUnderName builds the path, asks before replacing an existing file
 * and calls the controller's Save. When the save succeeds, it refreshes the list, returns to the
 * previous screen and shows a hint.
 */
#include "frame/popups/CJXFileSaveWindow.h"

#include "frame/app/CJXHintWidget.h"
#include "frame/popups/CJXFileController.h"
#include "frame/popups/CJXFileTable.h"
#include "frame/popups/CJXMenu.h"
#include "frame/popups/CJXMessageBox.h"
#include "frame/widgets/CDSDisplayScheme.h"
#include "translate/CITranslator.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QIcon>
#include <QTimer>
#include <QVariant>

CJXFileSaveWindow::CJXFileSaveWindow(QWidget* parent, Qt::WindowFlags flags)
    : CJXFileWindow(parent, flags)
{
}

CJXFileSaveWindow::~CJXFileSaveWindow() = default;

void CJXFileSaveWindow::WindowOpen()
{
    CJXFileWindow::WindowOpen();
    CJXFileController* controller = CJXFileController::GetInstance();
    if (!controller)
        return;
    // The editor opens once the window has finished showing.
    const QString current = controller->m_strCurrentFile;
    // SelectFile fails when the current file is not in the list, and then the document is treated
    // as a new file.
    if (!current.isEmpty() && m_pTWFileTable->SelectFile(current))
        QTimer::singleShot(0, this, &CJXFileSaveWindow::slotSaveToSelectedFile);
    else
        QTimer::singleShot(0, this, &CJXFileSaveWindow::slotSaveNewFile);
}

void CJXFileSaveWindow::OnLanguageChange()
{
    SetTitle(CITranslator::Str(TEXT_TITLE));
}

void CJXFileSaveWindow::InitializeMenu(CJXMenu& menu)
{
    menu.AddItem(MENU_MAIN, CITranslator::Str(TEXT_SAVE), CITranslator::Str(TEXT_SAVE_HINT),
        QIcon(CDSDisplayScheme::GetPixmap(SAVE_PICTURE)), SAVE_PICTURE, -1);
    CJXFileWindow::InitializeMenu(menu);
    menu.SetDefaultItem(MENU_MAIN);
}

void CJXFileSaveWindow::OnMenuOption(int id)
{
    if (id == MENU_MAIN)
        slotSaveToSelectedFile();
    else
        CJXFileWindow::OnMenuOption(id);
}

void CJXFileSaveWindow::slotItemActivated(const QFileInfo&)
{
    slotSaveToSelectedFile();
}

void CJXFileSaveWindow::slotSaveToSelectedFile()
{
    QString name;
    QString directory;
    QString extension;
    CJXFileController* controller = CJXFileController::GetInstance();
    QFileInfo file;
    // With a selection, "plan.v1.dat" gives the name "plan.v1" and the extension "dat". Without
    // one, the name starts empty and the directory and extension come from the controller.
    if (m_pTWFileTable->GetSelectedFile(file)) {
        name = file.completeBaseName();
        directory = file.absolutePath();
        extension = file.suffix();
    } else if (controller) {
        directory = controller->GetFilesDirectory();
        extension = controller->GetDataFileExtension();
    }
    // A cancelled edit saves nothing. An edited name is saved beside the selected file, with that
    // file's extension, and the selected file is left as it was.
    if (!EditFileName(name, CITranslator::Str(TEXT_NAME_TITLE), -1) || !controller)
        return;
    SaveUnderName(name, directory, extension);
}

void CJXFileSaveWindow::slotSaveNewFile()
{
    CJXFileController* controller = CJXFileController::GetInstance();
    if (!controller) {
        // The list is refreshed even when nothing was saved.
        UpdateFiles();
        return;
    }
    QString name;
    const QString directory = controller->GetFilesDirectory();
    const QString extension = controller->GetDataFileExtension();
    if (!EditFileName(name, CITranslator::Str(TEXT_NAME_TITLE), -1)) {
        UpdateFiles();
        return;
    }
    SaveUnderName(name, directory, extension);
}

void CJXFileSaveWindow::SaveUnderName(const QString& name, const QString& directory, const QString& extension)
{
    CJXFileController* controller = CJXFileController::GetInstance();
    if (!controller)
        return;
    // The files directory may end with a slash.
    const QString path = QDir::cleanPath(directory + "/" + name + "." + extension);
    if (QFile::exists(path)) {
        // Only a Yes (also the time-out's answer) overwrites: a key that
        // closes the question keeps the user's file.
        // No time-out: the file on disk is replaced only on an answer.
        const int answer = CJXMessageBox::YesNo(
            this, CITranslator::Str(TEXT_OVERWRITE).arg(CJXFileController::BreakableName(name)), CJXMessageBox::BUTTON_YES, 0);
        if (answer != CJXMessageBox::BUTTON_YES)
            return;
    }
    // When the save fails, a warning is shown and the window stays open for another try.
    if (!controller->Save(path)) {
        CJXMessageBox::Warn(this, CITranslator::Str(TEXT_NOT_SAVED), -1, false);
        return;
    }
    // The hint is shown after switching back, so that it appears over the screen that is active by
    // then.
    UpdateFiles();
    SwitchToPrevious(QVariant());
    ShowSavedHint(name);
}

void CJXFileSaveWindow::ShowSavedHint(const QString& name)
{
    // If the active window is not a CJXWindow, no hint is shown.
    auto* window = qobject_cast<CJXWindow*>(QApplication::activeWindow());
    if (!window)
        return;
    CJXHintWidget::ShowMessage(window, CITranslator::Str(TEXT_SAVED).arg(CJXFileController::BreakableName(name)), false, HINT_SECONDS, false);
}
