/*
 * Runs CJXListPopup and its averaging, sensor and properties variants through SelectOption, which
 * blocks in the popup's modal loop and then returns the answer. ListPopupTestWhenRunning schedules
 * each test's keys and measurements to run inside that loop. A KeyRecordingScreen behind the
 * popups records the keys they pass on. The status bar starts each test at "screen", so tests can
 * see an item's hint appear and the message return.
 */
#include "common/CJXSingleton.h"
#include "frame/app/CJXStatusBarWidget.h"
#include "frame/popups/CJXAveragingListPopup.h"
#include "frame/popups/CJXListPopup.h"
#include "frame/popups/CJXListWidget.h"
#include "frame/popups/CJXPropertiesListPopup.h"
#include "frame/popups/CJXSensorListPopup.h"
#include "frame/tests/KeyRecordingScreen.h"
#include "frame/tests/SkinFixture.h"
#include "frame/widgets/CJXWidget.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QLabel>
#include <QList>
#include <QPixmap>
#include <QRect>
#include <QString>
#include <QTimer>
#include <QWidget>

#include <functional>

namespace {

// Calls `act` once the popup runs.
void ListPopupTestWhenRunning(CJXListPopup* popup, const std::function<void()>& act)
{
    // A zero-delay timer fires from whichever event loop runs next; until the popup's modal loop
    // is active it reschedules itself, so act never runs before SelectOption has shown the list.
    QTimer::singleShot(0, [popup, act] {
        if (popup->IsModalWindowActive())
            act();
        else
            ListPopupTestWhenRunning(popup, act);
    });
}

// Item i gets id 100 + i and hint "hint item i", so item 2 answers 102; with shortcuts, item i
// also takes digit i % 10.
CJXOptionList ListPopupTestOptions(int count, bool withShortcuts = false)
{
    CJXOptionList list;
    for (int i = 0; i < count; ++i) {
        const QString text = QString("item %1").arg(i);
        CJXOptionListItem& item
            = list.AddItem(100 + i, text, QIcon(), nullptr, -1, withShortcuts ? i % 10 : -1);
        item.m_strHint = "hint " + text;
    }
    return list;
}

class ListPopupTest : public SkinFixture {
protected:
    void SetUp() override
    {
        SkinFixture::SetUp();
        WritePicture(0x4001024, QSize(16, 8), QColor(0, 0, 200));
        WritePicture(0x4001025, QSize(16, 8), QColor(0, 200, 0));
        screen.show();
        // The baseline message that each test expects to see again once a popup has ended.
        CJXStatusBarWidget::ShowMessage("screen");
    }
    void TearDown() override
    {
        CJXSingleton<CJXStatusBarWidget>::DestroyInstance();
        SkinFixture::TearDown();
    }
    static QString Status() { return CJXStatusBarWidget::GetInstance()->GetCurrentMessage(); }

    // The window (or table) behind a popup: records the keys that reach it.
    KeyRecordingScreen screen { KeyRecordingScreen::Joystick | KeyRecordingScreen::HardKey };
};

} // namespace

TEST_F(ListPopupTest, TwelveItemsScrollWithArrowsAndUpWrapsToTheLast)
{
    CJXListPopup popup(&screen);
    struct Seen {
        int height;
        bool up;
        bool down;
        int selected;
    };
    QList<Seen> seen;
    auto record = [&] {
        CJXListWidget* list = popup.GetList();
        seen << Seen { list->height(),
            popup.GetUpArrow()->pixmap() && !popup.GetUpArrow()->pixmap()->isNull(),
            popup.GetDownArrow()->pixmap() && !popup.GetDownArrow()->pixmap()->isNull(),
            list->GetSelectedItem() };
    };
    // The second record runs one loop turn after the key, so the list has already moved its
    // selection and arrows.
    ListPopupTestWhenRunning(&popup, [&] {
        record();
        CJXWidgetInterface::SendKeyEvent(popup.GetList(), 0x3002, 0);
        QTimer::singleShot(0, [&] {
            record();
            CJXWidgetInterface::SendKeyEvent(popup.GetList(), 0x3009, 0);
        });
    });
    EXPECT_EQ(popup.SelectOption(ListPopupTestOptions(12), 0), -1);
    ASSERT_EQ(seen.size(), 2);
    EXPECT_EQ(seen[0].height, 180);
    EXPECT_FALSE(seen[0].up);
    EXPECT_TRUE(seen[0].down);
    // From item 0, the 0x3002 key wraps the selection to item 11; the up arrow then shows and the
    // down arrow hides, the reverse of the start.
    EXPECT_EQ(seen[1].selected, 11);
    EXPECT_TRUE(seen[1].up);
    EXPECT_FALSE(seen[1].down);
}

TEST_F(ListPopupTest, ShortListShowsNoArrowsAndEnterAnswersTheId)
{
    CJXListPopup popup(&screen);
    bool arrows = true;
    QString status;
    QList<int> changes;
    QObject::connect(&popup, &CJXListPopup::signalActiveElementChanged, [&](int index) { changes << index; });
    ListPopupTestWhenRunning(&popup, [&] {
        arrows = !popup.GetUpArrow()->pixmap()->isNull() || !popup.GetDownArrow()->pixmap()->isNull();
        CJXWidgetInterface::SendKeyEvent(popup.GetList(), 0x3003, 0);
        QTimer::singleShot(0, [&] {
            status = Status();
            CJXWidgetInterface::SendKeyEvent(popup.GetList(), 0x3008, 0);
        });
    });
    // Selection starts at item 1; 0x3003 moves it to item 2, whose hint shows while the popup
    // runs, and 0x3008 answers its id, 102.
    EXPECT_EQ(popup.SelectOption(ListPopupTestOptions(3), 1), 102);
    EXPECT_FALSE(arrows);
    // The initial selection is set before the popup listens.
    EXPECT_EQ(changes, (QList<int> { 2 }));
    EXPECT_EQ(status, "hint item 2");
    EXPECT_EQ(Status(), "screen");
}

TEST_F(ListPopupTest, DigitActivatesItsItemAfterTheDelay)
{
    CJXListPopup popup(&screen);
    ListPopupTestWhenRunning(&popup, [&] { CJXWidgetInterface::SendKeyEvent(popup.GetList(), 0x3011, 0); });
    QElapsedTimer clock;
    clock.start();
    // Key 0x3011 is digit 3.
    EXPECT_EQ(popup.SelectOption(ListPopupTestOptions(6, true), 0), 103);
    // Digit 3 picks item 3 (id 103), but only after SHORTCUT_ACTIVATION_DELAY, checked here with
    // 10 ms of slack.
    EXPECT_GE(clock.elapsed(), CJXListWidget::SHORTCUT_ACTIVATION_DELAY - 10);
}

TEST_F(ListPopupTest, KeysEndThePopupAndWindowKeysGoOn)
{
    struct Case {
        const char* name;
        int items;
        int selected;
        int key;
        int answer;
        QList<int> behind;
    } cases[] = {
        { "F3", 3, 0, 0x300C, -2, { 0x300C } },
        { "Menu", 3, 0, 0x300D, -2, { 0x300D } },
        { "long Menu", 3, 0, 0x302A, -2, { 0x302A } },
        { "Back", 3, 0, 0x3009, -1, {} },
        { "Clear", 3, 1, 0x300E, -1, {} },
        { "long Clear", 3, 1, 0x3027, -1, {} },
        { "Enter without selection", 3, -1, 0x3008, -1, {} },
        { "empty list Enter", 0, 0, 0x3008, -1, {} },
    };
    // Keys answering -2 also reach the screen behind. Those answering -1 reach nothing, including
    // 0x3008 with no selection or with no items.
    for (const Case& c : cases) {
        screen.keys.clear();
        CJXListPopup popup(&screen);
        ListPopupTestWhenRunning(
            &popup, [&] { CJXWidgetInterface::SendKeyEvent(popup.GetList(), c.key, 0); });
        EXPECT_EQ(popup.SelectOption(ListPopupTestOptions(c.items), c.selected), c.answer) << c.name;
        // Delivers queued events, so a key passed on after SelectOption returned is counted.
        QApplication::processEvents();
        EXPECT_EQ(screen.keys, c.behind) << c.name;
        EXPECT_EQ(Status(), "screen") << c.name;
    }
}

TEST_F(ListPopupTest, SensorPopupClearAsksToRemoveTheSelectedEntry)
{
    CJXSensorListPopup popup(&screen, CJXSensorListPopup::SENSOR_TYPE_GYRENTA);
    ListPopupTestWhenRunning(&popup, [&] { CJXWidgetInterface::SendKeyEvent(popup.GetList(), 0x300E, 0); });
    // For the first sensor type, 0x300E on item 2 answers -102, the item's id negated; the second
    // type is checked only for 0x3009 answering -1.
    EXPECT_EQ(popup.SelectOption(ListPopupTestOptions(4), 2), -102);
    CJXSensorListPopup other(&screen, CJXSensorListPopup::SENSOR_TYPE_DIAL_GAUGES);
    ListPopupTestWhenRunning(&other, [&] { CJXWidgetInterface::SendKeyEvent(other.GetList(), 0x3009, 0); });
    EXPECT_EQ(other.SelectOption(ListPopupTestOptions(4), 0), -1);
}

TEST_F(ListPopupTest, PropertiesPopupHandsLeftAndRightToTheTableWithAnEnter)
{
    for (int key : { 0x3000, 0x3001 }) {
        screen.keys.clear();
        CJXPropertiesListPopup popup(&screen);
        ListPopupTestWhenRunning(&popup, [&] { CJXWidgetInterface::SendKeyEvent(popup.GetList(), key, 0); });
        // Both side keys answer 0, and the screen then receives that key followed by 0x3008.
        EXPECT_EQ(popup.SelectOption(ListPopupTestOptions(4), 2), 0);
        QApplication::processEvents();
        EXPECT_EQ(screen.keys, (QList<int> { key, 0x3008 }));
    }
}

TEST_F(ListPopupTest, SkinsSetTheMarginsAroundTheList)
{
    CJXListPopup plain(&screen);
    CJXAveragingListPopup averaging(&screen);
    CJXSensorListPopup sensor(&screen, CJXSensorListPopup::ESensorType(9));
    for (CJXListPopup* popup : { static_cast<CJXListPopup*>(&plain), static_cast<CJXListPopup*>(&averaging),
             static_cast<CJXListPopup*>(&sensor) }) {
        QRect list;
        QSize size;
        // popup is captured by value because the loop variable changes; ModalExit(-1) ends the
        // loop once the sizes are taken.
        ListPopupTestWhenRunning(popup, [&, popup] {
            list = popup->GetList()->geometry();
            size = popup->size();
            popup->ModalExit(-1);
        });
        popup->SelectOption(ListPopupTestOptions(2), 0);
        const QMargins margins = popup->contentsMargins();
        EXPECT_EQ(list.left(), margins.left());
        EXPECT_EQ(size.width(), list.width() + margins.left() + margins.right());
        // The list sits at the left margin and fills the width between the margins; the height
        // holds the list, both margins and 16 pixels more.
        EXPECT_EQ(size.height(), list.height() + 16 + margins.top() + margins.bottom());
    }
}

TEST_F(ListPopupTest, PopupOpensBesideItsNeighbour)
{
    CJXListPopup popup(&screen);
    popup.SetNeighbourRect(QRect(20, 40, 60, 20));
    QRect geometry;
    ListPopupTestWhenRunning(&popup, [&] {
        geometry = popup.geometry();
        popup.ModalExit(-1);
    });
    popup.SelectOption(ListPopupTestOptions(3), 0);
    // The popup opens right of the neighbour, level with its top: 20 + 60 = 80, one past QRect's
    // right() of 79.
    EXPECT_EQ(geometry.left(), 80);
    EXPECT_EQ(geometry.top(), 40);
}
