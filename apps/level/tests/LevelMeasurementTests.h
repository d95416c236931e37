#pragma once

// Measurement screen cases that are the same in both levelling programs.
// Each program's test program instantiates them with its traits: `Fixture`,
// its measurement screen fixture (with GridFocusedOnFirstPoint() and
// AnswerY(y) besides the usual Open, Measure and Controller), and
// QuestionOpen(controller), the flag of the open cancel question.

#include "apps/level/tests/LevelMeasurementFixture.h"
#include "basemodel/CBValue.h"
#include "common/CJXMeasurementController.h"
#include "frame/popups/CJXMessageBox.h"
#include "levelmodel/CBWExtend.h"
#include "levelmodel/CBWMeasurementParameters.h"
#include "levelmodel/CBWPoint.h"
#include "levelmodel/CBWSensorMeasurement.h"

#include <gtest/gtest.h>

#include <QStringList>

template <class Traits> class LevelMeasurementSharedTest : public Traits::Fixture {
protected:
    static CBWPoint* FirstPoint() { return Traits::Fixture::Grid()->GetPoint(0, 0); }
    static CBWSensorMeasurement* FirstPointReading(int index)
    {
        return dynamic_cast<CBWSensorMeasurement*>(FirstPoint()->GetMeasurementAt(index));
    }
};

TYPED_TEST_SUITE_P(LevelMeasurementSharedTest);

TYPED_TEST_P(LevelMeasurementSharedTest, AFullPointLosesItsOldestReadingAndGetsOffsetAndTubes)
{
    this->PutPointSensor(1);
    this->GridFocusedOnFirstPoint();
    CBValue offset;
    offset = 0.25;
    this->Parameters().SetAutoOffset(offset);
    this->Parameters().SetAutoOffsetEnabled(true);
    CBWExtend tubes;
    CBValue tube;
    tube = 50.0;
    tubes.AddOffsetTube(tube);
    this->Parameters().SetExtendByTubeList(tubes);
    this->Parameters().SetExtendByTubeEnabled(true);
    ASSERT_NE(this->Open(), nullptr);
    const int limit = CBWMeasurementParameters::GetMeasurementsPerPointLimit();
    for (int i = 0; i <= limit; ++i) {
        SCOPED_TRACE(i);
        ASSERT_TRUE(this->Measure());
        ASSERT_TRUE(this->Controller()->IsMeasurementInProgress());
        this->AnswerY(0.1 * (i + 1));
    }
    ASSERT_EQ(this->FirstPoint()->GetMeasurementCount(), limit);
    // The first reading went; the newest came last.
    EXPECT_DOUBLE_EQ(this->FirstPointReading(0)->GetMeasuredPoint().GetYAtFirstPlane(), 0.5 * 0.2);
    EXPECT_DOUBLE_EQ(
        this->FirstPointReading(limit - 1)->GetMeasuredPoint().GetYAtFirstPlane(), 0.5 * 0.1 * (limit + 1));
    EXPECT_DOUBLE_EQ(this->FirstPoint()->GetOffset().GetValue(), 0.25);
    EXPECT_TRUE(this->FirstPointReading(0)->HasExtend());
    EXPECT_EQ(this->FirstPointReading(0)->GetExtend().GetTubeCount(), 1);
}

TYPED_TEST_P(LevelMeasurementSharedTest, AReadingDuringTheCancelQuestionFollowsTheAnswer)
{
    this->PutPointSensor(1);
    this->GridFocusedOnFirstPoint();
    ASSERT_NE(this->Open(), nullptr);
    for (const bool yes : { false, true }) {
        SCOPED_TRACE(yes);
        this->FirstPoint()->RemoveAllMeasurements();
        this->Controller()->SetState(CJXMeasurementController::SMS_READY);
        ASSERT_TRUE(this->Measure());
        ASSERT_TRUE(this->Controller()->IsMeasurementInProgress());
        LevelMeasureBoxes boxes(yes ? CJXMessageBox::BUTTON_YES : CJXMessageBox::BUTTON_NO);
        bool openWhileAsked = false;
        boxes.onOpen = [this, &openWhileAsked] {
            openWhileAsked = TypeParam::QuestionOpen(*this->Controller());
            this->AnswerY(0.4);
        };
        EXPECT_TRUE(this->screen->OnHardKey(0x3009));
        EXPECT_EQ(boxes.texts, QStringList { this->Text(5072) });
        EXPECT_TRUE(openWhileAsked);
        EXPECT_EQ(this->FirstPoint()->GetMeasurementCount(), yes ? 0 : 1);
        EXPECT_FALSE(this->Controller()->IsMeasurementInProgress());
        EXPECT_FALSE(TypeParam::QuestionOpen(*this->Controller()));
        EXPECT_FALSE(this->Controller()->m_bPointPending);
    }
    // The screen is still the one shown.
    EXPECT_FALSE(this->manager->switches.contains(30000));
}

REGISTER_TYPED_TEST_SUITE_P(LevelMeasurementSharedTest, AFullPointLosesItsOldestReadingAndGetsOffsetAndTubes,
    AReadingDuringTheCancelQuestionFollowsTheAnswer);
