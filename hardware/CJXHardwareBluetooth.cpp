/*
 * Drives the Bluetooth module on a radio serial port through the Linux Bluetooth command-line
 * tools (hciattach, hcid, hciconfig, hcitool, rfcomm) run by CJXSystemCall. A start count, a table
 * of open RFCOMM descriptors and LED flags are shared by every object. The count and table are
 * guarded by one recursive mutex, so nested calls on one thread do not deadlock. BluetoothStart
 * powers the port and brings up the stack only on the first call, and BluetoothStop tears it down
 * at the last. Scan lists nearby devices whose names carry known prefixes. Connect binds an rfcomm
 * device to an address and opens it, and Disconnect closes and releases it. The Bluetooth LED
 * follows the start, scan and connection state unless LED handling is switched off.
 */
#include "hardware/CJXHardwareBluetooth.h"

#include "common/CJXBluetoothPinManager.h"
#include "common/CJXSingleton.h"
#include "common/CJXSystemCall.h"
#include "platform/CJXPlatform.h"
#include "hardware/CJXHardware.h"
#include "hardware/CJXHardwareUnit.h"

#include <QByteArray>
#include <QDateTime>
#include <QMutexLocker>
#include <QStringList>
#include <QtGlobal>

#include <cerrno>
#include <ctime>

#include <fcntl.h>
#include <unistd.h>

namespace {

const CJXPort::EPort BT_MODULE_PORT = CJXPort::PORT_RADIO_FIRST;
const char* const BT_MODULE_DEVICE = "/dev/JXSerialPort1";
const int BT_SHORT_TIMEOUT = 4000;
const int BT_TOOL_TIMEOUT = 40000;
const int BT_LINK_TIMEOUT = 5000;
const int BT_SCAN_TIMEOUT = 160000;
// The exit status that BluetoothStart accepts besides 0 from "hciconfig hci0 up".
const int BT_EXIT_ALREADY_UP = 114;

QString BtHciattachCommand()
{
    return QString("hciattach %1 csr 115200 flow").arg(CJXPlatform::Path(BT_MODULE_DEVICE));
}

// The HCI Reset packet of the UART transport, written to the module's line.
QString BtModuleResetCommand()
{
    return QString("echo -n -e '\\x01\\x03\\x0C\\x00' > %1").arg(CJXPlatform::Path(BT_MODULE_DEVICE));
}

int BtRfcommIndex(CJXPort::EPort port)
{
    // Maps a radio port to its rfcomm number: PORT_RADIO_FIRST + 3 gives 3, which is /dev/rfcomm3.
    // Any other port gives -1.
    if (!CJXPort::IsRadioPort(port) || port < CJXPort::PORT_RADIO_FIRST || port > CJXPort::PORT_RADIO_LAST)
        return -1;
    return port - CJXPort::PORT_RADIO_FIRST;
}

QStringList BtLines(const QString& output)
{
    return output.split('\n', Qt::SkipEmptyParts);
}

// Leading blanks skipped, then decimal digits up to the first other
// character; digits beyond any process number make it no number at all.
bool BtStartsWithPositiveNumber(const QString& line)
{
    int i = 0;
    while (i < line.size() && (line[i] == ' ' || line[i] == '\t'))
        ++i;
    long long value = 0;
    int digits = 0;
    for (; i < line.size() && line[i] >= '0' && line[i] <= '9'; ++i) {
        if (++digits > 18)
            return false;
        value = value * 10 + (line[i].unicode() - '0');
    }
    return value > 0;
}

} // namespace

// Out-of-class definitions of the static constants, needed when they are bound to references.
const int CJXHardwareBluetooth::BLUETOOTH_LED;
const int CJXHardwareBluetooth::RFCOMM_COUNT;
QRecursiveMutex CJXHardwareBluetooth::s_BTMutex;
int CJXHardwareBluetooth::s_iBTStartCnt = 0;
std::atomic<bool> CJXHardwareBluetooth::s_bBluetoothLedHandling { true };
std::atomic<bool> CJXHardwareBluetooth::s_bBluetoothLedScanInProgress { false };
// -1 marks a slot with no open descriptor; Connect fills a slot and Disconnect empties it.
int CJXHardwareBluetooth::s_aRfcommSocket[CJXHardwareBluetooth::RFCOMM_COUNT]
    = { -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1 };
std::atomic<int> CJXHardwareBluetooth::s_iPowerOnWaitMs { 100 };
std::atomic<int> CJXHardwareBluetooth::s_iStartUpWaitMs { 400 };
std::atomic<int> CJXHardwareBluetooth::s_iResetPowerOffWaitMs { 500 };
std::atomic<int> CJXHardwareBluetooth::s_iResetSettleWaitMs { 100 };
std::atomic<int> CJXHardwareBluetooth::s_iStepWaitMs { 1000 };

CJXHardwareBluetooth::CJXHardwareBluetooth()
{
    CJXHardwareBluetooth::Initialize();
}

CJXHardwareBluetooth::~CJXHardwareBluetooth()
{
    CJXHardwareBluetooth::DeInitialize();
}

bool CJXHardwareBluetooth::Initialize()
{
    return true;
}

bool CJXHardwareBluetooth::DeInitialize()
{
    return true;
}

CJXHardwareUnit* CJXHardwareBluetooth::Unit()
{
    // Without the hardware singleton there is no unit, and every caller treats null as "no LED or
    // port control".
    if (!CJXSingleton<CJXHardware>::GetInstance())
        return nullptr;
    return CJXHardware::GetHardwareUnit();
}

void CJXHardwareBluetooth::LedOff()
{
    if (!s_bBluetoothLedHandling)
        return;
    if (CJXHardwareUnit* unit = Unit())
        unit->SetLedsOff(BLUETOOTH_LED);
}

bool CJXHardwareBluetooth::RunCommand(
    const QString& command, int timeoutMs, QString* output, QString* errors, int* exitCode)
{
    QString out, err;
    int status = 0;
    CJXSystemCall call;
    const QByteArray text = command.toLatin1();
    // Fails only when the command could not be run. The output parameters are then left untouched;
    // a nonzero exit still counts as run.
    if (!call.Execute(text.constData(), timeoutMs, out, err, &status))
        return false;
    if (output)
        *output = out;
    if (errors)
        *errors = err;
    if (exitCode)
        *exitCode = (status >> 8) & 0xFF;
    return true;
}

void CJXHardwareBluetooth::MiliSleep(int ms)
{
    if (ms <= 0)
        return;
    // 1500 ms gives {1 s, 500000000 ns}. After a signal the sleep goes on with the remaining time
    // that nanosleep wrote back.
    timespec wait { ms / 1000, (ms % 1000) * 1000000L };
    while (nanosleep(&wait, &wait) != 0 && errno == EINTR) { }
}

void CJXHardwareBluetooth::SetBluetoothLedHandling(bool on)
{
    s_bBluetoothLedHandling = on;
}

bool CJXHardwareBluetooth::GetBluetoothLedHandling()
{
    return s_bBluetoothLedHandling;
}

int CJXHardwareBluetooth::GetStartCount()
{
    QMutexLocker locker(&s_BTMutex);
    return s_iBTStartCnt;
}

int CJXHardwareBluetooth::GetRfcommSocket(int index)
{
    QMutexLocker locker(&s_BTMutex);
    return index >= 0 && index < RFCOMM_COUNT ? s_aRfcommSocket[index] : -1;
}

void CJXHardwareBluetooth::SetBluetoothLedScanInProgress(bool inProgress)
{
    QMutexLocker locker(&s_BTMutex);
    // The flag is stored even when LED handling is off, so that Start, Scan and Connect see the
    // scan in progress later.
    s_bBluetoothLedScanInProgress = inProgress;
    if (!s_bBluetoothLedHandling)
        return;
    CJXHardwareUnit* unit = Unit();
    if (!unit)
        return;
    if (inProgress)
        unit->SetLedsBlinkingFast(BLUETOOTH_LED);
    else if (s_iBTStartCnt > 0)
        unit->SetLedsOn(BLUETOOTH_LED);
    else
        unit->SetLedsOff(BLUETOOTH_LED);
}

bool CJXHardwareBluetooth::ParseProcessList(const QString& output)
{
    for (const QString& line : BtLines(output)) {
        if (BtStartsWithPositiveNumber(line))
            return true;
    }
    // pidof prints process numbers, so any line that starts with one means the process runs; empty
    // output means it does not.
    return false;
}

bool CJXHardwareBluetooth::CheckProcessName(const QString& name)
{
    QString output;
    // A command that cannot run counts as the process not running.
    if (!RunCommand("pidof " + name, BT_SHORT_TIMEOUT, &output))
        return false;
    return ParseProcessList(output);
}

bool CJXHardwareBluetooth::StartHciattach()
{
    const QString timedOut = "Initialization timed out.";
    QString errors;
    RunCommand(BtHciattachCommand(), BT_TOOL_TIMEOUT, nullptr, &errors);
    // Success is judged only by the error text. Any failure other than the timeout message counts
    // as started. A timeout gets one module reset and one more try.
    if (!errors.startsWith(timedOut))
        return true;
    RunCommand(BtModuleResetCommand(), BT_SHORT_TIMEOUT);
    errors.clear();
    RunCommand(BtHciattachCommand(), BT_TOOL_TIMEOUT, nullptr, &errors);
    return !errors.startsWith(timedOut);
}

bool CJXHardwareBluetooth::StartHcid()
{
    RunCommand("hcid", BT_TOOL_TIMEOUT);
    return true;
}

void CJXHardwareBluetooth::KillHciattach()
{
    RunCommand("killall hciattach", BT_SHORT_TIMEOUT);
    int counter = 0;
    // Checks up to three times, one step apart. The hard kill follows only if the process survived
    // all three waits, which is when counter reached 3.
    while (counter <= 2 && CheckProcessName("hciattach")) {
        ++counter;
        MiliSleep(s_iStepWaitMs);
    }
    if (counter == 3 && CheckProcessName("hciattach")) {
        qWarning("CJXHardwareBluetooth::KillHciattach() 'kill -9 hciattach' ");
        RunCommand("killall -9 hciattach", BT_SHORT_TIMEOUT);
    }
}

bool CJXHardwareBluetooth::BluetoothStart()
{
    QMutexLocker locker(&s_BTMutex);
    // Later starts only count; the stack is brought up by the first.
    if (s_iBTStartCnt > 0) {
        ++s_iBTStartCnt;
        return true;
    }
    CJXHardwareUnit* unit = Unit();
    if (!unit)
        return false;
    if (!unit->SelectPort(BT_MODULE_PORT)) {
        LedOff();
        return false;
    }
    bool powered = false;
    // A failed power reading is treated as unpowered, so the port is switched on anyway.
    if (!unit->GetPortPower(powered, BT_MODULE_PORT))
        powered = false;
    if (!powered) {
        if (!unit->SetPortPower(BT_MODULE_PORT, true)) {
            LedOff();
            return false;
        }
        MiliSleep(s_iPowerOnWaitMs);
    }
    // Drops every binding left over from before.
    RunCommand("rfcomm release all", BT_SHORT_TIMEOUT);
    // Only the daemons that are not running yet are started.
    if (!CheckProcessName("hciattach") && !StartHciattach()) {
        LedOff();
        return false;
    }
    if (!CheckProcessName("hcid") && !StartHcid()) {
        LedOff();
        return false;
    }
    MiliSleep(s_iStartUpWaitMs);
    int code = 0;
    // A failed "up" undoes the start: LED off, hciattach killed and port power off. hcid is left
    // running, and the count stays unchanged.
    if (!RunCommand("hciconfig hci0 up", BT_SHORT_TIMEOUT, nullptr, nullptr, &code)
        || (code != 0 && code != BT_EXIT_ALREADY_UP)) {
        LedOff();
        KillHciattach();
        unit->SetPortPower(BT_MODULE_PORT, false);
        return false;
    }
    if (s_bBluetoothLedHandling) {
        if (s_bBluetoothLedScanInProgress)
            unit->SetLedsBlinkingFast(BLUETOOTH_LED);
        else
            unit->SetLedsOn(BLUETOOTH_LED);
    }
    // The count rises only after a complete start, so a failed first start leaves it at 0.
    ++s_iBTStartCnt;
    return true;
}

bool CJXHardwareBluetooth::BluetoothStop()
{
    QMutexLocker locker(&s_BTMutex);
    // With more than one start outstanding, only the count drops.
    if (s_iBTStartCnt > 1) {
        --s_iBTStartCnt;
        return true;
    }
    // At 0 or below a warning is logged, and the teardown below still runs without changing the
    // count.
    if (s_iBTStartCnt <= 0)
        qWarning("CJXHardwareBluetooth::BluetoothStop() - Stopping Bluetooth that was not started. This "
                 "situation should nod happen.");
    else
        s_iBTStartCnt = 0;
    CJXHardwareUnit* unit = Unit();
    if (!unit)
        return false;
    LedOff();
    RunCommand("hciconfig hci0 down", BT_SHORT_TIMEOUT);
    KillHciattach();
    unit->SetPortPower(BT_MODULE_PORT, false);
    return true;
}

void CJXHardwareBluetooth::BluetoothReset()
{
    // Leaves the start count and the descriptor table as they are. Each step's result is ignored,
    // so the restart goes through to "up" even after a failure.
    QMutexLocker locker(&s_BTMutex);
    CJXHardwareUnit* unit = Unit();
    if (!unit)
        return;
    RunCommand("hciconfig hci0 down", BT_SHORT_TIMEOUT);
    KillHciattach();
    unit->SetPortPower(BT_MODULE_PORT, false);
    MiliSleep(s_iResetPowerOffWaitMs);
    unit->SelectPort(BT_MODULE_PORT);
    unit->SetPortPower(BT_MODULE_PORT, true);
    MiliSleep(s_iPowerOnWaitMs);
    RunCommand("rfcomm release all", BT_SHORT_TIMEOUT);
    if (!CheckProcessName("hcid"))
        StartHcid();
    if (!CheckProcessName("hciattach"))
        StartHciattach();
    MiliSleep(s_iResetSettleWaitMs);
    RunCommand("hciconfig hci0 up", BT_SHORT_TIMEOUT);
}

QLinkedList<CJXBluetoothItem> CJXHardwareBluetooth::ParseScanOutput(const QString& output)
{
    // A name is taken when it contains any of these prefixes, case-sensitive; null prefixes are
    // skipped.
    const char* const prefixes[] = {
        CJXBluetoothName::GetKobbelPrefixName(),
        CJXBluetoothName::GetEXKobbelPrefixName(),
        CJXBluetoothName::GetTarvixWirelessPrefixName(),
        CJXBluetoothName::GetSlopiraPrefixName(),
        CJXBluetoothName::GetBDModulePrefixName(),
        CJXBluetoothName::GetTrembitPrefixName(),
        CJXBluetoothName::GetGeoPrefixName(),
        CJXBluetoothName::GetVeskPrefixName(),
        CJXBluetoothName::GetDualRunnersPrefixName(),
    };
    QLinkedList<CJXBluetoothItem> items;
    // Matches get radio ports in turn and wrap after PORT_RADIO_LAST - 1. Three matches get FIRST,
    // FIRST + 1 and FIRST + 2.
    int port = CJXPort::PORT_RADIO_FIRST;
    for (QString line : BtLines(output)) {
        line = line.trimmed();
        if (line.isEmpty())
            continue;
        const int tab = line.indexOf('\t');
        const QString addressText = tab < 0 ? line : line.left(tab);
        const long long address = CJXBluetoothPinManager::GetBluetoothAddressNumber(addressText);
        // Lines whose first field yields address 0 are dropped, such as a heading line printed
        // before the results.
        if (address == 0)
            continue;
        // The name is everything after the address text, trimmed.
        const QString name = line.mid(addressText.size()).trimmed();
        bool known = false;
        for (const char* prefix : prefixes) {
            if (prefix && name.contains(QString::fromLatin1(prefix), Qt::CaseSensitive)) {
                known = true;
                break;
            }
        }
        if (!known)
            continue;
        items.append(
            CJXBluetoothItem(CJXPort::EPort(port), address, name, QDateTime::currentDateTime()));
        if (++port > CJXPort::PORT_RADIO_LAST - 1)
            port = CJXPort::PORT_RADIO_FIRST;
    }
    return items;
}

QLinkedList<CJXBluetoothItem> CJXHardwareBluetooth::Scan()
{
    QMutexLocker locker(&s_BTMutex);
    CJXHardwareUnit* unit = Unit();
    int ledsOn = 0;
    if (unit) {
        // The mask is saved before the LED starts blinking, so it can be restored after the scan.
        ledsOn = unit->GetLedsOnMask();
        if (s_bBluetoothLedHandling)
            unit->SetLedsBlinkingFast(BLUETOOTH_LED);
    }
    QLinkedList<CJXBluetoothItem> items;
    QString output, errors;
    // A scan that cannot run leaves the LEDs as a finished one does, so that
    // the Bluetooth LED does not go on blinking.
    if ((CheckProcessName("hcid") || StartHcid()) && (CheckProcessName("hciattach") || StartHciattach())
        && RunCommand("hcitool scan", BT_SCAN_TIMEOUT, &output, &errors))
        items = ParseScanOutput(output);
    // When a scan is marked in progress by SetBluetoothLedScanInProgress, the LED is left to that
    // caller.
    if (s_bBluetoothLedHandling && !s_bBluetoothLedScanInProgress && unit)
        unit->SetLedsOn(ledsOn);
    return items;
}

// Takes no lock, so it can run on another thread while Scan holds the mutex through its long
// hcitool call. It waits up to three steps for hcitool to appear and up to five more for it to
// vanish after the kill. It returns 1 when hcitool is gone and -1 when it still runs.
int CJXHardwareBluetooth::InterruptScan()
{
    int counter = 0;
    while (counter <= 2 && !CheckProcessName("hcitool")) {
        MiliSleep(s_iStepWaitMs);
        ++counter;
    }
    RunCommand("killall hcitool", BT_TOOL_TIMEOUT);
    counter = 0;
    bool running = CheckProcessName("hcitool");
    while (running && counter <= 4) {
        MiliSleep(s_iStepWaitMs);
        ++counter;
        running = CheckProcessName("hcitool");
    }
    if (s_bBluetoothLedHandling) {
        if (CJXHardwareUnit* unit = Unit())
            unit->SetLedsOn(BLUETOOTH_LED);
    }
    return running ? -1 : 1;
}

int CJXHardwareBluetooth::Connect(CJXPort::EPort port, long long address)
{
    QMutexLocker locker(&s_BTMutex);
    const int index = BtRfcommIndex(port);
    // Returns the descriptor, or a negative code. -EINVAL means a non-radio port or an address
    // already bound to another port. -8 means the stack or rfcomm could not be run. The negated
    // bind exit status or open errno covers the remaining failures.
    if (index < 0)
        return -EINVAL;
    if (!CheckProcessName("hcid") && !StartHcid())
        return -8;
    if (!CheckProcessName("hciattach") && !StartHciattach())
        return -8;
    const CJXPort::EPort linked = IsDeviceConnected(address);
    // An address already bound to this port gets back the descriptor stored for it.
    if (linked != CJXPort::PORT_NONE)
        return linked == port ? s_aRfcommSocket[index] : -EINVAL;
    const QString addressText = CJXBluetoothPinManager::GetBluetoothAddressString(address);
    int code = 0;
    if (!RunCommand(QString("rfcomm bind rfcomm%1 %2").arg(index).arg(addressText), BT_LINK_TIMEOUT, nullptr,
            nullptr, &code))
        return -8;
    if (code != 0)
        return -code;
    // The RFCOMM connection is made by this open. Never as controlling
    // terminal: a hang-up of the link must not signal the program.
    const QByteArray path = CJXPlatform::Path8(GetPortDeviceName(port).toLatin1().constData());
    const int fd = ::open(path.constData(), O_RDWR | O_NOCTTY);
    if (fd < 0) {
        const int error = errno;
        // The binding is released again, so a failed open leaves nothing bound.
        RunCommand(QString("rfcomm release rfcomm%1").arg(index), BT_LINK_TIMEOUT);
        return -error;
    }
    // A descriptor left from before a stack restart would leak otherwise.
    if (s_aRfcommSocket[index] >= 0 && s_aRfcommSocket[index] != fd)
        ::close(s_aRfcommSocket[index]);
    s_aRfcommSocket[index] = fd;
    // The result is not checked. 5000 ms becomes 8000 baseband slots.
    SetLinkSupervisionTimeout(address, BT_LINK_TIMEOUT);
    if (s_bBluetoothLedHandling && !s_bBluetoothLedScanInProgress) {
        if (CJXHardwareUnit* unit = Unit())
            unit->SetLedsOn(BLUETOOTH_LED);
    }
    return fd;
}

bool CJXHardwareBluetooth::Disconnect(CJXPort::EPort port)
{
    QMutexLocker locker(&s_BTMutex);
    const int index = BtRfcommIndex(port);
    if (index < 0)
        return false;
    // The descriptor is closed before the binding is released.
    if (s_aRfcommSocket[index] >= 0) {
        ::close(s_aRfcommSocket[index]);
        s_aRfcommSocket[index] = -1;
    }
    int code = 0;
    const bool ran
        = RunCommand(QString("rfcomm release rfcomm%1").arg(index), BT_LINK_TIMEOUT, nullptr, nullptr, &code);
    MiliSleep(s_iStepWaitMs);
    // True only when rfcomm ran and exited with 0. The step wait runs either way.
    return ran && code == 0;
}

CJXPort::EPort CJXHardwareBluetooth::IsDeviceConnected(long long address) const
{
    QString output;
    if (!RunCommand("rfcomm", BT_SHORT_TIMEOUT, &output))
        return CJXPort::PORT_NONE;
    for (const QString& line : BtLines(output)) {
        CJXPort::EPort port = CJXPort::PORT_NONE;
        long long linked = 0;
        // Returns the port of the first line whose parsed address matches.
        ParseRfcommLine(line, port, linked);
        if (linked == address)
            return port;
    }
    return CJXPort::PORT_NONE;
}

bool CJXHardwareBluetooth::IsDeviceConnected(CJXPort::EPort port, long long address) const
{
    // The port is only checked to be a radio port; a binding of the address on any port counts.
    if (!CJXPort::IsRadioPort(port))
        return false;
    return IsDeviceConnected(address) != CJXPort::PORT_NONE;
}

long long CJXHardwareBluetooth::GetConnectedDeviceAddress(CJXPort::EPort port) const
{
    if (BtRfcommIndex(port) < 0)
        return 0;
    QString output;
    if (!RunCommand("rfcomm", BT_SHORT_TIMEOUT, &output))
        return 0;
    long long found = 0;
    for (const QString& line : BtLines(output)) {
        CJXPort::EPort linkedPort = CJXPort::PORT_NONE;
        long long address = 0;
        ParseRfcommLine(line, linkedPort, address);
        // When several lines name the port, the last one wins; with none, 0 is returned.
        if (linkedPort == port)
            found = address;
    }
    return found;
}

bool CJXHardwareBluetooth::ParseRfcommLine(const QString& line, CJXPort::EPort& port, long long& address) const
{
    port = CJXPort::PORT_NONE;
    address = 0;
    // Fields are split on single spaces. Without "->", "rfcomm0: ADDR channel 1 connected" has the
    // address in field 1, "channel" in field 2 and the state in field 4. With "->" there are two
    // addresses; the one in field 3 is taken, and "channel" and the state are in fields 4 and 6.
    const QStringList fields = line.split(' ');
    auto field = [&fields](int i) { return i < fields.size() ? fields[i] : QString(); };
    const bool arrow = line.contains("->");
    const QString device = field(0);
    const QString addressText = field(arrow ? 3 : 1);
    const QString word = field(arrow ? 4 : 2);
    const QString state = field(arrow ? 6 : 4);
    // Only a connected line sets the port and address; every other line leaves PORT_NONE and 0.
    // The function always returns true.
    if (device.startsWith("rfcomm") && word == "channel" && state == "connected") {
        address = CJXBluetoothPinManager::GetBluetoothAddressNumber(addressText);
        QString number = device;
        number.remove("rfcomm").remove(':');
        bool ok = false;
        // "rfcomm12:" becomes "12", so port PORT_RADIO_FIRST + 12; numbers outside the table leave
        // the port at PORT_NONE.
        const int index = number.toInt(&ok, 10);
        if (ok && index >= 0 && index < RFCOMM_COUNT)
            port = CJXPort::EPort(CJXPort::PORT_RADIO_FIRST + index);
    }
    return true;
}

int CJXHardwareBluetooth::SetLinkSupervisionTimeout(long long address, int milliseconds)
{
    // Baseband slots of 0.625 ms.
    const long long baseband = static_cast<long long>(milliseconds) * 8 / 5;
    int code = 0;
    if (!RunCommand(QString("hcitool lst %1 %2").arg(CJXBluetoothPinManager::GetBluetoothAddressString(address)).arg(baseband),
            BT_SHORT_TIMEOUT, nullptr, nullptr, &code))
        return -1;
    // -1 when hcitool could not be run; otherwise the negated exit status, so 0 means success.
    return -code;
}

QString CJXHardwareBluetooth::GetPortDeviceName(CJXPort::EPort port) const
{
    if (!CJXPort::IsRadioPort(port))
        return QString();
    // Radio port PORT_RADIO_FIRST + n gives "/dev/rfcommn"; other ports give an empty string.
    return QString("/dev/rfcomm%1").arg(port - CJXPort::PORT_RADIO_FIRST);
}
