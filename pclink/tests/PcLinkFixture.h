#pragma once

// The PC link's tests: shortened waits, restored afterwards, and helpers
// that frame and read telegrams through the PC side of the tests, which is
// written apart from the link's own classes.

#include "pclink/CPCByteBuffer.h"
#include "pclink/CPCLinkTiming.h"
#include "tests/sim/pcclient/PcClient.h"
#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>

#include <QByteArray>
#include <QElapsedTimer>
#include <QThread>

#include <functional>

class PcLinkTest : public testing::Test {
protected:
    void SetUp() override
    {
        CPCLinkTiming::s_iStartDelayMs = 0;
        CPCLinkTiming::s_iOpenRetryMs = 20;
        CPCLinkTiming::s_iDriverSleepMs = 0;
        CPCLinkTiming::s_iSecondMs = 50;
        CPCLinkTiming::s_iWriteStallMs = 500;
    }
    void TearDown() override
    {
        CPCLinkTiming::Restore();
        qunsetenv("KTROSERIALNUMBER");
    }

    static QByteArray Bytes(const CPCByteBuffer* buffer)
    {
        return buffer ? QByteArray(buffer->GetBuffer(), int(buffer->GetLength())) : QByteArray();
    }
    static void Put(CPCByteBuffer& buffer, const QByteArray& bytes)
    {
        buffer.Clear();
        buffer.Append(bytes.constData(), static_cast<unsigned long>(bytes.size()));
    }
    // Waits, without sleeping, until the condition holds or the time is up.
    static bool Eventually(const std::function<bool()>& condition, int timeoutMs = 5000)
    {
        QElapsedTimer timer;
        timer.start();
        while (!condition()) {
            if (timer.elapsed() > timeoutMs)
                return false;
            QThread::yieldCurrentThread();
        }
        return true;
    }
};
