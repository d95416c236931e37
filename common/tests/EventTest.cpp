/*
 * Checks the two custom Qt event classes. CJXEvent carries a 16-bit message ID, an unsigned, a
 * long and a double parameter under one of two event types picked by a flag. CJXEventSensor
 * carries interface and task IDs, a value set and a task status. Receiver overrides QObject::event
 * to copy whichever kind arrives along with the thread that handled it, which the last test uses
 * to show that events posted from a worker thread reach the GUI thread intact through its event
 * loop.
 */
#include "common/CJXEvent.h"
#include "common/CJXEventSensor.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QObject>
#include <QThread>

#include <memory>
#include <vector>

using namespace JXCommonValues;

namespace {

void ExpectFields(const CJXEvent& e, unsigned short id, unsigned int w, long l, double d)
{
    EXPECT_EQ(e.GetMessageId(), id);
    EXPECT_EQ(e.GetWParam(), w);
    EXPECT_EQ(e.GetLParam(), l);
    EXPECT_EQ(e.GetDParam(), d);
}

// Copies what arrives, noting the thread it arrived on.
class Receiver : public QObject {
public:
    struct Got {
        int type = 0;
        QThread* thread = nullptr;
        unsigned short id = 0;
        unsigned int w = 0;
        long l = 0;
        double d = 0;
        int interfaceId = 0, taskId = 0;
        CJXValueSet values;
        CJXEventSensor::ETaskStatus status = CJXEventSensor::TASK_STATUS_DONE;
    };
    std::vector<Got> got;

protected:
    bool event(QEvent* e) override
    {
        Got g;
        g.type = int(e->type());
        g.thread = QThread::currentThread();
        // Sensor events are told apart by dynamic_cast, the two JX types by a static_cast after
        // the type test; every other event goes to the base handler so Qt's own events still work.
        if (e->type() == QEvent::Type(CJXEventSensor::EVENT_TYPE)) {
            auto* s = dynamic_cast<CJXEventSensor*>(e);
            // Returning false reports the event as unhandled.
            if (!s)
                return false;
            g.interfaceId = s->m_iInterfaceId;
            g.taskId = s->m_iTaskId;
            g.values = s->m_ValueSet;
            g.status = s->m_eTaskStatus;
        } else if (e->type() == QEvent::Type(CJXEvent::EVENT_TYPE)
            || e->type() == QEvent::Type(CJXEvent::EVENT_TYPE_FLAGGED)) {
            auto* j = static_cast<CJXEvent*>(e);
            g.id = j->GetMessageId();
            g.w = j->GetWParam();
            g.l = j->GetLParam();
            g.d = j->GetDParam();
        } else {
            return QObject::event(e);
        }
        got.push_back(g);
        return true;
    }
};

} // namespace

TEST(CJXEvent, ConstructorsAndTypes)
{
    const CJXEvent def;
    EXPECT_EQ(def.type(), QEvent::Type(32345));
    ExpectFields(def, 0, 0, 0, 0.0);

    const CJXEvent full(4010, 7u, -3L, 2.5);
    EXPECT_EQ(full.type(), QEvent::Type(32345));
    ExpectFields(full, 4010, 7u, -3L, 2.5);

    CJXEvent flagged(4004, 1u, 2L, 3.0, true);
    // A trailing true selects the flagged type; false keeps the plain one.
    EXPECT_EQ(flagged.type(), QEvent::Type(32453));
    ExpectFields(flagged, 4004, 1u, 2L, 3.0);
    EXPECT_EQ(CJXEvent(4004, 1u, 2L, 3.0, false).type(), QEvent::Type(32345));

    // Copying from a pointer keeps the four fields but not the flag, so the copy has the plain
    // type.
    const CJXEvent copy(&flagged);
    EXPECT_EQ(copy.type(), QEvent::Type(32345));
    ExpectFields(copy, 4004, 1u, 2L, 3.0);

    // A null source gives the same result as default construction.
    const CJXEvent fromNull(static_cast<CJXEvent*>(nullptr));
    EXPECT_EQ(fromNull.type(), QEvent::Type(32345));
    ExpectFields(fromNull, 0, 0, 0, 0.0);
}

TEST(CJXEvent, SettersInitializeAndWidth)
{
    CJXEvent e;
    // Extreme values: all 32 bits of the unsigned and the smallest 32-bit long survive; that long
    // is written as -2147483647 - 1 because 2147483648 does not fit a 32-bit int literal.
    e.SetEvent(4061, 0xFFFFFFFFu, -2147483647L - 1, -1.25);
    ExpectFields(e, 4061, 0xFFFFFFFFu, -2147483647L - 1, -1.25);
    e.SetMessageId(1);
    e.SetWParam(2);
    e.SetLParam(3);
    e.SetDParam(4.5);
    ExpectFields(e, 1, 2, 3, 4.5);
    // Initialize zeroes all four fields and reports success.
    EXPECT_TRUE(e.Initialize());
    ExpectFields(e, 0, 0, 0, 0.0);
    EXPECT_TRUE(e.DeInitialize());

    // A wider identifier keeps its low 16 bits.
    const int wide = 0x10000 + 4020;
    // The cast keeps the low 16 bits: 0x10000 + 4020 becomes 4020, and 0x2FFFF becomes 0xFFFF.
    CJXEvent cut(static_cast<unsigned short>(wide), 0, 0, 0);
    EXPECT_EQ(cut.GetMessageId(), 4020);
    cut.SetMessageId(static_cast<unsigned short>(0x2FFFF));
    EXPECT_EQ(cut.GetMessageId(), 0xFFFF);
}

TEST(CJXEventSensor, DefaultsAndFields)
{
    const CJXEventSensor def;
    EXPECT_EQ(def.type(), QEvent::Type(34000));
    // A default sensor has IDs of -1, an empty value set and status 1, which the last test shows
    // equal to TASK_STATUS_DONE.
    EXPECT_EQ(def.m_iInterfaceId, -1);
    EXPECT_EQ(def.m_iTaskId, -1);
    EXPECT_TRUE(def.m_ValueSet.IsClear());
    EXPECT_EQ(def.m_eTaskStatus, 1);

    CJXValueSet values;
    values << MD_VALUE_POINT_X << MD_VALUE_SWEEP_ANGLE_STATUS;
    const CJXEventSensor e(-100, 12, values, CJXEventSensor::TASK_STATUS_INTERIM);
    values.Clear(MD_VALUE_POINT_X); // the event holds its own copy
    EXPECT_EQ(e.m_iInterfaceId, -100);
    EXPECT_EQ(e.m_iTaskId, 12);
    EXPECT_TRUE(e.m_ValueSet.IsSet(MD_VALUE_POINT_X));
    EXPECT_TRUE(e.m_ValueSet.IsSet(MD_VALUE_SWEEP_ANGLE_STATUS));
    EXPECT_EQ(e.m_eTaskStatus, 0);
}

TEST(CJXEvent, PostedFromWorkerArriveOnGuiThreadIntact)
{
    Receiver receiver;
    CJXValueSet values;
    values << MD_VALUE_ANGLE << MD_VALUE_AVERAGED_TIMESTAMP;

    // The value set is captured by copy, so the worker never touches the test's own set; only the
    // receiver's address crosses threads.
    std::unique_ptr<QThread> worker(QThread::create([&receiver, values] {
        QCoreApplication::postEvent(&receiver, new CJXEvent(4030, 0xDEADBEEFu, -42L, 3.75));
        QCoreApplication::postEvent(&receiver, new CJXEvent(4031, 1u, 2L, -0.5, true));
        QCoreApplication::postEvent(
            &receiver, new CJXEventSensor(3, 77, values, CJXEventSensor::TASK_STATUS_INTERIM));
        QCoreApplication::postEvent(&receiver, new CJXEventSensor);
    }));
    worker->start();
    // The worker only posts; delivery waits for this thread's event loop, so the worker is joined
    // before the queue is processed.
    ASSERT_TRUE(worker->wait(5000));

    QElapsedTimer timer;
    timer.start();
    // Spins this thread's queue until all four events arrive or five seconds pass.
    while (receiver.got.size() < 4 && timer.elapsed() < 5000)
        QCoreApplication::processEvents();
    ASSERT_EQ(receiver.got.size(), 4u);

    for (const Receiver::Got& g : receiver.got)
        EXPECT_EQ(g.thread, qApp->thread());

    EXPECT_EQ(receiver.got[0].type, 32345);
    EXPECT_EQ(receiver.got[0].id, 4030);
    EXPECT_EQ(receiver.got[0].w, 0xDEADBEEFu);
    EXPECT_EQ(receiver.got[0].l, -42L);
    EXPECT_EQ(receiver.got[0].d, 3.75);

    EXPECT_EQ(receiver.got[1].type, 32453);
    EXPECT_EQ(receiver.got[1].id, 4031);
    EXPECT_EQ(receiver.got[1].d, -0.5);

    EXPECT_EQ(receiver.got[2].type, 34000);
    EXPECT_EQ(receiver.got[2].interfaceId, 3);
    EXPECT_EQ(receiver.got[2].taskId, 77);
    EXPECT_EQ(receiver.got[2].status, CJXEventSensor::TASK_STATUS_INTERIM);
    EXPECT_TRUE(receiver.got[2].values.IsSet(MD_VALUE_ANGLE));
    EXPECT_TRUE(receiver.got[2].values.IsSet(MD_VALUE_AVERAGED_TIMESTAMP));
    EXPECT_EQ(receiver.got[2].values.DebugGetNames(), values.DebugGetNames());

    // The default-constructed sensor event keeps its defaults across the thread change.
    EXPECT_EQ(receiver.got[3].interfaceId, -1);
    EXPECT_EQ(receiver.got[3].status, CJXEventSensor::TASK_STATUS_DONE);
}
