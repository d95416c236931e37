/*
 * Turns the file list's choice into a load: the default menu item or an activated row passes the
 * file's absolute path to the controller's Load. A successful load names the document in a hint
 * over the active screen. A failed load shows a warning with only an OK button, and nothing
 * happens without a controller.
 */
#include "frame/popups/CJXFileOpenWindow.h"

#include "frame/app/CJXHintWidget.h"
#include "frame/popups/CJXFileController.h"
#include "frame/popups/CJXFileTable.h"
#include "frame/popups/CJXMenu.h"
#include "frame/popups/CJXMessageBox.h"
#include "frame/widgets/CDSDisplayScheme.h"
#include "translate/CITranslator.h"

#include <QApplication>
#include <QIcon>

CJXFileOpenWindow::CJXFileOpenWindow(QWidget* parent, Qt::WindowFlags flags)
    : CJXFileWindow(parent, flags)
{
}

CJXFileOpenWindow::~CJXFileOpenWindow() = default;

void CJXFileOpenWindow::OnLanguageChange()
{
    SetTitle(CITranslator::Str(TEXT_TITLE));
}

void CJXFileOpenWindow::InitializeMenu(CJXMenu& menu)
{
    menu.AddItem(MENU_MAIN, CITranslator::Str(TEXT_OPEN), CITranslator::Str(TEXT_OPEN_HINT),
        QIcon(CDSDisplayScheme::GetPixmap(OPEN_PICTURE)), OPEN_PICTURE, -1);
    CJXFileWindow::InitializeMenu(menu);
    // Open is the default item, so the menu's default action opens the selected file.
    menu.SetDefaultItem(MENU_MAIN);
}

void CJXFileOpenWindow::OnMenuOption(int id)
{
    if (id != MENU_MAIN) {
        CJXFileWindow::OnMenuOption(id);
        return;
    }
    QFileInfo file;
    // With no selected file, nothing is opened.
    if (m_pTWFileTable->GetSelectedFile(file))
        OpenFile(file.absoluteFilePath());
}

void CJXFileOpenWindow::slotItemActivated(const QFileInfo& a_fileInfo)
{
    OpenFile(a_fileInfo.absoluteFilePath());
}

void CJXFileOpenWindow::OpenFile(const QString& path)
{
    CJXFileController* controller = CJXFileController::GetInstance();
    if (!controller)
        return;
    if (controller->Load(path)) {
        // The hint uses the name without its last extension, so "plan.v1.dat" is shown as
        // "plan.v1".
        ShowMessage(QFileInfo(path).completeBaseName());
        return;
    }
    CJXMessageBox::Show(this, CJXMessageBox::ICON_WARNING, CITranslator::Str(TEXT_NOT_OPENED),
        CJXMessageBox::BUTTON_OK, CJXMessageBox::BUTTON_NONE, CJXMessageBox::BUTTON_NONE, -1, false, false);
}

void CJXFileOpenWindow::ShowMessage(const QString& name)
{
    // If the active window is not a CJXWindow, no hint is shown.
    auto* window = qobject_cast<CJXWindow*>(QApplication::activeWindow());
    if (!window)
        return;
    CJXHintWidget::ShowMessage(window, CITranslator::Str(TEXT_OPENED).arg(CJXFileController::BreakableName(name)), false, HINT_SECONDS, false);
}
