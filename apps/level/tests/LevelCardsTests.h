#pragma once

// A card of the set-up card widgets as both levelling programs have it; each
// program's test program instantiates the cases with its traits:
//   Fixture   the program's test fixture
//   Card      the program's card class
//   kPictures the picture ids of states 0, 1 and 2 of one of its cards

#include <QChar>
#include <QFont>
#include <QFontMetrics>
#include <QImage>
#include <QPixmap>
#include <QString>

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
