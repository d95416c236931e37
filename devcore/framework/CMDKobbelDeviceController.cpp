/*
 * Drives the Bluetooth adapter box in front of a sensor, and every request to it goes through
 * TransmitKobbelTelegram with the box's identity, the sensor line settings and the telegram's own
 * answer time-out. InitializeKobbel sets the line speed from the sensor type, reads the box
 * version and checks it against the sensor model's minimum. On fast types from version 210 it asks
 * the box to change its baud rate, then sends the mode request that SendModeRequest picks for the
 * type. The identity is shared between the GUI thread and a port worker, so it sits behind a mutex
 * and its strings are deep-copied. The stored version is atomic, and ExecuteChargeState later
 * reads it to decide whether a charge request may be sent.
 */
#include "devcore/framework/CMDKobbelDeviceController.h"

#include "devcore/framework/CMDSensorModel.h"
#include "devproto/CMDKobbelChangeBaudrateTelegram.h"
#include "devproto/CMDKobbelChargeStateTelegram.h"
#include "devproto/CMDKobbelGyrentaModeTelegram.h"
#include "devproto/CMDKobbelOemSensorTelegram.h"
#include "devproto/CMDKobbelPassThroughPlusTelegram.h"
#include "devproto/CMDKobbelPassThroughTelegram.h"
#include "devproto/CMDKobbelVersionTelegram.h"

#include <QMutexLocker>

namespace {

// A copy that shares no string data with the caller's, as the two threads
// must not touch one reference count.
QString KobbelDeepCopy(const QString& text)
{
    // A null name stays null instead of becoming empty; building from constData and size gives the
    // result a buffer of its own.
    return text.isNull() ? QString() : QString(text.constData(), text.size());
}

const int KOBBEL_DEFAULT_BAUD = 9600;
const int KOBBEL_FAST_BAUD = 115200;
// Used by InitializeKobbel: a negative version, a failed baud change or a failed mode request
// starts the next of these tries.
const int KOBBEL_INIT_ATTEMPTS = 3;
// From this version on the box takes the baud-rate and pass-through-plus
// requests.
const int KOBBEL_PLUS_VERSION = 210;

// Types whose line is set to 115200 Bd before the first request; only for these is a baud-rate
// change requested, and only from box version 210 on.
bool KobbelFastType(CMDCommon::EDeviceType type)
{
    return type == CMDCommon::DEVICE_TYPE_VESKGYR || type == CMDCommon::DEVICE_TYPE_TN8;
}

// Types InitializeKobbel accepts; any other type ends with MDERROR_NOT_SUPPORTED before anything
// is sent.
bool KobbelServedType(CMDCommon::EDeviceType type)
{
    switch (type) {
    case CMDCommon::DEVICE_TYPE_BRIXEL:
    case CMDCommon::DEVICE_TYPE_GYRENTA:
    case CMDCommon::DEVICE_TYPE_MITUTOYO:
    case CMDCommon::DEVICE_TYPE_PX62:
    case CMDCommon::DEVICE_TYPE_VESKGYR:
    case CMDCommon::DEVICE_TYPE_TN8:
        return true;
    default:
        return false;
    }
}

// The box's line at a baud rate, also used for the sensor behind it.
CMDCommunicationParameters KobbelBoxParameters(int baud)
{
    // Only the rate differs between calls; no parity, one stop bit and eight data bits, with the
    // other arguments the same for every rate.
    return CMDCommunicationParameters(
        baud, CMDCommunicationParameters::PARITY_NONE, 1, 8, false, false, false, false, false, 200, false);
}

} // namespace

// Out-of-class definition of the in-class constant, so it still has storage if it is bound to a
// reference.
const int CMDKobbelDeviceController::CHARGE_MIN_VERSION;
// Atomics, so a test can lower these waits while port workers read them.
std::atomic<int> CMDKobbelDeviceController::s_iShortInitTimeMs { 1500 };
std::atomic<int> CMDKobbelDeviceController::s_iLongInitTimeMs { 3000 };
std::atomic<int> CMDKobbelDeviceController::s_iChargeInitTimeMs { 200 };
std::atomic<int> CMDKobbelDeviceController::s_iChargePauseMs { 100 };

// Address 0 and an empty name until the identity is set; the version stays -1 until the first
// version request.
CMDKobbelDeviceController::CMDKobbelDeviceController()
    : m_llBluetoothAddress(0)
    , m_SensorCommunicationParams(KobbelBoxParameters(KOBBEL_DEFAULT_BAUD))
    , m_iKobbelVersion(-1)
{
}

CMDKobbelDeviceController::CMDKobbelDeviceController(long long address, const QString& name)
    : m_llBluetoothAddress(address)
    , m_strBluetoothName(KobbelDeepCopy(name))
    , m_SensorCommunicationParams(KobbelBoxParameters(KOBBEL_DEFAULT_BAUD))
    , m_iKobbelVersion(-1)
{
}

CMDKobbelDeviceController::~CMDKobbelDeviceController() = default;

void CMDKobbelDeviceController::SetBluetoothAddress(long long address)
{
    QMutexLocker locker(&m_IdentityLock);
    m_llBluetoothAddress = address;
}

long long CMDKobbelDeviceController::GetBluetoothAddress() const
{
    QMutexLocker locker(&m_IdentityLock);
    return m_llBluetoothAddress;
}

void CMDKobbelDeviceController::SetBluetoothName(const QString& name)
{
    // The copy is made before taking the lock, so no string allocation happens while it is held.
    const QString copy = KobbelDeepCopy(name);
    QMutexLocker locker(&m_IdentityLock);
    m_strBluetoothName = copy;
}

QString CMDKobbelDeviceController::GetBluetoothName() const
{
    QMutexLocker locker(&m_IdentityLock);
    // Copied under the lock, so the returned string shares no data with the member that a setter
    // may replace.
    return KobbelDeepCopy(m_strBluetoothName);
}

const CMDCommunicationParameters& CMDKobbelDeviceController::GetSensorCommunicationParams() const
{
    return m_SensorCommunicationParams;
}

// InitializeKobbel calls this before its first request, so the version request already runs at the
// rate chosen for the type.
void CMDKobbelDeviceController::SetCommunicationParams(int baud)
{
    m_SensorCommunicationParams = KobbelBoxParameters(baud);
}

int CMDKobbelDeviceController::GetKobbelVersion() const
{
    return m_iKobbelVersion;
}

// Gyrenta, PX62 and any other type fall to the long wait; the value is the settle time passed to
// each request.
int CMDKobbelDeviceController::GetDeviceInitTime(CMDCommon::EDeviceType type) const
{
    switch (type) {
    case CMDCommon::DEVICE_TYPE_BRIXEL:
    case CMDCommon::DEVICE_TYPE_MITUTOYO:
    case CMDCommon::DEVICE_TYPE_VESKGYR:
    case CMDCommon::DEVICE_TYPE_TN8:
        return s_iShortInitTimeMs;
    default:
        return s_iLongInitTimeMs;
    }
}

int CMDKobbelDeviceController::TransmitKobbelTelegram(
    CMDTelegram& telegram, CMDActiveConnectionManager& connection, int settleTime)
{
    return TransmitTelegram(telegram, connection, GetBluetoothAddress(), GetBluetoothName(), settleTime,
        m_SensorCommunicationParams, telegram.GetAnswerTimeout(), true);
}

// The version is only read when the exchange returned 0; otherwise the negative code is returned,
// and InitializeKobbel treats it as a failed try.
int CMDKobbelDeviceController::TakeVersion(
    CMDActiveConnectionManager& connection, CMDCommon::EDeviceType type)
{
    CMDKobbelVersionTelegram telegram;
    const int result = TransmitKobbelTelegram(telegram, connection, GetDeviceInitTime(type));
    if (result != 0)
        return result;
    return telegram.GetVersionNumber();
}

int CMDKobbelDeviceController::SetPassThroughMode(
    CMDActiveConnectionManager& connection, CMDCommon::EDeviceType type)
{
    CMDKobbelPassThroughTelegram telegram;
    return TransmitKobbelTelegram(telegram, connection, GetDeviceInitTime(type));
}

int CMDKobbelDeviceController::SetPassThroughPlusMode(
    CMDActiveConnectionManager& connection, CMDCommon::EDeviceType type)
{
    CMDKobbelPassThroughPlusTelegram telegram;
    return TransmitKobbelTelegram(telegram, connection, GetDeviceInitTime(type));
}

int CMDKobbelDeviceController::SetGyrentaMode(
    CMDActiveConnectionManager& connection, CMDCommon::EDeviceType type)
{
    CMDKobbelGyrentaModeTelegram telegram;
    return TransmitKobbelTelegram(telegram, connection, GetDeviceInitTime(type));
}

int CMDKobbelDeviceController::SetOemSensorMode(
    CMDActiveConnectionManager& connection, CMDCommon::EDeviceType type)
{
    CMDKobbelOemSensorTelegram telegram;
    return TransmitKobbelTelegram(telegram, connection, GetDeviceInitTime(type));
}

int CMDKobbelDeviceController::ChangeBaudrate(
    CMDActiveConnectionManager& connection, int baud, CMDCommon::EDeviceType type)
{
    CMDKobbelChangeBaudrateTelegram telegram(baud);
    return TransmitKobbelTelegram(telegram, connection, GetDeviceInitTime(type));
}

// Brixel and PX62 get OEM-sensor mode, Gyrenta its own mode, and Mitutoyo always pass-through-plus
// (older boxes were already turned away). The remaining types depend on the version: TN8 behind a
// box of version 205 gets plain pass-through, and behind version 215 pass-through-plus.
int CMDKobbelDeviceController::SendModeRequest(
    CMDActiveConnectionManager& connection, CMDCommon::EDeviceType type, int version)
{
    switch (type) {
    case CMDCommon::DEVICE_TYPE_BRIXEL:
    case CMDCommon::DEVICE_TYPE_PX62:
        return SetOemSensorMode(connection, type);
    case CMDCommon::DEVICE_TYPE_GYRENTA:
        return SetGyrentaMode(connection, type);
    case CMDCommon::DEVICE_TYPE_MITUTOYO:
        return SetPassThroughPlusMode(connection, type);
    default:
        if (version < KOBBEL_PLUS_VERSION)
            return SetPassThroughMode(connection, type);
        return SetPassThroughPlusMode(connection, type);
    }
}

int CMDKobbelDeviceController::InitializeKobbel(
    CMDActiveConnectionManager& connection, CMDCommon::EDeviceType type)
{
    // The checks run in this order, so an abort wins over a missing sensor model or an unserved
    // type, and nothing is sent in any of these cases.
    if (GetAbort())
        return CMDCommon::MDERROR_ABORT;
    if (!CMDSensorModel::GetInstance())
        return CMDCommon::MDERROR_OUT_OF_MEMORY;
    if (!KobbelServedType(type))
        return CMDCommon::MDERROR_NOT_SUPPORTED;
    SetCommunicationParams(KobbelFastType(type) ? KOBBEL_FAST_BAUD : KOBBEL_DEFAULT_BAUD);
    int result = CMDCommon::MDERROR_NOT_SET;
    for (int attempt = 0; attempt < KOBBEL_INIT_ATTEMPTS; ++attempt) {
        const int version = TakeVersion(connection, type);
        // Stored even when negative, so GetKobbelVersion reports what the last try gave, and
        // ExecuteChargeState refuses after a failed read.
        m_iKobbelVersion = version;
        result = version;
        if (version < 0)
            continue;
        // A box below the model's minimum fails at once without further tries, because the version
        // will not change.
        if (version < CMDSensorModel::GetKobbelMinVersionLimit())
            return CMDCommon::MDERROR_COMMUNICATION;
        if (type == CMDCommon::DEVICE_TYPE_MITUTOYO && version < KOBBEL_PLUS_VERSION)
            return CMDCommon::MDERROR_COMMUNICATION;
        // For example VESKGYR behind version 215: the box is asked for 115200 Bd, and a non-zero
        // answer abandons this try before the mode request.
        if (KobbelFastType(type) && version >= KOBBEL_PLUS_VERSION) {
            result = ChangeBaudrate(connection, KOBBEL_FAST_BAUD, type);
            if (result != 0)
                continue;
        }
        result = SendModeRequest(connection, type, version);
        if (result == 0)
            return CMDCommon::MDERROR_OK;
    }
    // After three failed tries this is the last try's code, such as the negative result of the
    // third version request.
    return result;
}

int CMDKobbelDeviceController::ExecuteChargeState(CMDActiveConnectionManager& connection, int& charge)
{
    // Set first so that the early return leaves the caller with "unknown".
    charge = -1;
    // Also covers -1, the value before any version request, so nothing is sent to a box never
    // initialised.
    if (m_iKobbelVersion < CHARGE_MIN_VERSION)
        return CMDCommon::MDERROR_NOT_SET;
    // Pauses before the request, then gives the request its own shorter settle time.
    MSleep(s_iChargePauseMs);
    CMDKobbelChargeStateTelegram telegram;
    const int result = TransmitKobbelTelegram(telegram, connection, s_iChargeInitTimeMs);
    charge = telegram.GetChargeState();
    return result;
}
