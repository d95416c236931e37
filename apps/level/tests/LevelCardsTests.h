#pragma once

// A card of the set-up card widgets, and the button bar with its card
// buttons, as both levelling programs have them; each program's test program
// instantiates the cases with its traits:
//   Fixture   the program's test fixture
//   Card      the program's card class
//   kPictures the picture ids of states 0, 1 and 2 of one of its cards
// and for the bar:
//   Bar, Button     the program's button bar and card button
//   AddButton       hands a button to the bar as the program's wizard does
//   kButtonPictures the picture ids of states 0, 1 and 2 of a soft key

#include "frame/widgets/CDSDisplayScheme.h"

#include <memory>

#include <QChar>
#include <QFont>
#include <QFontMetrics>
#include <QImage>
#include <QList>
#include <QObjectList>
#include <QPainter>
#include <QPixmap>
#include <QPoint>
#include <QRect>
#include <QRegion>
#include <QSignalSpy>
#include <QString>
#include <QVariant>
#include <QVector>
#include <QWidget>

#include <gtest/gtest.h>

template <class T> class LevelCardTest : public T::Fixture { };

TYPED_TEST_SUITE_P(LevelCardTest);

TYPED_TEST_P(LevelCardTest, ACaptionShrinksToFitDownToEightPixelsAndDigitsAreSwallowed)
{
    using T = TypeParam;
    const QString tooWide(60, QChar('W'));
    typename T::Card card(10, T::kPictures[0], T::kPictures[1], T::kPictures[2], tooWide, "hint");
    card.resize(card.GetCardSize());
    ASSERT_GT(card.width(), 0);
    card.grab();
    QFont smallest = card.font();
    smallest.setPixelSize(8);
    EXPECT_EQ(card.GetTextRect().size(), QFontMetrics(smallest).boundingRect(tooWide).size());
    EXPECT_GT(card.GetTextRect().width(), card.width());
    // A short caption keeps the largest size.
    card.SetText("1 mm");
    card.grab();
    QFont largest = card.font();
    largest.setPixelSize(12);
    EXPECT_EQ(card.GetTextRect().size(), QFontMetrics(largest).boundingRect("1 mm").size());

    // Digits stop at the card; the joystick and the hard keys go on to its
    // card widget.
    EXPECT_TRUE(card.OnNumericKey(0x3013));
    EXPECT_FALSE(card.OnJoystick(0x3000));
    EXPECT_FALSE(card.OnHardKey(0x3008));
}

TYPED_TEST_P(LevelCardTest, TheStateChoosesThePictureAndAnUnknownStateKeepsIt)
{
    using T = TypeParam;
    // No caption: only the picture is drawn.
    typename T::Card card(10, T::kPictures[0], T::kPictures[1], T::kPictures[2], QString(), "hint");
    EXPECT_EQ(card.GetID(), 10);
    EXPECT_EQ(card.GetHint(), "hint");
    EXPECT_EQ(card.GetState(), 0);
    card.resize(card.GetCardSize());
    const QImage normal = card.grab().toImage();
    card.SetState(2);
    const QImage active = card.grab().toImage();
    EXPECT_NE(active, normal);
    card.SetState(7);
    EXPECT_EQ(card.GetState(), 7);
    EXPECT_EQ(card.grab().toImage(), active);
    card.SetState(0);
    EXPECT_EQ(card.grab().toImage(), normal);
}

REGISTER_TYPED_TEST_SUITE_P(LevelCardTest, ACaptionShrinksToFitDownToEightPixelsAndDigitsAreSwallowed,
    TheStateChoosesThePictureAndAnUnknownStateKeepsIt);

template <class T> class LevelButtonBarTest : public T::Fixture {
protected:
    using Button = typename T::Button;
    static Button* NewButton(int id, int alignment, const QString& text = QString())
    {
        return new Button(id, T::kButtonPictures[0], T::kButtonPictures[1], T::kButtonPictures[2], text, alignment,
            QString("hint %1").arg(id));
    }
    // A bar of the size with buttons 0 .. count - 1.
    static void Fill(typename T::Bar& bar, const QSize& size, int count)
    {
        bar.resize(size);
        for (int id = 0; id < count; ++id)
            T::AddButton(bar, NewButton(id, Qt::AlignLeft | Qt::AlignVCenter));
    }
};

TYPED_TEST_SUITE_P(LevelButtonBarTest);

TYPED_TEST_P(LevelButtonBarTest, ButtonsShareTheWidthAndTheLastEndsAtTheRightEdge)
{
    using T = TypeParam;
    struct Case {
        int width;
        QVector<int> x;
        int buttonWidth;
    };
    // The spacing is (W - W / n) / (n - 1): where W is no multiple of n the
    // buttons after the first move right of i * W / n.
    const Case cases[] = {
        { 300, { 0 }, 300 },
        { 300, { 0, 150 }, 150 },
        { 302, { 0, 151 }, 151 },
        { 301, { 0, 151 }, 150 },
        { 302, { 0, 101, 202 }, 100 },
        { 300, { 0, 100, 200 }, 100 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.width << " wide, " << c.x.size() << " buttons");
        typename T::Bar bar;
        this->Fill(bar, QSize(c.width, 20), c.x.size());
        ASSERT_EQ(bar.GetCardCount(), c.x.size());
        // A new current button and its states move nothing.
        bar.SetCurrentCard(c.x.size() - 1);
        for (int i = 0; i < c.x.size(); ++i)
            EXPECT_EQ(bar.GetCard(i)->geometry(), QRect(c.x[i], 0, c.buttonWidth, 20)) << i;
    }
}

TYPED_TEST_P(LevelButtonBarTest, NearerTheCurrentButtonLiesHigherAndEnterLeavesItsState)
{
    using T = TypeParam;
    typename T::Bar bar;
    this->Fill(bar, QSize(302, 20), 3);
    bar.SetCurrentCard(1);
    // Bottom to top: the leftmost button, the one right of the current, the
    // current.
    const QObjectList order = bar.children();
    EXPECT_LT(order.indexOf(bar.GetCard(0)), order.indexOf(bar.GetCard(2)));
    EXPECT_LT(order.indexOf(bar.GetCard(2)), order.indexOf(bar.GetCard(1)));
    EXPECT_EQ(bar.GetCard(1)->GetState(), 1);
    EXPECT_EQ(bar.GetCard(0)->GetState(), 0);
    EXPECT_EQ(bar.GetCard(2)->GetState(), 0);

    // Enter asks the owner for the button's action; it does not make the
    // button active, and digits do nothing.
    QSignalSpy edits(&bar, &T::Bar::signalEditRequest);
    EXPECT_TRUE(bar.OnNumericKey(0x3013));
    EXPECT_TRUE(edits.isEmpty());
    EXPECT_TRUE(bar.OnHardKey(0x3008));
    ASSERT_EQ(edits.size(), 1);
    EXPECT_EQ(edits[0], QList<QVariant>({ 1, 0 }));
    bar.SetCurrentCard(1);
    EXPECT_EQ(bar.GetCard(1)->GetState(), 1);
}

TYPED_TEST_P(LevelButtonBarTest, ThePictureStandsAtTheTopWhereTheAlignmentPutsIt)
{
    using T = TypeParam;
    const QImage picture = CDSDisplayScheme::GetPixmap(T::kButtonPictures[0])
                               .toImage()
                               .convertToFormat(QImage::Format_ARGB32_Premultiplied);
    ASSERT_EQ(picture.size(), QSize(90, 20));
    // Taller than the picture, so that a centred picture would show.
    const QSize size(100, 30);
    struct Case {
        int alignment;
        int x;
    };
    const Case cases[] = {
        { Qt::AlignLeft | Qt::AlignVCenter, 0 },
        // One pixel short of the right edge.
        { Qt::AlignRight | Qt::AlignVCenter, 100 - 1 - 90 },
        { Qt::AlignHCenter | Qt::AlignVCenter, 5 },
        // The centre wins over the right.
        { Qt::AlignRight | Qt::AlignHCenter, 5 },
        { Qt::AlignTop, 0 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "alignment " << c.alignment);
        // No label: the picture alone on a transparent card.
        std::unique_ptr<typename T::Button> button(this->NewButton(4, c.alignment));
        button->resize(size);
        QImage shown(size, QImage::Format_ARGB32_Premultiplied);
        shown.fill(Qt::transparent);
        button->render(&shown, QPoint(), QRegion(), QWidget::DrawChildren);
        QImage expected(size, QImage::Format_ARGB32_Premultiplied);
        expected.fill(Qt::transparent);
        QPainter(&expected).drawImage(c.x, 0, picture);
        EXPECT_TRUE(shown == expected) << "the picture stands elsewhere than at (" << c.x << ", 0)";
        EXPECT_EQ(button->GetAlignment(), c.alignment);
    }
}

TYPED_TEST_P(LevelButtonBarTest, TheLabelStartsAtTenPixelsCentredInsideTheMargins)
{
    using T = TypeParam;
    struct Case {
        QString text;
        bool fitsAtTen;
    };
    // A label too wide for the button at 10 pixels shrinks.
    const Case cases[] = { { "Cancel", true }, { QString(12, QChar('W')), false } };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text.toStdString());
        std::unique_ptr<typename T::Button> button(
            this->NewButton(4, Qt::AlignLeft | Qt::AlignVCenter, c.text));
        button->resize(100, 20);
        button->grab();
        QFont font = button->font();
        font.setPixelSize(10);
        const QRect atTen = QFontMetrics(font).boundingRect(c.text);
        ASSERT_EQ(atTen.width() <= 100, c.fitsAtTen);
        if (c.fitsAtTen)
            EXPECT_EQ(button->GetTextRect().size(), atTen.size());
        else
            EXPECT_LT(button->GetTextRect().width(), atTen.width());
        EXPECT_EQ(button->GetTextRect().center(), QRect(QPoint(5, 0), QPoint(94, 19)).center());
    }
}

REGISTER_TYPED_TEST_SUITE_P(LevelButtonBarTest, ButtonsShareTheWidthAndTheLastEndsAtTheRightEdge,
    NearerTheCurrentButtonLiesHigherAndEnterLeavesItsState, ThePictureStandsAtTheTopWhereTheAlignmentPutsIt,
    TheLabelStartsAtTenPixelsCentredInsideTheMargins);
