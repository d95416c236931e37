#pragma once

#include "common/CJXEvent.h"
#include "hardware/CJXFrameBuffer.h"
#include "hardware/CJXSystemClock.h"
#include "frame/tests/ProfileFixture.h"
#include "hwaccess/hwaccess.h"
#include "tests/sim/mcudaemon/McuDaemonSimulator.h"
#include "tests/support/TestSupport.h"

#include <QByteArray>
#include <QCoreApplication>
#include <QDir>
#include <QEvent>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QList>
#include <QObject>
#include <QPair>
#include <QPoint>
#include <QVector>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <cstring>
#include <mutex>

#include <fcntl.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <unistd.h>

// A frame buffer that records the blank levels handed to it and keeps its
// pixel memory in an RGB565 buffer of `lines` lines of `height` pixels.
class HardwareFakeFrameBuffer : public CJXFrameBuffer {
public:
    bool Blank(int level) override
    {
        levels.append(level);
        return true;
    }
    bool Hold() override
    {
        if (!hasMemory || held)
            return false;
        if (pixels.size() != lines * height)
            pixels.fill(0, lines * height);
        held = true;
        ++holds;
        return true;
    }
    void Release() override { held = false; }
    quint16* Memory() override { return held ? pixels.data() : nullptr; }
    qint64 MemorySize() override { return held ? qint64(pixels.size()) * 2 : 0; }
    int DisplayHeight() override { return height; }

    QList<int> levels;
    bool hasMemory = true;
    int height = 240;
    int lines = 320;
    bool held = false;
    int holds = 0;
    QVector<quint16> pixels;
};

// A clock that moves only when the test moves it, and records every setting.
class HardwareFakeClock : public CJXSystemClock {
public:
    qint64 NowMs() override
    {
        {
            std::lock_guard<std::mutex> lock(readMutex);
            ++reads;
        }
        readCondition.notify_all();
        return now.load();
    }
    // Waits until the clock was read `count` times in all; whether it was.
    bool WaitForReads(int count, int ms)
    {
        std::unique_lock<std::mutex> lock(readMutex);
        return readCondition.wait_for(lock, std::chrono::milliseconds(ms), [&] { return reads >= count; });
    }
    bool SetTime(qint64 seconds, qint64 microseconds) override
    {
        std::lock_guard<std::mutex> lock(mutex);
        settings.append({ seconds, microseconds });
        return accept;
    }
    void Advance(qint64 ms) { now += ms; }

    std::atomic<qint64> now { 1500000000000LL };
    std::atomic<int> reads { 0 };
    std::mutex readMutex;
    std::condition_variable readCondition;
    std::mutex mutex;
    QList<QPair<qint64, qint64>> settings;
    bool accept = true;
};

// Receives the application events posted to it.
class HardwareEventRecorder : public QObject {
public:
    struct Posted {
        unsigned short id;
        unsigned int wParam;
        long lParam;
    };
    bool event(QEvent* event) override
    {
        if (event->type() == QEvent::Type(CJXEvent::EVENT_TYPE)) {
            const CJXEvent* posted = static_cast<const CJXEvent*>(event);
            events.append({ posted->GetMessageId(), posted->GetWParam(), posted->GetLParam() });
            return true;
        }
        return QObject::event(event);
    }
    // Delivers what was posted so far and gives it, then forgets it.
    QList<Posted> Take()
    {
        QCoreApplication::sendPostedEvents(this);
        QList<Posted> taken = events;
        events.clear();
        return taken;
    }
    QList<Posted> events;
};

// The board of a test: the daemon simulator, the register device, a fake
// frame buffer and clock, and the profile released at the end.
class HardwareFixture : public ProfileFixture {
protected:
    void SetUp() override
    {
        ProfileFixture::SetUp();
        msp_set_time_divisor(1);
        ASSERT_TRUE(QDir().mkpath(k4test::SysPath("/tmp")));
        ASSERT_TRUE(MakeRegisterDevice());
        ASSERT_TRUE(daemon.Start());
        CJXFrameBuffer::SetInstance(&frameBuffer);
        CJXSystemClock::SetInstance(&clock);
        m_savedTz = qgetenv("TZ");
        m_hadTz = qEnvironmentVariableIsSet("TZ");
    }
    void TearDown() override
    {
        daemon.Stop();
        CJXFrameBuffer::SetInstance(nullptr);
        CJXSystemClock::SetInstance(nullptr);
        CJXSystemClock::ApplyTimeZone(m_hadTz ? m_savedTz : QByteArray());
        msp_set_time_divisor(1);
        ProfileFixture::TearDown();
    }

    static bool MakeRegisterDevice()
    {
        QDir().mkpath(k4test::SysPath("/dev"));
        const int fd = open(
            QFile::encodeName(k4test::SysPath("/dev/mem")).constData(), O_RDWR | O_CREAT | O_TRUNC, 0600);
        const bool made = fd >= 0 && ftruncate(fd, off_t(REG_CLOCK_BASE) + 4096) == 0;
        if (fd >= 0)
            close(fd);
        return made;
    }
    static uint32_t RegisterWord(uint32_t address)
    {
        uint32_t value = 0xDEADBEEF;
        const int fd = open(QFile::encodeName(k4test::SysPath("/dev/mem")).constData(), O_RDONLY);
        if (pread(fd, &value, 4, off_t(address)) != 4)
            value = 0xDEADBEEF;
        close(fd);
        return value;
    }

    // Requests of one id that the simulator received.
    QList<QByteArray> RequestsOf(uint16_t id) const
    {
        QList<QByteArray> found;
        for (const QByteArray& record : daemon.Records())
            if (k4test::McuDaemonSimulator::Id(record) == id)
                found.append(record);
        return found;
    }

    // The 28-byte battery record the simulator answers.
    void SetBattery(uint16_t millivolts, uint8_t charge, uint8_t flags)
    {
        QByteArray data(28, '\0');
        data[0] = char(millivolts & 0xFF);
        data[1] = char(millivolts >> 8);
        data[4] = char(charge);
        data[5] = char(flags);
        daemon.SetAnswerData(0x040B, data);
    }

    // A 16-byte input record as the 32-bit device writes it.
    static QByteArray InputRecord(
        uint32_t seconds, uint32_t micros, uint16_t type, uint16_t code, int32_t value)
    {
        QByteArray record(16, '\0');
        auto put = [&record](int at, uint32_t v, int bytes) {
            for (int i = 0; i < bytes; ++i)
                record[at + i] = char((v >> (8 * i)) & 0xFF);
        };
        put(0, seconds, 4);
        put(4, micros, 4);
        put(8, type, 2);
        put(10, code, 2);
        put(12, uint32_t(value), 4);
        return record;
    }

    // A FIFO at a device path with a write end held open while the test runs.
    int MakeInputFifo(const QString& devicePath)
    {
        const QString path = k4test::SysPath(devicePath);
        QDir().mkpath(QFileInfo(path).absolutePath());
        const QByteArray name = QFile::encodeName(path);
        if (mkfifo(name.constData(), 0600) != 0)
            return -1;
        const int readEnd = open(name.constData(), O_RDONLY | O_NONBLOCK);
        const int writeEnd = open(name.constData(), O_WRONLY | O_NONBLOCK);
        close(readEnd);
        return writeEnd;
    }

    k4test::McuDaemonSimulator daemon;
    HardwareFakeFrameBuffer frameBuffer;
    HardwareFakeClock clock;

private:
    QByteArray m_savedTz;
    bool m_hadTz = false;
};
