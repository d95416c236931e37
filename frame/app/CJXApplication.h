#pragma once

#include <QApplication>
#include <QDateTime>
#include <QString>

class CJXHardwareEventsReceiver;
class CJXWindowManager;

// Base of the application object of every measuring program: brings up the
// profile, display scheme, fonts, palette, hardware, translator and PC link
// (the one the program installed, CJXApplicationLink), hands the hardware
// signals on to windows by a bit mask, and runs the loop.
class CJXApplication : public QApplication {
    Q_OBJECT
public:
    // Bits of the window signal mask of Connect and Disconnect.
    enum : int {
        MASK_FOCUS = 1,
        MASK_UNITS_LANGUAGE = 2,
        MASK_QUIT_SLEEP = 4,
        MASK_BATTERY = 8,
        MASK_SENSOR = 16,
        MASK_PENDRIVE = 32,
        MASK_USB_KEYBOARD = 64,
        MASK_HARD_KEY = 128
    };
    // The PC's request to set date and time.
    enum : unsigned short { DATE_TIME_EVENT = 4061 };

    CJXApplication(int& argc, char** argv);
    CJXApplication(int& argc, char** argv, bool gui);
    ~CJXApplication() override;

    static CJXApplication* GetApp();
    CJXHardwareEventsReceiver* GetHardwareEventsReceiver() const { return m_pHardwareEventsReceiver; }

    void Connect(QObject* receiver, int mask);
    void Disconnect(QObject* receiver, int mask);

    virtual bool Initialize();
    bool Initialize(bool unused);
    virtual bool ExitApplication();
    virtual bool ExitApplicationInteractive();
    virtual bool SaveAllFiles();
    virtual const char* GetInternalName() = 0;
    virtual QString GetDisplayName() = 0;
    virtual const char* GetVersion() = 0;
    virtual int GetVersionNumber() = 0;
    virtual const char* GetBuildDate() = 0;
    virtual const char* GetReleaseState() = 0;
    virtual void OnLanguageChange();
    virtual void OnUnitsChange();
    virtual void SwitchToTheFirstScreen();
    virtual void ClearWindowStackCache();
    virtual bool IsSensorAllowedForMeasurementMethod(int method);
    virtual void ChangeBusinessSettings();
    virtual bool LoadApplicationInitialState(bool resume);
    // Finishes in place what start-up left to run on timers, for the runs
    // that end or draw every screen before the event loop takes over.
    virtual void CompleteStartUp();
    virtual bool PowerDown();
    virtual const char* GetBluetoothMemoryFileName() const;
    virtual void LoadBluetoothMemory();
    virtual void SaveBluetoothMemory();
    virtual void LoadApplicationProfileParameters();
    virtual void DisplayDateTimeWarning() = 0;
    virtual void OfferSensorFirmwareUpdate() = 0;
    virtual void RestartAfterFlashing() = 0;
    virtual void FirmwareUpgradeHandler(int first, int second) = 0;
    virtual CJXWindowManager* GetWindowManager() = 0;

    bool eventFilter(QObject* object, QEvent* event) override;

    static void ApplicationSignalHandler(int signal);
    static QByteArray ApplicationFileLocaleEncoder(const QString& name);
    static QString ApplicationFileLocaleDecoder(const QByteArray& name);
    void SetApplicationSettingsFonts();
    int Execute();

    // Starts the installed program of that internal name in place of this
    // one and ends the process; true, changing nothing, when there is none.
    bool SwitchApplication(QString name);
    // What must be saved and stopped before another program takes over.
    void PrepareToExit();
    // Sets a clock that went back to at most a day behind the last stamp,
    // and notices a software update.
    void CheckDateTimeSettings();
    // The programs' start-up step after the last document is back; the
    // framework asks nothing about the sensors' firmware here.
    void AskAboutSensorFirmware();

    // The date-and-time stamp written whenever the program leaves or quits.
    static void SaveDateTimeConfiguration();
    // False without a stamp file; a file with another tag leaves `stamp` as it is.
    static bool LoadDateTimeConfiguration(QDateTime& stamp);
    static const char* const UPGRADE_MARKER_FILE;
    // The directories the programs are installed under, in the order tried.
    static const char* const PROGRAM_PREFIXES[2];
    // Wait before the restart or date messages after the clock check; tests lower it.
    int m_iDateTimeMessageDelayMs = 500;
    // Wait before the date warning after the restart message; tests lower it.
    int m_iRestartDateWarningDelayMs = 250;
    static const char* const DATE_TIME_STAMP_FILE;

    static void DisableExitApplicationQuestion(bool disable) { s_bDisableExitApplicationQUestion = disable; }
    static bool GetExitApplicationQuestionFlag() { return s_bDisableExitApplicationQUestion; }

    static bool s_bAllowSleepMode;
    static const char* const BLUETOOTH_MEMORY_FILE_NAME;

    // Wait before the hardware is enabled again after sleep; tests lower it.
    int m_iEnableAfterSleepDelayMs = 1000;

signals:
    void signalFocusChanged(QWidget* a_pWidget);
    void signalUnitsChanged();
    void signalLanguageChanged();

public slots:
    void slotQuitApplication(bool a_bImmediately);
    void slotChangeSleepMode();
    void slotEnableAfterSleepMode();
    void slotPendriveUpgrade(int a_iId1, int a_iId2);
    void slotDisplayDateTimeWarning();
    void slotRestartAfterFlashing();
    void slotRestartAfterFlashingButChangeTheDate();

private:
    void Init();
    void ConnectReceiver();
    void DisconnectReceiver();
    void ConnectMask(QObject* receiver, int mask, bool connecting);

    CJXHardwareEventsReceiver* m_pHardwareEventsReceiver = nullptr;

    static bool s_bDisableExitApplicationQUestion;
};
