/*
 * Exercises CJXMessageBox through its static wrappers and its instance methods. Each test queues
 * zero-delay timer shots before starting a modal run, and those shots then act on the running box
 * from inside its event loop. The fixture installs placeholder texts "<text n>" for ids 3050 to
 * 3060, so captions, hints and status texts can be compared literally. It also shortens the
 * time-out step to 200 ms; TearDown restores the one-second step and destroys the status bar
 * singleton. A KeyRecordingScreen is the parent of most boxes and records the hard keys a box lets
 * through, and WatchCaptions samples the running box's captions during a countdown.
 */
#include "common/CJXSingleton.h"
#include "frame/app/CJXHintWidget.h"
#include "frame/app/CJXStatusBarWidget.h"
#include "frame/popups/CJXListWidget.h"
#include "frame/popups/CJXMessageBox.h"
#include "frame/tests/KeyRecordingScreen.h"
#include "frame/tests/ModalTestSupport.h"
#include "frame/tests/SkinFixture.h"
#include "frame/widgets/CDSDisplayScheme.h"
#include "frame/widgets/CJXWidget.h"
#include "tests/support/EnglishTexts.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEvent>
#include <QFont>
#include <QLabel>
#include <QList>
#include <QMap>
#include <QMetaObject>
#include <QPointer>
#include <QRect>
#include <QString>
#include <QStringList>
#include <QTimer>
#include <QWidget>

#include <functional>
#include <utility>

namespace {

// The boxes count their time-out down in steps of this many milliseconds
// (a second on the instrument).
const int MESSAGE_BOX_TEST_STEP_MS = 200;

// Scans every live widget for a message box whose modal loop is active; returns null before a run
// has begun, which is what makes the caller retry.
CJXMessageBox* MessageBoxTestRunning()
{
    for (QWidget* widget : QApplication::allWidgets()) {
        auto* box = qobject_cast<CJXMessageBox*>(widget);
        if (box && box->IsModalWindowActive())
            return box;
    }
    return nullptr;
}

// Calls `act` with the running box once it runs (from the event loop).
void MessageBoxTestWhenRunning(const std::function<void(CJXMessageBox*)>& act)
{
    // Each zero-delay shot either finds the running box or reschedules itself, with no deadline,
    // so `act` runs from inside the box's own modal loop.
    QTimer::singleShot(0, [act] {
        if (CJXMessageBox* box = MessageBoxTestRunning())
            act(box);
        else
            MessageBoxTestWhenRunning(act);
    });
}

// Captions come from the option list content in list order, including any " (n)" countdown suffix
// the box appends.
QStringList MessageBoxTestCaptions(const CJXMessageBox* box)
{
    QStringList captions;
    for (const CJXOptionListItem& item : box->m_pLWList->GetContent().m_items)
        captions << item.m_strText;
    return captions;
}

class MessageBoxTest : public SkinFixture {
protected:
    void SetUp() override
    {
        SkinFixture::SetUp();
        QMap<int, QString> texts;
        // Ids 3051 to 3060 get "<text n>". Id 3050 keeps a "%1" placeholder, which the
        // expectations show filled with an option's caption as its hint, e.g. "<text 3050 Keep>".
        for (int n = 3051; n <= 3060; ++n)
            texts.insert(n, QString("<text %1>").arg(n));
        texts.insert(3050, "<text 3050 %1>");
        k4test::UseEnglishTexts(texts);
        // With 200 ms steps a time-out of 2 ends after about 400 ms instead of two seconds.
        CJXMessageBox::s_iTimeoutStepMs = MESSAGE_BOX_TEST_STEP_MS;
        screen.show();
    }
    void TearDown() override
    {
        // The step is a static that outlives the test, so it is set back to 1000 for later tests.
        CJXMessageBox::s_iTimeoutStepMs = 1000;
        CJXSingleton<CJXStatusBarWidget>::DestroyInstance();
        SkinFixture::TearDown();
    }

    // Records the captions of the running box each time they change.
    void WatchCaptions()
    {
        // Sampling every 20 ms is well below the 200 ms step, so each countdown value is caught at
        // least once.
        watch.setInterval(20);
        QObject::connect(&watch, &QTimer::timeout, [this] {
            if (CJXMessageBox* box = MessageBoxTestRunning()) {
                const QStringList now = MessageBoxTestCaptions(box);
                // Only changes are appended, so `seen` holds each distinct caption list once, e.g.
                // the "(2)" list followed by the "(1)" list.
                if (seen.isEmpty() || seen.last() != now)
                    seen << now;
            }
        });
        watch.start();
    }

    // The window below a box: records the hard keys that reach it.
    KeyRecordingScreen screen { KeyRecordingScreen::HardKey };
    // Polling timer; it is started only by WatchCaptions.
    QTimer watch;
    // Distinct caption lists of the running box, in the order they were seen.
    QList<QStringList> seen;
};

} // namespace

TEST_F(MessageBoxTest, InfoCountsDownInTheOkCaptionAndAnswersOkWhenTimeRunsOut)
{
    // A prior status message lets the test check that the box replaces it while running and
    // restores it afterwards.
    CJXStatusBarWidget::ShowMessage("before");
    bool visible = false;
    QString status;
    MessageBoxTestWhenRunning([&](CJXMessageBox*) {
        visible = CJXMessageBox::IsVisible();
        status = CJXStatusBarWidget::GetInstance()->GetCurrentMessage();
    });
    WatchCaptions();
    QElapsedTimer clock;
    clock.start();
    // Info with a time-out of 2 and no answer from the test returns 0 once the count runs out.
    EXPECT_EQ(CJXMessageBox::Info(&screen, "Done", 2, false), 0);
    // Allows a tenth of a step of slack: two 200 ms steps must take at least 380 ms.
    EXPECT_GE(clock.elapsed(), 2 * MESSAGE_BOX_TEST_STEP_MS - MESSAGE_BOX_TEST_STEP_MS / 10);
    // The OK caption is text 3052 with the remaining step count appended. The expectation holds no
    // "(0)" entry.
    EXPECT_EQ(seen, (QList<QStringList> { { "<text 3052> (2)" }, { "<text 3052> (1)" } }));
    EXPECT_TRUE(visible);
    EXPECT_FALSE(CJXMessageBox::IsVisible());
    // The selected option's hint covers the box's own status text.
    EXPECT_EQ(status, "<text 3050 <text 3052>>");
    EXPECT_EQ(CJXStatusBarWidget::GetInstance()->GetCurrentMessage(), "before");
}

TEST_F(MessageBoxTest, ABoxStaysVisibleWhenABoxOverItEnds)
{
    bool visibleUnder = false;
    bool visibleOver = false;
    // Ends the box over the first once it runs.
    std::function<void()> endOver = [&] {
        for (QWidget* widget : QApplication::allWidgets()) {
            auto* box = qobject_cast<CJXMessageBox*>(widget);
            if (box && box->IsModalWindowActive() && box->GetText() == "over") {
                visibleOver = CJXMessageBox::IsVisible();
                box->ModalExit(CJXMessageBox::BUTTON_OK);
                return;
            }
        }
        QTimer::singleShot(0, endOver);
    };
    MessageBoxTestWhenRunning([&](CJXMessageBox* under) {
        // endOver is scheduled before Info blocks, so it fires from inside the nested box's loop.
        QTimer::singleShot(0, endOver);
        CJXMessageBox::Info(&screen, "over", 0, false);
        // Checked after the nested box has returned while the outer one still runs: IsVisible must
        // still report true.
        visibleUnder = CJXMessageBox::IsVisible();
        // Ending the outer box with No is what makes the YesNo below return BUTTON_NO.
        under->ModalExit(CJXMessageBox::BUTTON_NO);
    });
    EXPECT_EQ(CJXMessageBox::YesNo(&screen, "under", CJXMessageBox::BUTTON_YES, 0), CJXMessageBox::BUTTON_NO);
    EXPECT_TRUE(visibleOver);
    EXPECT_TRUE(visibleUnder);
    // Only after both boxes have ended does IsVisible report false.
    EXPECT_FALSE(CJXMessageBox::IsVisible());
}

TEST_F(MessageBoxTest, AHintHandedInAsParentMayCloseWhileTheBoxRuns)
{
    // Callers pass the active window, which can be a hint that deletes itself
    // on its time-out: the box must not be its child, or it dies with it.
    QPointer<CJXHintWidget> hint = new CJXHintWidget(&screen);
    QWidget* parent = nullptr;
    MessageBoxTestWhenRunning([&](CJXMessageBox* box) {
        parent = box->parentWidget();
        // The hint is closed mid-run. The box must not die with it, and Info still returns 0 at
        // its time-out.
        hint->close();
    });
    EXPECT_EQ(CJXMessageBox::Info(hint, "Done", 1, false), 0);
    // The box is parented to the hint's parent, the screen, not to the hint that was handed in.
    EXPECT_EQ(parent, &screen);
    EXPECT_TRUE(hint.isNull());
}

TEST_F(MessageBoxTest, YesNoCountsInTheDefaultAndAnswersItOnExpiry)
{
    // Each case gives the default button, the expected selected index, the captions at the start
    // of the countdown, and the answer at expiry. For example, default BUTTON_NO selects index 1,
    // shows "(1)" on the No caption and answers 3, the No id.
    struct Case {
        CJXMessageBox::EButton defaultButton;
        int selected;
        QStringList firstCaptions;
        int answer;
    } cases[] = {
        { CJXMessageBox::BUTTON_NO, 1, { "<text 3054>", "<text 3055> (1)" }, 3 },
        { CJXMessageBox::BUTTON_YES, 0, { "<text 3054> (1)", "<text 3055>" }, 2 },
        // No button has the id: Yes is selected, nothing counts, the box answers 0.
        { CJXMessageBox::EButton(5), 0, { "<text 3054>", "<text 3055>" }, 0 },
    };
    for (const Case& c : cases) {
        int selected = -2;
        QStringList captions;
        QList<int> ids;
        MessageBoxTestWhenRunning([&](CJXMessageBox* box) {
            selected = box->m_pLWList->GetSelectedItem();
            captions = MessageBoxTestCaptions(box);
            ids = box->GetOptionIds();
        });
        // A time-out of 1 ends each run after one step with the default's id, or with 0 when no
        // option has that id.
        EXPECT_EQ(CJXMessageBox::YesNo(&screen, "Sure?", c.defaultButton, 1), c.answer) << c.defaultButton;
        EXPECT_EQ(selected, c.selected) << c.defaultButton;
        EXPECT_EQ(captions, c.firstCaptions) << c.defaultButton;
        // Yes and No keep ids 2 and 3 whatever the default is.
        EXPECT_EQ(ids, (QList<int> { 2, 3 }));
    }
}

TEST_F(MessageBoxTest, ATimeOutOptionIsWhatTheTimeOutAnswers)
{
    // Yes is preselected; the time running out answers Cancel, and so do the
    // tests' stand-ins for the time-out. The seconds count down on Cancel:
    // a count on Yes would tell the user that waiting answers Yes.
    int unattended = -2;
    int selected = -2;
    QStringList captions;
    MessageBoxTestWhenRunning([&](CJXMessageBox* box) {
        // With a positive time-out, UnattendedAnswer reports the time-out answer, not -1.
        unattended = k4test::UnattendedAnswer(*box);
        selected = box->m_pLWList->GetSelectedItem();
        captions = MessageBoxTestCaptions(box);
    });
    EXPECT_EQ(CJXMessageBox::QuestionYesNoCancel(
                  &screen, "?", CJXMessageBox::BUTTON_YES, 1, CJXMessageBox::BUTTON_CANCEL),
        CJXMessageBox::BUTTON_CANCEL);
    EXPECT_EQ(unattended, CJXMessageBox::BUTTON_CANCEL);
    EXPECT_EQ(selected, 0);
    ASSERT_EQ(captions.size(), 3);
    // The preselected Yes (index 0) carries no count, and the third caption, Cancel, carries the
    // "(1)".
    EXPECT_FALSE(captions[0].endsWith(")")) << captions.join(", ").toStdString();
    EXPECT_TRUE(captions[2].endsWith(" (1)")) << captions.join(", ").toStdString();

    // A 60-step time-out would take 12 s at 200 ms per step. EndAsTimedOut ends the box with its
    // time-out answer at once, and its true result confirms the box has a time-out.
    MessageBoxTestWhenRunning([](CJXMessageBox* box) { EXPECT_TRUE(k4test::EndAsTimedOut(box)); });
    EXPECT_EQ(CJXMessageBox::QuestionYesNoCancel(
                  &screen, "?", CJXMessageBox::BUTTON_YES, 60, CJXMessageBox::BUTTON_CANCEL),
        CJXMessageBox::BUTTON_CANCEL);
}

TEST_F(MessageBoxTest, MovingTheSelectionStopsTheCountAndEnterAnswers)
{
    QStringList captions;
    bool timerActive = true;
    MessageBoxTestWhenRunning([&](CJXMessageBox* box) {
        // The first key is posted to the list, and the checks run one shot later, after the key
        // has been handled.
        CJXWidgetInterface::SendKeyEvent(box->m_pLWList, 0x3002, 0);
        QTimer::singleShot(0, [&, box] {
            captions = MessageBoxTestCaptions(box);
            // The box's time-out timer is taken as its QTimer child. After the selection moved it
            // must be stopped, and the captions must have lost their count suffix.
            timerActive = box->findChild<QTimer*>()->isActive();
            // The second key answers with the option now selected: the selection moved off the
            // default No, and YesNo returns 2, the Yes id.
            CJXWidgetInterface::SendKeyEvent(box->m_pLWList, 0x3008, 0);
        });
    });
    EXPECT_EQ(CJXMessageBox::YesNo(&screen, "Sure?", CJXMessageBox::BUTTON_NO, 2), 2);
    EXPECT_EQ(captions, (QStringList { "<text 3054>", "<text 3055>" }));
    EXPECT_FALSE(timerActive);
}

namespace {

// Lets `answer` act on the running box just before each tick of its time-out
// timer is handled: the user's key and the tick that ends the time in one
// pass of the event loop.
class MessageBoxTestAnswerBeforeTick : public QObject {
public:
    // `answer` is stored and called later from eventFilter for every timer event.
    explicit MessageBoxTestAnswerBeforeTick(std::function<void(CJXMessageBox*)> answer)
        : m_answer(std::move(answer))
    {
    }
    // Runs `m_answer` on the box that owns the watched timer, just before the timer handles its
    // event. It returns false, so the tick is still delivered afterwards and the box sees both in
    // one pass.
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Timer) {
            // The filter is installed on the box's QTimer child, so the watched object's parent is
            // the box itself.
            auto* box = qobject_cast<CJXMessageBox*>(watched->parent());
            if (box && box->IsModalWindowActive())
                m_answer(box);
        }
        return false;
    }

private:
    std::function<void(CJXMessageBox*)> m_answer;
};

} // namespace

TEST_F(MessageBoxTest, TheUsersAnswerWinsOverATimeOutTickInTheSamePass)
{
    // A step this short ends the count on the first tick, which never comes
    // early: the tick is due when the answer comes.
    CJXMessageBox::s_iTimeoutStepMs = 5;
    struct Case {
        const char* name;
        std::function<void(CJXMessageBox*)> answer;
        int expected;
    } cases[] = {
        { "No chosen", [](CJXMessageBox* box) { box->ModalExit(CJXMessageBox::BUTTON_NO); },
            CJXMessageBox::BUTTON_NO },
        { "Menu key",
            [](CJXMessageBox* box) {
                // The key is posted, then the box's posted events are flushed, so it is handled
                // before the pending tick.
                CJXWidgetInterface::SendKeyEvent(box, 0x300D, 0);
                QCoreApplication::sendPostedEvents(box);
            },
            -1 },
    };
    for (const Case& c : cases) {
        // The filter lives on the stack for the whole YesNo run of its case, longer than the timer
        // uses it.
        MessageBoxTestAnswerBeforeTick filter(c.answer);
        MessageBoxTestWhenRunning(
            [&](CJXMessageBox* box) { box->findChild<QTimer*>()->installEventFilter(&filter); });
        EXPECT_EQ(CJXMessageBox::YesNo(&screen, "Sure?", CJXMessageBox::BUTTON_YES, 1), c.expected) << c.name;
    }
}

TEST_F(MessageBoxTest, KeysEndTheBoxAndFunctionKeysGoOnUnlessConsumed)
{
    // Each case gives a call that shows a box, the key posted to it, the expected answer, and the
    // keys the screen below should receive. For example, F2 on yes/no ends it with -2 and reaches
    // the screen, while Back ends it with -1 and stays in the box.
    struct Case {
        const char* name;
        std::function<int(QWidget*)> run;
        int key;
        int answer;
        QList<int> below;
    } cases[] = {
        { "yes/no F2", [](QWidget* w) { return CJXMessageBox::YesNo(w, "?", CJXMessageBox::BUTTON_NO, 0); },
            0x300B, -2, { 0x300B } },
        { "yes/no Menu", [](QWidget* w) { return CJXMessageBox::YesNo(w, "?", CJXMessageBox::BUTTON_NO, 0); },
            0x300D, -1, { 0x300D } },
        { "yes/no Back", [](QWidget* w) { return CJXMessageBox::YesNo(w, "?", CJXMessageBox::BUTTON_NO, 0); },
            0x3009, -1, {} },
        { "info consuming F2", [](QWidget* w) { return CJXMessageBox::Info(w, "!", 0, true); }, 0x300B, -2,
            {} },
        { "info F3", [](QWidget* w) { return CJXMessageBox::Info(w, "!", 0, false); }, 0x300C, -2,
            { 0x300C } },
        { "panel Clear", [](QWidget* w) { return CJXMessageBox::Panel(w, "...", 0, false); }, 0x300E, -1,
            {} },
        { "panel F1", [](QWidget* w) { return CJXMessageBox::Panel(w, "...", 0, false); }, 0x300A, -2, {} },
        { "ok/cancel long Menu",
            [](QWidget* w) { return CJXMessageBox::OkCancel(w, "?", CJXMessageBox::BUTTON_OK, 0); }, 0x302A,
            -1, { 0x302A } },
    };
    for (const Case& c : cases) {
        // Recorded keys are cleared so that each case sees only its own key.
        screen.hardKeys.clear();
        MessageBoxTestWhenRunning(
            [&](CJXMessageBox* box) { CJXWidgetInterface::SendKeyEvent(box, c.key, 0); });
        EXPECT_EQ(c.run(&screen), c.answer) << c.name;
        // Keys the box passed on are delivered to the screen only when events are processed after
        // the run.
        QApplication::processEvents();
        EXPECT_EQ(screen.hardKeys, c.below) << c.name;
    }
}

TEST_F(MessageBoxTest, PanelThatOnlyTimesOutIgnoresEveryKey)
{
    CJXStatusBarWidget::ShowMessage("before");
    QString status;
    MessageBoxTestWhenRunning([&](CJXMessageBox* box) {
        status = CJXStatusBarWidget::GetInstance()->GetCurrentMessage();
        // None of these six keys may end a Panel whose last argument is true or reach the screen;
        // the run still returns 0 at its time-out.
        for (int key : { 0x3009, 0x300A, 0x300D, 0x3008, 0x3000, 0x300F })
            CJXWidgetInterface::SendKeyEvent(box, key, 0);
    });
    EXPECT_EQ(CJXMessageBox::Panel(&screen, "Wait", 1, true), 0);
    EXPECT_TRUE(screen.hardKeys.isEmpty());
    // While the panel runs, the status bar shows text 3051.
    EXPECT_EQ(status, "<text 3051>");
    EXPECT_EQ(CJXStatusBarWidget::GetInstance()->GetCurrentMessage(), "before");
}

TEST_F(MessageBoxTest, WrappersOfferTheirButtonsWithTheMarkedDefault)
{
    // Each case gives a wrapper call, the option ids it must offer, and the id that must be both
    // default and selected.
    struct Case {
        const char* name;
        std::function<int(QWidget*)> run;
        QList<int> ids;
        int defaultId;
    } cases[] = {
        { "cancel default",
            [](QWidget* w) {
                return CJXMessageBox::QuestionYesNoCancel(w, "?", CJXMessageBox::BUTTON_CANCEL, 0);
            },
            { 2, 3, 1 }, 1 },
        { "workflow",
            [](QWidget* w) {
                return CJXMessageBox::WorkflowAssistantYesNo(w, "?", CJXMessageBox::BUTTON_YES, 0);
            },
            { 2, 3 }, 2 },
        { "ok/cancel",
            [](QWidget* w) { return CJXMessageBox::OkCancel(w, "?", CJXMessageBox::BUTTON_CANCEL, 0); },
            { 0, 1 }, 1 },
        { "warn", [](QWidget* w) { return CJXMessageBox::Warn(w, "!", 0, false); }, { 0 }, 0 },
        { "show: second marked",
            [](QWidget* w) {
                // Three button slots: 4, BUTTON_NONE and 0x40 | 8. The expected ids are {4, 8}
                // with default 8, so the NONE slot is skipped and the 0x40 bit marks the default
                // without staying in the id.
                return CJXMessageBox::Show(w, CJXMessageBox::ICON_STOP, "!", CJXMessageBox::EButton(4),
                    CJXMessageBox::EButton(CJXMessageBox::BUTTON_NONE), CJXMessageBox::EButton(0x40 | 8), 0,
                    false, false);
            },
            { 4, 8 }, 8 },
        { "own yes/no",
            [](QWidget* w) {
                // BUTTON_OK is not among this box's ids {2, 3}; the expectation has 3 as the
                // default.
                return CJXMessageBox::QuestionYesNo(
                    w, "?", 0x4003004, "Keep", 0x4003005, "Drop", CJXMessageBox::BUTTON_OK, 0);
            },
            { 2, 3 }, 3 },
    };
    for (const Case& c : cases) {
        QList<int> ids;
        int defaultId = -5;
        int selectedId = -5;
        MessageBoxTestWhenRunning([&](CJXMessageBox* box) {
            ids = box->GetOptionIds();
            defaultId = box->GetDefaultOption();
            // The -5 fallback keeps a missing or out-of-range selection visible in the comparison.
            selectedId = ids.value(box->m_pLWList->GetSelectedItem(), -5);
            // Enter answers the selected option, so each run returns what was selected, which must
            // be the default.
            CJXWidgetInterface::SendKeyEvent(box->m_pLWList, 0x3008, 0);
        });
        EXPECT_EQ(c.run(&screen), c.defaultId) << c.name;
        EXPECT_EQ(ids, c.ids) << c.name;
        EXPECT_EQ(defaultId, c.defaultId) << c.name;
        EXPECT_EQ(selectedId, c.defaultId) << c.name;
    }
}

TEST_F(MessageBoxTest, OwnCaptionsAndHintsAndEmptyCaptionsBeyondTheButtons)
{
    QStringList captions;
    QStringList hints;
    MessageBoxTestWhenRunning([&](CJXMessageBox* box) {
        captions = MessageBoxTestCaptions(box);
        for (const CJXOptionListItem& item : box->GetOptions().m_items)
            hints << item.m_strHint;
        // The box is ended with -1 once its options have been read.
        box->ModalExit(-1);
    });
    CJXMessageBox::WarningYesNo(
        &screen, "?", 0x4003004, "Keep", 0x4003005, "Drop", CJXMessageBox::BUTTON_YES, 0);
    EXPECT_EQ(captions, (QStringList { "Keep", "Drop" }));
    EXPECT_EQ(hints, (QStringList { "<text 3050 Keep>", "<text 3050 Drop>" }));
    // Ids 9 and 12 have no caption.
    EXPECT_EQ(CJXMessageBox::TextByButton(CJXMessageBox::EButton(9)), "");
    EXPECT_EQ(CJXMessageBox::TextByButton(CJXMessageBox::EButton(12)), "");
    // With the 0x40 bit on No's id, the caption is still No's text 3055.
    EXPECT_EQ(CJXMessageBox::TextByButton(CJXMessageBox::EButton(0x40 | 3)), "<text 3055>");
    EXPECT_TRUE(CJXMessageBox::IconByButton(CJXMessageBox::EButton(9)).isNull());
    EXPECT_TRUE(CJXMessageBox::IconByType(CJXMessageBox::ICON_NONE).isNull());
}

TEST_F(MessageBoxTest, ActivationOutsideTheOptionsIsIgnored)
{
    CJXMessageBox box(&screen);
    box.AddOption(7, QPixmap(), "Seven", QString());
    MessageBoxTestWhenRunning([&](CJXMessageBox* running) {
        // The private slot is invoked by name with index 1 (one past the only option) and -1.
        // Neither ends the box, and the posted key then answers 7.
        QMetaObject::invokeMethod(running, "slotItemActivated", Q_ARG(int, 1));
        QMetaObject::invokeMethod(running, "slotItemActivated", Q_ARG(int, -1));
        QTimer::singleShot(0, [running] { CJXWidgetInterface::SendKeyEvent(running->m_pLWList, 0x3008, 0); });
    });
    EXPECT_EQ(box.Execute(), 7);
}

TEST_F(MessageBoxTest, LayoutKeepsIconBesideTextAndListBelowWithinTheScreen)
{
    // A 32 x 32 picture is written under this id so the icon label can be checked at that size.
    WritePicture(0x4003001, QSize(32, 32), QColor(0, 0, 200));
    const QString longText = QString("word ").repeated(80);
    struct Case {
        const char* name;
        QString text;
        CJXMessageBox::EIcon icon;
        bool centerToParent;
        // Index of the scheme font the text label must use: the expectations give 10 for short
        // texts and 9 for long ones.
        int fontSize;
    } cases[] = {
        { "short", "Short message", CJXMessageBox::ICON_INFORMATION, false, 10 },
        { "long", longText, CJXMessageBox::ICON_INFORMATION, false, 9 },
        { "huge", QString("x").repeated(5000), CJXMessageBox::ICON_INFORMATION, false, 9 },
        { "no icon", "Short message", CJXMessageBox::ICON_NONE, false, 10 },
        { "on parent", "Short message", CJXMessageBox::ICON_INFORMATION, true, 10 },
    };
    // A 200 x 120 parent inside the screen, for the case that centres on the parent instead of the
    // screen.
    QWidget small(&screen);
    small.setGeometry(10, 10, 200, 120);
    small.show();
    for (const Case& c : cases) {
        QWidget* parent = c.centerToParent ? &small : static_cast<QWidget*>(&screen);
        CJXMessageBox box(parent);
        box.SetIcon(CJXMessageBox::IconByType(c.icon));
        box.SetText(c.text);
        box.AddOption(0, CJXMessageBox::IconByButton(CJXMessageBox::BUTTON_OK), "OK", QString());
        box.SetCenterToParentEnabled(c.centerToParent);
        QRect geometry, icon, text, list;
        int fontSize = 0;
        MessageBoxTestWhenRunning([&](CJXMessageBox* running) {
            geometry = running->geometry();
            icon = running->m_pLIcon->geometry();
            text = running->m_pLText->geometry();
            list = running->m_pLWList->geometry();
            fontSize = running->m_pLText->font().pointSize();
            running->ModalExit(0);
        });
        box.Execute();
        SCOPED_TRACE(c.name);
        EXPECT_LE(geometry.width(), 320);
        EXPECT_LE(geometry.height(), 240);
        const QSize area = parent->size();
        // Centred in the parent's area: a 200-pixel-wide box on the 320-pixel screen lands at x
        // 60.
        EXPECT_EQ(geometry.x(), (area.width() - geometry.width()) / 2);
        EXPECT_EQ(geometry.y(), (area.height() - geometry.height()) / 2);
        EXPECT_EQ(fontSize, CDSDisplayScheme::GetFont(c.fontSize).pointSize());
        if (c.icon == CJXMessageBox::ICON_NONE) {
            EXPECT_EQ(icon.width(), 0);
        } else {
            EXPECT_EQ(icon.size(), QSize(32, 32));
            EXPECT_LE(icon.right(), text.left());
        }
        // The option list starts below both the icon and the text.
        EXPECT_GE(list.top(), qMax(icon.bottom(), text.bottom()));
        // Box geometry: the list's bottom edge must lie within the box's height.
        EXPECT_LE(list.bottom(), geometry.height());
    }
}
