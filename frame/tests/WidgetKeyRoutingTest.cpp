/*
 * Checks how CJXWidget sorts key releases into its hooks, and what happens to keys that no hook
 * takes. KeyRoutingRecorder logs each hook call as the hook name plus the key in lowercase hex,
 * then answers with a fixed verdict, so each test can compare that log with the hooks the routing
 * must reach. The tests call KeyReleaseEventHandler directly, send releases through Qt to see
 * which ones reach a parent, and post releases with SendKeyEvent before flushing the queue. They
 * also check IsOurInputEvent, MapKeyCodes, the frameless flag, the metacasts to the interface and
 * the rectangle used when painting without an event.
 */
#include "frame/widgets/CJXWidget.h"
#include "frame/widgets/CJXWidgetInterface.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QCoreApplication>
#include <QEvent>
#include <QKeyEvent>
#include <QObject>
#include <QPaintEvent>
#include <QPainter>
#include <QRect>
#include <QString>
#include <QStringList>
#include <QWidget>

namespace {

// Records every hook a key reaches and answers with `take`.
class KeyRoutingRecorder : public CJXWidget {
public:
    // take is the answer every logging hook gives; passing false lets the declining-hook case
    // check that the event stays ignored.
    explicit KeyRoutingRecorder(QWidget* parent = nullptr, bool take = true)
        : CJXWidget(parent)
        , m_bTake(take)
    {
    }
    bool OnJoystick(int key) override { return Hit("joystick", key); }
    bool OnJoystickLong(int key) override { return Hit("long", key); }
    bool OnHardKey(int key) override { return Hit("hard", key); }
    bool OnNumericKey(int key) override { return Hit("numeric", key); }
    // Logs the repeat and then defers to the base hook; the expected logs show the long hook
    // following it, so a repeated long key records "repeat" then "long".
    bool OnJoystickLongRepeat(int key) override
    {
        hooks << QString("repeat %1").arg(key, 0, 16);
        return CJXWidget::OnJoystickLongRepeat(key);
    }
    // Keeps the rectangle it is given so a test can check the area paintEvent passes in.
    void PaintWidget(QPainter&, const QRect& rect) override { painted << rect; }
    // Calls paintEvent with no event, to check which rectangle the widget paints when it has none.
    void PaintNull() { paintEvent(nullptr); }
    bool Hit(const char* hook, int key)
    {
        // The key is written as hex without padding or prefix, so 0x300E logs as "300e" and the
        // case tables must use lowercase.
        hooks << QString("%1 %2").arg(hook).arg(key, 0, 16);
        return m_bTake;
    }
    QStringList hooks;
    QList<QRect> painted;

private:
    bool m_bTake;
};

// A subclass that keeps every default hook.
class KeyRoutingPlain : public CJXWidget {
public:
    void PaintWidget(QPainter&, const QRect&) override { }
    using CJXWidget::CJXWidget;
};

// A parent that records the key releases its children pass on.
class KeyRoutingParent : public QWidget {
public:
    QList<int> keys;

protected:
    // Collects the keys released onto the parent, which is where keys that a child leaves ignored
    // end up in UnhandledKeysGoToTheParent.
    void keyReleaseEvent(QKeyEvent* event) override { keys << event->key(); }
};

// Records key releases that arrive at an object.
class KeyRoutingFilter : public QObject {
public:
    QList<int> keys;
    QList<int> counts;
    // Returning true for a key release stops it here, so nothing past the filter sees it; any
    // other event passes on untouched.
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() == QEvent::KeyRelease) {
            auto* key = static_cast<QKeyEvent*>(event);
            keys << key->key();
            counts << key->count();
            return true;
        }
        return false;
    }
};

// Builds a release with no modifiers, no text and no auto-repeat; count fills QKeyEvent's count,
// an unsigned short, so larger values are cut to 16 bits.
QKeyEvent KeyRoutingRelease(int key, int count = 1)
{
    return QKeyEvent(QEvent::KeyRelease, key, Qt::NoModifier, QString(), false, static_cast<ushort>(count));
}

} // namespace

TEST(WidgetKeyRoutingTest, KeysReachTheirHooks)
{
    // Each row gives the key sent, its repeat count, the hooks expected in order and whether the
    // handler must take the key. F2, F3, F4 and F10 reach the hard-key hook as 300a to 300d, while
    // F1, F5 and codes in the gaps reach no hook.
    struct Case {
        int key;
        int count;
        QStringList hooks;
        bool accepted;
    } cases[] = {
        { 0x3000, 1, { "joystick 3000" }, true },
        { 0x3003, 1, { "joystick 3003" }, true },
        { 0x3004, 1, { "long 3004" }, true },
        { 0x3007, 2, { "repeat 3007", "long 3007" }, true },
        { 0x3005, 0, { "repeat 3005", "long 3005" }, true },
        { 0x3008, 1, { "hard 3008" }, true },
        { 0x300E, 1, { "hard 300e" }, true },
        { 0x3027, 1, { "hard 3027" }, true },
        { 0x302A, 1, { "hard 302a" }, true },
        { Qt::Key_F2, 1, { "hard 300a" }, true },
        { Qt::Key_F3, 1, { "hard 300b" }, true },
        { Qt::Key_F4, 1, { "hard 300c" }, true },
        { Qt::Key_F10, 1, { "hard 300d" }, true },
        { 0x300F, 1, { "numeric 300f" }, true },
        { 0x301A, 1, { "numeric 301a" }, true },
        { 0x301B, 1, { "numeric 301b" }, true },
        { 0x3025, 1, { "numeric 3025" }, true },
        { 0x3026, 1, { "numeric 3026" }, true },
        { 0x301C, 1, {}, false },
        { 0x3024, 1, {}, false },
        { 0x3028, 1, {}, false },
        { 0x3029, 1, {}, false },
        { 0x2FFF, 1, {}, false },
        { 0x302B, 1, {}, false },
        { Qt::Key_F1, 1, {}, false },
        { Qt::Key_F5, 1, {}, false },
    };
    // A fresh widget per row keeps one key's hook log out of the next row's check.
    for (const Case& c : cases) {
        KeyRoutingRecorder widget;
        QKeyEvent release = KeyRoutingRelease(c.key, c.count);
        // The event starts in the opposite state, so the checks below prove the handler sets
        // acceptance itself rather than leaving it as it was.
        release.setAccepted(!c.accepted);
        EXPECT_EQ(widget.KeyReleaseEventHandler(&release), c.accepted) << c.key;
        EXPECT_EQ(release.isAccepted(), c.accepted) << c.key;
        EXPECT_EQ(widget.hooks, c.hooks) << c.key;
    }

    // A hook that declines leaves the event ignored.
    KeyRoutingRecorder declining(nullptr, false);
    QKeyEvent enter = KeyRoutingRelease(0x3008);
    EXPECT_FALSE(declining.KeyReleaseEventHandler(&enter));
    EXPECT_FALSE(enter.isAccepted());
    EXPECT_EQ(declining.hooks, QStringList({ "hard 3008" }));

    KeyRoutingRecorder none;
    // A null event is refused without calling any hook.
    EXPECT_FALSE(none.KeyReleaseEventHandler(nullptr));
    EXPECT_TRUE(none.hooks.isEmpty());
}

TEST(WidgetKeyRoutingTest, OwnInputEventsAndMappedKeys)
{
    EXPECT_FALSE(CJXWidgetInterface::IsOurInputEvent(nullptr));
    // own covers 0x3000 to 0x301A plus 0x3025, 0x3026, 0x3027 and 0x302A; the sweep from 0x2FF0 to
    // 0x3030 checks both edges of each range.
    for (int key = 0x2FF0; key <= 0x3030; ++key) {
        const bool own = (key >= 0x3000 && key <= 0x301A) || key == 0x3025 || key == 0x3026 || key == 0x3027
            || key == 0x302A;
        QKeyEvent release = KeyRoutingRelease(key);
        EXPECT_EQ(CJXWidgetInterface::IsOurInputEvent(&release), own) << key;
    }
    QKeyEvent f3 = KeyRoutingRelease(Qt::Key_F3);
    QKeyEvent f5 = KeyRoutingRelease(Qt::Key_F5);
    EXPECT_TRUE(CJXWidgetInterface::IsOurInputEvent(&f3));
    EXPECT_FALSE(CJXWidgetInterface::IsOurInputEvent(&f5));
    // MapKeyCodes turns F10 into 0x300D and returns both an unmapped function key and a code
    // already in range unchanged.
    EXPECT_EQ(CJXWidgetInterface::MapKeyCodes(Qt::Key_F10), 0x300D);
    EXPECT_EQ(CJXWidgetInterface::MapKeyCodes(Qt::Key_F9), int(Qt::Key_F9));
    EXPECT_EQ(CJXWidgetInterface::MapKeyCodes(0x3000), 0x3000);
}

TEST(WidgetKeyRoutingTest, UnhandledKeysGoToTheParent)
{
    KeyRoutingParent parent;
    auto* child = new KeyRoutingRecorder(&parent);
    auto* plain = new KeyRoutingPlain(&parent);
    // Shown so that the widgets count as visible; the hidden case at the end relies on that
    // difference.
    parent.show();

    QKeyEvent longTwo = KeyRoutingRelease(0x301C);
    QApplication::sendEvent(child, &longTwo);
    QKeyEvent f5 = KeyRoutingRelease(Qt::Key_F5);
    QApplication::sendEvent(child, &f5);
    // Keys that no hook takes on the child pass to the parent's keyReleaseEvent, in the order they
    // were sent.
    EXPECT_TRUE(child->hooks.isEmpty());
    EXPECT_EQ(parent.keys, QList<int>({ 0x301C, int(Qt::Key_F5) }));

    // A handled key stops at the child.
    parent.keys.clear();
    QKeyEvent up = KeyRoutingRelease(0x3002);
    QApplication::sendEvent(child, &up);
    EXPECT_EQ(child->hooks, QStringList({ "joystick 3002" }));
    EXPECT_TRUE(parent.keys.isEmpty());

    // Without overrides every key goes on.
    for (int key : { 0x3000, 0x3004, 0x3008, 0x300F }) {
        // KeyRoutingPlain's default hooks take none of these, even codes the recorder takes, so
        // all four reach the parent.
        QKeyEvent release = KeyRoutingRelease(key);
        QApplication::sendEvent(plain, &release);
    }
    EXPECT_EQ(parent.keys, QList<int>({ 0x3000, 0x3004, 0x3008, 0x300F }));

    // A hidden widget calls no hook and keeps the key.
    parent.keys.clear();
    child->hooks.clear();
    // Once hidden, the child neither calls a hook nor passes the key up to its parent.
    child->hide();
    QKeyEvent enter = KeyRoutingRelease(0x3008);
    QApplication::sendEvent(child, &enter);
    EXPECT_TRUE(child->hooks.isEmpty());
    EXPECT_TRUE(parent.keys.isEmpty());
}

TEST(WidgetKeyRoutingTest, SentKeysArriveInOrder)
{
    KeyRoutingRecorder widget;
    widget.show();
    // SendKeyEvent posts rather than sends; count 2 for 0x3006 routes it through the repeat hook
    // and then the long hook, as in the table above.
    CJXWidgetInterface::SendKeyEvent(&widget, 0x3008, 1);
    CJXWidgetInterface::SendKeyEvent(&widget, 0x3006, 2);
    CJXWidgetInterface::SendKeyEvent(&widget, 0x300F, 1);
    // Posted only: nothing happens before the event loop runs.
    EXPECT_TRUE(widget.hooks.isEmpty());
    // Flushing only this widget's KeyRelease events delivers the three keys in posting order.
    QCoreApplication::sendPostedEvents(&widget, QEvent::KeyRelease);
    EXPECT_EQ(widget.hooks, QStringList({ "hard 3008", "repeat 3006", "long 3006", "numeric 300f" }));
}

TEST(WidgetKeyRoutingTest, KeysWithoutTargetOrFocusGoToTheApplication)
{
    // Focus left over from an earlier test is cleared so that, with no target given, SendKeyEvent
    // has to fall back to the application object.
    if (QWidget* focus = QApplication::focusWidget())
        focus->clearFocus();
    ASSERT_EQ(QApplication::focusWidget(), nullptr);
    KeyRoutingFilter filter;
    // The filter on the application object swallows the releases, so they are recorded without
    // going any further.
    QCoreApplication::instance()->installEventFilter(&filter);
    CJXWidgetInterface::SendKeyEvent(nullptr, 0x3008, 1);
    // The count is truncated to the event's 16 bits.
    CJXWidgetInterface::SendKeyEvent(nullptr, 0x3009, 0x10003);
    QCoreApplication::sendPostedEvents(QCoreApplication::instance(), QEvent::KeyRelease);
    QCoreApplication::instance()->removeEventFilter(&filter);
    EXPECT_EQ(filter.keys, QList<int>({ 0x3008, 0x3009 }));
    EXPECT_EQ(filter.counts, QList<int>({ 1, 3 }));
}

TEST(WidgetKeyRoutingTest, WidgetIsFramelessAndCastsToTheInterface)
{
    KeyRoutingRecorder widget(nullptr);
    EXPECT_TRUE(widget.windowFlags() & Qt::FramelessWindowHint);
    QObject* object = &widget;
    // Comparing against static_cast pointers checks that each metacast yields the adjusted base
    // pointer, not just a non-null one.
    EXPECT_EQ(object->qt_metacast("CJXWidgetInterface"),
        static_cast<void*>(static_cast<CJXWidgetInterface*>(&widget)));
    EXPECT_EQ(object->qt_metacast("CJXWidget"), static_cast<void*>(static_cast<CJXWidget*>(&widget)));
    EXPECT_EQ(qobject_cast<CJXWidgetInterface*>(object), static_cast<CJXWidgetInterface*>(&widget));

    widget.resize(30, 20);
    // With no event, the widget paints its whole rect: a 30 x 20 widget gives QRect(0, 0, 30, 20),
    // whose bottomRight is (29, 19) because QRect's right and bottom edges are inclusive.
    widget.PaintNull();
    ASSERT_EQ(widget.painted.size(), 1);
    EXPECT_EQ(widget.painted[0], QRect(0, 0, 30, 20));
    EXPECT_EQ(widget.painted[0].bottomRight(), QPoint(29, 19));
}
