/*
 * The base of every screen: a fixed-size window with a title label, a background picture, the
 * shared status bar and the main menu. WindowOpen connects the window to the application's focus,
 * language, quit, battery and sensor notices and takes over the status bar; WindowClose
 * disconnects the same set and ends any modal children. The slot methods forward those notices to
 * virtual handlers that subclasses override. Hard keys and menu entries go to SwitchTo, which asks
 * CanClose before the window manager changes screen. Opening, replacing or resuming a file, and
 * leaving the program, first ask whether an unsaved document should be saved.
 */
#include "frame/app/CJXWindow.h"

#include "basemodel/CBBusinessSettings.h"
#include "frame/app/CJXApplication.h"
#include "frame/app/CJXControlsApplication.h"
#include "frame/app/CJXHintWidget.h"
#include "frame/app/CJXStatusBarWidget.h"
#include "frame/app/CJXWindowManager.h"
#include "frame/app/CSAApplicationProfile.h"
#include "hardware/CJXHardware.h"
#include "hardware/CJXHardwareUnit.h"
#include "hardware/CJXSystemClock.h"
#include "frame/popups/CJXApplicationDetails.h"
#include "frame/popups/CJXFileController.h"
#include "frame/popups/CJXMenu.h"
#include "frame/popups/CJXMessageBox.h"
#include "frame/popups/CJXModalWindow.h"
#include "frame/widgets/CDSDisplayScheme.h"
#include "frame/widgets/CJXBatteryIcon.h"
#include "frame/widgets/CJXBatteryLabel.h"
#include "translate/CITranslator.h"

#include <QApplication>
#include <QDateTime>
#include <QDebug>
#include <QFile>
#include <QKeyEvent>
#include <QLabel>
#include <QMetaObject>
#include <QPainter>
#include <QTimer>

#include <cstdlib>

namespace {

// One mask serves both Connect and Disconnect, so WindowClose takes away exactly what WindowOpen
// connected.
const int WINDOW_OPEN_MASK = CJXApplication::MASK_FOCUS | CJXApplication::MASK_UNITS_LANGUAGE
    | CJXApplication::MASK_QUIT_SLEEP | CJXApplication::MASK_BATTERY | CJXApplication::MASK_SENSOR;
const int WINDOW_FONT = 10;
const int WINDOW_TITLE_FONT = 265;
const int WINDOW_TITLE_WIDTH = 233;
// A battery hint of the same kind is not shown again within 6 seconds.
const int WINDOW_BATTERY_HINT_REPEAT_MS = 6000;
const int WINDOW_CALLBACK_MS = 10;

// A menu with more items than this hides the battery icon and label.
const int WINDOW_MENU_ITEMS_WITH_BATTERY = 7;

QTime WindowNow()
{
    // Only the time of day of the system clock's current milliseconds is used.
    return QDateTime::fromMSecsSinceEpoch(CJXSystemClock::Instance()->NowMs()).time();
}

// Whether a hint shown at `last` is less than the repeat time away from now.
bool WindowHintIsRecent(const QTime& last, const QTime& now)
{
    // An invalid time, as set in WindowOpen, is never recent. Example: last at 10:00:00.000 and
    // now at 10:00:05.000 is 5000 ms, under 6000, so the hint is skipped; thanks to abs, a clock
    // set back by 5 s counts the same way.
    return last.isValid() && std::abs(last.msecsTo(now)) < WINDOW_BATTERY_HINT_REPEAT_MS;
}

} // namespace

const int CJXWindow::TITLEBAR_MARGIN_LEFT = 2;
bool CJXWindow::s_bDisableExitApplicationQUestion = false;

CJXWindow::CJXWindow(QWidget* parent, Qt::WindowFlags flags)
    : CJXWidget(parent, flags)
{
    setFixedWidth(WINDOW_WIDTH);
    setFixedHeight(WINDOW_HEIGHT);
    setGeometry(0, 0, WINDOW_WIDTH, WINDOW_HEIGHT);
    // Children are kept off a title-high band at the top and an equal band at the bottom.
    setContentsMargins(0, TITLE_HEIGHT, 0, TITLE_HEIGHT);
    m_SchemeBackground = CDSDisplayScheme::GetPixmap(BACKGROUND_PICTURE);
    setFont(CDSDisplayScheme::GetFont(WINDOW_FONT));
    m_pTitleLabel = new QLabel(this, Qt::WindowFlags());
    m_pTitleLabel->setFixedSize(WINDOW_TITLE_WIDTH, TITLE_HEIGHT);
    m_pTitleLabel->move(TITLEBAR_MARGIN_LEFT, 0);
    m_pTitleLabel->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    m_pTitleLabel->setWordWrap(false);
    m_pTitleLabel->setFont(CDSDisplayScheme::GetFont(WINDOW_TITLE_FONT));
}

CJXWindow::~CJXWindow()
{
    // The one status bar moves from window to window; it is not ours to delete.
    if (CJXStatusBarWidget::CheckInstance()) {
        CJXStatusBarWidget* bar = CJXStatusBarWidget::GetInstance();
        if (bar->parentWidget() == this) {
            bar->hide();
            // Without a parent, the bar is not among the children Qt deletes along with this
            // window.
            bar->setParent(nullptr);
        }
    }
}

bool CJXWindow::SwitchTo(int id, QVariant parameter)
{
    // CanClose can refuse the switch; the base class always allows it.
    return CanClose() && CJXWindowManager::SwitchTo(id, parameter);
}

bool CJXWindow::ModalSwitchTo(int id, QVariant parameter)
{
    // Unlike SwitchTo, this makes no CanClose check.
    return CJXWindowManager::ModalSwitchTo(id, parameter);
}

void CJXWindow::OfferPrinterSettings()
{
    // Yes opens the printer settings; any other answer shows an information box instead.
    if (CJXMessageBox::YesNo(this, CITranslator::Str(3068), CJXMessageBox::BUTTON_YES, -1)
        == CJXMessageBox::BUTTON_YES)
        SwitchTo(CJXWindowManager::WINDOW_PRINTER_SETTINGS, QVariant());
    else
        CJXMessageBox::Info(this, CITranslator::Str(2254), -1, false);
}

bool CJXWindow::SwitchToPrevious(QVariant parameter)
{
    return CanClose() && CJXWindowManager::SwitchToPrevious(parameter);
}

void CJXWindow::WindowCreated() { }

void CJXWindow::WindowDestroyed() { }

void CJXWindow::WindowOpen()
{
    if (CJXApplication* app = CJXApplication::GetApp())
        app->Connect(this, WINDOW_OPEN_MASK);
    // The first window opened makes the bar: until a message had made it,
    // the program's first screen showed none.
    {
        CJXStatusBarWidget* bar = CJXStatusBarWidget::GetInstance();
        // Reparenting moves the single bar into this window, whichever window held it before.
        bar->setParent(this, Qt::SubWindow);
        bar->move(0, STATUS_BAR_TOP);
        bar->ShowInfoMessage(CITranslator::Str(TEXT_STATUS_BAR));
        bar->show();
    }
    // Clearing both hint times lets the battery events requested next show at once.
    m_LastEmptyHint = QTime();
    m_LastLowHint = QTime();
    if (CJXHardwareUnit* unit = CJXHardware::GetHardwareUnit())
        unit->SendBatteryLowOrEmptyEvents();
}

void CJXWindow::WindowClose()
{
    if (CJXApplication* app = CJXApplication::GetApp())
        app->Disconnect(this, WINDOW_OPEN_MASK);
    // Modal menus and pop-ups that are still open are ended, so none outlive the closed window.
    RemoveModalChildren();
}

bool CJXWindow::CanOpen()
{
    return true;
}

bool CJXWindow::CanClose()
{
    return true;
}

void CJXWindow::OnLanguageChange() { }

void CJXWindow::OnUnitsChange() { }

void CJXWindow::LimitWidgetSizes() { }

int CJXWindow::GetPrice()
{
    return 100;
}

void CJXWindow::OnFocusChange(QWidget*) { }

void CJXWindow::OnQuitApplication(bool immediately)
{
    // An immediate quit is the application object's own business.
    if (!immediately)
        ExitApplication();
}

CJXMenu* CJXWindow::CreateMenu()
{
    return CJXWindowManager::CreateMenu(this);
}

void CJXWindow::InitializeMenu(CJXMenu&) { }

void CJXWindow::OnMenuOption(int) { }

void CJXWindow::ShowMenu(bool secondForm)
{
    // This is only logged; a second menu is still built and shown.
    if (m_bMenuShown)
        qDebug() << "DANGER! CJXWindow::ShowMenu() called while menu already shown!";
    CJXMenu* menu = CreateMenu();
    if (!menu)
        return;
    // The battery icon and label are handed to the menu before InitializeMenu adds the items, and
    // the item count then decides whether they stay visible.
    auto* icon = new CJXBatteryIcon(this);
    menu->Init();
    CJXBatteryLabel* label = icon ? new CJXBatteryLabel(this) : nullptr;
    if (label)
        menu->AddIcon(label);
    menu->AddIcon(icon);
    menu->AddIcon(CDSDisplayScheme::GetPixmap(CJXSensorApplication::s_bIsBluetoothAllowed
            ? BLUETOOTH_ALLOWED_PICTURE
            : BLUETOOTH_NOT_ALLOWED_PICTURE));
    InitializeMenu(*menu);
    if (menu->GetItemCount() > WINDOW_MENU_ITEMS_WITH_BATTERY) {
        icon->hide();
        if (label)
            label->hide();
    }
    // The menu keeps the device awake on edition 1; afterwards the permission
    // is what it was, so a screen that forbade sleep still forbids it.
    const bool editionOne = CJXHardware::GetDeviceType() == 1;
    const bool allowedBefore = CJXApplication::s_bAllowSleepMode;
    const bool enabledBefore = CJXHardware::IsSleepModeEnabled();
    if (editionOne) {
        CJXApplication::s_bAllowSleepMode = false;
        if (CJXHardware::CheckInstance())
            CJXHardware::DisableSleepMode();
    }
    // m_bMenuShown is set only while Show runs, which the check at the top relies on.
    m_bMenuShown = true;
    const int result = menu->Show(secondForm);
    m_bMenuShown = false;
    if (editionOne) {
        CJXApplication::s_bAllowSleepMode = allowedBefore;
        if (CJXHardware::CheckInstance() && enabledBefore)
            CJXHardware::GetInstance()->EnableSleepMode();
    }
    // The menu is deleted before the choice is handled; a negative result runs nothing.
    delete menu;
    if (result >= 0)
        OnMenu(result);
}

void CJXWindow::OnMenu(int id)
{
    // Standard entries are handled here; any other non-negative id goes to OnMenuOption, the hook
    // for subclasses.
    switch (id) {
    case MENU_FIRST_SCREEN:
        SwitchTo(CJXWindowManager::WINDOW_DIMENSIONS, QVariant());
        break;
    case MENU_SECOND_SCREEN:
        SwitchTo(CJXWindowManager::WINDOW_MEASUREMENT, QVariant());
        break;
    case MENU_THIRD_SCREEN:
        SwitchTo(CJXWindowManager::WINDOW_RESULTS, QVariant());
        break;
    case MENU_FOURTH_SCREEN:
        SwitchTo(CJXWindowManager::WINDOW_SOFT_FOOT, QVariant());
        break;
    case MENU_EXIT:
        ExitApplication();
        break;
    case MENU_SAVE_FILE:
        SwitchTo(CJXWindowManager::WINDOW_FILE_SAVE, QVariant());
        break;
    case MENU_OPEN_FILE:
        OpenFile();
        break;
    case MENU_REPORT:
        SwitchTo(CJXWindowManager::WINDOW_REPORT, QVariant());
        break;
    case MENU_CONFIGURATION:
        SwitchTo(CJXWindowManager::WINDOW_MAIN_CONFIGURATION, QVariant());
        break;
    case MENU_APPLICATION_MANAGER:
        SwitchTo(CJXWindowManager::WINDOW_APPLICATION_MANAGER, QVariant());
        break;
    case MENU_NEW_FILE:
        NewFile();
        break;
    case MENU_RESUME_FILE:
        ResumeFile();
        break;
    case MENU_APPLICATION_DETAILS: {
        // Details are shown only when an application profile exists and names an application.
        if (!CSAApplicationProfile::CheckInstance())
            break;
        QString name = CSAApplicationProfile::GetApplicationName();
        if (name.isEmpty())
            break;
        CJXApplicationDetails details(this);
        details.SetApplication(name);
        details.Show();
        break;
    }
    case MENU_FILE_INFO:
        SwitchTo(CJXWindowManager::WINDOW_FILE_INFO, QVariant());
        break;
    default:
        if (id >= 0)
            OnMenuOption(id);
        break;
    }
}

bool CJXWindow::ExitApplication()
{
    CJXApplication* app = CJXApplication::GetApp();
    CJXFileController* controller = CJXFileController::GetInstance();
    // Without an application or a file controller, or while an earlier call is still asking, this
    // returns true at once without a question.
    if (!app || !controller || s_bDisableExitApplicationQUestion)
        return true;
    // The flag stays set for the whole dialogue and is cleared on every way out, so a quit
    // arriving during a question does not open a second one.
    s_bDisableExitApplicationQUestion = true;
    // An unsaved document is asked about first. Only when that answer allows going on does the
    // program exit, with no further question.
    if (controller->IsModified()) {
        if (AskAboutFileSaving(CITranslator::Str(TEXT_SAVE_BEFORE_EXIT))) {
            app->ExitApplication();
            s_bDisableExitApplicationQUestion = false;
            return true;
        }
        s_bDisableExitApplicationQUestion = false;
        return false;
    }
    // Otherwise the exit question comes, unless the application's flag turns it off.
    if (!CJXApplication::GetExitApplicationQuestionFlag()) {
        // No time-out: a negative one would be the box's default, and the
        // program would leave by itself after it.
        const int answer = CJXMessageBox::YesNo(QApplication::activeWindow(),
            CITranslator::Str(TEXT_EXIT_QUESTION), CJXMessageBox::BUTTON_YES, 0);
        if (answer != CJXMessageBox::BUTTON_YES) {
            s_bDisableExitApplicationQUestion = false;
            return false;
        }
    }
    app->ExitApplication();
    s_bDisableExitApplicationQUestion = false;
    return true;
}

bool CJXWindow::AskAboutFileSaving(const QString& text)
{
    // With an application running, the box belongs to the active window; otherwise it belongs to
    // this one.
    QWidget* parent = CJXApplication::GetApp() ? QApplication::activeWindow() : this;
    int answer = -1;
    {
        // The box is scoped so that it is gone before the save window opens.
        CJXMessageBox box(parent);
        box.AddOption(0, CDSDisplayScheme::GetPixmap(SAVE_PICTURE), CITranslator::Str(TEXT_SAVE), QString());
        box.AddOption(1, CJXMessageBox::IconByButton(CJXMessageBox::BUTTON_NO),
            CITranslator::Str(TEXT_DONT_SAVE), QString());
        box.AddOption(2, CJXMessageBox::IconByButton(CJXMessageBox::BUTTON_CANCEL),
            CITranslator::Str(TEXT_CANCEL), QString());
        box.SetDefaultOption(0);
        box.SetTimeout(CJXMessageBox::DEFAULT_TIMEOUT);
        box.SetText(text);
        box.SetIcon(CJXMessageBox::IconByType(CJXMessageBox::ICON_QUESTION));
        answer = box.Execute();
    }
    // Returns true when the caller may go on: on "Don't save", or on "Save" when the document is
    // no longer modified afterwards. Cancel and any other answer give false.
    if (answer == 0) {
        ModalSwitchTo(CJXWindowManager::WINDOW_FILE_SAVE, QVariant());
        // Leaving the save window without saving keeps the document, as
        // Cancel does: going on would replace work that exists nowhere else.
        CJXFileController* controller = CJXFileController::GetInstance();
        return !controller || !controller->IsModified();
    }
    return answer == 1;
}

void CJXWindow::OpenFile()
{
    CJXFileController* controller = CJXFileController::GetInstance();
    if (!controller || !CJXApplication::GetApp())
        return;
    // An unmodified document goes on at once; otherwise only after AskAboutFileSaving allows it.
    // The switch goes through a 10 ms timer ("1" is the prefix Qt's SLOT macro adds), so it runs
    // from the event loop after this call returns.
    if (!controller->IsModified() || AskAboutFileSaving(CITranslator::Str(TEXT_SAVE_BEFORE_REPLACE)))
        Callback("1slotSwitchToFileOpen()");
}

void CJXWindow::NewFile()
{
    CJXFileController* controller = CJXFileController::GetInstance();
    if (!controller || !CJXApplication::GetApp()) {
        update();
        return;
    }
    // Without changes, and with the autosave matching the saved file, the new document starts
    // without a question.
    if (!controller->IsModified() && controller->CompareAutosaveFileWithSavedOne()) {
        controller->New();
    } else {
        // A refusal returns before update, leaving the screen as it was.
        if (!AskAboutFileSaving(CITranslator::Str(TEXT_SAVE_BEFORE_REPLACE)))
            return;
        controller->New();
    }
    update();
}

void CJXWindow::ResumeFile()
{
    CJXFileController* controller = CJXFileController::GetInstance();
    if (!controller || !CJXApplication::GetApp())
        return;
    if (controller->IsModified()) {
        const QString last = controller->GetLastFileName();
        const QString autosave = controller->GetAutosaveFileName();
        // The autosave is copied aside before the question, since a save there may rewrite it.
        const QString backup = autosave + ".BAK";
        bool backedUp = false;
        if (QFile::exists(autosave))
            backedUp = CJXFileController::CopyFile(autosave, backup);
        if (!AskAboutFileSaving(CITranslator::Str(TEXT_SAVE_BEFORE_REPLACE))) {
            // On Cancel, nothing is resumed and the copy is removed.
            QFile::remove(backup);
            return;
        }
        // Saving in the question may have replaced the state to be resumed.
        controller->SetLastFileName(last);
        // The autosave is put back only if the copy was made; with no autosave there is nothing to
        // restore.
        if (backedUp) {
            CJXFileController::CopyFile(backup, autosave);
            QFile::remove(backup);
        }
    }
    // Reached directly when the document is unmodified.
    CJXControlsApplication::ResumeLastFile();
}

void CJXWindow::slotSwitchToFileOpen()
{
    SwitchTo(CJXWindowManager::WINDOW_FILE_OPEN, QVariant());
}

void CJXWindow::OnSleepMode() { }

void CJXWindow::OnBattery(int status)
{
    const QTime now = WindowNow();
    const bool edition1 = CJXHardware::GetDeviceType() == 1;
    // Bit 1 is checked before bit 2, so an empty battery wins. Each kind has its own 6-second
    // throttle, and edition 1 uses its own texts.
    if (status & 1) {
        if (WindowHintIsRecent(m_LastEmptyHint, now))
            return;
        ShowHintError(
            CITranslator::Str(edition1 ? TEXT_BATTERY_EMPTY_EX : TEXT_BATTERY_EMPTY), BATTERY_HINT_SECONDS);
        m_LastEmptyHint = now;
    } else if (status & 2) {
        if (WindowHintIsRecent(m_LastLowHint, now))
            return;
        ShowHintWarning(
            CITranslator::Str(edition1 ? TEXT_BATTERY_LOW_EX : TEXT_BATTERY_LOW), BATTERY_HINT_SECONDS);
        m_LastLowHint = now;
    }
}

void CJXWindow::OnSensor(long, long, CJXValueSet, bool) { }

void CJXWindow::PaintWidget(QPainter& painter, const QRect& rect)
{
    // Only the repainted rectangle of the background is copied.
    if (!m_SchemeBackground.isNull())
        painter.drawPixmap(rect, m_SchemeBackground, rect);
    if (!m_CentredPicture.isNull())
        painter.drawPixmap((width() - m_CentredPicture.width()) / 2,
            (height() - m_CentredPicture.height()) / 2, m_CentredPicture);
}

void CJXWindow::SetBackgroundPixmap(const QPixmap& pixmap)
{
    // The new centred picture replaces any earlier one; the scheme background stays.
    m_CentredPicture = pixmap;
    update();
}

void CJXWindow::SetTitle(const QString& title)
{
    m_pTitleLabel->setText(title);
}

int CJXWindow::GetCurrentDistanceUnit() const
{
    // Without business settings, this and the two getters below return fixed unit codes.
    CBBusinessSettings* settings = CBBusinessSettings::GetInstance();
    return settings ? int(settings->GetCurrentDistanceUnit()) : 1;
}

int CJXWindow::GetCurrentAngleUnit() const
{
    CBBusinessSettings* settings = CBBusinessSettings::GetInstance();
    return settings ? int(settings->GetCurrentAngleUnit()) : 6;
}

int CJXWindow::GetCurrentTemperatureUnit() const
{
    CBBusinessSettings* settings = CBBusinessSettings::GetInstance();
    return settings ? int(settings->GetCurrentTemperatureUnit()) : 4;
}

void CJXWindow::RemoveModalChildren()
{
    // Active modal menus are ended first with -1. The second loop skips menus, then hides and ends
    // the other modal windows.
    for (CJXMenu* menu : findChildren<CJXMenu*>())
        if (menu->IsModalWindowActive())
            menu->ModalExit(-1);
    for (CJXModalWindow* popup : findChildren<CJXModalWindow*>()) {
        if (qobject_cast<CJXMenu*>(popup))
            continue;
        if (!popup->isHidden())
            popup->hide();
        if (popup->IsModalWindowActive())
            popup->ModalExit(-1);
    }
}

void CJXWindow::ShowHintMessage(const QString& text, int seconds)
{
    CJXHintWidget::ShowMessage(this, text, false, seconds, false);
}

void CJXWindow::ShowHintWarning(const QString& text, int seconds)
{
    CJXHintWidget::ShowWarning(this, text, false, seconds, false);
}

void CJXWindow::ShowHintError(const QString& text, int seconds)
{
    CJXHintWidget::ShowError(this, text, false, seconds, false);
}

void CJXWindow::ShowHintMessage(const QString& text, Qt::Corner corner, int seconds)
{
    CJXHintWidget::ShowMessage(this, text, corner, seconds, false);
}

void CJXWindow::ShowHintWarning(const QString& text, Qt::Corner corner, int seconds)
{
    CJXHintWidget::ShowWarning(this, text, corner, seconds, false);
}

void CJXWindow::ShowHintError(const QString& text, Qt::Corner corner, int seconds)
{
    CJXHintWidget::ShowError(this, text, corner, seconds, false);
}

void CJXWindow::HideHint()
{
    CJXHintWidget::HideMessage();
}

void CJXWindow::ShowMessage(const QString& text)
{
    if (!CJXStatusBarWidget::CheckInstance())
        return;
    CJXStatusBarWidget* bar = CJXStatusBarWidget::GetInstance();
    // Only the window holding the visible bar may write to it, so a window in the background
    // cannot replace the hint.
    if (bar->parentWidget() == this && bar->isVisible())
        CJXStatusBarWidget::ShowMessage(text);
}

void CJXWindow::Callback(const char* slot)
{
    // Uses the default delay of 10 ms.
    Callback(slot, WINDOW_CALLBACK_MS);
}

void CJXWindow::Callback(const char* slot, int ms)
{
    // A single shot with this window as receiver is dropped if the window is deleted before it
    // fires.
    QTimer::singleShot(ms, this, slot);
}

void CJXWindow::keyReleaseEvent(QKeyEvent* event)
{
    // Hidden windows leave keys to QWidget, and so does an unhandled key.
    if (isVisible() && KeyReleaseEventHandler(event))
        event->accept();
    else
        QWidget::keyReleaseEvent(event);
}

bool CJXWindow::OnJoystick(int key)
{
    switch (key) {
    case WIDGET_KEY_LEFT:
    case WIDGET_KEY_UP:
        // Left and up move focus backwards through the focus chain; right and down move it
        // forwards.
        focusNextPrevChild(false);
        return true;
    case WIDGET_KEY_RIGHT:
    case WIDGET_KEY_DOWN:
        focusNextPrevChild(true);
        return true;
    default:
        return CJXWidget::OnJoystick(key);
    }
}

bool CJXWindow::OnHardKey(int key)
{
    switch (key) {
    case WIDGET_KEY_FIRST_SCREEN:
        SwitchTo(CJXWindowManager::WINDOW_DIMENSIONS, QVariant());
        return true;
    case WIDGET_KEY_SECOND_SCREEN:
        SwitchTo(CJXWindowManager::WINDOW_MEASUREMENT, QVariant());
        return true;
    case WIDGET_KEY_THIRD_SCREEN:
        SwitchTo(CJXWindowManager::WINDOW_RESULTS, QVariant());
        return true;
    case WIDGET_KEY_MENU:
        // The long press of the menu key opens the second form of the menu.
        ShowMenu(false);
        return true;
    case WIDGET_KEY_HARD_LONG_MENU:
        ShowMenu(true);
        return true;
    default:
        return CJXWidget::OnHardKey(key);
    }
}

void CJXWindow::slotFocusChanged(QWidget* a_pWidget)
{
    // The slots only forward to the virtual handlers, so subclasses override the On... methods,
    // not the slots.
    OnFocusChange(a_pWidget);
}

void CJXWindow::slotUnitsChanged()
{
    OnUnitsChange();
}

void CJXWindow::slotLanguageChanged()
{
    OnLanguageChange();
}

void CJXWindow::slotSensorChanged(long a_lInterfaceId, long a_lTaskId, CJXValueSet a_ValueSet, bool a_bDone)
{
    // Sensor values reach OnSensor only while this window is visible and is the active window.
    if (isVisible() && QApplication::activeWindow() == this)
        OnSensor(a_lInterfaceId, a_lTaskId, a_ValueSet, a_bDone);
}

void CJXWindow::slotQuitApplication(bool a_bImmediately)
{
    OnQuitApplication(a_bImmediately);
}

void CJXWindow::slotChangeSleepMode()
{
    OnSleepMode();
}

void CJXWindow::slotBatteryChanged(int a_iBatteryStatus)
{
    OnBattery(a_iBatteryStatus);
}
