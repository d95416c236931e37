/*
 * Tests the time editor on a hardware fixture whose clock records the time settings written to it.
 * SetUp places a stub print command and a hard-key FIFO, sets the battery values, and writes solid
 * clock faces: white for 24 hours, yellow for AM/PM. It then initialises CJXHardware, installs
 * English texts and sets the clock to 9:30 on 1 June 2008. Each test picks a time format through
 * the settings ini, builds a CJXEditTime and drives it by joystick, hard or numeric keys or
 * through modal number popups. It then checks the time, focus, face pixels or recorded settings.
 * The editor's time keeps running, so some checks compare only hours and minutes or wait.
 */
#include "common/CJXSingleton.h"
#include "frame/app/CJXStatusBarWidget.h"
#include "frame/app/CSAApplicationProfile.h"
#include "frame/editors/CJXEditTime.h"
#include "frame/editors/CJXEditorPopup.h"
#include "hardware/CJXHardware.h"
#include "frame/tests/EditorLanguageFolder.h"
#include "frame/tests/HardwareFixture.h"
#include "frame/tests/ModalTestSupport.h"
#include "frame/widgets/CDSDisplayScheme.h"
#include "tests/support/EnglishTexts.h"

#include <gtest/gtest.h>

#include <QDate>
#include <QDateTime>
#include <QDir>
#include <QImage>
#include <QLabel>
#include <QList>
#include <QPoint>
#include <QRect>
#include <QTime>
#include <QWidget>

#include <memory>

namespace {

// A running clock board (the unit records the clock settings) under a
// screen, with one-colour pictures: a white clock face.
class EditTimeTest : public HardwareFixture {
protected:
    void SetUp() override
    {
        HardwareFixture::SetUp();
        // The stub command, the key FIFO and the face pictures must exist before Initialize below
        // runs.
        ASSERT_TRUE(k4test::PlaceStubCommand("/kantro/tools/k3cups.sh"));
        m_keyWriter = MakeInputFifo("/dev/JXHardKeys");
        // A negative descriptor means the FIFO could not be opened. TearDown closes the one kept
        // here.
        ASSERT_GE(m_keyWriter, 0);
        SetBattery(6000, 80, 0);
        CDSDisplayScheme::RemoveScheme();
        QDir().mkpath(m_dataDir + "/images");
        ASSERT_TRUE(CDSDisplayScheme::InitScheme());
        for (long id : { CJXEditTime::PICTURE_CLOCK, CJXEditTime::PICTURE_CLOCK_AMPM }) {
            const QString path
                = CDSDisplayScheme::ConvertPath(CDSDisplayScheme::GetPixmapPath(id).toLatin1().constData());
            ASSERT_TRUE(k4test::WriteImage(
                path, QSize(132, 100), id == CJXEditTime::PICTURE_CLOCK ? Qt::white : Qt::yellow));
        }
        ASSERT_TRUE(CJXHardware::GetInstance()->Initialize());
        m_language = std::make_unique<k4test::EditorLanguageFolder>();
        k4test::UseEnglishTexts({ { 2580, "PM" }, { 2581, "AM" }, { 1657, "hour hint" },
            { 1658, "minutes hint" }, { 1659, "Hour" }, { 1660, "Minutes" } });
        screen.resize(320, 240);
        screen.show();
        SetNow(QTime(9, 30, 0));
    }
    void TearDown() override
    {
        // The hardware singleton goes before the key FIFO's writer end is closed.
        CJXSingleton<CJXHardware>::DestroyInstance();
        CJXSingleton<CJXStatusBarWidget>::DestroyInstance();
        m_language.reset();
        CDSDisplayScheme::RemoveScheme();
        close(m_keyWriter);
        HardwareFixture::TearDown();
    }

    void UseTimeFormat(const QByteArray& format)
    {
        CJXSingleton<CSAApplicationProfile>::DestroyInstance();
        // An empty format writes an empty ini, with no SYS_TIMEFORMAT key. The first test shows
        // this gives the 24-hour layout.
        WriteIni("settings", format.isEmpty() ? QByteArray() : "[General]\nSYS_TIMEFORMAT=" + format + "\n");
    }
    // The time is combined with m_today, so 9:30 becomes 2008-06-01 09:30 local time.
    void SetNow(const QTime& time) { clock.now = QDateTime(m_today, time).toMSecsSinceEpoch(); }

    // Runs the number editor of the focused field with Enter and types
    // the digits, then accepts.
    static void TypeIntoField(CJXEditTime& editor, const QString& digits)
    {
        // The number editor is a child of the shown editor.
        editor.show();
        // Clearing first makes the digits replace the shown value, and the final 0x3008 accepts
        // it.
        k4test::WhenModalRuns<CJXEditorPopup>(&editor, [digits](CJXEditorPopup* popup) {
            popup->GetLineEditor()->clear();
            k4test::PostEditorKeys(popup, k4test::KeypadKeys(digits) << 0x3008);
        });
        // 0x3008 opens the popup on the focused field. It is expected to return true whether or
        // not the value is taken.
        EXPECT_TRUE(editor.OnHardKey(0x3008));
    }

    const QDate m_today { 2008, 6, 1 };
    QWidget screen;
    std::unique_ptr<k4test::EditorLanguageFolder> m_language;
    int m_keyWriter = -1;
};

} // namespace

TEST_F(EditTimeTest, TimeFormatChoosesTheFieldsAndTheFace)
{
    struct Case {
        QByteArray setting;
        bool twelve;
        long face;
    } cases[] = {
        { "h:mm:ss ap", true, CJXEditTime::PICTURE_CLOCK_AMPM },
        { "hh:mm:ss", false, CJXEditTime::PICTURE_CLOCK },
        { "", false, CJXEditTime::PICTURE_CLOCK },
    };
    for (const Case& c : cases) {
        UseTimeFormat(c.setting);
        CJXEditTime editor(&screen);
        EXPECT_EQ(editor.Is12HourFormat(), c.twelve) << c.setting.constData();
        // The AM/PM field exists in both layouts but is shown only in the 12-hour one.
        EXPECT_EQ(editor.m_pSpinAMPM->isVisibleTo(&editor), c.twelve) << c.setting.constData();
        // The yellow or white pixel tells which face picture the format chose.
        EXPECT_EQ(editor.GetClockPixmap().toImage().pixelColor(1, 1),
            c.twelve ? QColor(Qt::yellow) : QColor(Qt::white));
        EXPECT_EQ(editor.GetTime(), QTime(9, 30, 0));
        EXPECT_EQ(editor.m_pSpinHour->text(), "9");
        EXPECT_EQ(editor.m_pSpinAMPM->text(), c.twelve ? "AM" : "");
    }
}

TEST_F(EditTimeTest, JoystickStepsWrapWithinTheHalfOfTheDay)
{
    struct Case {
        const char* name;
        bool twelve;
        QTime start;
        int field, key;
        QTime expected;
    } cases[] = {
        { "24h minute carries", false, QTime(23, 59, 30), 2, 0x3002, QTime(0, 0) },
        { "24h hour wraps", false, QTime(23, 10), 1, 0x3002, QTime(0, 10) },
        { "24h hour down", false, QTime(0, 10), 1, 0x3003, QTime(23, 10) },
        { "minute borrows", false, QTime(5, 0), 2, 0x3003, QTime(4, 59) },
        { "11 PM up", true, QTime(23, 0), 1, 0x3002, QTime(12, 0) },
        { "12 PM down", true, QTime(12, 0), 1, 0x3003, QTime(23, 0) },
        { "11 AM up", true, QTime(11, 0), 1, 0x3002, QTime(0, 0) },
        { "12 AM down", true, QTime(0, 0), 1, 0x3003, QTime(11, 0) },
        { "AM/PM", true, QTime(8, 15, 20), 3, 0x3003, QTime(20, 15, 20) },
    };
    for (const Case& c : cases) {
        UseTimeFormat(c.twelve ? "h:mm:ss ap" : "hh:mm:ss");
        CJXEditTime editor(&screen);
        editor.SetTime(c.start);
        // Fields are reached from field 1 by repeated 0x3001.
        for (int step = 1; step < c.field; ++step)
            EXPECT_TRUE(editor.OnJoystick(0x3001));
        ASSERT_EQ(editor.GetCurrentField(), c.field) << c.name;
        EXPECT_TRUE(editor.OnJoystick(c.key));
        EXPECT_EQ(editor.GetTime(), c.expected) << c.name;
    }
    // Sideways wraps through the fields of the mode.
    CJXEditTime editor(&screen);
    EXPECT_TRUE(editor.OnJoystick(0x3000));
    EXPECT_EQ(editor.GetCurrentField(), 3);
    // 0x3004 is not handled and returns false.
    EXPECT_FALSE(editor.OnJoystick(0x3004));
}

TEST_F(EditTimeTest, TypedValuesAreCheckedAndMoveTheFocus)
{
    UseTimeFormat("h:mm:ss ap");
    CJXEditTime editor(&screen);
    editor.SetTime(QTime(9, 41, 7));
    // 13 is refused in 12-hour mode: the hour stays 9 and the focus stays on the hour.
    TypeIntoField(editor, "13");
    // The time runs on meanwhile; only hour and minute are compared.
    EXPECT_EQ(editor.GetTime().toString("hh:mm"), "09:41");
    EXPECT_EQ(editor.GetCurrentField(), 1);
    TypeIntoField(editor, "12");
    // 12 in the morning is hour 0. A typed value also resets the seconds to 0.
    EXPECT_EQ(editor.GetTime(), QTime(0, 41, 0));
    EXPECT_EQ(editor.m_pSpinHour->text(), "12");
    EXPECT_EQ(editor.GetCurrentField(), 2);
    // 75 is refused as a minute, yet the focus moves on to AM/PM.
    TypeIntoField(editor, "75");
    EXPECT_EQ(editor.GetTime().minute(), 41);
    EXPECT_EQ(editor.GetCurrentField(), 3);
    // Digits on AM/PM are swallowed, Enter swaps.
    EXPECT_TRUE(editor.OnNumericKey(0x3010));
    EXPECT_TRUE(editor.OnHardKey(0x3008));
    EXPECT_EQ(editor.GetTime().toString("hh:mm"), "12:41");
    EXPECT_EQ(editor.m_pSpinAMPM->text(), "PM");

    // In the afternoon 3 is 15 o'clock.
    EXPECT_TRUE(editor.OnJoystick(0x3001));
    // In PM, typing 3 gives 15:41 and resets the seconds.
    TypeIntoField(editor, "3");
    EXPECT_EQ(editor.GetTime(), QTime(15, 41, 0));
}

TEST_F(EditTimeTest, BackAndScreenKeysSetTheClockMenuAndClearDoNot)
{
    struct Case {
        int key;
        bool sets;
    } cases[] = { { 0x3009, true }, { 0x300A, true }, { 0x300B, true }, { 0x300C, true }, { 0x300D, false },
        { 0x300E, false }, { 0x302A, false } };
    for (const Case& c : cases) {
        // Cleared so each case counts only the setting its own key writes.
        clock.settings.clear();
        CJXEditTime editor(&screen);
        k4test::WhenRunning<CJXEditTime>(&editor, [&] {
            // Setting the time inside the running loop makes it the value that a closing key
            // writes.
            editor.SetTime(QTime(7, 5, 0));
            k4test::PostKeys(&editor, { c.key });
        });
        EXPECT_EQ(editor.Show(), 0) << c.key;
        if (!c.sets) {
            EXPECT_TRUE(clock.settings.isEmpty()) << c.key;
            continue;
        }
        ASSERT_EQ(clock.settings.size(), 1) << c.key;
        // The first value of the recorded pair is today at 07:05:00 in seconds since the epoch.
        EXPECT_EQ(clock.settings[0].first, QDateTime(m_today, QTime(7, 5, 0)).toSecsSinceEpoch()) << c.key;
    }
}

TEST_F(EditTimeTest, TimeRunsOnFromMidnight)
{
    CJXEditTime editor(&screen);
    editor.SetTime(QTime(23, 59, 59));
    // Starting from 23:59:59, the running time must reach midnight within 5000 ms, and the hour
    // field then shows "0".
    EXPECT_TRUE(k4test::WaitFor([&editor] { return editor.GetTime() == QTime(0, 0, 0); }, 5000));
    EXPECT_EQ(editor.m_pSpinHour->text(), "0");
}

TEST_F(EditTimeTest, HourHandPointsAtTheHour)
{
    CJXEditTime editor(&screen);
    // A pixel counts as dark when its grey level is below 100.
    auto dark = [](const QImage& image, int x, int y) { return qGray(image.pixel(x, y)) < 100; };
    editor.SetTime(QTime(15, 0, 0));
    QImage image = editor.grab().toImage();
    // The hand ends at (84, 59); the clock's centre is (71, 59).
    EXPECT_TRUE(dark(image, 82, 59));
    EXPECT_FALSE(dark(image, 88, 59));
    EXPECT_FALSE(dark(image, 60, 59));
    editor.SetTime(QTime(21, 0, 0));
    image = editor.grab().toImage();
    EXPECT_FALSE(dark(image, 82, 59));
    EXPECT_TRUE(dark(image, 60, 59));
}

TEST_F(EditTimeTest, TheShippedClockFacesLieAboveTheFocusFrameOfTheFields)
{
    // The shipped pictures in place of the test's own.
    QDir(m_dataDir + "/images").removeRecursively();
    k4test::UseGeneratedData();
    CDSDisplayScheme::RemoveScheme();
    ASSERT_TRUE(CDSDisplayScheme::InitScheme());
    for (const QByteArray& format : { QByteArray("h:mm:ss ap"), QByteArray("hh:mm:ss") }) {
        UseTimeFormat(format);
        CJXEditTime editor(&screen);
        // The face is drawn at (5, 5) and must fit inside the editor in both layouts.
        const QRect face(QPoint(5, 5), editor.GetClockPixmap().size());
        EXPECT_TRUE(editor.rect().contains(face)) << format.constData();
        // The fields' focus frame reaches 15 pixels above them.
        EXPECT_LT(face.bottom(), editor.m_pSpinHour->geometry().top() - 15) << format.constData();
    }
}
