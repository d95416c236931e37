/*
 * Updates sensor firmware in two ways. For the Brixel sensor, a worker thread resets the sensor
 * until its reset reply shows boot mode, sends DOWNLOAD, then sends the firmware file line by
 * line, each line followed by three CRC characters and repeated until the sensor answers ACK. It
 * publishes progress as a percentage or as one of the negative outcome values. Static helpers ask
 * the sensor for its version or reset it, and each opens and closes its own connection on the one
 * cable port. A slot compares the sensor's version with the file's and offers the upgrade window,
 * while the DORV part picks the newest file, checks the channel and Bluetooth permission, and
 * rebuilds the sensor model around that one device before handing the file to the device layer.
 */
#include "devscreens/CMSSensorUpgradeController.h"

#include "common/CJXBTResetManager.h"
#include "common/CJXKorvathenSensor.h"
#include "common/CJXPort.h"
#include "common/CJXSingleton.h"
#include "common/CJXValueSet.h"
#include "common/JXCommonValues.h"
#include "platform/CJXPlatform.h"
#include "devcore/framework/CMDActiveConnectionManager.h"
#include "devcore/framework/CMDCommunicationParameters.h"
#include "devcore/framework/CMDDeviceDescription.h"
#include "devcore/framework/CMDDeviceInterface.h"
#include "devcore/framework/CMDSensorModel.h"
#include "devcore/framework/CMDSerialPort.h"
#include "devcore/vesk/CMDUpdateStatus.h"
#include "devproto/CMDCommon.h"
#include "devproto/CMDStatusSet.h"
#include "devscreens/CMSWindowManager.h"
#include "frame/app/CJXApplication.h"
#include "frame/app/CJXSensorApplication.h"
#include "frame/app/CJXWindowManager.h"
#include "frame/app/CSAApplicationProfile.h"
#include "hardware/CJXHardware.h"
#include "hardware/CJXHardwareEventsReceiver.h"
#include "frame/popups/CJXMessageBox.h"
#include "translate/CITranslator.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMutexLocker>
#include <QStringList>
#include <QTextStream>
#include <QVariant>

#include <cmath>
#include <cstring>

using namespace JXCommonValues;

namespace {

// The one port that every cable exchange here opens, and the port ForceDORVCableConnection looks
// for in device descriptions.
const CJXPort::EPort USC_PORT = CJXPort::PORT_RS232_1;
// Compared with CJXHardware::GetDeviceType() to choose the sensor model's ex mode before a
// download starts.
const int USC_EX_EDITION = 1;
// A sensor that never stops talking must not hold a flush for ever: at
// 9,600 Bd this is about a minute of bytes.
const int USC_MAX_FLUSH_BYTES = 64 * 1024;

// Telegrams in the older sensors' framing, stored as sent.
const char USC_VERSION_REQUEST[] = { 0x00, 0x00, 0x00, 0x01, 0x02, 0x58, 0x76, 0x2B, 0x44, 0x31 };
const char USC_RESET[] = "\x00\x00\x00"
                         "0005+ISAR+1F";
// Given apart because the telegram begins with zero bytes, so strlen would find nothing, and
// sizeof would also count the closing zero.
const int USC_RESET_SIZE = 15;
const char USC_DOWNLOAD[] = "\x00\x00\x00\x09\x02X\x02"
                            "DOWNLOAD{NP";
// Same reason as USC_RESET_SIZE: the leading zero bytes hide the length from strlen, and sizeof
// would count the terminator.
const int USC_DOWNLOAD_SIZE = 18;

// Used for the short version and reset exchanges; s_iSettleMs is read anew on each call, so a
// changed value takes effect from the next open.
CMDCommunicationParameters UscQueryParameters()
{
    return CMDCommunicationParameters(CMSSensorUpgradeController::SPEEDOFCONNECTION,
        CMDCommunicationParameters::PARITY_NONE, 1, 0, false, false, false, false, false,
        CMSSensorUpgradeController::s_iSettleMs, true);
}

// Differs from the query parameters only in a zero settle time and its last flag cleared.
CMDCommunicationParameters UscDownloadParameters()
{
    return CMDCommunicationParameters(CMSSensorUpgradeController::SPEEDOFCONNECTION,
        CMDCommunicationParameters::PARITY_NONE, 1, 0, false, false, false, false, false, 0, false);
}

// Powers the port only after a successful open; on failure it returns false and leaves the power
// as it was.
bool UscOpen(CMDActiveConnectionManager& connection, const CMDCommunicationParameters& parameters)
{
    if (!connection.OpenPort(USC_PORT, parameters, 0, QString(), 0))
        return false;
    connection.SetPortPower(true);
    return true;
}

// Returns the count WriteData reports; callers treat zero or less as an unreachable sensor.
int UscWrite(CMDActiveConnectionManager& connection, const char* data, int length)
{
    return connection.GetSerialPort().WriteData(connection.GetDescriptor(), data, length);
}

// One read; raw holds exactly the bytes read.
int UscRead(CMDActiveConnectionManager& connection, int timeoutMs, QByteArray& raw)
{
    // One byte larger than the MAXSIZEOFDATA passed to ReadData, so a single call returns at most
    // 255 bytes.
    char buffer[CMSSensorUpgradeController::MAXSIZEOFDATA + 1];
    const int count = connection.GetSerialPort().ReadData(
        connection.GetDescriptor(), buffer, CMSSensorUpgradeController::MAXSIZEOFDATA, timeoutMs);
    // A zero or negative count empties raw, so callers must test the count before using raw.at(0).
    raw = count > 0 ? QByteArray(buffer, count) : QByteArray();
    return count;
}

// The text of a read: its bytes up to the first zero byte.
QString UscText(const QByteArray& raw)
{
    // qstrnlen limits the scan to the array's size; a read that starts with a zero byte gives an
    // empty text.
    return QString::fromLatin1(raw.constData(), int(qstrnlen(raw.constData(), uint(raw.size()))));
}

void UscSleep(int ms)
{
    // Zero or negative waits skip the sleep entirely.
    if (ms > 0)
        QThread::msleep(ulong(ms));
}

// Whatever way the download ends, the device layer may close ports again.
class UscInactivationBlock {
public:
    // The flag stays set from construction until the end of the enclosing scope, so it covers the
    // whole download.
    UscInactivationBlock() { CMDActiveConnectionManager::SetInactivateBlock(true); }
    ~UscInactivationBlock() { CMDActiveConnectionManager::SetInactivateBlock(false); }
};

// Closes the port on every way out that has not closed it.
class UscPortCloser {
public:
    explicit UscPortCloser(CMDActiveConnectionManager& connection)
        : m_Connection(connection)
    {
    }
    ~UscPortCloser()
    {
        // IsPortOpen is tested first, so paths that already closed the port do not close it a
        // second time.
        if (m_Connection.IsPortOpen())
            m_Connection.ClosePort();
    }

private:
    CMDActiveConnectionManager& m_Connection;
};

// The DORV file name's version text by the name's length.
QString UscVersionText(const QString& name, bool application)
{
    // Example: "Dev4815_003_105.upd" gives "1.05" as the application version and "0.03" as the
    // boot version; "Dev4815_12_34.upd" gives "0.34" and "0.12"; a name of any other length gives
    // an empty text.
    if (name.length() == 19) {
        const QString digits = name.mid(application ? 12 : 8, 3);
        return QString("%1.%2").arg(digits.left(1), digits.mid(1, 2));
    }
    if (name.length() == 17)
        return QString("0.%1").arg(name.mid(application ? 11 : 8, 2));
    return QString();
}

// Two hexadecimal digits, nothing else (no sign, blank or prefix).
bool UscHexPair(const QString& digits, int& value)
{
    // Each character is checked before toInt, so only the two digits decide: "1f" gives 31, while
    // "+1" or "0x" fails.
    if (digits.length() != 2)
        return false;
    for (const QChar c : digits) {
        if (!((c >= QLatin1Char('0') && c <= QLatin1Char('9')) || (c >= QLatin1Char('a') && c <= QLatin1Char('f'))
                || (c >= QLatin1Char('A') && c <= QLatin1Char('F'))))
            return false;
    }
    value = digits.toInt(nullptr, 16);
    return true;
}

// Decimal digits only, else 0.
int UscDecimal(const QString& digits)
{
    // An empty text gives 0, and so does any non-digit: "07" gives 7, "2a" gives 0.
    if (digits.isEmpty())
        return 0;
    for (const QChar c : digits) {
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            return 0;
    }
    return digits.toInt();
}

} // namespace

const char* const CMSSensorUpgradeController::UPGRADEFILENMEDBDIR = "/data/lumvara.upg";
const char* const CMSSensorUpgradeController::UPGRADEFILENAME = "/lumvara.upg";
const char* const CMSSensorUpgradeController::BOOTMODE = " BOOT M";
const char* const CMSSensorUpgradeController::APPMODE = " APPL M";
const char* const CMSSensorUpgradeController::ERRORMARKER = "ERR";
const char* const CMSSensorUpgradeController::DATEMARKER = "DATE";
const char* const CMSSensorUpgradeController::SENSORFIRMWAREFILEGURADIAN = "LMVFW1";
const char* const CMSSensorUpgradeController::FIRMWARE_DIRECTORY = "/";
constexpr double CMSSensorUpgradeController::PROGRESS_FAILED;
constexpr double CMSSensorUpgradeController::PROGRESS_STOPPED;

CMSSensorUpgradeController* CMSSensorUpgradeController::s_pInstancePrivate = nullptr;
QMutex CMSSensorUpgradeController::s_LockPrivate;
// One flag shared by every instance. CancelUpgrade and the destructor set it, only UpgradeSensor()
// clears it, and the worker reads it between resets, lines and repeats.
std::atomic<bool> CMSSensorUpgradeController::s_bStopUpgradingNow { false };
// Set while slotCheckSensorFirmware's question is open; a re-entered slot clears it and returns.
std::atomic<bool> CMSSensorUpgradeController::s_bCheckFirmwareVersionFlag { false };
std::atomic<int> CMSSensorUpgradeController::s_iPauseBeforeDownloadMs { 4000 };
std::atomic<int> CMSSensorUpgradeController::s_iPauseBetweenResetsMs { SLEEPTIME * 1000 };
std::atomic<int> CMSSensorUpgradeController::s_iPauseAfterPortPowerMs { 2000 };
std::atomic<int> CMSSensorUpgradeController::s_iPauseAfterDownloadCommandMs { SLEEPTIME * 1000 };
std::atomic<int> CMSSensorUpgradeController::s_iSettleMs { DEFAULTGAP };
std::atomic<int> CMSSensorUpgradeController::s_iVersionTimeoutMs { DEFAULTGETVERTIME };
std::atomic<int> CMSSensorUpgradeController::s_iResetTimeoutMs { DEFAULTSENSORRESETTIMEOUT };
std::atomic<int> CMSSensorUpgradeController::s_iLineTimeoutMs { MAXSENSORTIMEOUT };
std::atomic<int> CMSSensorUpgradeController::s_iFlushTimeoutMs { DEDAULTFLUSHTIME };

CMSSensorUpgradeController::CMSSensorUpgradeController(QObject* parent)
    : QThread(parent)
    , m_cCrcLow(0)
    , m_cCrcHigh(0)
    , m_dProgress(0.0)
    , m_bBluetoothUpdateAllowed(false)
    , m_bBluetoothBlocked(false)
{
    // Init repeats the initializer values, so the constructor and a later Init() leave the object
    // in the same state.
    Init();
}

CMSSensorUpgradeController::~CMSSensorUpgradeController()
{
    // The stop flag makes the worker leave at its next check; wait() then blocks for as long as
    // the current pause or read timeout still runs.
    s_bStopUpgradingNow = true;
    wait();
}

void CMSSensorUpgradeController::Init()
{
    m_cCrcLow = 0;
    m_cCrcHigh = 0;
    m_dProgress = 0.0;
    m_strFirmwareFilePath.clear();
    m_bBluetoothUpdateAllowed = false;
    m_bBluetoothBlocked = false;
}

CMSSensorUpgradeController* CMSSensorUpgradeController::GetInstance()
{
    QMutexLocker locker(&s_LockPrivate);
    // Created without a parent, so it lives until DeleteInstance; the mutex keeps two first
    // callers from creating two instances.
    if (!s_pInstancePrivate)
        s_pInstancePrivate = new CMSSensorUpgradeController(nullptr);
    return s_pInstancePrivate;
}

void CMSSensorUpgradeController::DeleteInstance()
{
    QMutexLocker locker(&s_LockPrivate);
    // Deleting runs the destructor, which stops and waits for a running download while the lock is
    // still held.
    delete s_pInstancePrivate;
    s_pInstancePrivate = nullptr;
}

bool CMSSensorUpgradeController::CheckingFirmwareVersionInProgress()
{
    return s_bCheckFirmwareVersionFlag;
}

// ---- firmware file ------------------------------------------------------------

bool CMSSensorUpgradeController::ParseFirmwareFirstLine(const QString& line, int& major, int& minor)
{
    // Characters 8 to 13 hold the guard and 14 to 17 the two hexadecimal fields. Example: eight
    // leading characters, then "LMVFW1", "01" and "0A", give major 1 and minor 10.
    if (line.mid(8, 6) != QLatin1String(SENSORFIRMWAREFILEGURADIAN))
        return false;
    // Only the field that fails is set to 0; a bad minor leaves the major already parsed, and a
    // bad guard changes neither.
    if (!UscHexPair(line.mid(14, 2), major)) {
        major = 0;
        return false;
    }
    if (!UscHexPair(line.mid(16, 2), minor)) {
        minor = 0;
        return false;
    }
    return true;
}

bool CMSSensorUpgradeController::GetSensorFirmwareVersionFromFile(const QString& path, int& major, int& minor)
{
    // A missing or unreadable file returns false and leaves major and minor untouched.
    QFile file(CJXPlatform::Path(path));
    if (!file.open(QIODevice::ReadOnly))
        return false;
    // Only the first line counts; a file without line ends is not read whole.
    const QByteArray line = file.readLine(256);
    QString text = QString::fromLatin1(line);
    // Both CR and LF are removed, so a CRLF file parses the same as an LF one.
    while (text.endsWith('\n') || text.endsWith('\r'))
        text.chop(1);
    return ParseFirmwareFirstLine(text, major, minor);
}

bool CMSSensorUpgradeController::GetSensorFirmwareVersionFromFile(int& major, int& minor)
{
    // The file under the data directory is chosen whenever it exists, even if its first line is
    // not valid.
    const QString first = CJXPlatform::Path(UPGRADEFILENMEDBDIR);
    return GetSensorFirmwareVersionFromFile(
        QFile::exists(first) ? first : CJXPlatform::Path(UPGRADEFILENAME), major, minor);
}

// ---- questions to the sensor -------------------------------------------------

QString CMSSensorUpgradeController::Flush(CMDActiveConnectionManager& connection)
{
    QString collected;
    QByteArray raw;
    // Each read waits s_iFlushTimeoutMs; the first read that returns no bytes ends the flush.
    while (UscRead(connection, s_iFlushTimeoutMs, raw) > 0) {
        collected += UscText(raw);
        // The limit counts the characters kept, so bytes from a zero byte onward, which UscText
        // drops, do not count toward it.
        if (collected.size() >= USC_MAX_FLUSH_BYTES)
            break;
    }
    return collected;
}

void CMSSensorUpgradeController::ParseVersionAnswer(const QString& answer, int& major, int& minor)
{
    // The '.' is searched backwards from the last DATE, so any points after it are skipped;
    // without DATE, the last '.' in the whole answer is used.
    const int date = answer.lastIndexOf(QLatin1String(DATEMARKER));
    const int point = date >= 0 ? answer.lastIndexOf('.', date) : answer.lastIndexOf('.');
    if (answer.length() <= 35 || point < 0) {
        major = -1;
        minor = -1;
        return;
    }
    // Example: for an answer longer than 35 characters ending in "...V1.23 DATE x", point is the
    // '.' between 1 and 23, giving major 1 and minor 23; a non-digit next to the point makes that
    // part 0.
    major = point > 0 ? UscDecimal(answer.mid(point - 1, 1)) : 0;
    minor = UscDecimal(answer.mid(point + 1, 2));
}

bool CMSSensorUpgradeController::GetSensorFirmwareFromSensor(int& major, int& minor)
{
    // These defaults remain on every false return that comes before a ';' answer.
    major = 9999;
    minor = 99;
    // Answers that are not version texts repeat the question, a bounded
    // number of times.
    for (int query = 0; query < MAX_VERSION_QUERIES; ++query) {
        // Each query builds its own reset manager, connection and closer, so a port closed below
        // is opened fresh on the next pass.
        CJXBTResetManager resetManager;
        CMDActiveConnectionManager connection(USC_PORT, resetManager);
        UscPortCloser closer(connection);
        if (!UscOpen(connection, UscQueryParameters()))
            return false;
        // An unreachable sensor is no version at all.
        if (UscWrite(connection, USC_VERSION_REQUEST, int(sizeof(USC_VERSION_REQUEST))) <= 0)
            return false;
        QByteArray raw;
        const int count = UscRead(connection, s_iVersionTimeoutMs, raw);
        // A read error ends the query at once; the flush below runs for a count of zero too,
        // draining leftovers before that return.
        if (count < 0)
            return false;
        const QString flushed = Flush(connection);
        if (count == 0)
            return false;
        // Only an answer whose first byte is ';' is parsed, and it returns true even when
        // ParseVersionAnswer gives -1 and -1. The flushed remainder is appended, so an answer
        // split over several reads is parsed whole.
        if (raw.at(0) == ';') {
            ParseVersionAnswer(UscText(raw) + flushed, major, minor);
            return true;
        }
        // Closed before ResetSensor, which opens the same port with a connection of its own.
        connection.ClosePort();
        // Only an answer starting with ERR resets the sensor; other answers just ask again. After
        // MAX_VERSION_QUERIES passes, 9999 and 99 remain.
        if (UscText(raw).startsWith(QLatin1String(ERRORMARKER))) {
            QString ignored;
            ResetSensor(ignored);
        }
    }
    return false;
}

bool CMSSensorUpgradeController::ResetSensor(QString& answer)
{
    CJXBTResetManager resetManager;
    CMDActiveConnectionManager connection(USC_PORT, resetManager);
    if (!UscOpen(connection, UscQueryParameters()))
        return false;
    // answer is set only when both the write and a read give bytes; otherwise it keeps the
    // caller's earlier value.
    if (UscWrite(connection, USC_RESET, USC_RESET_SIZE) > 0) {
        QByteArray raw;
        if (UscRead(connection, s_iResetTimeoutMs, raw) > 0) {
            // The first character of the reply is dropped, so the mode text starts at index 0 for
            // the PROBINGVALUE comparison.
            answer = UscText(raw).mid(1);
            // Two flushes are made: the second collects bytes that arrive after the first one met
            // s_iFlushTimeoutMs of silence.
            Flush(connection);
            Flush(connection);
        }
    }
    // The result tells only whether the port closed, not whether the sensor answered; callers
    // inspect answer instead.
    return connection.ClosePort();
}

bool CMSSensorUpgradeController::GetSensorInAppMode()
{
    QString answer;
    for (int reset = 0; reset < 3; ++reset) {
        ResetSensor(answer);
        // PROBINGVALUE (7) is exactly the length of APPMODE and BOOTMODE, so only the mode text is
        // compared.
        if (answer.left(PROBINGVALUE) == QLatin1String(APPMODE))
            return true;
    }
    return false;
}

// ---- CRC ----------------------------------------------------------------------

void CMSSensorUpgradeController::InitCrc()
{
    m_cCrcLow = 0;
    m_cCrcHigh = 0;
}

void CMSSensorUpgradeController::updateCrc(char byte)
{
    // The two bytes form a 16-bit register that InitCrc sets to 0; each byte is fed in most
    // significant bit first, using polynomial 0x8005.
    unsigned int crc = (unsigned(m_cCrcHigh) << 8) | m_cCrcLow;
    unsigned int data = static_cast<unsigned char>(byte);
    for (int bit = 0; bit < 8; ++bit) {
        const bool feedback = ((data ^ (crc >> 8)) & 0x80) != 0;
        // Masking to 16 bits drops the bit shifted out; the feedback was already taken from that
        // bit, XORed with the data bit.
        crc = (crc << 1) & 0xFFFF;
        if (feedback)
            crc ^= 0x8005;
        data <<= 1;
    }
    m_cCrcHigh = static_cast<unsigned char>(crc >> 8);
    m_cCrcLow = static_cast<unsigned char>(crc & 0xFF);
}

void CMSSensorUpgradeController::updateCrc(const char* data, int length)
{
    for (int i = 0; i < length; ++i)
        updateCrc(data[i]);
}

short CMSSensorUpgradeController::getCrc()
{
    // Register values from 0x8000 upward come back negative through the short.
    return static_cast<short>((unsigned(m_cCrcHigh) << 8) | m_cCrcLow);
}

void CMSSensorUpgradeController::getCrc(char& first, char& second, char& third)
{
    const unsigned int crc = (unsigned(m_cCrcHigh) << 8) | m_cCrcLow;
    // The 16 bits are split into groups of 6, 5 and 5, and 0x40 is added to each, so every
    // character lies between 0x40 and 0x7F and is never a zero byte or a line end. Example: 0x1234
    // gives 'D', 'Q', 'T'.
    first = char(0x40 | ((crc >> 10) & 0x3F));
    second = char(0x40 | ((crc >> 5) & 0x1F));
    third = char(0x40 | (crc & 0x1F));
}

// ---- download -----------------------------------------------------------------

bool CMSSensorUpgradeController::IsInProgress() const
{
    // True from QThread::start until run() returns, whatever the outcome.
    return isRunning();
}

double CMSSensorUpgradeController::GetProgress()
{
    QMutexLocker locker(&m_ProgressMutex);
    return m_dProgress;
}

void CMSSensorUpgradeController::ModifyProgress(double value)
{
    QMutexLocker locker(&m_ProgressMutex);
    m_dProgress = value;
}

void CMSSensorUpgradeController::CancelUpgrade()
{
    s_bStopUpgradingNow = true;
}

void CMSSensorUpgradeController::UpgradeSensor()
{
    // m_StartMutex makes the isRunning test and the start a single step, so two callers cannot
    // both start the thread.
    QMutexLocker start(&m_StartMutex);
    if (isRunning())
        return;
    {
        // Both are reset before the start, so a CancelUpgrade from a previous run does not stop
        // this one at once, and GetProgress shows 0 until the first line.
        QMutexLocker locker(&m_ProgressMutex);
        m_dProgress = 0.0;
        s_bStopUpgradingNow = false;
    }
    // Here on the GUI thread, where no screen is inside the model: no
    // device task may use the cable port during the download.
    CMDSensorModel::DeleteInstance();
    CMDSensorModel::SetExMode(CJXHardware::GetDeviceType() == USC_EX_EDITION ? CMDSensorModel::EX_MODE_EX_ONLY
                                                                              : CMDSensorModel::EX_MODE_NON_EX_ONLY);
    CJXKorvathenSensor::EnableVESKSensor(true);
    QThread::start(QThread::LowPriority);
}

void CMSSensorUpgradeController::run()
{
    // This pause comes before the first reset, and CancelUpgrade does not shorten it.
    UscSleep(s_iPauseBeforeDownloadMs);
    const QString first = CJXPlatform::Path(UPGRADEFILENMEDBDIR);
    UpgradeSensor(QFile::exists(first) ? first : CJXPlatform::Path(UPGRADEFILENAME));
}

bool CMSSensorUpgradeController::UpgradeSensor(const QString& path)
{
    // At most MAX_DOWNLOAD_RESTARTS + 1 passes are made: with 3, the passes at restarts 0 to 3 may
    // each ask for a restart, and a refusal at 3 ends as PROGRESS_FAILED.
    for (int restarts = 0;; ++restarts) {
        bool restart = false;
        const bool result = DownloadOnce(path, restart);
        // Any outcome other than a refused DOWNLOAD returns that pass's result unchanged.
        if (!restart)
            return result;
        if (s_bStopUpgradingNow) {
            ModifyProgress(PROGRESS_STOPPED);
            return false;
        }
        if (restarts == MAX_DOWNLOAD_RESTARTS) {
            ModifyProgress(PROGRESS_FAILED);
            return false;
        }
    }
}

bool CMSSensorUpgradeController::DownloadOnce(const QString& path, bool& restart)
{
    restart = false;
    QFile file(CJXPlatform::Path(path));
    if (!file.open(QIODevice::ReadOnly)) {
        // A file that cannot be opened sets progress to 0, not PROGRESS_FAILED; an empty file
        // returns without changing progress.
        ModifyProgress(0.0);
        return false;
    }
    const qint64 size = file.size();
    if (size <= 0)
        return false;

    // The boot loader answers the reset; the application does not take files.
    QString answer;
    // Each pass checks the stop flag first, then the bound: after MAX_BOOT_RESETS (20) resets
    // without BOOTMODE, progress becomes PROGRESS_FAILED.
    for (int resets = 0;; ++resets) {
        if (s_bStopUpgradingNow) {
            ModifyProgress(PROGRESS_STOPPED);
            return false;
        }
        if (resets == MAX_BOOT_RESETS) {
            ModifyProgress(PROGRESS_FAILED);
            return false;
        }
        ResetSensor(answer);
        // The pause follows every reset, including the one that finds boot mode.
        UscSleep(s_iPauseBetweenResetsMs);
        if (answer.left(PROBINGVALUE) == QLatin1String(BOOTMODE))
            break;
    }

    // Declared before the connection and closer, so it is destroyed after the closer has closed
    // the port.
    UscInactivationBlock block;
    CJXBTResetManager resetManager;
    CMDActiveConnectionManager connection(USC_PORT, resetManager);
    UscPortCloser closer(connection);
    if (!connection.OpenPort(USC_PORT, UscDownloadParameters(), 0, QString(), 0)) {
        ModifyProgress(PROGRESS_FAILED);
        return false;
    }
    connection.SetPortPower(true);
    UscSleep(s_iPauseAfterPortPowerMs);
    const int written = UscWrite(connection, USC_DOWNLOAD, USC_DOWNLOAD_SIZE);
    UscSleep(s_iPauseAfterDownloadCommandMs);
    QByteArray raw;
    // If the write failed, nothing is read: count stays 0 and leads to PROGRESS_FAILED below.
    const int count = written > 0 ? UscRead(connection, s_iLineTimeoutMs, raw) : 0;
    bool failed = false;
    if (count <= 0) {
        ModifyProgress(PROGRESS_FAILED);
        failed = true;
    } else if (raw.at(0) != ACK) {
        connection.ClosePort();
        restart = true;
        return false;
    } else {
        Flush(connection);
        // Latin-1 keeps every byte of the file as it is.
        QTextStream stream(&file);
        stream.setCodec("ISO-8859-1");
        qint64 sent = 0;
        int accepted = 0;
        bool stopped = false;
        do {
            // readLine strips the line end, so only the line's own bytes enter the CRC; the line
            // goes out without a line end, followed by the three CRC characters.
            QByteArray line = stream.readLine().toLatin1();
            const int n = line.size();
            InitCrc();
            updateCrc(line.constData(), n);
            char first = 0, second = 0, third = 0;
            getCrc(first, second, third);
            line.append(first).append(second).append(third);
            // One byte per line is counted for its line end, and progress is set before the line
            // is sent. Example: a 30-byte file of three 9-character lines ending in LF gives 33.3,
            // 66.7, then 100; lines ending in CRLF count one byte short each.
            sent += n + 1;
            ModifyProgress(double(sent) / double(size) * 100.0);
            for (int repeats = 0;; ++repeats) {
                UscWrite(connection, line.constData(), line.size());
                // No answer within s_iLineTimeoutMs ends the download as PROGRESS_STOPPED; the
                // closer then closes the port.
                if (UscRead(connection, s_iLineTimeoutMs, raw) <= 0) {
                    ModifyProgress(PROGRESS_STOPPED);
                    return false;
                }
                Flush(connection);
                // The answer to the first line is not examined.
                if (raw.at(0) == ACK || accepted == 0)
                    break;
                // A line is sent at most MAX_LINE_REPEATS + 1 (5) times before the download ends
                // as PROGRESS_STOPPED.
                if (repeats == MAX_LINE_REPEATS) {
                    connection.ClosePort();
                    ModifyProgress(PROGRESS_STOPPED);
                    return false;
                }
                // Between repeats the port is closed, opened again, powered if it is not, and
                // drained before the stop flag is checked.
                connection.ClosePort();
                connection.OpenPort(USC_PORT, UscDownloadParameters(), 0, QString(), 0);
                if (!connection.IsPortPowered())
                    connection.SetPortPower(true);
                Flush(connection);
                if (s_bStopUpgradingNow) {
                    stopped = true;
                    break;
                }
            }
            // A stop during the repeats leaves the current line uncounted and goes on to the
            // shared close below.
            if (stopped)
                break;
            ++accepted;
        } while (!stream.atEnd() && !s_bStopUpgradingNow);
    }

    // Reached after the last line, after a stop, or after a DOWNLOAD that got no answer; the
    // closer then has nothing left to close.
    if (!connection.ClosePort()) {
        ModifyProgress(PROGRESS_FAILED);
        return false;
    }
    // A stop seen here overrides any progress value, including PROGRESS_FAILED; a success leaves
    // the last line's percentage as the progress.
    QMutexLocker locker(&m_ProgressMutex);
    if (s_bStopUpgradingNow) {
        m_dProgress = PROGRESS_STOPPED;
        return false;
    }
    // A DOWNLOAD without answer failed even though the port closed.
    return !failed;
}

// ---- version check and offer ------------------------------------------------

void CMSSensorUpgradeController::slotCheckSensorFirmware()
{
    CMDSensorModel* model = CMDSensorModel::GetInstance();
    // Entered again while the question is open: the outer check goes on.
    if (s_bCheckFirmwareVersionFlag) {
        s_bCheckFirmwareVersionFlag = false;
        return;
    }
    s_bCheckFirmwareVersionFlag = true;
    // Clears the flag on every return below, whether or not Offer has already cleared it.
    struct FlagClearer {
        ~FlagClearer() { CMSSensorUpgradeController::s_bCheckFirmwareVersionFlag = false; }
    } clearer;

    CMDDeviceInterface* device
        = model ? model->GetInterfaceFromChannel(CJXSensorApplication::GetCurrentMeasurementChannel()) : nullptr;
    if (!device)
        return;
    const int type = device->GetDeviceType();
    QString version;
    if (type == CMDCommon::DEVICE_TYPE_VESKGYR) {
        // A zero from GetValue counts as a version read; the offer follows only when the file's
        // version text compares greater.
        if (device->GetValue(version, 0, MD_VALUE_VERSION, 1, 0) == 0
            && CheckDORVSensorFirmwareVersionFromFile(version))
            Offer(CMSWindowManager::WINDOW_DORV_SENSOR_FIRMWARE_UPGRADE);
        return;
    }
    if (type != CMDCommon::DEVICE_TYPE_BRIXEL)
        return;
    const int read = device->GetValue(version, 0, MD_VALUE_VERSION, 1, 0);
    int fileMajor = 0;
    int fileMinor = 0;
    if (!GetSensorFirmwareVersionFromFile(fileMajor, fileMinor) || read != 0)
        return;
    // Example: sensor "1.03" gives major 1 and minor 3; a file with "01" and "05" gives 105
    // against 103, so the upgrade is offered.
    const int sensorMajor = int(version.toDouble());
    bool ok = false;
    int sensorMinor = version.right(2).toInt(&ok);
    if (!ok)
        sensorMinor = -1;
    // Sensors with a major above 1 only get an information box, never the offer.
    if (sensorMajor > 1) {
        CJXMessageBox::Info(QApplication::activeWindow(), CITranslator::Str(2649), -1, false);
        return;
    }
    // Major and minor together, as the wizard gates the download.
    if (sensorMinor == -1 || sensorMajor * 100 + sensorMinor >= fileMajor * 100 + fileMinor)
        return;
    Offer(CMSWindowManager::WINDOW_SENSOR_FIRMWARE_UPGRADE);
}

void CMSSensorUpgradeController::Offer(int windowId)
{
    const int answer = CJXMessageBox::YesNo(
        QApplication::activeWindow(), CITranslator::Str(2638), CJXMessageBox::BUTTON_YES, -1);
    // Yes clears the flag before switching windows; any other answer stores SYS_ASKSENSORFIRMWARE
    // as 0 when a profile exists.
    if (answer == CJXMessageBox::BUTTON_YES) {
        s_bCheckFirmwareVersionFlag = false;
        CJXWindowManager::SwitchTo(windowId, QVariant());
    } else if (CSAApplicationProfile* profile = CJXSingleton<CSAApplicationProfile>::GetInstance()) {
        profile->SetParam("SYS_ASKSENSORFIRMWARE", 0);
    }
}

// ---- DORV sensors ---------------------------------------------------------------

int CMSSensorUpgradeController::GetAppVersionNumber(const QString& fileName)
{
    QString digits;
    if (fileName.length() == 19)
        digits = fileName.mid(12, 3);
    else if (fileName.length() == 17)
        digits = fileName.mid(11, 2);
    else
        return -1;
    // Any non-digit makes the name unnumbered (-1), so it loses to every numbered name.
    for (const QChar c : digits) {
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            return -1;
    }
    return digits.toInt();
}

void CMSSensorUpgradeController::SetFirmwareFilePath()
{
    // Names are sorted case-insensitively, and that order only decides ties and the pick when no
    // name is numbered.
    const QStringList names = QDir(CJXPlatform::Path(FIRMWARE_DIRECTORY))
                                  .entryList(QStringList { "Dev4815_*.upd" }, QDir::Files,
                                      QDir::SortFlags(QDir::Name | QDir::IgnoreCase));
    if (names.isEmpty()) {
        m_strFirmwareFilePath.clear();
        return;
    }
    // The newest application by its number: digit texts of different
    // lengths do not compare as texts.
    QString chosen = names.first();
    int chosenVersion = GetAppVersionNumber(chosen);
    for (int i = 1; i < names.size(); ++i) {
        const int version = GetAppVersionNumber(names.at(i));
        // Strictly greater, so among equal numbers the first in name order stays chosen.
        if (version > chosenVersion) {
            chosen = names.at(i);
            chosenVersion = version;
        }
    }
    m_strFirmwareFilePath = QString::fromLatin1(FIRMWARE_DIRECTORY) + "/" + chosen;
}

QString CMSSensorUpgradeController::GetStringAppVersionFromFile()
{
    return UscVersionText(QFileInfo(m_strFirmwareFilePath).fileName(), true);
}

QString CMSSensorUpgradeController::GetStringBootVersionFromFile()
{
    return UscVersionText(QFileInfo(m_strFirmwareFilePath).fileName(), false);
}

QString CMSSensorUpgradeController::GetDORVSensorFirmwareFromFile()
{
    // Chooses the file again on each call, so m_strFirmwareFilePath changes as a side effect; with
    // no file the result is an empty text.
    SetFirmwareFilePath();
    // left(4) keeps the d.dd form, for example "1.05".
    return GetStringAppVersionFromFile().left(4).simplified();
}

CMDDeviceInterface* CMSSensorUpgradeController::CurrentDORVDevice()
{
    CMDSensorModel* model = CMDSensorModel::GetInstance();
    CMDDeviceInterface* device
        = model ? model->GetInterfaceFromChannel(CJXSensorApplication::GetCurrentMeasurementChannel()) : nullptr;
    return device && device->GetDeviceType() == CMDCommon::DEVICE_TYPE_VESKGYR ? device : nullptr;
}

QString CMSSensorUpgradeController::GetDORVSensorFirmwareFromSensor()
{
    CMDDeviceInterface* device = CurrentDORVDevice();
    QString version;
    // Empty when there is no DORV device or GetValue returns non-zero.
    if (!device || device->GetValue(version, 0, MD_VALUE_VERSION, 1, 0) != 0)
        return QString();
    return version.left(4).simplified();
}

bool CMSSensorUpgradeController::CheckDORVSensorFirmwareVersionFromFile(const QString& sensorVersion)
{
    // Both in the form d.dd, so the texts compare as the versions do.
    const QString file = GetDORVSensorFirmwareFromFile();
    // With no firmware file the text is empty, nothing compares less than it, and no upgrade is
    // offered.
    return sensorVersion.left(4).simplified() < file;
}

bool CMSSensorUpgradeController::IsDORVDeviceChannelAllowed(CMDDeviceInterface* device)
{
    // An allowed Bluetooth update admits any device, null included; otherwise only a device that
    // is not on a radio port passes.
    if (m_bBluetoothUpdateAllowed)
        return true;
    return device && !CJXPort::IsRadioPort(device->GetCommunicationPort());
}

void CMSSensorUpgradeController::AllowDORVBluetoothUpdate(bool allow)
{
    // Blocking only prevents a new allowance; an allowance given before BlockDORVBluetooth(true)
    // stays until AllowDORVBluetoothUpdate(false).
    if (!allow)
        m_bBluetoothUpdateAllowed = false;
    else if (!m_bBluetoothBlocked)
        m_bBluetoothUpdateAllowed = true;
}

void CMSSensorUpgradeController::BlockDORVBluetooth(bool block)
{
    m_bBluetoothBlocked = block;
}

bool CMSSensorUpgradeController::IsDORVBluetoothUpdateAllowed() const
{
    return m_bBluetoothUpdateAllowed;
}

bool CMSSensorUpgradeController::IsDORVSensorOnCable()
{
    CMDDeviceInterface* device = CurrentDORVDevice();
    if (!device || !IsDORVDeviceChannelAllowed(device))
        return false;
    CMDStatusSet status(CMDCommon::DEVICE_STATUS_COUNT);
    // Presence on the cable is taken from the status bits alone: either off or ready counts.
    device->GetValue(status, 0, MD_VALUE_DEVICE_STATUS, 1, 0);
    return status.IsSet(CMDCommon::DEVICE_STATUS_DEVICE_OFF) || status.IsSet(CMDCommon::DEVICE_STATUS_DEVICE_READY);
}

bool CMSSensorUpgradeController::IsDORVSensorOnBluetooth()
{
    CMDDeviceInterface* device = CurrentDORVDevice();
    return device && CJXPort::IsRadioPort(device->GetCommunicationPort());
}

bool CMSSensorUpgradeController::TakeDORVSensorStatus(bool checkChannel)
{
    CMDDeviceInterface* device = CurrentDORVDevice();
    if (!device || (checkChannel && !IsDORVDeviceChannelAllowed(device)))
        return false;
    CJXValueSet values;
    values << MD_VALUE_DEVICE_STATUS << MD_VALUE_LASER_STATUS << MD_VALUE_VERSION;
    // true is returned once TakeValue has been called, whatever values then arrive.
    device->TakeValue(values, 0);
    return true;
}

void CMSSensorUpgradeController::ForceDORVCableConnection()
{
    if (!IsDORVSensorOnBluetooth())
        return;
    CMDSensorModel* model = CMDSensorModel::GetInstance();
    if (!model)
        return;
    // The first available VESKGYR device described on USC_PORT is moved to channel 0; if none is
    // found, the channels stay as they are.
    for (int id : model->GetAvailableDevices()) {
        const CMDDeviceDescription* description = model->GetDeviceDescription(id);
        if (description && description->GetCommunicationPort() == USC_PORT
            && description->m_eDeviceType == CMDCommon::DEVICE_TYPE_VESKGYR) {
            model->AssignChannelToInterface(0, id);
            return;
        }
    }
}

int CMSSensorUpgradeController::UpgradeDORVSensor(bool force)
{
    CJXApplication* application = CJXApplication::GetApp();
    // Every failing step returns -1; SetFirmwareFilePath must already have chosen a file.
    if (m_strFirmwareFilePath.isEmpty() || !application)
        return -1;
    CMDSensorModel* model = CMDSensorModel::GetInstance();
    CMDDeviceInterface* device = CurrentDORVDevice();
    if (!model || !device || !IsDORVDeviceChannelAllowed(device))
        return -1;
    const CMDDeviceDescription* description = model->GetDeviceDescription(device->GetId());
    if (!description)
        return -1;
    // A model of that one device: every interface taken before is gone.
    const CMDDeviceDescription copy(*description);
    device = nullptr;
    CMDSensorModel::DeleteInstance();
    model = CMDSensorModel::GetInstance();
    if (!model)
        return -1;
    const int id = model->AddDeviceDescription(&copy);
    // The device is assigned to channel 0 but fetched back from the current measurement channel;
    // -1 is returned when that channel holds none.
    model->AssignChannelToInterface(0, id);
    device = model->GetInterfaceFromChannel(CJXSensorApplication::GetCurrentMeasurementChannel());
    if (!device)
        return -1;
    device->SetEventReceiver(application->GetHardwareEventsReceiver());
    QString path = m_strFirmwareFilePath;
    return device->UpdateFirmware(path, force, force);
}

double CMSSensorUpgradeController::GetDORVProgress()
{
    CMDUpdateStatus* status = CMDUpdateStatus::GetInstance();
    if (!status)
        return 0.0;
    // Rounds to a whole percent, half up: 42.5 gives 43 and 42.4 gives 42; the result is 0 when no
    // update status exists.
    return std::trunc(status->m_dUpdateProgress.load() + 0.5);
}
