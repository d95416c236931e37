/*
 * Tests for the modal menu, its submenu panel and its item delegate. The fixture shows a
 * KeyRecordingScreen as parent, and Menu() builds a three-entry menu whose middle entry has two
 * sub-items. Show runs a modal loop and returns the chosen id or -1. A QTimer::singleShot(0) set
 * up before Show therefore fires inside that loop, where tests inspect the menu and end it with
 * ModalExit(-1) or keys. MenuTestPress feeds keys one per event-loop turn and records
 * MenuTestState snapshots. TearDown undoes the file-controller registration, the just-initialised
 * flag and the status-bar singleton, which tests change.
 */
#include "common/CJXSingleton.h"
#include "frame/app/CJXLayoutCheck.h"
#include "frame/app/CJXStatusBarWidget.h"
#include "frame/popups/CJXFileController.h"
#include "frame/popups/CJXListWidget.h"
#include "frame/popups/CJXMenu.h"
#include "frame/popups/CJXMenuItemDelegate.h"
#include "frame/popups/CJXMenuPopup.h"
#include "frame/popups/CJXOptionListItem.h"
#include "frame/tests/BytesFileController.h"
#include "frame/tests/KeyRecordingScreen.h"
#include "frame/tests/SkinFixture.h"
#include "frame/widgets/CJXWidget.h"
#include "tests/support/ChildRun.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QColor>
#include <QCoreApplication>
#include <QGuiApplication>
#include <QImage>
#include <QList>
#include <QListWidget>
#include <QPoint>
#include <QRect>
#include <QScreen>
#include <QString>
#include <QStringList>
#include <QTimer>
#include <QWidget>

namespace {

// Where the focus is and what each list selects.
QString MenuTestState(CJXMenu* menu)
{
    // Builds strings like "V H-1 V2 S-": where the focus is (H row, V column, S submenu or other),
    // then each list's selected index. Index -1 means no selection, and "-" means there is no
    // submenu.
    QWidget* focus = menu->focusWidget();
    CJXMenuPopup* sub = menu->GetSubMenu();
    QString where = "other";
    if (focus == menu->m_pTWHorizontalMenu)
        where = "H";
    else if (focus == menu->m_pTWVerticalMenu)
        where = "V";
    else if (sub && focus == sub->GetList())
        where = "S";
    return QString("%1 H%2 V%3 S%4")
        .arg(where)
        .arg(menu->m_pTWHorizontalMenu->GetSelectedItem())
        .arg(menu->m_pTWVerticalMenu->GetSelectedItem())
        .arg(sub ? QString::number(sub->GetList()->GetSelectedItem()) : QString("-"));
}

// Sends the keys one by one to the menu's focus widget once the menu runs,
// recording the state before the first and after each key.
void MenuTestPress(CJXMenu* menu, QList<int> keys, QStringList* states, bool started = false)
{
    // The timer is set before Show, so it fires from inside the modal loop. Until the menu reports
    // itself active, the call keeps rescheduling with started false. The first active turn then
    // rearms once more with started true, so keys the menu posts itself are handled before
    // anything is recorded.
    QTimer::singleShot(0, [menu, keys, states, started] {
        if (!started) {
            // One more turn once it runs: keys the menu posts itself come first.
            MenuTestPress(menu, keys, states, menu->IsModalWindowActive());
            return;
        }
        // Once a key has closed the menu, recording stops. That is why a closing key adds no state
        // after it.
        if (!menu->IsModalWindowActive())
            return;
        *states << MenuTestState(menu);
        if (keys.isEmpty())
            return;
        // Each key goes out in its own turn, so its effects settle before the next state is taken.
        // Without a focus widget the menu itself gets the key.
        QWidget* target = menu->focusWidget() ? menu->focusWidget() : menu;
        CJXWidgetInterface::SendKeyEvent(target, keys.first(), 0);
        MenuTestPress(menu, keys.mid(1), states, true);
    });
}

class MenuTest : public SkinFixture {
protected:
    void SetUp() override
    {
        SkinFixture::SetUp();
        screen.show();
    }
    void TearDown() override
    {
        BytesFileController::Register(nullptr);
        CJXFileController::SetJustInitialised(false);
        CJXSingleton<CJXStatusBarWidget>::DestroyInstance();
        SkinFixture::TearDown();
    }
    // A menu with entries 100 (plain), 101 (sub-items 201, 202) and 102.
    CJXMenu* Menu()
    {
        // The caller owns the returned menu and must delete it.
        auto* menu = new CJXMenu(&screen);
        menu->Init();
        menu->AddItem(100, "plain");
        menu->AddItem(101, "with subs");
        menu->AddSubItem(201, 101, "first sub");
        menu->AddSubItem(202, 101, "second sub");
        menu->AddItem(102, "last");
        return menu;
    }

    // The window behind the menu: records the keys that reach it.
    KeyRecordingScreen screen { KeyRecordingScreen::Joystick | KeyRecordingScreen::HardKey };
};

} // namespace

TEST_F(MenuTest, BuiltMenuCoversTheScreenWithItsForm)
{
    CJXMenu* menu = Menu();
    EXPECT_EQ(menu->size(), QSize(320, 240));
    EXPECT_EQ(menu->contentsMargins(), QMargins(0, 26, 5, 0));
    EXPECT_EQ(menu->objectName(), "FJXMenu");
    EXPECT_NE(menu->qt_metacast("Ui::FJXMenu"), nullptr);
    EXPECT_EQ(menu->GetItemCount(), 3);
    // No entry with the parent id: nothing added anywhere.
    EXPECT_EQ(menu->AddSubItem(300, 555, "lost"), nullptr);
    EXPECT_EQ(menu->GetItemCount(), 3);
    EXPECT_EQ(menu->GetOptions().ItemById(101)->GetSubItems()->m_items.size(), 2);
    EXPECT_EQ(menu->GetOptions().ItemById(100)->GetSubItems(), nullptr);
    delete menu;
}

TEST_F(MenuTest, KeysMoveBetweenRowListAndSubmenu)
{
    struct Case {
        const char* name;
        int defaultItem;
        bool common;
        QList<int> keys;
        QStringList states;
        int result;
    } cases[] = {
        { "default entry, F2", 102, false, { 0x300B }, { "V H-1 V2 S-" }, 1346 },
        { "unknown default, Enter", 999, false, { 0x3008 }, { "V H-1 V0 S-" }, 100 },
        { "up to the row and back down", 0, false, { 0x3002, 0x3003, 0x3009 },
            { "V H-1 V0 S-", "H H0 V-1 S-", "V H-1 V0 S-" }, -1 },
        { "down from the row's end to the column's end", 0, false, { 0x3002, 0x3002, 0x3009 },
            { "V H-1 V0 S-", "H H0 V-1 S-", "V H-1 V3 S-1" }, -1 },
        { "Menu goes into the common submenu, Menu again ends", 0, false, { 0x300D, 0x300D },
            { "V H-1 V0 S-", "S H-1 V3 S0" }, -1 },
        { "Enter opens the submenu, left stays, right leaves, left and Enter choose", 101, false,
            { 0x3008, 0x3000, 0x3001, 0x3000, 0x3003, 0x3008 },
            { "V H-1 V1 S-1", "S H-1 V1 S0", "S H-1 V1 S0", "V H-1 V1 S-1", "S H-1 V1 S0", "S H-1 V1 S1" },
            202 },
        { "opened on the common submenu", 0, true, { 0x3009 }, { "S H-1 V3 S0" }, -1 },
    };
    for (const Case& c : cases) {
        CJXMenu* menu = Menu();
        menu->SetDefaultItem(c.defaultItem);
        QStringList states;
        MenuTestPress(menu, c.keys, &states);
        // Show blocks until the keys fed by MenuTestPress end the menu.
        EXPECT_EQ(menu->Show(c.common), c.result) << c.name;
        EXPECT_EQ(states, c.states) << c.name;
        delete menu;
    }
}

TEST_F(MenuTest, CommonSubmenuFollowsTheFileController)
{
    BytesFileController controller("dat");
    // These six ids close the common submenu in every case; only the leading ids change with the
    // controller state.
    const QList<int> always { 1359, 1353, 1354, 1358, 1355, 1350 };
    struct Case {
        const char* name;
        bool withController;
        bool justInitialised;
        bool modified;
        QList<int> ids;
    } cases[] = {
        { "no controller", false, false, false, QList<int> { 1356 } + always },
        { "unmodified", true, false, false, QList<int> { 1352, 1351, 1356 } + always },
        { "just initialised", true, true, false, QList<int> { 1352, 1351, 1357 } + always },
        { "modified", true, false, true, QList<int> { 1352, 1351, 1356, 1357 } + always },
    };
    for (const Case& c : cases) {
        BytesFileController::Register(c.withController ? &controller : nullptr);
        CJXFileController::SetJustInitialised(c.justInitialised);
        // The modified flag is set even when no controller is registered; the "no controller" case
        // has it false.
        controller.modified = c.modified;
        // Each case builds a new menu on the stack, so the list reflects that case's registration
        // and flags.
        CJXMenu menu(&screen);
        QList<int> ids;
        for (const CJXOptionListItem& item : menu.GetCommonSubmenuItem().m_items)
            ids << item.m_iId;
        EXPECT_EQ(ids, c.ids) << c.name;
    }
}

TEST_F(MenuTest, TallSubmenuEndsAboveTheStatusLine)
{
    CJXMenu* menu = Menu();
    menu->AddItem(103, "many");
    for (int i = 0; i < 8; ++i)
        menu->AddSubItem(300 + i, 103, QString("sub %1").arg(i));
    menu->SetDefaultItem(103);
    QRect sub;
    QTimer::singleShot(0, [&] {
        sub = menu->GetSubMenu() ? menu->GetSubMenu()->geometry() : QRect();
        menu->ModalExit(-1);
    });
    menu->Show(false);
    ASSERT_FALSE(sub.isNull());
    // Eight sub-items take 160 pixels, 20 per row, the same as the panel test's 4 rows in 80.
    EXPECT_EQ(sub.height(),
        160 + menu->GetSubMenu()->contentsMargins().top() + menu->GetSubMenu()->contentsMargins().bottom());
    // The panel's bottom edge sits at y = 221, 19 pixels above the bottom of the 240-high menu.
    EXPECT_EQ(sub.bottom() + 1, 240 - 19);
    delete menu;
}

// A long menu (the measurement screen's) scrolls its list above the status
// line, which shows the selected entry's hint.
TEST_F(MenuTest, LongMenuEndsAboveTheStatusLine)
{
    CJXMenu* menu = Menu();
    for (int i = 0; i < 12; ++i)
        menu->AddItem(110 + i, QString("entry %1").arg(i));
    QRect list;
    QStringList findings;
    // Runs inside Show, so the list's position and the layout check see the menu as shown.
    QTimer::singleShot(0, [&] {
        list = QRect(menu->m_pTWVerticalMenu->mapTo(menu, QPoint()), menu->m_pTWVerticalMenu->size());
        findings = CJXLayoutCheck::Check({ menu });
        menu->ModalExit(-1);
    });
    menu->Show(false);
    ASSERT_FALSE(list.isNull());
    EXPECT_LE(list.bottom() + 1, 240 - 19);
    EXPECT_GT(list.height(), 100);
    EXPECT_TRUE(findings.isEmpty()) << findings.join('\n').toStdString();
    delete menu;
}

TEST_F(MenuTest, MenuDimsTheScreenAboveTheStatusLine)
{
    auto grab = [this](bool* ok) {
        const QImage before = screen.grab().toImage();
        CJXMenu* menu = Menu();
        QImage during;
        QTimer::singleShot(0, [&] {
            during = screen.grab().toImage();
            menu->ModalExit(-1);
        });
        menu->Show(false);
        delete menu;
        *ok = !during.isNull();
        return QList<QImage> { before, during };
    };
    bool ok = false;
    const QList<QImage> images = grab(&ok);
    ASSERT_TRUE(ok);
    const QColor plain = images[0].pixelColor(5, 5);
    const QColor dimmed = images[1].pixelColor(5, 5);
    // Red and green are scaled by 192/255 within 2, for example 255 becomes 192. Blue is only
    // required to drop.
    EXPECT_NEAR(dimmed.red(), plain.red() * 192 / 255, 2);
    EXPECT_NEAR(dimmed.green(), plain.green() * 192 / 255, 2);
    EXPECT_LT(dimmed.blue(), plain.blue());
    // Rows 221 and below keep their colour while row 220 is dimmed, so dimming stops at y = 221.
    EXPECT_EQ(images[1].pixelColor(5, 230), images[0].pixelColor(5, 230));
    EXPECT_EQ(images[1].pixelColor(5, 221), images[0].pixelColor(5, 221));
    EXPECT_NE(images[1].pixelColor(5, 220), images[0].pixelColor(5, 220));
    // Edition 1 keeps the screen as it is (the edition is cached per process).
    const int code = k4test::RunInChild([&] {
        qputenv("DodEziraz_TypeOfDevice", "LUMOVEX Dezed Ex");
        bool childOk = false;
        const QList<QImage> edition = grab(&childOk);
        return childOk && edition[1].pixelColor(5, 5) == edition[0].pixelColor(5, 5) ? 0 : 1;
    });
    EXPECT_EQ(code, 0);
}

TEST_F(MenuTest, DimmingReachesTheWindowWhateverPartPaintsFirst)
{
    // What the platform shows: the window's backing store.
    auto shown = [this] { return QGuiApplication::primaryScreen()->grabWindow(screen.winId()).toImage(); };
    QCoreApplication::processEvents();
    const QImage before = shown();
    CJXMenu* menu = Menu();
    QImage during;
    QTimer::singleShot(0, [&] {
        // The first paint covers the menu's column only, then the whole.
        menu->repaint(QRect(250, 40, 60, 60));
        menu->repaint();
        during = shown();
        menu->ModalExit(-1);
    });
    menu->Show(false);
    delete menu;
    ASSERT_FALSE(during.isNull());
    // The three points spread over the left, middle and bottom of the window, away from the area
    // the first partial repaint covers.
    for (const QPoint& point : { QPoint(5, 5), QPoint(5, 150), QPoint(150, 200) }) {
        SCOPED_TRACE(testing::Message() << point.x() << "," << point.y());
        const QColor plain = before.pixelColor(point);
        const QColor dimmed = during.pixelColor(point);
        EXPECT_NEAR(dimmed.red(), plain.red() * 192 / 255, 2);
        EXPECT_NEAR(dimmed.green(), plain.green() * 192 / 255, 2);
    }
}

TEST_F(MenuTest, MenuWithoutFormEndsOnAnyHardKey)
{
    for (int key : { 0x300D, 0x3009, 0x3008, 0x300E }) {
        // The menu is never given Init, and each key on the list still ends Show with -1.
        CJXMenu menu(&screen);
        // The first item added gets shortcut 1.
        EXPECT_EQ(menu.AddItem(1, "x")->m_iShortcut, 1);
        QTimer::singleShot(0, [&] { CJXWidgetInterface::SendKeyEvent(&menu, key, 0); });
        EXPECT_EQ(menu.Show(false), -1) << key;
    }
}

TEST_F(MenuTest, SubmenuPanelShowsItsListAndPassesSidewaysKeysOn)
{
    CJXMenuPopup panel(&screen);
    // A null list leaves the panel hidden.
    panel.ShowContent(nullptr, 0, Qt::Vertical);
    EXPECT_TRUE(panel.isHidden());
    CJXOptionList items;
    for (int i = 0; i < 4; ++i)
        items.AddItem(10 + i, QString("sub %1").arg(i));
    panel.ShowContent(&items, 0, Qt::Vertical);
    EXPECT_FALSE(panel.isHidden());
    const QMargins margins = panel.contentsMargins();
    // Four rows at 20 pixels each give 80, plus the panel's margins.
    EXPECT_EQ(panel.height(), 80 + margins.top() + margins.bottom());
    EXPECT_EQ(panel.GetList()->pos(), QPoint(margins.left(), margins.top()));
    for (int key : { 0x3002, 0x3000, 0x3001, 0x3003 })
        CJXWidgetInterface::SendKeyEvent(panel.GetList(), key, 0);
    QApplication::processEvents();
    // Of the four keys, only two reach the screen behind the panel. The other two stay in the list
    // and bring its selection back to 0.
    EXPECT_EQ(screen.keys, (QList<int> { 0x3000, 0x3001 }));
    // Up from the first wrapped to the last, down wrapped back.
    EXPECT_EQ(panel.GetList()->GetSelectedItem(), 0);
    CJXWidgetInterface::SendKeyEvent(panel.GetList(), 0x3002, 0);
    QApplication::processEvents();
    EXPECT_EQ(panel.GetList()->GetSelectedItem(), 3);
}

TEST_F(MenuTest, DelegatePaintsTheSelectedRowOverItsBar)
{
    const QColor blue(10, 20, 230);
    // All three pictures are written solid blue, so blue at a row's right edge shows the bar was
    // drawn there.
    WritePicture(0x400002E, QSize(4, 20), blue);
    WritePicture(0x400002F, QSize(4, 20), blue);
    WritePicture(0x4000030, QSize(4, 20), blue);
    QListWidget view;
    view.resize(120, 80);
    QPalette palette = view.palette();
    palette.setColor(QPalette::Highlight, QColor(255, 0, 0));
    palette.setColor(QPalette::Base, Qt::white);
    view.setPalette(palette);
    // The view becomes the delegate's parent, and the delegate is released with it.
    auto* delegate = new CJXMenuItemDelegate(&view, CJXMenuItemDelegate::EDelegateStyle(7));
    view.setItemDelegate(delegate);
    view.addItems({ "one", "two" });
    view.setCurrentRow(1);
    view.show();
    const QImage image = view.viewport()->grab().toImage();
    const QRect selected = view.visualItemRect(view.item(1));
    const QRect plain = view.visualItemRect(view.item(0));
    EXPECT_EQ(image.pixelColor(selected.right() - 2, selected.center().y()), blue);
    EXPECT_NE(image.pixelColor(plain.right() - 2, plain.center().y()), blue);
    bool highlight = false;
    for (int x = 0; x < image.width(); ++x)
        for (int y = 0; y < image.height(); ++y)
            highlight = highlight || image.pixelColor(x, y) == QColor(255, 0, 0);
    // No pixel anywhere carries the palette's red highlight, so the selected row is painted over
    // its bar instead of the default highlight.
    EXPECT_FALSE(highlight);
}
