#pragma once

#include <QByteArray>
#include <QMutex>
#include <QObject>
#include <QString>
#include <QThread>

#include <atomic>

class CMDActiveConnectionManager;
class CMDDeviceInterface;

// Firmware of the sensors: the download of a Brixel sensor's firmware file
// over the cable in a thread of its own (boot loader, one line at a time with
// a three-character CRC and an acknowledge per line), the version questions
// around it and the offer of an upgrade, and the operations that prepare,
// start and follow the update of a DORV sensor, which the device layer
// itself carries out. One process-wide instance.
//
// The GUI thread starts the download with UpgradeSensor(), polls
// IsInProgress() and GetProgress(), and may CancelUpgrade() at any time.
class CMSSensorUpgradeController : public QThread {
    Q_OBJECT
public:
    static const char* const UPGRADEFILENMEDBDIR; // "/data/lumvara.upg"
    static const char* const UPGRADEFILENAME; // "/lumvara.upg"
    static const char* const BOOTMODE; // " BOOT M"
    static const char* const APPMODE; // " APPL M"
    static const char* const ERRORMARKER; // "ERR"
    static const char* const DATEMARKER; // "DATE"
    // The guard text a Brixel firmware file carries at characters 8 to 13
    // of its first line; a value of ours until the real files' is known.
    static const char* const SENSORFIRMWAREFILEGURADIAN;
    static const char* const FIRMWARE_DIRECTORY; // "/", the DORV firmware files
    static const int MAXSIZEOFDATA = 255;
    static const int DEDAULTFLUSHTIME = 60;
    static const int DEFAULTGETVERTIME = 200;
    static const int DEFAULTSENSORRESETTIMEOUT = 4500;
    static const int MAXSENSORTIMEOUT = 15000;
    static const int SPEEDOFCONNECTION = 9600;
    static const int DEFAULTGAP = 300;
    static const int PROBINGVALUE = 7;
    static const int SLEEPTIME = 1;
    // Bounds of the repeats that wait for the sensor.
    static const int MAX_VERSION_QUERIES = 3;
    static const int MAX_BOOT_RESETS = 20;
    static const int MAX_DOWNLOAD_RESTARTS = 3;
    static const int MAX_LINE_REPEATS = 4;
    static const char ACK = 0x06;

    // Progress outcomes besides 0 to 100.
    static constexpr double PROGRESS_FAILED = -1.0;
    static constexpr double PROGRESS_STOPPED = -2.0;

    explicit CMSSensorUpgradeController(QObject* parent = nullptr);
    // Stops a running download and waits for it.
    ~CMSSensorUpgradeController() override;

    // The instance, created on first use under s_LockPrivate.
    static CMSSensorUpgradeController* GetInstance();
    // Deletes the instance under s_LockPrivate and clears the pointer.
    static void DeleteInstance();

    void Init();

    // Versions of a firmware file; false when the file is not one.
    static bool GetSensorFirmwareVersionFromFile(const QString& path, int& major, int& minor);
    static bool GetSensorFirmwareVersionFromFile(int& major, int& minor);
    // The version of the sensor on the cable; false when it cannot be asked
    // or gives no usable answer (major 9999 and minor 99 then).
    static bool GetSensorFirmwareFromSensor(int& major, int& minor);
    static bool ResetSensor(QString& answer);
    // True when the sensor runs its application.
    static bool GetSensorInAppMode();
    // Everything the sensor still sends, until it stays silent.
    static QString Flush(CMDActiveConnectionManager& connection);
    static bool CheckingFirmwareVersionInProgress();

    // The readers of outside bytes, apart for their tests.
    // The first line of a firmware file: guard and two hexadecimal versions.
    static bool ParseFirmwareFirstLine(const QString& line, int& major, int& minor);
    // A version answer that begins with ';': the figures around the last '.'
    // before the last "DATE"; -1 and -1 for a short answer or one without.
    static void ParseVersionAnswer(const QString& answer, int& major, int& minor);

    // Starts the download of the firmware file in the worker thread.
    void UpgradeSensor();
    // The download itself (worker thread); the outcome is also the progress.
    bool UpgradeSensor(const QString& path);
    bool IsInProgress() const;
    double GetProgress();
    void ModifyProgress(double value);
    void CancelUpgrade();

    void InitCrc();
    void updateCrc(char byte);
    void updateCrc(const char* data, int length);
    short getCrc();
    void getCrc(char& first, char& second, char& third);

    // DORV sensors.
    void SetFirmwareFilePath();
    QString GetFirmwareFilePath() const { return m_strFirmwareFilePath; }
    QString GetStringAppVersionFromFile();
    QString GetStringBootVersionFromFile();
    QString GetDORVSensorFirmwareFromFile();
    QString GetDORVSensorFirmwareFromSensor();
    bool CheckDORVSensorFirmwareVersionFromFile(const QString& sensorVersion);
    bool IsDORVDeviceChannelAllowed(CMDDeviceInterface* device);
    void AllowDORVBluetoothUpdate(bool allow);
    void BlockDORVBluetooth(bool block);
    bool IsDORVBluetoothUpdateAllowed() const;
    bool IsDORVSensorOnCable();
    bool IsDORVSensorOnBluetooth();
    bool TakeDORVSensorStatus(bool checkChannel);
    void ForceDORVCableConnection();
    int UpgradeDORVSensor(bool force);
    double GetDORVProgress();
    // The numeric application version of a DORV file name (105 for
    // "Dev4815_003_105.upd", 34 for "Dev4815_12_34.upd"); -1 for none.
    static int GetAppVersionNumber(const QString& fileName);

    static CMSSensorUpgradeController* s_pInstancePrivate;
    static QMutex s_LockPrivate;
    static std::atomic<bool> s_bStopUpgradingNow;
    static std::atomic<bool> s_bCheckFirmwareVersionFlag;

    // Waits in milliseconds; tests lower them.
    static std::atomic<int> s_iPauseBeforeDownloadMs; // 4000
    static std::atomic<int> s_iPauseBetweenResetsMs; // SLEEPTIME s
    static std::atomic<int> s_iPauseAfterPortPowerMs; // 2000
    static std::atomic<int> s_iPauseAfterDownloadCommandMs; // SLEEPTIME s
    static std::atomic<int> s_iSettleMs; // DEFAULTGAP
    static std::atomic<int> s_iVersionTimeoutMs; // DEFAULTGETVERTIME
    static std::atomic<int> s_iResetTimeoutMs; // DEFAULTSENSORRESETTIMEOUT
    static std::atomic<int> s_iLineTimeoutMs; // MAXSENSORTIMEOUT
    static std::atomic<int> s_iFlushTimeoutMs; // DEDAULTFLUSHTIME

public slots:
    // Offers an upgrade when the sensor on the measurement channel is older
    // than its firmware file.
    void slotCheckSensorFirmware();

protected:
    void run() override;

private:
    // One pass of the download; false with restart set when the sensor
    // refused DOWNLOAD and the download may begin again.
    bool DownloadOnce(const QString& path, bool& restart);
    // The current device when it is a DORV sensor.
    CMDDeviceInterface* CurrentDORVDevice();
    void Offer(int windowId);

    QMutex m_StartMutex;
    QMutex m_ProgressMutex;
    unsigned char m_cCrcLow;
    unsigned char m_cCrcHigh;
    double m_dProgress;
    QString m_strFirmwareFilePath;
    bool m_bBluetoothUpdateAllowed;
    bool m_bBluetoothBlocked;
};
