/*
 * Application base for the measuring programs. It adds an exit question and, at start, an offer of
 * either the last document or its autosaved state. It also shows the firmware-upgrade message and
 * paints a waiting cursor into the frame buffer. Texts come from the translator by number, and
 * each question runs in a timed message box. All instances share one waiting-cursor pixmap, made
 * on first use and freed once the instance count, raised by both constructors, drops back to zero.
 */
#include "frame/app/CJXControlsApplication.h"

#include "hardware/CJXHardware.h"
#include "frame/popups/CJXFileController.h"
#include "frame/popups/CJXMessageBox.h"
#include "translate/CITranslator.h"

#include "frame/widgets/CDSDisplayScheme.h"
#include "frame/widgets/CJXFBPixmap.h"
#include <QApplication>
#include <QFileInfo>

namespace {
const int CONTROLS_SCREEN_WIDTH = 320;
const int CONTROLS_SCREEN_HEIGHT = 240;
const int CONTROLS_EXIT_QUESTION = 2676;
const int CONTROLS_EXIT_OPTION_1 = 2677;
const int CONTROLS_EXIT_OPTION_2 = 2678;
const int CONTROLS_LAST_FILE_QUESTION = 3030;
const int CONTROLS_LAST_FILE_QUESTION_2 = 3031;
const int CONTROLS_LAST_FILE_OPTION_2 = 3032;
const int CONTROLS_LAST_FILE_OPTION_3 = 3033;
const int CONTROLS_RESTORE_FAILED = 1577;
const int CONTROLS_UPGRADE_FRAME = 3114;
const int CONTROLS_UPGRADE_PART_1 = 3115;
const int CONTROLS_UPGRADE_PART_2 = 3116;
} // namespace

// Raised by each constructor and lowered by the destructor; the shared cursor pixmap is kept while
// it stays above zero.
int CJXControlsApplication::s_iInstances = 0;
CJXFBPixmap* CJXControlsApplication::s_pWaitingCursor = nullptr;

CJXControlsApplication::CJXControlsApplication(int& argc, char** argv)
    : CJXSensorApplication(argc, argv)
{
    ++s_iInstances;
}

CJXControlsApplication::CJXControlsApplication(int& argc, char** argv, bool gui)
    : CJXSensorApplication(argc, argv, gui)
{
    ++s_iInstances;
}

CJXControlsApplication::~CJXControlsApplication()
{
    // Only the last instance to go frees the cursor, so the pixmap stays valid for any instance
    // still alive.
    if (--s_iInstances == 0 && s_pWaitingCursor) {
        delete s_pWaitingCursor;
        s_pWaitingCursor = nullptr;
    }
}

void CJXControlsApplication::ShowWaitingCursor()
{
    // Nothing is painted on other device types.
    if (CJXHardware::GetDeviceType() != 1)
        return;
    if (!s_pWaitingCursor)
        s_pWaitingCursor = new CJXFBPixmap(CDSDisplayScheme::GetPixmap(WAITING_CURSOR_PICTURE));
    // Centred on the 320x240 screen: a picture 32 pixels wide starts at x = (320 - 32) / 2 = 144.
    s_pWaitingCursor->Paint((CONTROLS_SCREEN_WIDTH - s_pWaitingCursor->m_iRowLength) / 2,
        (CONTROLS_SCREEN_HEIGHT - s_pWaitingCursor->m_iRowCount) / 2);
}

bool CJXControlsApplication::ExitApplicationInteractive()
{
    // While the question is already on screen the call returns false at once and the program keeps
    // running.
    if (GetExitApplicationQuestionFlag())
        return false;
    // A second request while the question is open must not ask again.
    DisableExitApplicationQuestion(true);
    // Option 1 ends the program and option 2 stays; any answer but 2, the default 1 included, goes
    // on to the base exit.
    int answer = 1;
    {
        // The box lives only in this block, so it is gone before the question is enabled again and
        // before the base exit runs.
        CJXMessageBox box(QApplication::activeWindow());
        box.SetText(CITranslator::Str(CONTROLS_EXIT_QUESTION));
        box.SetIcon(CJXMessageBox::IconByType(CJXMessageBox::ICON_STOP));
        box.AddOption(1, CJXMessageBox::IconByButton(CJXMessageBox::BUTTON_OK),
            CITranslator::Str(CONTROLS_EXIT_OPTION_1), "");
        box.AddOption(2, CJXMessageBox::IconByButton(CJXMessageBox::EButton(4)),
            CITranslator::Str(CONTROLS_EXIT_OPTION_2), "");
        box.SetTimeout(CJXMessageBox::DEFAULT_TIMEOUT);
        box.SetDefaultOption(1);
        answer = box.Execute();
    }
    DisableExitApplicationQuestion(false);
    if (answer == 2)
        return false;
    return CJXApplication::ExitApplicationInteractive();
}

bool CJXControlsApplication::ResumeLastFileOrLoadOnly(bool resume)
{
    CJXFileController* controller = CJXFileController::GetInstance();
    // Without a file controller nothing can be offered or restored.
    if (!controller)
        return false;
    const QString name = controller->GetLastFileName();
    // The question is asked only when a last document is known and the autosaved state differs
    // from its saved copy; otherwise the flow goes straight to the restore step.
    if (!name.isEmpty() && !controller->CompareAutosaveFileWithSavedOne()) {
        // Without an application object the box gets no parent.
        QWidget* parent = CJXApplication::GetApp() ? QApplication::activeWindow() : nullptr;
        int answer = 2;
        {
            CJXMessageBox box(parent);
            box.SetIcon(CJXMessageBox::IconByType(CJXMessageBox::ICON_QUESTION));
            // The document's base name, in italics, fills the first text: for "/docs/job.v2.dat"
            // it is "job.v2".
            const QString first
                = CITranslator::Str(CONTROLS_LAST_FILE_QUESTION)
                      .arg(QStringLiteral("<i>%1</i>").arg(QFileInfo(name).completeBaseName()));
            box.SetText(
                QStringLiteral("%1<br><br>%2").arg(first, CITranslator::Str(CONTROLS_LAST_FILE_QUESTION_2)));
            const QString resumeText = CITranslator::Str(CONTROLS_LAST_FILE_OPTION_2);
            const QString loadText = CITranslator::Str(CONTROLS_LAST_FILE_OPTION_3);
            // Answer 2, the default, keeps the autosaved state; answer 3 loads the saved document
            // instead.
            box.AddOption(2, CDSDisplayScheme::GetPixmap(RESUME_AUTOSAVE_PICTURE), resumeText,
                QStringLiteral("$%1 %2").arg(RESUME_AUTOSAVE_PICTURE).arg(resumeText));
            box.AddOption(3, CDSDisplayScheme::GetPixmap(LOAD_LAST_FILE_PICTURE), loadText,
                QStringLiteral("$%1 %2").arg(LOAD_LAST_FILE_PICTURE).arg(loadText));
            box.SetDefaultOption(2);
            box.SetTimeout(CJXMessageBox::DEFAULT_TIMEOUT);
            QCoreApplication::processEvents();
            answer = box.Execute();
        }
        // Loading ends the call with the load's result, and an autosave copy of the loaded file is
        // then taken; the autosave restore below is not reached.
        if (answer == 3) {
            const bool loaded = controller->Load(name);
            controller->AutosaveCopyOfExistingFile();
            return loaded;
        }
    }
    // Load-only mode stops here with success and leaves the autosave untouched.
    if (!resume)
        return true;
    // A failed restore is reported in a warning box and gives false.
    if (!controller->RestoreAutosave()) {
        CJXMessageBox::Warn(
            QApplication::activeWindow(), CITranslator::Str(CONTROLS_RESTORE_FAILED), -1, false);
        return false;
    }
    return true;
}

bool CJXControlsApplication::ResumeLastFile()
{
    return ResumeLastFileOrLoadOnly(true);
}

bool CJXControlsApplication::CheckAndLoadLastFile()
{
    // A document that was started fresh is not replaced; false is returned.
    if (CJXFileController::GetJustInitialised())
        return false;
    return ResumeLastFileOrLoadOnly(false);
}

// Both numbers set fill the frame text with both texts. Only the first set fills it with the first
// fixed part and that text. When first is 0 the two fixed parts are shown with a blank line
// between, whatever second is.
void CJXControlsApplication::FirmwareUpgradeHandler(int first, int second)
{
    QString text;
    if (first != 0 && second != 0)
        text = CITranslator::Str(CONTROLS_UPGRADE_FRAME)
                   .arg(CITranslator::Str(first), CITranslator::Str(second));
    else if (first != 0)
        text = CITranslator::Str(CONTROLS_UPGRADE_FRAME)
                   .arg(CITranslator::Str(CONTROLS_UPGRADE_PART_1), CITranslator::Str(first));
    else
        text = QStringLiteral("%1\n\n%2")
                   .arg(CITranslator::Str(CONTROLS_UPGRADE_PART_1),
                       CITranslator::Str(CONTROLS_UPGRADE_PART_2));
    CJXMessageBox::Info(QApplication::activeWindow(), text, -1, false);
}
