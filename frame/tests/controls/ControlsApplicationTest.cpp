/*
 * Exercises the controls application's exit question, the resume-or-load question for the last
 * document, the restore of an autosave file and the firmware upgrade message through real message
 * boxes, which the fixture's AnswerBoxes answers or lets time out. SetUp initialises the profile,
 * makes its user and autosave directories, installs English texts for the ids the boxes read and
 * registers a byte-based document controller. TearDown unregisters that controller before the
 * fixture tears the devices down. Tests check the recorded box texts, defaults and option ids, the
 * controller's document and the files it writes.
 */
#include "frame/tests/controls/ControlsFixture.h"

#include "frame/app/CSAApplicationProfile.h"
#include "frame/popups/CJXFileController.h"
#include "frame/tests/BytesFileController.h"

#include <QDir>
#include <QFile>

namespace {

// A program's document controller on plain bytes; "DOC" starts a sound file.
class ControlsTestController : public BytesFileController {
public:
    // The "CTL" given to the byte controller matches the ".CTL" suffix that Doc() puts on every
    // document path of these tests.
    ControlsTestController()
        : BytesFileController(QStringLiteral("CTL"))
    {
    }
};

class ControlsApplicationTest : public ControlsFixture {
protected:
    void SetUp() override
    {
        ControlsFixture::SetUp();
        ASSERT_TRUE(Profile()->Init("controlstest"));
        QDir().mkpath(CSAApplicationProfile::GetUserDirectory());
        QDir().mkpath(CSAApplicationProfile::GetAutosaveDirectory());
        UseTexts();
        // The application's static resume and check functions work on the registered controller;
        // TearDown registers null, so no test keeps a pointer to this fixture's member.
        ControlsTestController::Register(&controller);
    }
    void TearDown() override
    {
        ControlsTestController::Register(nullptr);
        ControlsFixture::TearDown();
    }
    static void UseTexts()
    {
        // Ids 2676 to 2678 serve the exit question, 3030 to 3033 the resume question, 1577 the
        // restore warning and 3114 to 3116 the firmware message; 7 and 8 are names that the
        // firmware message shows.
        k4test::UseEnglishTexts({ { 2676, "Leave?" }, { 2677, "Yes" }, { 2678, "No" }, { 3030, "Resume %1?" },
            { 3031, "Or load it" }, { 3032, "Resume" }, { 3033, "Load" }, { 1577, "Restore failed" },
            { 3114, "Upgrade %1 %2" }, { 3115, "Stick" }, { 3116, "Restart" }, { 7, "seven" },
            { 8, "eight" } });
    }
    QString Doc(const QString& base) const
    {
        // Example: "pump" gives the user directory followed directly by pump.CTL, because no
        // separator is added between them.
        return CSAApplicationProfile::GetUserDirectory() + base + ".CTL";
    }
    // The saved document "pump" with an autosave file that differs.
    void SavedAndChanged()
    {
        ASSERT_TRUE(k4test::WriteFile(Doc("pump"), "DOC saved"));
        controller.SetLastFileName(Doc("pump"));
        ASSERT_TRUE(k4test::WriteFile(controller.GetAutosaveFileName(), "DOC autosaved"));
        // With the flag true, CheckAndLoadLastFile returns false without looking at any file, as
        // the end of the next test shows.
        controller.m_bJustInitialised = false;
    }

    ControlsTestController controller;
};

} // namespace

TEST_F(ControlsApplicationTest, ExitQuestion)
{
    ASSERT_TRUE(app->Initialize());
    UseTexts();
    bool second = true;
    bool result = true;
    // A zero-delay timer fires a second exit request from inside the first box's event loop, and
    // that request must return false while the question is open; the first box gets answer 2.
    AnswerBoxes({ 2 }, [&] {
        QTimer::singleShot(0, [&] { second = app->ExitApplicationInteractive(); });
        result = app->ExitApplicationInteractive();
    });
    EXPECT_FALSE(result);
    // The second request came while the question was open.
    EXPECT_FALSE(second);
    EXPECT_EQ(boxTexts, QStringList { "Leave?" });
    EXPECT_EQ(boxDefaults, QList<int> { 1 });
    EXPECT_EQ(boxOptions, (QList<QList<int>> { { 1, 2 } }));
    EXPECT_FALSE(app->calls.contains("PowerDown"));
    EXPECT_FALSE(CJXApplication::GetExitApplicationQuestionFlag());

    // Left to its time-out the program exits (here the device stays on).
    AnswerBoxes({}, [&] { result = app->ExitApplicationInteractive(); });
    // A timed-out question exits: the result is true and PowerDown is called, even though the test
    // application's PowerDown returns false.
    EXPECT_TRUE(result);
    EXPECT_TRUE(app->calls.contains("PowerDown"));
    EXPECT_TRUE(QFile::exists(k4test::SysPath("/data/lastDateAndTimeStamp.bin")));

    // Suppressed: no question and no exit.
    app->calls.clear();
    CJXApplication::DisableExitApplicationQuestion(true);
    EXPECT_FALSE(app->ExitApplicationInteractive());
    EXPECT_TRUE(app->calls.isEmpty());
    CJXApplication::DisableExitApplicationQuestion(false);
}

TEST_F(ControlsApplicationTest, WithoutLastDocumentTheAutosaveIsRestoredWithoutAsking)
{
    ASSERT_TRUE(k4test::WriteFile(controller.GetAutosaveFileName(), "DOC autosaved"));
    controller.m_bJustInitialised = false;
    bool resumed = false;
    bool checked = false;
    AnswerBoxes({}, [&] {
        checked = CJXControlsApplication::CheckAndLoadLastFile();
        EXPECT_EQ(controller.document, "DOC start");
        resumed = CJXControlsApplication::ResumeLastFile();
    });
    EXPECT_TRUE(checked);
    EXPECT_TRUE(resumed);
    EXPECT_TRUE(boxTexts.isEmpty());
    EXPECT_EQ(controller.document, "DOC autosaved");

    // A document started meanwhile: nothing is checked.
    controller.m_bJustInitialised = true;
    EXPECT_FALSE(CJXControlsApplication::CheckAndLoadLastFile());
}

TEST_F(ControlsApplicationTest, LastFileQuestion)
{
    SavedAndChanged();
    // Unanswered: the autosaved state when resuming...
    bool result = false;
    // Left unanswered, the box ends on its default 2, which resumes from the autosave file while
    // the current file stays the saved document's path.
    AnswerBoxes({}, [&] { result = CJXControlsApplication::ResumeLastFile(); });
    EXPECT_TRUE(result);
    EXPECT_EQ(controller.document, "DOC autosaved");
    EXPECT_EQ(boxTexts, QStringList { "Resume <i>pump</i>?<br><br>Or load it" });
    EXPECT_EQ(boxOptions, (QList<QList<int>> { { 2, 3 } }));
    EXPECT_EQ(boxDefaults, QList<int> { 2 });
    EXPECT_EQ(controller.m_strCurrentFile, Doc("pump"));

    // ...nothing when only checking.
    SavedAndChanged();
    controller.document = "DOC other";
    AnswerBoxes({}, [&] { result = CJXControlsApplication::CheckAndLoadLastFile(); });
    EXPECT_TRUE(result);
    EXPECT_EQ(controller.document, "DOC other");

    // Answer 3 loads the saved document, which then is the autosave file too.
    SavedAndChanged();
    AnswerBoxes({ 3 }, [&] { result = CJXControlsApplication::CheckAndLoadLastFile(); });
    EXPECT_TRUE(result);
    EXPECT_EQ(controller.document, "DOC saved");
    EXPECT_EQ(k4test::ReadFile(controller.GetAutosaveFileName()), "DOC saved");

    // A damaged saved document: false and no message of its own.
    SavedAndChanged();
    ASSERT_TRUE(k4test::WriteFile(Doc("pump"), "broken"));
    // boxTexts still holds the boxes of the earlier calls; clearing it here means the count below
    // covers only the question of this call.
    boxTexts.clear();
    AnswerBoxes({ 3 }, [&] { result = CJXControlsApplication::ResumeLastFile(); });
    EXPECT_FALSE(result);
    EXPECT_EQ(boxTexts.size(), 1);
}

TEST_F(ControlsApplicationTest, FailedRestoreWarns)
{
    ASSERT_TRUE(k4test::WriteFile(controller.GetAutosaveFileName(), "broken"));
    bool result = true;
    AnswerBoxes({}, [&] { result = CJXControlsApplication::ResumeLastFile(); });
    EXPECT_FALSE(result);
    EXPECT_EQ(boxTexts, QStringList { "Restore failed" });

    ControlsTestController::Register(nullptr);
    EXPECT_FALSE(CJXControlsApplication::ResumeLastFile());
    EXPECT_FALSE(CJXControlsApplication::CheckAndLoadLastFile());
}

TEST_F(ControlsApplicationTest, FirmwareUpgradeMessage)
{
    // Traced by the expected texts: a first argument of 0 gives text 3115 and text 3116 joined by
    // a blank line. With a second argument of 0, the 3114 text is filled with Stick and the first
    // argument's text. With both arguments non-zero, it is filled with texts 7 and 8. Each box
    // offers option 0 only.
    AnswerBoxes({ 0, 0, 0 }, [&] {
        app->FirmwareUpgradeHandler(0, 7);
        app->FirmwareUpgradeHandler(7, 0);
        app->FirmwareUpgradeHandler(7, 8);
    });
    EXPECT_EQ(boxTexts, (QStringList { "Stick\n\nRestart", "Upgrade Stick seven", "Upgrade seven eight" }));
    EXPECT_EQ(boxOptions, (QList<QList<int>> { { 0 }, { 0 }, { 0 } }));
}
