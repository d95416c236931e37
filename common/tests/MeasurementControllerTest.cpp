/*
 * Drives the measurement state machine through a subclass with test hooks, a strict mock view and
 * a nice mock model. States are 0 to 6 and each can be switched off; SetState reports every real
 * change to the view as (old, new) and falls back to 0 for unknown states. Enter places the
 * controller in a state silently, by detaching the view and marking the state used for a moment,
 * so each test's strict view sees only the calls the test causes. The controller deletes the model
 * it is given, which MockModel's Die records. Start, stop, cancel and reset are checked for the
 * order in which they call the model and the view, and for the state they end in.
 */
#include "common/CJXMeasurementController.h"
#include "common/CJXMeasurementModel.h"
#include "common/CJXMeasurementView.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <initializer_list>

using ::testing::InSequence;
using ::testing::Return;
using ::testing::StrictMock;
using S = CJXMeasurementController::ESampleMeasurementState;

namespace {

// A strict mock: any view call a test does not expect fails the test.
class MockView : public CJXMeasurementView {
public:
    MOCK_METHOD(void, UpdateMeasurement, (long), (override));
    MOCK_METHOD(void, UpdateMeasurementStateControls, (long, long), (override));
    MOCK_METHOD(void, UpdateMeasurementData, (), (override));
};

// Every can-or-do method says yes unless a test overrides it. Die runs in the destructor so a test
// can expect the deletion of the model.
class MockModel : public CJXMeasurementModel {
public:
    MockModel()
    {
        ON_CALL(*this, CanStartModel()).WillByDefault(Return(true));
        ON_CALL(*this, CanStopModel()).WillByDefault(Return(true));
        ON_CALL(*this, ModelStart()).WillByDefault(Return(true));
        ON_CALL(*this, ModelStop()).WillByDefault(Return(true));
    }
    ~MockModel() override { Die(); }
    MOCK_METHOD(void, Die, ());
    MOCK_METHOD(bool, CanStartModel, (), (override));
    MOCK_METHOD(bool, CanStopModel, (), (override));
    MOCK_METHOD(void, ModelRestart, (), (override));
    MOCK_METHOD(bool, ModelStart, (), (override));
    MOCK_METHOD(bool, ModelStop, (), (override));
};

// Answers IsReadyToStartRequired from readyRequired and counts SetFrozen calls. Its Enter and Only
// set up states without any view calls.
class Controller : public CJXMeasurementController {
public:
    bool OnHardKey(long) override { return false; }
    bool OnSoftKey(long) override { return false; }
    bool IsReadyToStartRequired() const override { return readyRequired; }
    void SetFrozen(bool frozen) override
    {
        ++setFrozenCalls;
        CJXMeasurementController::SetFrozen(frozen);
    }

    // Puts the controller into a state without telling anyone.
    void Enter(S state)
    {
        // Detaching the view keeps SetState from notifying anyone. Marking the state used for a
        // moment lets SetState accept it even when it is switched off; the old flag is then
        // restored.
        CJXMeasurementView* view = GetMeasurementView();
        SetMeasurementView(nullptr);
        const bool used = IsStateUsed(state);
        SetStateUsed(true, state);
        SetState(state);
        SetStateUsed(used, state);
        SetMeasurementView(view);
    }
    void Only(std::initializer_list<int> used)
    {
        // Switches off all seven states, 0 to 6, before switching on only the listed ones.
        for (int s = 0; s <= 6; ++s)
            SetStateUsed(false, S(s));
        for (int s : used)
            SetStateUsed(true, S(s));
    }

    bool readyRequired = true;
    int setFrozenCalls = 0;
};

class MeasurementControllerTest : public ::testing::Test {
protected:
    // The view is attached after the controller is in its start state, so
    // only what the test does reaches it.
    void Attach(S state, bool withModel = true)
    {
        c.Enter(state);
        c.SetMeasurementView(&view);
        if (withModel) {
            // A raw new: the controller takes the model and deletes it, so the test never deletes
            // it.
            model = new ::testing::NiceMock<MockModel>;
            c.SetMeasurementModel(model);
        }
    }

    StrictMock<MockView> view;
    MockModel* model = nullptr;
    Controller c;
};

} // namespace

TEST_F(MeasurementControllerTest, AfterConstruction)
{
    EXPECT_EQ(c.GetState(), 0);
    EXPECT_EQ(c.GetStatePrevious(), 0);
    EXPECT_EQ(c.GetMeasurementView(), nullptr);
    EXPECT_EQ(c.GetMeasurementModel(), nullptr);
    EXPECT_FALSE(c.IsFrozen());
    for (int s = 0; s <= 6; ++s)
        EXPECT_TRUE(c.IsStateUsed(S(s))) << s;
    EXPECT_FALSE(c.IsMeasurementInProgress());
}

TEST_F(MeasurementControllerTest, SetStateTellsViewOfEveryChangeOnly)
{
    c.SetMeasurementView(&view);
    {
        InSequence seq;
        // Calls are (old, new) pairs. Repeats and switched-off states never reach the view, and 7
        // and -1 fall back to 0, which counts as a change.
        EXPECT_CALL(view, UpdateMeasurementStateControls(0, 2));
        EXPECT_CALL(view, UpdateMeasurementStateControls(2, 4));
        EXPECT_CALL(view, UpdateMeasurementStateControls(4, 0));
        EXPECT_CALL(view, UpdateMeasurementStateControls(0, 6));
        EXPECT_CALL(view, UpdateMeasurementStateControls(6, 0));
    }
    c.SetState(S::SMS_READY);
    c.SetState(S::SMS_READY); // same state: nothing
    c.SetStateUsed(false, S::SMS_MEASURING);
    c.SetState(S::SMS_MEASURING); // switched off: nothing
    EXPECT_EQ(c.GetState(), 2);
    c.SetState(4L);
    EXPECT_EQ(c.GetStatePrevious(), 2);
    EXPECT_TRUE(c.IsMeasurementInProgress());
    c.SetState(7L);
    EXPECT_EQ(c.GetState(), 0);
    EXPECT_EQ(c.GetStatePrevious(), 4);
    c.SetState(6L);
    c.SetState(-1L);
    EXPECT_EQ(c.GetState(), 0);

    c.SetStateUsed(false, S::SMS_NONE);
    c.SetState(3L); // switched off
    // With state 0 switched off, the fallback for 99 is refused too, so the state stays 0 without
    // a call.
    c.SetState(99L); // 0 is switched off too
    EXPECT_EQ(c.GetState(), 0);
}

TEST_F(MeasurementControllerTest, ControllerStartIsSilent)
{
    struct Case {
        std::initializer_list<int> used;
        int expected;
    } cases[] = { { { 0, 1, 2, 3, 4, 5, 6 }, 1 }, { { 0, 2, 3 }, 2 }, { { 0, 3, 6 }, 0 } };
    for (const Case& k : cases) {
        Controller ctl;
        ctl.Enter(S::SMS_MEASURING_NOT_READY);
        ctl.SetMeasurementView(&view);
        ctl.Only(k.used);
        EXPECT_TRUE(ctl.ControllerStart());
        EXPECT_EQ(ctl.GetState(), k.expected);
        EXPECT_EQ(ctl.GetStatePrevious(), 0);
    }
}

TEST_F(MeasurementControllerTest, ControllerStopForgetsViewAndCanStopAsksModel)
{
    // Without a model, stopping is always allowed; once attached, the model's CanStopModel
    // decides.
    EXPECT_TRUE(c.ControllerCanStop());
    EXPECT_TRUE(c.MeasurementCanStop());
    Attach(S::SMS_READY);
    EXPECT_CALL(*model, CanStopModel()).WillRepeatedly(Return(false));
    EXPECT_FALSE(c.ControllerCanStop());
    EXPECT_FALSE(c.MeasurementCanStop());

    EXPECT_TRUE(c.ControllerStop());
    EXPECT_EQ(c.GetMeasurementView(), nullptr);
    // ControllerStop dropped the view, so this change reaches no mock.
    c.SetState(3L); // no view any more: no call
}

TEST_F(MeasurementControllerTest, FreezeAndDefreezeChangeFlagOnce)
{
    c.ControllerFreeze();
    c.ControllerFreeze();
    EXPECT_TRUE(c.IsFrozen());
    // A second freeze or defreeze in a row does not call SetFrozen again.
    EXPECT_EQ(c.setFrozenCalls, 1);
    c.ControllerDefreeze();
    c.ControllerDefreeze();
    EXPECT_FALSE(c.IsFrozen());
    EXPECT_EQ(c.setFrozenCalls, 2);
}

TEST_F(MeasurementControllerTest, MeasurementStartFromEachState)
{
    struct Case {
        int from;
        std::initializer_list<int> used;
        bool readyRequired;
        bool ok;
        int to;
    } cases[] = {
        { 2, { 0, 1, 2, 3, 4, 5, 6 }, true, true, 3 },
        { 2, { 0, 1, 2, 4, 5, 6 }, true, true, 5 },
        { 1, { 0, 1, 2, 3, 4, 5, 6 }, true, false, 1 },
        { 1, { 0, 1, 2, 3, 4, 5, 6 }, false, true, 3 },
        { 6, { 0, 1, 2, 3, 4, 5, 6 }, true, false, 6 },
        { 6, { 0, 2, 3, 4, 5, 6 }, true, true, 3 },
        { 0, { 0, 1, 2, 3, 4, 5, 6 }, false, false, 0 },
        { 3, { 0, 1, 2, 3, 4, 5, 6 }, false, false, 3 },
        { 4, { 0, 1, 2, 3, 4, 5, 6 }, false, false, 4 },
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(::testing::Message() << "from " << k.from << " ok " << k.ok);
        Controller ctl;
        ctl.Enter(S(k.from));
        ctl.Only(k.used);
        ctl.readyRequired = k.readyRequired;
        auto* m = new ::testing::NiceMock<MockModel>;
        ctl.SetMeasurementModel(m);
        StrictMock<MockView> v;
        ctl.SetMeasurementView(&v);
        {
            InSequence seq;
            // Restart and the data update happen even when the start is refused; only ModelStart
            // and the state change depend on the outcome.
            EXPECT_CALL(*m, ModelRestart());
            EXPECT_CALL(v, UpdateMeasurementData());
            EXPECT_CALL(*m, ModelStart()).Times(k.ok ? 1 : 0);
            if (k.ok)
                EXPECT_CALL(v, UpdateMeasurementStateControls(k.from, k.to));
        }
        EXPECT_EQ(ctl.MeasurementStart(), k.ok);
        EXPECT_EQ(ctl.GetState(), k.to);
        ::testing::Mock::VerifyAndClearExpectations(m);
    }
}

TEST_F(MeasurementControllerTest, MeasurementStartRefusedByModel)
{
    Attach(S::SMS_READY);
    // When the model refuses, the data is still reset but nothing starts and the state stays
    // ready.
    EXPECT_CALL(*model, CanStartModel()).WillOnce(Return(false));
    EXPECT_CALL(*model, ModelRestart());
    EXPECT_CALL(*model, ModelStart()).Times(0);
    EXPECT_CALL(view, UpdateMeasurementData());
    EXPECT_FALSE(c.MeasurementStart());
    EXPECT_EQ(c.GetState(), 2);
}

TEST_F(MeasurementControllerTest, MeasurementStartWithoutMeasuringStateReportsWhetherModelRuns)
{
    // With 3 and 5 switched off there is no measuring state. The result is whether ModelStart
    // succeeded, and the state falls back to 0.
    c.Only({ 0, 1, 2, 4, 6 });
    Attach(S::SMS_READY);
    {
        InSequence seq;
        EXPECT_CALL(view, UpdateMeasurementData());
        EXPECT_CALL(*model, ModelStart()).WillOnce(Return(true));
        EXPECT_CALL(view, UpdateMeasurementStateControls(2, 0));
    }
    EXPECT_TRUE(c.MeasurementStart());
    EXPECT_EQ(c.GetState(), 0);

    // The model refuses to start: nothing runs.
    c.SetMeasurementView(nullptr);
    c.Enter(S::SMS_READY);
    EXPECT_CALL(*model, ModelStart()).WillOnce(Return(false));
    EXPECT_FALSE(c.MeasurementStart());
    EXPECT_EQ(c.GetState(), 0);

    // Without a model nothing was started.
    Controller bare;
    bare.Only({ 0, 2 });
    bare.Enter(S::SMS_READY);
    // Without a model, start fails, and the state still falls to 0.
    EXPECT_FALSE(bare.MeasurementStart());
    EXPECT_EQ(bare.GetState(), 0);
}

TEST_F(MeasurementControllerTest, MeasurementStopAndFinishedFallback)
{
    struct Case {
        std::initializer_list<int> used;
        bool ok;
        int to;
    } cases[] = {
        { { 0, 1, 2, 3, 4, 5, 6 }, true, 6 },
        { { 0, 1, 2, 3, 4, 5 }, true, 1 },
        { { 0, 2, 3, 4, 5 }, true, 2 },
        { { 0, 3, 4, 5 }, false, 0 },
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(::testing::Message() << "to " << k.to);
        Controller ctl;
        ctl.Enter(S::SMS_MEASURING_NOT_READY);
        ctl.Only(k.used);
        auto* m = new ::testing::NiceMock<MockModel>;
        ctl.SetMeasurementModel(m);
        StrictMock<MockView> v;
        ctl.SetMeasurementView(&v);
        {
            InSequence seq;
            // Order matters: the model stops first, then the view sees the state change, then the
            // new data.
            EXPECT_CALL(*m, ModelStop());
            EXPECT_CALL(v, UpdateMeasurementStateControls(4, k.to));
            EXPECT_CALL(v, UpdateMeasurementData());
        }
        EXPECT_EQ(ctl.MeasurementStop(false), k.ok);
        EXPECT_EQ(ctl.GetState(), k.to);
        ::testing::Mock::VerifyAndClearExpectations(m);
    }
}

TEST_F(MeasurementControllerTest, MeasurementStopRefused)
{
    Attach(S::SMS_READY);
    EXPECT_CALL(*model, ModelStop()).Times(0);
    // Stop is refused when no measurement is running, and ModelStop is never called.
    EXPECT_FALSE(c.MeasurementStop(false)); // no measurement in progress
    EXPECT_EQ(c.GetState(), 2);

    c.Enter(S::SMS_MEASURING);
    EXPECT_CALL(*model, CanStopModel()).WillRepeatedly(Return(false));
    // With true the model is asked first, and its refusal keeps the state at 3.
    EXPECT_FALSE(c.MeasurementStop(true));
    EXPECT_EQ(c.GetState(), 3);

    // Without asking, the model's refusal does not count.
    EXPECT_CALL(*model, ModelStop()).Times(1);
    EXPECT_CALL(view, UpdateMeasurementStateControls(3, 6));
    EXPECT_CALL(view, UpdateMeasurementData());
    EXPECT_TRUE(c.MeasurementStop(false));
}

TEST_F(MeasurementControllerTest, MeasurementCancel)
{
    Attach(S::SMS_READY, false);
    EXPECT_CALL(view, UpdateMeasurementStateControls(2, 6));
    // Without a model, cancel only moves the state to 6.
    EXPECT_TRUE(c.MeasurementCancel()); // only the state changes
    EXPECT_EQ(c.GetState(), 6);

    auto* m = new ::testing::NiceMock<MockModel>;
    c.SetMeasurementModel(m);
    c.Enter(S::SMS_MEASURING);
    c.SetStateUsed(false, S::SMS_FINISHED);
    {
        InSequence seq;
        // With a model, cancel restarts it and refreshes the data before the state changes; with 6
        // switched off it goes to 1.
        EXPECT_CALL(*m, ModelRestart());
        EXPECT_CALL(view, UpdateMeasurementData());
        EXPECT_CALL(view, UpdateMeasurementStateControls(3, 1));
    }
    EXPECT_TRUE(c.MeasurementCancel());
}

TEST_F(MeasurementControllerTest, DataResetAndDestructorDeletesModel)
{
    auto* owned = new StrictMock<MockModel>;
    {
        Controller ctl;
        ctl.SetMeasurementModel(owned);
        StrictMock<MockView> v;
        ctl.SetMeasurementView(&v);
        // A reset restarts the model, then tells the view the data changed.
        EXPECT_CALL(*owned, ModelRestart());
        EXPECT_CALL(v, UpdateMeasurementData());
        ctl.MeasurementDataReset();
        ::testing::Mock::VerifyAndClearExpectations(owned);
        // The model must be deleted exactly once, through the controller's ControllerStop or its
        // destructor.
        EXPECT_CALL(*owned, Die());
        ctl.ControllerStop();
    }
}
