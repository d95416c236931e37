/*
 * Tests how CJXHardwareIO turns hard-key input records into posted hard-key events and key
 * releases. Each record is written into a FIFO at the key device path, and the test waits until
 * the reader has emptied it before checking the results. The recorder collects the events posted
 * to the target, the key filter collects key releases that reach the application object, and the
 * focus widget collects those that reach it. Key times come from the timestamps inside the
 * records, not from a clock. SetUp must build the FIFO before Initialize, and TearDown undoes the
 * setup in reverse order.
 */
#include "hardware/CJXHardware.h"
#include "hardware/CJXHardwareIO.h"
#include "hardware/CJXHardwareUnit.h"
#include "frame/tests/HardwareFixture.h"
#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QCoreApplication>
#include <QKeyEvent>
#include <QWidget>

#include <memory>

namespace {

// Counts the key-release events that reach the application object.
class HardwareIoKeyFilter : public QObject {
public:
    // Records only key releases aimed at the application object and returns true so they go no
    // further; every other event passes on untouched.
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (watched == QCoreApplication::instance() && event->type() == QEvent::KeyRelease) {
            const QKeyEvent* key = static_cast<const QKeyEvent*>(event);
            keys.append({ key->key(), key->count() });
            return true;
        }
        return false;
    }
    QList<QPair<int, int>> keys;
};

// Notes the key releases that reach it as the focus widget.
class HardwareIoFocusWidget : public QWidget {
public:
    // Strong focus lets setFocus make this widget the focus widget, which the test asserts before
    // clicking.
    HardwareIoFocusWidget() { setFocusPolicy(Qt::StrongFocus); }
    QList<QPair<int, int>> keys;

protected:
    void keyReleaseEvent(QKeyEvent* event) override { keys.append({ event->key(), event->count() }); }
};

// Linux key codes put into the records; per the test table, Enter posts 0x3008, Up 0x3002 and
// digit 1 0x300F.
const uint16_t HARDWAREIOTEST_ENTER = 28;
const uint16_t HARDWAREIOTEST_UP = 103;
const uint16_t HARDWAREIOTEST_DIGIT1 = 2;

} // namespace

class HardwareIOTest : public HardwareFixture {
protected:
    void SetUp() override
    {
        HardwareFixture::SetUp();
        // The key device path must exist as a FIFO before Initialize, or the reader has nothing to
        // open.
        writer = MakeInputFifo("/dev/JXHardKeys");
        ASSERT_GE(writer, 0);
        ASSERT_TRUE(io->Initialize());
        io->SetJXEventTarget(&target);
        QCoreApplication::instance()->installEventFilter(&keys);
    }
    void TearDown() override
    {
        // The filter and reader go before the write end is closed and the fixture tears down the
        // board.
        QCoreApplication::instance()->removeEventFilter(&keys);
        io.reset();
        if (writer >= 0)
            close(writer);
        HardwareFixture::TearDown();
    }

    // Writes a key record at `ms` after the start and lets the reader run on it.
    void Key(uint16_t code, int value, int ms)
    {
        // Type 1 marks a key record; for example, ms 2150 gives seconds 102 and microseconds
        // 150000.
        WriteRaw(InputRecord(100 + ms / 1000, (ms % 1000) * 1000, 1, code, value));
    }
    void WriteRaw(const QByteArray& bytes)
    {
        ASSERT_EQ(write(writer, bytes.constData(), size_t(bytes.size())), bytes.size());
        // The notifier reports the descriptor; the reader empties it.
        k4test::WaitFor([&] { return !FifoHasData(); });
        // WaitFor may return on timeout, so the FIFO is checked again to fail when the reader
        // never drained it.
        ASSERT_FALSE(FifoHasData());
        // Delivers queued events so the filter and the focus widget have seen them before the test
        // checks.
        QCoreApplication::sendPostedEvents();
    }
    bool FifoHasData() const
    {
        int pending = 0;
        // FIONREAD on the write end counts unread bytes in the pipe; if the ioctl fails, pending
        // stays 0 and the FIFO reads as empty.
        ioctl(writer, FIONREAD, &pending);
        return pending > 0;
    }
    // The hard-key events posted: (key, count).
    QList<QPair<int, int>> Posted()
    {
        QList<QPair<int, int>> posted;
        // Take delivers and clears, so each call returns only what was posted since the last one.
        for (const auto& e : target.Take())
            if (e.id == CJXHardwareIO::HARD_KEY_EVENT)
                posted.append({ int(e.wParam), int(e.lParam) });
        return posted;
    }
    void Click(uint16_t code, int pressMs, int releaseMs)
    {
        Key(code, 1, pressMs);
        Key(code, 0, releaseMs);
    }

    int writer = -1;
    std::unique_ptr<CJXHardwareIO> io = std::make_unique<CJXHardwareIO>();
    HardwareEventRecorder target;
    HardwareIoKeyFilter keys;
};

TEST_F(HardwareIOTest, RepeatedClicksCountWithinTheDistinguishTime)
{
    Click(HARDWAREIOTEST_DIGIT1, 0, 100);
    Click(HARDWAREIOTEST_DIGIT1, 500, 600);
    EXPECT_EQ(Posted(), (QList<QPair<int, int>> { { 0x300F, 1 }, { 0x300F, 2 } }));
    // Every posted key is a key release with the same count.
    EXPECT_EQ(keys.keys, (QList<QPair<int, int>> { { 0x300F, 1 }, { 0x300F, 2 } }));

    // These clicks have a longer gap than the first pair, so each counts as a new first click.
    Click(HARDWAREIOTEST_DIGIT1, 5000, 5100);
    Click(HARDWAREIOTEST_DIGIT1, 5900, 6000);
    EXPECT_EQ(Posted(), (QList<QPair<int, int>> { { 0x300F, 1 }, { 0x300F, 1 } }));
}

TEST_F(HardwareIOTest, EachHardKeyClickReachesTheFocusWidgetAsItsDeviceCode)
{
    HardwareIoFocusWidget focus;
    focus.show();
    QApplication::setActiveWindow(&focus);
    focus.setFocus();
    ASSERT_EQ(QApplication::focusWidget(), &focus);

    // Linux key code of the microcontroller, device key code of the program.
    const QList<QPair<uint16_t, int>> table = { { 2, 0x300F }, { 3, 0x3010 }, { 4, 0x3011 }, { 5, 0x3012 },
        { 6, 0x3013 }, { 7, 0x3014 }, { 8, 0x3015 }, { 9, 0x3016 }, { 10, 0x3017 }, { 11, 0x3018 },
        { 12, 0x3019 }, { 52, 0x301A }, { 28, 0x3008 }, { 46, 0x300E }, { 48, 0x3009 }, { 50, 0x300D },
        { 59, 0x300A }, { 60, 0x300B }, { 61, 0x300C }, { 103, 0x3002 }, { 105, 0x3000 }, { 106, 0x3001 },
        { 108, 0x3003 } };
    QList<QPair<int, int>> expected;
    int ms = 0;
    // Presses 1000 ms apart keep each click outside the repeat window, so every count is 1.
    for (const auto& key : table) {
        // A click as the daemon writes it: press, release 50 ms later.
        Click(key.first, ms, ms + 50);
        expected.append({ key.second, 1 });
        ms += 1000;
    }
    EXPECT_EQ(focus.keys, expected);
    EXPECT_EQ(Posted(), expected);
    // With a focus widget present, the releases go to it and none reach the application filter.
    EXPECT_TRUE(keys.keys.isEmpty());

    // Enter clicked twice in a row counts as on every other key.
    focus.keys.clear();
    Click(HARDWAREIOTEST_ENTER, ms, ms + 50);
    // The second press comes 300 ms after the first, so it counts as click 2.
    Click(HARDWAREIOTEST_ENTER, ms + 300, ms + 350);
    EXPECT_EQ(focus.keys, (QList<QPair<int, int>> { { 0x3008, 1 }, { 0x3008, 2 } }));
    EXPECT_EQ(Posted().size(), 2);
}

TEST_F(HardwareIOTest, HeldArrowPostsItsLongCodeAndNothingAtRelease)
{
    Key(HARDWAREIOTEST_UP, 1, 0);
    QList<QPair<int, int>> atMs;
    // Value 2 records are repeats every 100 ms; each posted event is packed as code times 10 plus
    // count, so one pair keeps both the time and the event.
    for (int ms = 100; ms <= 2100; ms += 100) {
        Key(HARDWAREIOTEST_UP, 2, ms);
        for (const auto& posted : Posted())
            atMs.append({ ms, posted.first * 10 + posted.second });
    }
    EXPECT_EQ(atMs, (QList<QPair<int, int>> { { 1400, 0x3006 * 10 + 1 }, { 2100, 0x3006 * 10 + 2 } }));
    // Releasing after a long press posts no short-press event.
    Key(HARDWAREIOTEST_UP, 0, 2150);
    EXPECT_TRUE(Posted().isEmpty());
    // The next click is a plain one.
    Click(HARDWAREIOTEST_UP, 3000, 3100);
    EXPECT_EQ(Posted(), (QList<QPair<int, int>> { { 0x3002, 1 } }));
}

TEST_F(HardwareIOTest, HeldEnterRequestsPowerOffOnceEvenWithKeystrokesSuppressed)
{
    // Even with keystrokes suppressed, holding Enter for 2500 ms posts exactly one event: id 4004
    // with wParam 8.
    io->DoNotSendKeyStrokes(true);
    Key(HARDWAREIOTEST_ENTER, 1, 0);
    for (int ms = 100; ms <= 2500; ms += 100)
        Key(HARDWAREIOTEST_ENTER, 2, ms);
    Key(HARDWAREIOTEST_ENTER, 0, 2550);
    const auto events = target.Take();
    ASSERT_EQ(events.size(), 1);
    EXPECT_EQ(events[0].id, 4004);
    EXPECT_EQ(events[0].wParam, 8u);
    EXPECT_TRUE(keys.keys.isEmpty());

    // After that request, a normal click posts neither a hard-key event nor a key release.
    Click(HARDWAREIOTEST_DIGIT1, 4000, 4100);
    EXPECT_TRUE(target.Take().isEmpty());
    EXPECT_TRUE(keys.keys.isEmpty());
}

TEST_F(HardwareIOTest, BadRecordsPostNothingAndAreNoActivity)
{
    // Short record, other type, code 128 and above, a key with marker 0.
    WriteRaw(InputRecord(100, 0, 1, HARDWAREIOTEST_DIGIT1, 1).left(10));
    WriteRaw(
        InputRecord(100, 0, 4, HARDWAREIOTEST_DIGIT1, 1) + InputRecord(100, 0, 4, HARDWAREIOTEST_DIGIT1, 0));
    // Code 200 and 0x8000|2 are outside the accepted range; code 30 has no entry in the key table.
    Click(200, 0, 100);
    Click(0x8000 | HARDWAREIOTEST_DIGIT1, 200, 300);
    Click(30, 400, 500);
    EXPECT_TRUE(target.Take().isEmpty());
    EXPECT_TRUE(keys.keys.isEmpty());
    EXPECT_FALSE(io->HasUserInteracted());

    // A valid press alone counts as activity, even before any release.
    Key(HARDWAREIOTEST_DIGIT1, 1, 600);
    EXPECT_TRUE(io->HasUserInteracted());
}

TEST_F(HardwareIOTest, FirstPressOnADimmedScreenOnlyLightsIt)
{
    // The hardware object's own reader takes over the key device.
    io.reset();
    CJXHardware* hardware = CJXHardware::GetInstance();
    ASSERT_TRUE(hardware->Initialize());
    hardware->SetJXEventTarget(&target);
    ASSERT_TRUE(hardware->SetCurrentPMProfile(3));
    hardware->Enable(true);
    hardware->EnableAll(true);
    ASSERT_TRUE(hardware->DimScreen());
    ASSERT_EQ(hardware->GetCurrentSleepMode(), 1);
    ASSERT_TRUE(CJXHardwareUnit::IsScreenDimmed());

    // The first click just wakes the dimmed screen; a later click posts normally.
    Click(HARDWAREIOTEST_DIGIT1, 0, 100);
    EXPECT_EQ(hardware->GetCurrentSleepMode(), 0);
    EXPECT_FALSE(CJXHardwareUnit::IsScreenDimmed());
    EXPECT_FALSE(CJXHardware::GetHardwareIO()->HasUserInteracted());
    EXPECT_TRUE(Posted().isEmpty());
    Click(HARDWAREIOTEST_DIGIT1, 2000, 2100);
    EXPECT_EQ(Posted(), (QList<QPair<int, int>> { { 0x300F, 1 } }));
    // Destroys the singleton so no later test inherits its reader or state.
    CJXSingleton<CJXHardware>::DestroyInstance();
}

TEST_F(HardwareIOTest, SleepReaderNotesEnterWithoutPosting)
{
    io->ConnectInputDevices(true);
    const QByteArray enter = InputRecord(100, 0, 1, HARDWAREIOTEST_ENTER, 1);
    // This write is not waited on, because the slot below reads the record directly.
    ASSERT_EQ(write(writer, enter.constData(), 16), 16);
    io->slotSendEnterHardKeyJXEvent(0);
    EXPECT_TRUE(io->IsEnterPressed());
    QCoreApplication::sendPostedEvents();
    EXPECT_TRUE(target.Take().isEmpty());
}
