#pragma once

// Measurement screen cases that are the same in both levelling programs.
// Each program's test program instantiates them with its traits: `Fixture`,
// its measurement screen fixture (with GridFocusedOnFirstPoint() and
// AnswerY(y) besides the usual Open, Measure and Controller),
// QuestionOpen(controller), the flag of the open cancel question,
// Store(controller) and RunDeferred(controller), the controller's storing step
// and deferred screen under the program's own names, and
// ShowTheResultsTableLast(), which makes the results table the results
// screen shown last.

#include "apps/level/app/CLVWindowManager.h"
#include "apps/level/tests/LevelMeasurementFixture.h"
#include "basemodel/CBValue.h"
#include "common/CJXMeasurementController.h"
#include "frame/app/CJXWindowManager.h"
#include "frame/editors/CJXLineEdit.h"
#include "frame/popups/CJXMessageBox.h"
#include "frame/tests/ModalTestSupport.h"
#include "frame/widgets/CJXBValueEditorPopup.h"
#include "frame/widgets/CJXWidgetInterface.h"
#include "levelmodel/CBWExtend.h"
#include "levelmodel/CBWMeasurementParameters.h"
#include "levelmodel/CBWPoint.h"
#include "levelmodel/CBWSensorMeasurement.h"

#include <gtest/gtest.h>

#include <QList>
#include <QStringList>
#include <QTimer>
#include <QVariant>

#include <type_traits>

template <class Traits> class LevelMeasurementSharedTest : public Traits::Fixture {
protected:
    static CBWPoint* FirstPoint() { return Traits::Fixture::Grid()->GetPoint(0, 0); }
    static CBWSensorMeasurement* FirstPointReading(int index)
    {
        return dynamic_cast<CBWSensorMeasurement*>(FirstPoint()->GetMeasurementAt(index));
    }
    // The screen open and measuring the first point; the results table is
    // the results screen shown last.
    void MeasureTheFirstPoint()
    {
        this->PutPointSensor(1);
        this->GridFocusedOnFirstPoint();
        Traits::ShowTheResultsTableLast();
        ASSERT_NE(this->Open(), nullptr);
        ASSERT_TRUE(this->Measure());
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

TYPED_TEST_P(LevelMeasurementSharedTest, ARouteStepStillWaitingWhenTheScreenClosesDoesNothing)
{
    // A typed reading is stored, and before the route's step (2 s later on
    // the instrument) the user leaves with the results key, which manual
    // entry both obeys and defers, and goes on to the file save screen. The
    // step must not open the results screen over that one, which would take
    // the keys typed for it, nor move the focus. (With a sensor the results
    // key only defers until the step: the screen cannot be left meanwhile.)
    using Screen = std::remove_pointer_t<decltype(this->screen)>;
    this->PutPointSensor(1);
    for (const bool route : { false, true }) {
        SCOPED_TRACE(route ? "automatic route" : "no route");
        this->GridFocusedOnFirstPoint();
        this->Parameters().SetAutoRoutingEnabled(route);
        Screen::s_bManualMeasurement = true;
        ASSERT_NE(this->Open(), nullptr);
        const auto focus = this->Focused();
        k4test::WhenModalRuns<CJXBValueEditorPopup>(this->screen, [](CJXBValueEditorPopup* editor) {
            editor->GetLineEditor()->setText("1.5");
            k4test::PostKeys(editor, { 0x3008 });
        });
        ASSERT_TRUE(this->screen->m_ManualController.OnHardKey(0x3008));
        ASSERT_EQ(this->FirstPoint()->GetMeasurementCount(), 1);
        ASSERT_TRUE(this->screen->m_ManualController.m_bEntryInProgress)
            << "the step ran before the screen was left";
        // Fires after the step would have.
        bool stepDue = false;
        QTimer::singleShot(CLVMeasurementController::s_iRouteDelayMs + 10, [&stepDue] { stepDue = true; });
        this->manager->switches.clear();
        EXPECT_TRUE(this->screen->OnHardKey(0x300C));
        ASSERT_TRUE(CJXWindowManager::SwitchTo(CLVWindowManager::WINDOW_FILE_SAVE, QVariant()));
        const QList<int> walked = this->manager->switches;
        ASSERT_EQ(walked.size(), 2);
        ASSERT_TRUE(k4test::WaitFor([&stepDue] { return stepDue; }));
        EXPECT_EQ(this->manager->switches, walked);
        EXPECT_EQ(this->Focused(), focus);
        // The entry ended with the screen: the next typed reading is taken.
        EXPECT_FALSE(this->screen->m_ManualController.m_bEntryInProgress);
        Screen::s_bManualMeasurement = false;
    }
}

TYPED_TEST_P(LevelMeasurementSharedTest, StoringKeepsTheTemplateAndTheDeferredScreenOpensOnce)
{
    using T = TypeParam;
    ASSERT_NO_FATAL_FAILURE(this->MeasureTheFirstPoint());
    this->AnswerY(0.4);
    ASSERT_EQ(this->FirstPoint()->GetMeasurementCount(), 1);
    ASSERT_TRUE(this->FirstPoint()->DeleteMeasurementAt(0));

    // The template reading goes to the focused point again.
    T::Store(*this->Controller());
    ASSERT_EQ(this->FirstPoint()->GetMeasurementCount(), 1);
    EXPECT_DOUBLE_EQ(this->FirstPointReading(0)->GetMeasuredPoint().GetYAtFirstPlane(), 0.2);

    // What the set-up key (1) and the results key (2) deferred, and nothing.
    const struct {
        int pending;
        bool ran;
        QList<int> switches;
    } cases[] = {
        { 1, true, { CJXWindowManager::WINDOW_DIMENSIONS } },
        { 2, true, { CLVWindowManager::WINDOW_RESULTS_TABLE } },
        { 0, false, {} },
    };
    for (const auto& c : cases) {
        this->manager->switches.clear();
        this->Controller()->m_iPendingSwitch = c.pending;
        EXPECT_EQ(T::RunDeferred(*this->Controller()), c.ran) << c.pending;
        EXPECT_EQ(this->manager->switches, c.switches) << c.pending;
        EXPECT_EQ(this->Controller()->m_iPendingSwitch, 0) << c.pending;
        EXPECT_FALSE(T::RunDeferred(*this->Controller())) << c.pending;
    }

    // A screen deferred during the point opens when the point is stored.
    this->manager->switches.clear();
    this->Controller()->m_iPendingSwitch = 1;
    T::Store(*this->Controller());
    EXPECT_EQ(this->FirstPoint()->GetMeasurementCount(), 2);
    EXPECT_EQ(this->manager->switches, QList<int> { CJXWindowManager::WINDOW_DIMENSIONS });
}

TYPED_TEST_P(LevelMeasurementSharedTest, AReadingThatFindsNoFocusedPointStillOpensTheDeferredScreen)
{
    ASSERT_NO_FATAL_FAILURE(this->MeasureTheFirstPoint());
    ASSERT_TRUE(this->Controller()->OnHardKey(CJXWidgetInterface::WIDGET_KEY_THIRD_SCREEN));
    this->manager->switches.clear();

    // The grid, and with it the focused point, is gone when the reading comes.
    ASSERT_TRUE(this->Grid()->RemoveCurrentGrid());
    this->AnswerY(0.4);
    EXPECT_EQ(this->manager->switches, QList<int> { CLVWindowManager::WINDOW_RESULTS_TABLE });
    EXPECT_EQ(this->Controller()->m_iPendingSwitch, 0);
}

REGISTER_TYPED_TEST_SUITE_P(LevelMeasurementSharedTest, AFullPointLosesItsOldestReadingAndGetsOffsetAndTubes,
    AReadingDuringTheCancelQuestionFollowsTheAnswer, ARouteStepStillWaitingWhenTheScreenClosesDoesNothing,
    StoringKeepsTheTemplateAndTheDeferredScreenOpensOnce, AReadingThatFindsNoFocusedPointStillOpensTheDeferredScreen);
