/*
 * Runs the instrument's Qt application. Construction prepares the environment and creates the
 * hardware events receiver; Initialize then brings up the profile, display scheme, hardware
 * thread, translator and PC link; Execute starts the hardware and enters the event loop. Other
 * objects subscribe to application and device signals by bit mask through Connect and Disconnect,
 * while the receiver's own links to this object drive sleep, quit and pendrive upgrades. Sleep,
 * exit, power-off and program switching each unhook the receiver and disable the hardware in much
 * the same order. A date/time stamp saved on the way out keeps the clock from running backwards at
 * the next start.
 */
#include "frame/app/CJXApplication.h"

#include "common/CJXEvent.h"
#include "common/CJXSingleton.h"
#include "platform/CJXPlatform.h"
#include "devcore/framework/CMDSensorModel.h"
#include "frame/app/CJXApplicationLink.h"
#include "frame/app/CJXScreenGallery.h"
#include "frame/app/CSAApplicationProfile.h"
#include "hardware/CJXHardware.h"
#include "hardware/CJXHardwareEventsReceiver.h"
#include "hardware/CJXHardwareIO.h"
#include "hardware/CJXHardwareUnit.h"
#include "hardware/CJXScreenMirror.h"
#include "hardware/CJXSystemClock.h"
#include "frame/widgets/CDSDisplayScheme.h"
#include "translate/CITranslator.h"

#include <QByteArray>
#include <QColor>
#include <QDataStream>
#include <QDateTime>
#include <QEvent>
#include <QFile>
#include <QFont>
#include <QMutexLocker>
#include <QPalette>
#include <QProcess>
#include <QTextCodec>
#include <QtGlobal>
#include <QTimer>
#include <QWidget>

#include <cerrno>
#include <climits>
#include <csignal>
#include <cstdlib>
#include <cstring>

#include <fcntl.h>
#include <unistd.h>

namespace {

// LED mask passed to SetLedsOff each time the screen is blanked for sleep, exit or power-off.
const int APPLICATION_SLEEP_LEDS = 0x7C;
// Signals that start the splash script and end the process; the handler resets each to its default
// before doing anything else.
const int APPLICATION_FATAL_SIGNALS[] = { SIGSEGV, SIGINT, SIGTERM };

// The stamp file: tag length, tag in UTF-16, Julian day, ms of the day, time spec.
const char* const APPLICATION_STAMP_TAG = "DATE/TIME";
// Characters in the tag, so its UTF-16 length in the stream is 18 bytes.
const int APPLICATION_STAMP_TAG_LENGTH = 9;
// 4-byte length + 18 tag bytes + 4-byte Julian day + 4-byte milliseconds + 1 spec byte = 31,
// exactly what SaveDateTimeConfiguration writes.
const int APPLICATION_STAMP_SIZE = 31;

// Built when the handlers are installed: the handler itself must not
// allocate. The splash script is started directly, never through a shell:
// the data root in front of its path is the environment's.
char s_applicationSplashPath[PATH_MAX];
char s_applicationSplashArgument[] = "system_error";
char s_applicationSplashShell[] = "/bin/sh";
// argv[0] is the script path itself; Initialize fills that buffer before any handler is installed.
char* s_applicationSplashArgv[] = { s_applicationSplashPath, s_applicationSplashArgument, nullptr };
// A script without an interpreter line, as a shell would run it.
char* s_applicationSplashShellArgv[]
    = { s_applicationSplashShell, s_applicationSplashPath, s_applicationSplashArgument, nullptr };

// The environment before Qt starts a thread: the instrument's window server
// drew one point as one pixel, and every layout assumes it (Qt reads the
// variable when its application is built); TZ is there to be changed in place.
int& ApplicationEnvironment(int& argc)
{
    // An existing non-empty value is kept; only an unset or empty variable gets 72.
    if (qEnvironmentVariableIsEmpty("QT_FONT_DPI"))
        qputenv("QT_FONT_DPI", "72");
    CJXHardwareUnit::KeepTimeZoneVariable();
    // Returning argc lets this run inside the base-class initializer, before QApplication's
    // constructor reads the environment.
    return argc;
}

} // namespace

// When false, slotChangeSleepMode still dims an awake screen but never goes on to put the device
// to sleep.
bool CJXApplication::s_bAllowSleepMode = true;
bool CJXApplication::s_bDisableExitApplicationQUestion = false;
const char* const CJXApplication::BLUETOOTH_MEMORY_FILE_NAME = "/db2/userfiles/configfiles/btmemory.ini";
// Written on every exit and quit path and read back by CheckDateTimeSettings at start-up, always
// through CJXPlatform::Path.
const char* const CJXApplication::DATE_TIME_STAMP_FILE = "/data/lastDateAndTimeStamp.bin";
// Its presence at start-up marks a fresh flash; CheckDateTimeSettings deletes it and schedules a
// restart.
const char* const CJXApplication::UPGRADE_MARKER_FILE = "/data/UPGRADEOK.LOG";
// Tried in this order by SwitchApplication; the first prefix under which the program exists wins.
const char* const CJXApplication::PROGRAM_PREFIXES[2] = { "/data/kantro/app/k4", "/kantro/app/k4" };

// Both constructors prepare the environment first and then create the receiver; the hardware
// itself comes up only in Initialize.
CJXApplication::CJXApplication(int& argc, char** argv)
    : QApplication(ApplicationEnvironment(argc), argv)
{
    Init();
}

CJXApplication::CJXApplication(int& argc, char** argv, bool)
    : QApplication(ApplicationEnvironment(argc), argv)
{
    Init();
}

// Teardown order: the receiver is unhooked from this object and from every window before it goes,
// then the sensor model is deleted, then the hardware is disabled and its thread stopped before
// the singleton is destroyed.
CJXApplication::~CJXApplication()
{
    if (m_pHardwareEventsReceiver) {
        DisconnectReceiver();
        m_pHardwareEventsReceiver->disconnect();
        // Only an unparented receiver is deleted here; one with a Qt parent is left to that
        // parent.
        if (!m_pHardwareEventsReceiver->parent())
            delete m_pHardwareEventsReceiver;
        m_pHardwareEventsReceiver = nullptr;
    }
    CMDSensorModel::DeleteInstance();
    if (CJXHardware::CheckInstance()) {
        CJXHardware* hardware = CJXHardware::GetInstance();
        hardware->EnableAll(false);
        hardware->Enable(false);
        hardware->StopThread();
        CJXSingleton<CJXHardware>::DestroyInstance();
    }
}

void CJXApplication::Init()
{
    if (!m_pHardwareEventsReceiver)
        m_pHardwareEventsReceiver = new CJXHardwareEventsReceiver(this, nullptr);
    // Windows open and close as screens change; with Qt's default, closing the last one would end
    // the event loop.
    QApplication::setQuitOnLastWindowClosed(false);
}

CJXApplication* CJXApplication::GetApp()
{
    // Null when no application exists yet or the running one is not a CJXApplication, so every
    // caller checks.
    return qobject_cast<CJXApplication*>(QCoreApplication::instance());
}

// Each set bit selects table rows: application-level notifications come from this object, device
// notifications from the receiver. MASK_UNITS_LANGUAGE and MASK_QUIT_SLEEP each cover two signals.
// Example: MASK_PENDRIVE | MASK_USB_KEYBOARD touches only the two receiver rows, so the receiver
// object needs slotPendriveChanged(int) and slotUSBKeyboardChanged(int); Qt warns at run time and
// makes no connection for a missing slot.
void CJXApplication::ConnectMask(QObject* receiver, int mask, bool connecting)
{
    if (!receiver)
        return;
    struct Row {
        int bit;
        bool fromReceiver;
        const char* signal;
        const char* slot;
    };
    static const Row rows[] = {
        { MASK_FOCUS, false, SIGNAL(signalFocusChanged(QWidget*)), SLOT(slotFocusChanged(QWidget*)) },
        { MASK_UNITS_LANGUAGE, false, SIGNAL(signalUnitsChanged()), SLOT(slotUnitsChanged()) },
        { MASK_UNITS_LANGUAGE, false, SIGNAL(signalLanguageChanged()), SLOT(slotLanguageChanged()) },
        { MASK_SENSOR, true, SIGNAL(signalSensorChanged(long, long, CJXValueSet, bool)),
            SLOT(slotSensorChanged(long, long, CJXValueSet, bool)) },
        { MASK_BATTERY, true, SIGNAL(signalBatteryChanged(int)), SLOT(slotBatteryChanged(int)) },
        { MASK_PENDRIVE, true, SIGNAL(signalPendriveChanged(int)), SLOT(slotPendriveChanged(int)) },
        { MASK_USB_KEYBOARD, true, SIGNAL(signalUSBKeyboardChanged(int)), SLOT(slotUSBKeyboardChanged(int)) },
        { MASK_QUIT_SLEEP, true, SIGNAL(signalQuitApplication(bool)), SLOT(slotQuitApplication(bool)) },
        { MASK_QUIT_SLEEP, true, SIGNAL(signalChangeSleepMode()), SLOT(slotChangeSleepMode()) },
        { MASK_HARD_KEY, true, SIGNAL(signalHardKeyPressed(int, int)), SLOT(slotHardKeyPressed(int, int)) },
    };
    for (const Row& row : rows) {
        if (!(mask & row.bit))
            continue;
        QObject* sender = this;
        if (row.fromReceiver) {
            // Receiver rows are skipped, not failed, when the receiver no longer exists.
            if (!m_pHardwareEventsReceiver)
                continue;
            sender = m_pHardwareEventsReceiver;
        }
        // Qt does not merge repeated connections here, so connecting the same mask twice delivers
        // each signal twice.
        if (connecting)
            QObject::connect(sender, row.signal, receiver, row.slot);
        else
            QObject::disconnect(sender, row.signal, receiver, row.slot);
    }
}

void CJXApplication::Connect(QObject* receiver, int mask)
{
    ConnectMask(receiver, mask, true);
}

void CJXApplication::Disconnect(QObject* receiver, int mask)
{
    ConnectMask(receiver, mask, false);
}

// These three receiver-to-application links are dropped for sleep and exit, and
// slotEnableAfterSleepMode makes them again.
void CJXApplication::ConnectReceiver()
{
    if (!m_pHardwareEventsReceiver)
        return;
    connect(m_pHardwareEventsReceiver, SIGNAL(signalChangeSleepMode()), this, SLOT(slotChangeSleepMode()));
    connect(m_pHardwareEventsReceiver, SIGNAL(signalQuitApplication(bool)), this,
        SLOT(slotQuitApplication(bool)));
    connect(m_pHardwareEventsReceiver, SIGNAL(signalPendriveUpgrade(int, int)), this,
        SLOT(slotPendriveUpgrade(int, int)));
}

void CJXApplication::DisconnectReceiver()
{
    if (!m_pHardwareEventsReceiver)
        return;
    disconnect(m_pHardwareEventsReceiver, SIGNAL(signalChangeSleepMode()), this, SLOT(slotChangeSleepMode()));
    disconnect(m_pHardwareEventsReceiver, SIGNAL(signalQuitApplication(bool)), this,
        SLOT(slotQuitApplication(bool)));
    disconnect(m_pHardwareEventsReceiver, SIGNAL(signalPendriveUpgrade(int, int)), this,
        SLOT(slotPendriveUpgrade(int, int)));
}

bool CJXApplication::Initialize()
{
    const QStringList args = arguments();
    // args.mid(1) skips the program name. Without -break, the splash path is resolved now, while
    // allocation is still allowed, and only then are the handlers installed, so no handler ever
    // runs with an empty path.
    if (!args.mid(1).contains(QStringLiteral("-break"))) {
        const QByteArray path = CJXPlatform::Path8("/usb/splashcast.sh");
        // qstrncpy always terminates the buffer; a longer path is cut to PATH_MAX-1 bytes.
        qstrncpy(s_applicationSplashPath, path.constData(), sizeof(s_applicationSplashPath));
        for (int sig : APPLICATION_FATAL_SIGNALS)
            std::signal(sig, &CJXApplication::ApplicationSignalHandler);
    }
    return Initialize(false);
}

// Order matters: profile before display scheme and fonts, and hardware initialised before the
// receiver becomes its event target. Profile parameters are loaded before the translator reads the
// language. The first failing step returns false and leaves every later step undone.
bool CJXApplication::Initialize(bool)
{
    // Qt 5 has no file-name hooks: with UTF-8 as the local 8-bit codec every
    // file name is UTF-8 on disk.
    QTextCodec::setCodecForLocale(QTextCodec::codecForName("UTF-8"));

    CSAApplicationProfile* profile = CJXSingleton<CSAApplicationProfile>::GetInstance();
    if (!profile)
        return false;
    // The profile is keyed by the program's internal name.
    profile->Init(QString::fromLatin1(GetInternalName()));
    // Documents, backups and tolerance tables are written into these; a
    // program that cannot make them still starts, and saving then fails.
    CSAApplicationProfile::MakeUserDirectories();

    if (!CDSDisplayScheme::InitScheme())
        return false;
    SetApplicationSettingsFonts();

    QPalette pal = palette();
    // Only the Active group is changed; inactive and disabled highlights keep Qt's defaults.
    pal.setBrush(QPalette::Active, QPalette::HighlightedText, QBrush(Qt::black));
    pal.setBrush(QPalette::Active, QPalette::Highlight, QBrush(QColor("#ffa506")));
    setPalette(pal);

    // A desktop run's stand-in for the frame buffer, before the PC link
    // maps it.
    CJXScreenMirror::InstallForDesktopRun();

    CJXHardware* hardware = CJXHardware::GetInstance();
    if (!hardware)
        return false;
    // Through the thread base: the hardware object's own initialisation.
    CJXHardwareThread* thread = hardware;
    if (!thread->Initialize())
        return false;

    if (m_pHardwareEventsReceiver) {
        // Events from the hardware thread reach the receiver only after this; ConnectReceiver then
        // links it to sleep, quit and upgrade handling.
        hardware->SetJXEventTarget(m_pHardwareEventsReceiver);
        ConnectReceiver();
    }

    LoadApplicationProfileParameters();

    CITranslator::SetRootDataDirectory(CSAApplicationProfile::GetCommonDataDirectory());
    CITranslator* translator = nullptr;
    {
        // Created under the lock if missing, the same way OnLanguageChange does, so the two paths
        // share one instance.
        QMutexLocker lock(&CITranslator::s_LockPrivate);
        if (!CITranslator::s_pInstancePrivate)
            CITranslator::s_pInstancePrivate = new CITranslator(nullptr, nullptr);
        translator = CITranslator::s_pInstancePrivate;
    }
    // A language switched to successfully but stored as not installed (0) is marked installed (1);
    // any other stored value is left as it is.
    if (translator && translator->SetCurrentLanguage(CSAApplicationProfile::GetLanguage())) {
        const QString language = CSAApplicationProfile::GetFullLanguage();
        int installed = -1;
        if (profile->GetLanguageInstalled(language, installed) && installed == 0)
            profile->SetLanguageInstalled(language, 1);
    }

    // An event filter on the application object sees events for every object in the process, which
    // eventFilter uses for date/time requests and focus changes.
    installEventFilter(this);

    // The PC link is optional and starts only if one was installed, rooted at the user directory.
    if (CJXApplicationLink* link = CJXApplicationLink::GetInstalled())
        link->Start(CSAApplicationProfile::GetUserDirectory());
    return true;
}

// Copies the user's power-management timeouts from the profile into the USER_PROFILE row of the
// static table. The live timers are changed only when that profile is the one now in effect.
// Without SYS_SUSPEND_MODE nothing in the table changes.
void CJXApplication::LoadApplicationProfileParameters()
{
    if (!CJXHardware::CheckInstance())
        return;
    CJXHardware* hardware = CJXHardware::GetInstance();
    CJXHardwareUnit* unit = CJXHardware::GetHardwareUnit();
    CSAApplicationProfile* profile
        = CSAApplicationProfile::CheckInstance() ? CSAApplicationProfile::GetInstance() : nullptr;
    int mode = 1;
    if (profile && profile->GetParam("SYS_SUSPEND_MODE", mode)) {
        hardware->SetCurrentPMProfile(mode);
        // Read after SetCurrentPMProfile, so it reflects the mode just applied; another mode still
        // updates the user row but leaves the running timers alone.
        const bool userProfile = hardware->GetCurrentPMProfile() == CJXHardware::USER_PROFILE;
        int seconds = 0;
        if (profile->GetParam("SYS_DEFAULTSCREENDIMPERIOD", seconds)) {
            CJXHardware::s_aPMProfiles[CJXHardware::USER_PROFILE][CJXHardware::STATE_AWAKE]
                = uint32_t(seconds);
            if (userProfile) {
                // The awake period sets both the running timeout and the awake state's time.
                hardware->SetCurrentTimeOut(seconds);
                hardware->SetSleepModeTime(CJXHardware::STATE_AWAKE, uint32_t(seconds));
            }
        }
        if (profile->GetParam("SYS_DEVICESUSPENDAFTER", seconds)) {
            CJXHardware::s_aPMProfiles[CJXHardware::USER_PROFILE][CJXHardware::STATE_DIMMED]
                = uint32_t(seconds);
            if (userProfile)
                hardware->SetSleepModeTime(CJXHardware::STATE_DIMMED, uint32_t(seconds));
        }
        if (profile->GetParam("SYS_DEVICESUSPENDPOWEREDAFTER", seconds)) {
            CJXHardware::s_aPMProfiles[CJXHardware::USER_PROFILE][CJXHardware::STATE_ASLEEP]
                = uint32_t(seconds);
            if (userProfile)
                hardware->SetSleepModeTime(CJXHardware::STATE_ASLEEP, uint32_t(seconds));
        }
    }
    // Unit parameters load whether or not the profile held a suspend mode.
    if (unit)
        unit->LoadParameters();
}

// Restores default handling and forks a child that becomes the splash script with the argument
// system_error. The parent exits with status 1, skipping destructors and atexit handlers.
void CJXApplication::ApplicationSignalHandler(int sig)
{
    for (int fatal : APPLICATION_FATAL_SIGNALS)
        std::signal(fatal, SIG_DFL);
    std::signal(sig, SIG_DFL);
    // Only async-signal-safe calls from here on. The splash outlives the
    // program, started as a background job would be: no input, deaf to the
    // terminal's interrupt, and without the signal mask of this handler.
    if (_Fork() == 0) {
        // Reached only in the child; the parent, and a failed fork, go straight to _exit(1).
        std::signal(SIGINT, SIG_IGN);
        std::signal(SIGQUIT, SIG_IGN);
        sigset_t none;
        sigemptyset(&none);
        // The signal mask survives execve, so without this the script would inherit the signal
        // being handled as blocked.
        sigprocmask(SIG_SETMASK, &none, nullptr);
        const int input = open("/dev/null", O_RDONLY);
        // If descriptor 0 was closed, open returns 0 itself and stdin is already /dev/null; dup2
        // is needed only otherwise.
        if (input >= 0 && input != STDIN_FILENO) {
            dup2(input, STDIN_FILENO);
            close(input);
        }
        execve(s_applicationSplashPath, s_applicationSplashArgv, environ);
        // execve returns only on failure. ENOEXEC means the file is neither a binary nor has an
        // interpreter line, so it is retried under /bin/sh.
        if (errno == ENOEXEC)
            execve(s_applicationSplashShell, s_applicationSplashShellArgv, environ);
        // 127 is the shell's status for a command that could not be run.
        _exit(127);
    }
    _exit(1);
}

QByteArray CJXApplication::ApplicationFileLocaleEncoder(const QString& name)
{
    // Both directions are UTF-8, matching the locale codec set in Initialize(bool).
    return name.toUtf8();
}

QString CJXApplication::ApplicationFileLocaleDecoder(const QByteArray& name)
{
    return QString::fromUtf8(name);
}

void CJXApplication::SetApplicationSettingsFonts()
{
    // Weight 50 is QFont::Normal in Qt 5; at the default 72 DPI set before start-up, 9 points is 9
    // pixels.
    setFont(QFont(QStringLiteral("unicode"), 9, 50, false));
}

// The hardware is enabled and its thread started only here, after Initialize. With -quit, start-up
// completes and the process exits with status 0 without entering the loop. A gallery folder among
// the arguments schedules the screen gallery.
int CJXApplication::Execute()
{
    if (CJXHardware::CheckInstance()) {
        CJXHardware* hardware = CJXHardware::GetInstance();
        hardware->EnableAll(true);
        hardware->Enable(true);
        hardware->StartThread();
    }
    if (arguments().mid(1).contains(QStringLiteral("-quit"))) {
        CompleteStartUp();
        _exit(0);
    }
    const QString gallery = CJXScreenGallery::FolderFromArguments(arguments());
    if (!gallery.isEmpty()) {
        CompleteStartUp();
        auto* screens = new CJXScreenGallery(gallery, CJXScreenGallery::DocumentFromArguments(arguments()),
            CJXScreenGallery::WindowsFromArguments(arguments()), this);
        screens->SetWindowDocuments(CJXScreenGallery::WindowDocumentsFromArguments(arguments()));
        // A zero timeout runs Start from inside exec(), once the loop is running.
        QTimer::singleShot(0, screens, &CJXScreenGallery::Start);
    }
    return exec();
}

bool CJXApplication::eventFilter(QObject* object, QEvent* event)
{
    if (!event)
        return true;
    // Only CJXEvent events carrying DATE_TIME_EVENT are handled. Every event, handled or not,
    // still returns the base filter's result.
    if (event->type() == QEvent::Type(CJXEvent::EVENT_TYPE)
        && static_cast<CJXEvent*>(event)->GetMessageId() == DATE_TIME_EVENT) {
        CJXHardwareUnit* unit = CJXHardware::GetHardwareUnit();
        CJXApplicationLink* link = CJXApplicationLink::GetInstalled();
        if (link) {
            // Taken before the values: they are this request's or a later one's.
            const quint64 request = link->GetDateTimeRequestNumber();
            int zone = 0;
            // The zone changes only when the link holds one that differs from the unit's, and
            // always before the date is set.
            if (unit && link->GetTimeZoneToBeSet(zone) && zone != unit->GetTimeZone())
                unit->SetTimeZone(zone);
            if (unit)
                unit->SetSystemDate(link->GetDateTimeToApply());
            // The PC's answer waits for this.
            link->DateTimeRequestApplied(request);
        }
    } else if (event->type() == QEvent::FocusIn && object && object->isWidgetType()) {
        // A widget gaining focus anywhere is reported to receivers connected with MASK_FOCUS.
        emit signalFocusChanged(static_cast<QWidget*>(object));
    }
    return QApplication::eventFilter(object, event);
}

// Saves the stamp and the profile, blanks the display, detaches and disables the hardware, then
// asks PowerDown. When PowerDown agrees (the version here always does), the PC link closes,
// poweroff runs, the process waits m_iPowerOffWaitMs and exits with status 0. Otherwise the screen
// is shown again and true is returned.
bool CJXApplication::ExitApplication()
{
    SaveDateTimeConfiguration();
    if (!SaveAllFiles())
        return true;
    if (!CJXHardware::CheckInstance())
        return true;
    CJXHardware* hardware = CJXHardware::GetInstance();
    CJXHardwareUnit* unit = CJXHardware::GetHardwareUnit();
    if (unit) {
        unit->BlankScreen(true);
        unit->SetLedsOff(APPLICATION_SLEEP_LEDS);
    }
    if (m_pHardwareEventsReceiver) {
        DisconnectReceiver();
        m_pHardwareEventsReceiver->disconnect();
    }
    // Cleared before disabling, so no further hardware events reach the receiver.
    hardware->SetJXEventTarget(nullptr);
    hardware->EnableAll(false);
    hardware->Enable(false);
    CMDSensorModel::DeleteInstance();
    if (unit)
        unit->SetLedsOff(APPLICATION_SLEEP_LEDS);
    CDSDisplayScheme::RemoveScheme();
    if (PowerDown()) {
        if (unit) {
            unit->BlankScreen(true);
            unit->SetLedsOff(APPLICATION_SLEEP_LEDS);
        }
        // The process ends here without its destructors: the link gives up
        // an upload under way now, which keeps the document it was to replace
        // and leaves no piece behind.
        if (CJXApplicationLink* link = CJXApplicationLink::GetInstalled())
            link->Close();
        // system runs poweroff through /bin/sh and waits for it; the sleep then gives the shutdown
        // time before the process ends.
        if (system("poweroff") == -1) { }
        CJXHardwareThread::MSleep(hardware->m_iPowerOffWaitMs);
        _exit(0);
    }
    if (unit) {
        unit->SetLedsOff(APPLICATION_SLEEP_LEDS);
        unit->BlankScreen(false);
    }
    return true;
}

bool CJXApplication::ExitApplicationInteractive()
{
    return ExitApplication();
}

bool CJXApplication::SaveAllFiles()
{
    // The version here only stores changed profile parameters and always reports success.
    if (CSAApplicationProfile::CheckInstance())
        CSAApplicationProfile::GetInstance()->StoreAllChangedParams();
    return true;
}

// Writes the 31-byte stamp big-endian: the value 18, the nine UTF-16 units of the tag, the Julian
// day, the milliseconds since midnight, and a byte 2. Example: 12:00:00 UTC is written as
// 43200000.
void CJXApplication::SaveDateTimeConfiguration()
{
    QFile file(CJXPlatform::Path(QString::fromLatin1(DATE_TIME_STAMP_FILE)));
    if (file.open(QIODevice::WriteOnly | QIODevice::Truncate)) {
        // Qt 4.2's stream form, written by hand: Qt 5 streams dates differently.
        const QDateTime now = QDateTime::fromMSecsSinceEpoch(CJXSystemClock::Instance()->NowMs(), Qt::UTC);
        QDataStream out(&file);
        out.setByteOrder(QDataStream::BigEndian);
        const QString tag = QString::fromLatin1(APPLICATION_STAMP_TAG);
        out << quint32(tag.size() * 2);
        for (QChar c : tag)
            out << quint16(c.unicode());
        // LoadDateTimeConfiguration reads the final byte but does not check it.
        out << quint32(now.date().toJulianDay()) << quint32(now.time().msecsSinceStartOfDay()) << quint8(2);
        file.close();
    }
    // sync runs even when the file could not be opened, flushing whatever was written before.
    sync();
}

// Returns false only when no stamp file exists. A file that cannot be opened, is short, or holds a
// wrong tag or an out-of-range date returns true with stamp untouched, so callers also check
// stamp.isValid().
bool CJXApplication::LoadDateTimeConfiguration(QDateTime& stamp)
{
    QFile file(CJXPlatform::Path(QString::fromLatin1(DATE_TIME_STAMP_FILE)));
    if (!file.exists())
        return false;
    if (!file.open(QIODevice::ReadOnly))
        return true;
    // The tag's length comes first; anything but the one tag is no stamp.
    const QByteArray bytes = file.read(APPLICATION_STAMP_SIZE);
    // Only the first 31 bytes are read, so a longer file is judged by those alone.
    if (bytes.size() < APPLICATION_STAMP_SIZE)
        return true;
    QDataStream in(bytes);
    in.setByteOrder(QDataStream::BigEndian);
    quint32 tagBytes = 0;
    in >> tagBytes;
    // 18 for the 9-character tag.
    if (tagBytes != quint32(APPLICATION_STAMP_TAG_LENGTH * 2))
        return true;
    QString tag;
    for (int i = 0; i < APPLICATION_STAMP_TAG_LENGTH; ++i) {
        quint16 c = 0;
        in >> c;
        tag.append(QChar(c));
    }
    if (tag != QLatin1String(APPLICATION_STAMP_TAG))
        return true;
    quint32 julianDay = 0;
    quint32 msecs = 0;
    quint8 spec = 0;
    in >> julianDay >> msecs >> spec;
    const QDate date = QDate::fromJulianDay(julianDay);
    // Values of a day or more, e.g. 86400000, and values that turn negative as int give an invalid
    // time, which the check below rejects.
    const QTime time = QTime::fromMSecsSinceStartOfDay(int(msecs));
    // A date no clock of ours can have had would set the clock to it.
    if (in.status() != QDataStream::Ok || !date.isValid() || !time.isValid() || date.year() < 1970
        || date.year() > 9999)
        return true;
    // The stored spec byte plays no part; the stamp is always read as UTC, as it was written.
    stamp = QDateTime(date, time, Qt::UTC);
    return true;
}

void CJXApplication::AskAboutSensorFirmware() { }

// Applies the stored zone, then pulls a clock running more than a day behind the saved stamp
// forward to the stamp minus one day. Failing that, a year of 2006 or earlier becomes 1 January
// 2007 at the same local time of day. Example: stamp at 10:00 on day D, clock at 08:00 on day D-2;
// the limit is 10:00 on D-1, now is earlier, so the clock is set to the limit. Warnings and
// restarts go through delayed slots, so they fire once the event loop runs.
void CJXApplication::CheckDateTimeSettings()
{
    if (!CJXHardware::CheckInstance())
        return;
    CJXHardware* hardware = CJXHardware::GetInstance();
    CJXHardwareUnit* unit = CJXHardware::GetHardwareUnit();
    if (unit) {
        // A stored text that is no zone stays as it is (the user or a PC
        // sets a zone again); the system runs on UTC meanwhile.
        int zone = 0;
        if (unit->ReadTimeZone(zone)) {
            unit->SetTimeZone(zone);
        } else {
            qWarning("The stored time zone cannot be read: the clock runs on UTC");
            CJXHardwareUnit::ApplyTimeZoneFile(QStringLiteral("00"));
        }
    }
    const QDateTime now = QDateTime::fromMSecsSinceEpoch(CJXSystemClock::Instance()->NowMs(), Qt::UTC);
    bool changed = false;
    QDateTime stamp;
    if (LoadDateTimeConfiguration(stamp) && stamp.isValid()) {
        const QDateTime limit = stamp.addDays(-1);
        if (now < limit) {
            if (unit) {
                unit->SetSystemDate(limit.toLocalTime());
                changed = true;
            }
            // The idle counter is reset even when no unit was there to move the clock.
            hardware->ResetIdleTimeCounter();
        }
    }
    // Checked only when the stamp did not already move the clock.
    if (!changed && now.date().year() <= 2006) {
        if (unit) {
            const QDateTime local = now.toLocalTime();
            unit->SetSystemDate(QDateTime(QDate(2007, 1, 1), local.time(), Qt::LocalTime));
            changed = true;
        }
        hardware->ResetIdleTimeCounter();
    }
    const QString marker = CJXPlatform::Path(QString::fromLatin1(UPGRADE_MARKER_FILE));
    if (QFile::exists(marker)) {
        // The marker is removed before the restart is scheduled, so the next start does not
        // restart again.
        QFile::remove(marker);
        if (changed) {
            QTimer::singleShot(
                m_iDateTimeMessageDelayMs, this, SLOT(slotRestartAfterFlashingButChangeTheDate()));
        } else {
            if (CJXHardwareIO* io = CJXHardware::GetHardwareIO())
                io->HardKeysDeviceClose();
            QTimer::singleShot(m_iDateTimeMessageDelayMs, this, SLOT(slotRestartAfterFlashing()));
        }
    } else if (changed) {
        QTimer::singleShot(m_iDateTimeMessageDelayMs, this, SLOT(slotDisplayDateTimeWarning()));
    }
}

// Readies the process to be replaced without powering down. It saves the stamp and the profile,
// detaches and disables the hardware, deletes the sensor model and closes the PC link.
// SwitchApplication calls it just before starting the other program.
void CJXApplication::PrepareToExit()
{
    SaveDateTimeConfiguration();
    // Queued events are handled while the receiver is still connected.
    processEvents();
    if (CJXHardware::CheckInstance()) {
        CJXHardware* hardware = CJXHardware::GetInstance();
        if (m_pHardwareEventsReceiver) {
            DisconnectReceiver();
            m_pHardwareEventsReceiver->disconnect();
        }
        hardware->SetJXEventTarget(nullptr);
        hardware->EnableAll(false);
        hardware->Enable(false);
    }
    SaveAllFiles();
    CMDSensorModel::DeleteInstance();
    if (CJXApplicationLink* link = CJXApplicationLink::GetInstalled())
        link->Close();
}

// Returns true and does nothing when the name is empty, holds anything but ASCII letters, digits,
// _ or -, or names no installed program; otherwise it never returns. Example: name X under a
// mapped prefix P is looked for at PX.exe/k4X.exe and started with PX.exe as its working
// directory.
bool CJXApplication::SwitchApplication(QString name)
{
    if (name.isEmpty())
        return true;
    // The name becomes part of a path: only a program's plain internal name.
    for (const QChar c : name) {
        // isLetterOrNumber alone accepts non-ASCII letters; the < 128 test limits the name to
        // ASCII.
        if (!(c.isLetterOrNumber() && c.unicode() < 128) && c != QLatin1Char('_') && c != QLatin1Char('-'))
            return true;
    }
    QString prefix;
    QString program;
    for (const char* candidate : PROGRAM_PREFIXES) {
        const QString mapped = CJXPlatform::Path(QString::fromLatin1(candidate));
        const QString path = mapped + name + ".exe/k4" + name + ".exe";
        if (QFile::exists(path)) {
            prefix = mapped;
            program = path;
            break;
        }
    }
    if (program.isEmpty())
        return true;
    PrepareToExit();
    // Started without a shell, so that a folder with blanks or quotes stays
    // one argument; both outlive this process.
    const QString folder = prefix + name + ".exe";
    // The splash starts first and gets the new program's splash folder as its argument.
    QProcess::startDetached(CJXPlatform::Path("/usb/splashcast.sh"), { folder + "/data/splash" });
    QProcess::startDetached(program, { "-qws", "-nomouse", "-nokeyboard" }, folder);
    // _exit skips destructors; PrepareToExit has already saved the state and closed the link.
    _exit(0);
}

// Switches the shared translator to the profile's current language, then notifies receivers
// connected with MASK_UNITS_LANGUAGE.
void CJXApplication::OnLanguageChange()
{
    CITranslator* translator = nullptr;
    {
        QMutexLocker lock(&CITranslator::s_LockPrivate);
        if (!CITranslator::s_pInstancePrivate)
            CITranslator::s_pInstancePrivate = new CITranslator(nullptr, nullptr);
        translator = CITranslator::s_pInstancePrivate;
    }
    if (translator)
        translator->SetCurrentLanguage(CSAApplicationProfile::GetLanguage());
    emit signalLanguageChanged();
}

void CJXApplication::OnUnitsChange()
{
    emit signalUnitsChanged();
}

void CJXApplication::SwitchToTheFirstScreen() { }

void CJXApplication::ClearWindowStackCache() { }

bool CJXApplication::IsSensorAllowedForMeasurementMethod(int)
{
    // No sensor is allowed for any measurement method here.
    return false;
}

void CJXApplication::ChangeBusinessSettings() { }

bool CJXApplication::LoadApplicationInitialState(bool)
{
    return true;
}

void CJXApplication::CompleteStartUp() { }

bool CJXApplication::PowerDown()
{
    // Returning true lets ExitApplication power off and slotChangeSleepMode put the hardware to
    // sleep.
    return true;
}

const char* CJXApplication::GetBluetoothMemoryFileName() const
{
    return BLUETOOTH_MEMORY_FILE_NAME;
}

void CJXApplication::LoadBluetoothMemory() { }

void CJXApplication::SaveBluetoothMemory() { }

// Works in two stages. An awake device only dims. From any other state, and only while
// s_bAllowSleepMode holds, it blanks the screen, drops every receiver connection, saves, and
// disables the hardware. If PowerDown agrees, it sleeps, then returns to the initial state and the
// first screen.
void CJXApplication::slotChangeSleepMode()
{
    // Queued events are handled before the sleep state is read.
    processEvents();
    if (!CJXHardware::CheckInstance())
        return;
    CJXHardware* hardware = CJXHardware::GetInstance();
    if (hardware->GetCurrentSleepMode() == CJXHardware::STATE_AWAKE) {
        hardware->DimScreen();
        return;
    }
    if (!s_bAllowSleepMode)
        return;
    CJXHardwareUnit* unit = CJXHardware::GetHardwareUnit();
    if (unit) {
        unit->SetLedsOff(APPLICATION_SLEEP_LEDS);
        unit->BlankScreen(true);
    }
    if (m_pHardwareEventsReceiver) {
        DisconnectReceiver();
        // Windows lose their connections too; they connect again when opened.
        m_pHardwareEventsReceiver->disconnect();
    }
    SaveAllFiles();
    CMDSensorModel::DeleteInstance();
    if (unit)
        unit->SetLedsOff(APPLICATION_SLEEP_LEDS);
    hardware->SetJXEventTarget(nullptr);
    hardware->EnableAll(false);
    hardware->Enable(false);
    if (PowerDown()) {
        hardware->GoToSleepMode(false);
        LoadApplicationInitialState(false);
        ClearWindowStackCache();
        SwitchToTheFirstScreen();
    }
    // Scheduled on every path past the early returns, so hardware disabled above is enabled again
    // even when PowerDown declines.
    QTimer::singleShot(m_iEnableAfterSleepDelayMs, this, SLOT(slotEnableAfterSleepMode()));
}

void CJXApplication::slotEnableAfterSleepMode()
{
    // Only the receiver-to-application links are made again here.
    ConnectReceiver();
    if (CJXHardware::CheckInstance()) {
        CJXHardware* hardware = CJXHardware::GetInstance();
        hardware->SetJXEventTarget(m_pHardwareEventsReceiver);
        hardware->EnableAll(true);
        hardware->Enable(true);
    }
}

void CJXApplication::slotQuitApplication(bool a_bImmediately)
{
    // The stamp is saved on every quit request; only an immediate one goes on to exit.
    SaveDateTimeConfiguration();
    if (a_bImmediately)
        ExitApplicationInteractive();
}

void CJXApplication::slotPendriveUpgrade(int a_iId1, int a_iId2)
{
    FirmwareUpgradeHandler(a_iId1, a_iId2);
}

void CJXApplication::slotDisplayDateTimeWarning()
{
    DisplayDateTimeWarning();
}

void CJXApplication::slotRestartAfterFlashing()
{
    RestartAfterFlashing();
}

void CJXApplication::slotRestartAfterFlashingButChangeTheDate()
{
    RestartAfterFlashing();
    // The date warning follows the restart after a further m_iRestartDateWarningDelayMs.
    QTimer::singleShot(m_iRestartDateWarningDelayMs, this, SLOT(slotDisplayDateTimeWarning()));
}
