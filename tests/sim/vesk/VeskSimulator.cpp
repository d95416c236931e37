/*
 * Puts a scripted VeskSensor behind the sensor line. TakeRequests cuts frames out of the received
 * bytes, hands each one to the sensor and queues the pieces of its answer. The public methods
 * reach the same sensor state from the test thread under m_mutex, so tests script the sensor, wait
 * for its requests and read them back.
 */
#include "tests/sim/vesk/VeskSimulator.h"

#include <chrono>
#include <mutex>

namespace k4test {

namespace {

const char VESKLINE_START = 0x10;
const char VESKLINE_END = 0x14;

} // namespace

VeskSimulator::VeskSimulator(quint16 deviceClass)
{
    m_sensor.deviceClass = deviceClass;
    // Only the VeskGyr class answers with zero-run escaping; a later Script may still change
    // either field.
    m_sensor.zeroRunEscaping = deviceClass == VeskWire::CLASS_VESKGYR;
}

VeskSimulator::~VeskSimulator()
{
    // Stop runs here, in the derived destructor, while m_sensor still exists.
    Stop();
}

void VeskSimulator::Script(const std::function<void(VeskSensor&)>& script)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    script(m_sensor);
}

VeskSensor VeskSimulator::Sensor() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_sensor;
}

void VeskSimulator::StartTurning(const VeskSensor::TurningShaft& shaft)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_sensor.StartTurning(shaft);
}

void VeskSimulator::StopTurning()
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_sensor.StopTurning();
}

void VeskSimulator::AdvanceTurningClock(qint64 ms)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_sensor.AdvanceTurningClock(ms);
}

double VeskSimulator::ShaftAngle() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_sensor.ShaftAngle();
}

bool VeskSimulator::IsLogging() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_sensor.sweepLogging;
}

QList<VeskSensor::Request> VeskSimulator::Requests() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_sensor.requests;
}

QList<quint16> VeskSimulator::RequestIds() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    QList<quint16> ids;
    for (const VeskSensor::Request& request : m_sensor.requests)
        ids << request.telegramId;
    return ids;
}

void VeskSimulator::ClearRequests()
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_sensor.requests.clear();
}

bool VeskSimulator::WaitForRequests(int count, int timeoutMs) const
{
    std::unique_lock<std::mutex> lock(m_mutex);
    // wait_for rechecks the count on each wakeup and at the timeout returns whether it was
    // reached, so false means fewer than count requests were recorded.
    return m_changed.wait_for(lock, std::chrono::milliseconds(timeoutMs),
        [this, count] { return m_sensor.requests.size() >= count; });
}

void VeskSimulator::TakeRequests(QByteArray& unparsed)
{
    for (;;) {
        // Bytes before a start byte are dropped, and with no start byte the whole buffer is
        // dropped.
        const int start = unparsed.indexOf(VESKLINE_START);
        if (start < 0) {
            unparsed.clear();
            return;
        }
        const int end = unparsed.indexOf(VESKLINE_END, start + 1);
        if (end < 0) {
            // A frame whose end has not arrived yet is kept from its start byte, so the next bytes
            // can complete it.
            unparsed.remove(0, start);
            return;
        }
        const QByteArray frame = unparsed.mid(start, end - start + 1);
        unparsed.remove(0, end + 1);
        int delay = 0;
        for (const QByteArray& piece : m_sensor.Answer(frame)) {
            QueueLocked(piece, delay);
            // Each piece gets a later delay: three pieces with pieceGapMs 20 are queued at 0, 20
            // and 40 ms.
            delay += pieceGapMs;
        }
        NotifyLocked();
    }
}

} // namespace k4test
