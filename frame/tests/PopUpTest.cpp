/*
 * Tests popups placed over a shown KeyRecordingScreen. It covers how CJXAdjustedPopUp places
 * itself beside a neighbour rectangle, stays inside its parent or centres on a point, and how
 * CJXTitledPopup paints its title into the skin. It also checks which keys reach the screen, how a
 * modal run ends, and how the skin sets margins and the minimum size. The expected positions imply
 * a 320 x 240 parent. The adjusted popup applies its placement when it is resized after being
 * shown.
 */
#include "frame/popups/CJXAdjustedPopUp.h"
#include "frame/popups/CJXPopUp.h"
#include "frame/popups/CJXTitledPopup.h"
#include "frame/tests/KeyRecordingScreen.h"
#include "frame/tests/SkinFixture.h"
#include "frame/widgets/CJXWidget.h"
#include "tests/support/MessageLog.h"

#include <gtest/gtest.h>

#include <QColor>
#include <QImage>
#include <QList>
#include <QMargins>
#include <QMouseEvent>
#include <QPoint>
#include <QRect>
#include <QTimer>
#include <QVBoxLayout>
#include <QWidget>
#include <QtTest/QTest>

namespace {

class PopUpTestTitled : public CJXTitledPopup {
public:
    using CJXTitledPopup::CJXTitledPopup;
    // Exposes the protected flag that SetTitle clears and a repaint sets again.
    bool SkinLoaded() const { return m_bSkinLoaded; }
};

class PopUpTest : public SkinFixture {
protected:
    void SetUp() override
    {
        SkinFixture::SetUp();
        screen.show();
    }
    // The screen behind a popup: records the hard keys that reach it.
    KeyRecordingScreen screen { KeyRecordingScreen::Joystick | KeyRecordingScreen::HardKey };
};

} // namespace

TEST_F(PopUpTest, AdjustedPopupGoesBesideItsNeighbour)
{
    struct Case {
        int right;
        int x;
    } cases[] = {
        { 218, 219 }, // 219 + 100 = 319 is below 320
        { 219, 120 - 100 }, // no room: to the left of the rectangle
    };
    for (const Case& c : cases) {
        auto* popup = new CJXAdjustedPopUp(&screen);
        popup->SetNeighbourRect(QRect(QPoint(120, 30), QPoint(c.right, 50)));
        popup->show();
        // The position is worked out at this resize, from the width of 100 and the neighbour
        // rectangle.
        popup->resize(100, 60);
        EXPECT_EQ(popup->pos(), QPoint(c.x, 30)) << c.right;
        delete popup;
    }
}

TEST_F(PopUpTest, AdjustedPopupStaysInsideItsParent)
{
    auto* popup = new CJXAdjustedPopUp(&screen);
    popup->show();
    popup->resize(100, 60);
    popup->move(250, 10);
    // A width of 100 in a 320-wide parent allows at most x 220; y is clamped in the same way to
    // 240 - 60.
    EXPECT_EQ(popup->pos(), QPoint(220, 10));
    popup->move(-5, 200);
    EXPECT_EQ(popup->pos(), QPoint(0, 180));
    // The plain move is not clamped.
    popup->SetPosition(300, -4);
    EXPECT_EQ(popup->pos(), QPoint(300, -4));

    // Centred on a point at the next resize.
    popup->SetCenterPoint(QPoint(160, 120));
    popup->resize(80, 40);
    // Centred on (160, 120) at 80 x 40, the popup's corner lands at 160 - 40 and 120 - 20.
    EXPECT_EQ(popup->pos(), QPoint(120, 100));
}

TEST_F(PopUpTest, PopupWithoutAnchorsStaysWhereItsOwnerPutIt)
{
    auto* popup = new CJXAdjustedPopUp(&screen);
    popup->SetCenterPoint(QPoint(0, 0));
    popup->show();
    // A centre of (0, 0) counts as no anchor, and QWidget::move skips the popup's own clamping
    // move, so the resize keeps this position.
    popup->QWidget::move(33, 44);
    popup->resize(100, 60);
    EXPECT_EQ(popup->pos(), QPoint(33, 44));
}

TEST_F(PopUpTest, TitleIsPaintedIntoTheSkinOnce)
{
    for (long id :
        { 0x400106f, 0x400106d, 0x400106e, 0x4001073, 0x400106b, 0x4001072, 0x4001070, 0x4001071, 0x400106c })
        WritePicture(id, QSize(8, 8), Qt::white);
    auto* popup = new PopUpTestTitled(&screen);
    popup->setGeometry(10, 10, 200, 80);
    popup->show();
    const QImage untitled = popup->grab().toImage();
    EXPECT_TRUE(popup->SkinLoaded());
    EXPECT_EQ(popup->contentsMargins(), QMargins(12, 28, 10, 9));
    // Counts pixels below mid lightness; the white skin has none.
    auto darkIn = [](const QImage& image, const QRect& band) {
        int dark = 0;
        for (int y = band.top(); y <= band.bottom(); ++y)
            for (int x = band.left(); x <= band.right(); ++x)
                if (image.pixelColor(x, y).lightness() < 128)
                    ++dark;
        return dark;
    };
    // The title band is 14 rows from y 8, starting 31 pixels in from each side of the 200-wide
    // popup.
    const QRect band(31, 8, 200 - 62, 14);
    EXPECT_EQ(darkIn(untitled, band), 0);

    popup->SetTitle("Title");
    // A new title marks the skin for repainting, and the grab below paints it with the title.
    EXPECT_FALSE(popup->SkinLoaded());
    const QImage titled = popup->grab().toImage();
    EXPECT_GT(darkIn(titled, band), 10);
    EXPECT_EQ(darkIn(titled, QRect(0, 8, 31, 14)), 0);
    EXPECT_EQ(darkIn(titled, QRect(0, 0, 200, 8)), 0);

    // The same title again keeps the painted skin.
    popup->SetTitle("Title");
    EXPECT_TRUE(popup->SkinLoaded());
}

TEST_F(PopUpTest, PopupSwallowsNavigationAndPassesHardKeys)
{
    auto* popup = new CJXPopUp(&screen);
    popup->show();
    for (int key : { 0x3000, 0x3003, 0x3004, 0x3007, 0x300F, 0x301A, 0x301B })
        CJXWidgetInterface::SendKeyEvent(popup, key, key >= 0x3004 && key <= 0x3007 ? 1 : 0);
    // Delivers events still waiting in the queue, so the checks see whatever the popup passed on.
    QCoreApplication::sendPostedEvents();
    EXPECT_TRUE(screen.joystickKeys.isEmpty());
    CJXWidgetInterface::SendKeyEvent(popup, 0x3008, 0);
    CJXWidgetInterface::SendKeyEvent(popup, 0x300A, 0);
    QCoreApplication::sendPostedEvents();
    EXPECT_EQ(screen.hardKeys, QList<int>({ 0x3008, 0x300A }));
}

TEST_F(PopUpTest, MouseReleaseEndsTheRunWithZero)
{
    auto* popup = new CJXPopUp(&screen);
    popup->setGeometry(20, 20, 100, 50);
    QTimer::singleShot(0, [&] { popup->ModalExit(5); });
    // The timer fires inside the modal run, which returns the value given to ModalExit.
    EXPECT_EQ(popup->ModalExec(), 5);
    QTimer::singleShot(0, [&] { QTest::mouseRelease(popup, Qt::LeftButton, Qt::NoModifier, QPoint(5, 5)); });
    // Should the release be lost, this ends the run with another result.
    QTimer fallback;
    fallback.setSingleShot(true);
    QObject::connect(&fallback, &QTimer::timeout, popup, [&] { popup->ModalExit(7); });
    fallback.start(5000);
    // A left-button release inside the popup ends the run with 0.
    EXPECT_EQ(popup->ModalExec(), 0);
}

TEST_F(PopUpTest, PopupWithoutParentWarnsAndStillRuns)
{
    k4test::MessageLog log(true);
    CJXPopUp popup(nullptr);
    EXPECT_TRUE(log.Contains("WARNING!!! CJXPopUp created without parent. This is wrong! WARNING!!!"));
    popup.resize(60, 40);
    QTimer::singleShot(0, [&] { popup.ModalExit(3); });
    EXPECT_EQ(popup.ModalExec(), 3);
}

TEST_F(PopUpTest, SkinIsTheYellowFrameAndMinimumSizeHasItsMargins)
{
    for (long id :
        { 0x400100d, 0x400100b, 0x400100c, 0x4001011, 0x4001009, 0x4001010, 0x400100e, 0x400100f, 0x400100a })
        WritePicture(id, QSize(8, 8), QColor(250, 240, 150));
    auto* popup = new CJXPopUp(&screen);
    auto* child = new QWidget(popup);
    child->setMinimumSize(50, 20);
    auto* layout = new QVBoxLayout(popup);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(child);
    EXPECT_TRUE(popup->SetupSkin());
    // The margins come from the yellow frame kind, not from the 8 x 8 pictures: 4 on the left and
    // top, 8 on the right and bottom.
    EXPECT_EQ(popup->contentsMargins(), QMargins(4, 4, 8, 8));
    // The child's 50 x 20 plus 4 + 8 each way gives 62 x 32. A larger minimum set on the popup
    // wins in each dimension, so 80 beats 62 while 32 stays over 10.
    EXPECT_EQ(popup->MinimumSize(), QSize(62, 32));
    popup->setMinimumSize(80, 10);
    EXPECT_EQ(popup->MinimumSize(), QSize(80, 32));

    popup->setGeometry(0, 0, 100, 60);
    popup->show();
    const QImage image = popup->grab().toImage();
    EXPECT_EQ(image.pixelColor(99, 59), QColor(250, 240, 150));
}
