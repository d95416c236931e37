/*
 * Tests the date editor against a settable clock and a 320x240 parent widget. The fixture pins
 * today, maps text ids to English hints, labels and month names, and starts a message box answerer
 * whose texts show which typed values were refused. Each test builds a CJXEditDate after choosing
 * today or the short date format, because an editor built without a date starts from the clock's
 * day and the profile's field order. It then drives the editor with joystick, hard or numeric key
 * codes or through modal number popups, and checks fields, calendar cells, status-bar hints or
 * grabbed pixels.
 */
#include "common/CJXSingleton.h"
#include "frame/app/CJXStatusBarWidget.h"
#include "frame/app/CSAApplicationProfile.h"
#include "frame/editors/CJXEditDate.h"
#include "frame/editors/CJXEditDateDelegate.h"
#include "frame/editors/CJXEditorPopup.h"
#include "hardware/CJXSystemClock.h"
#include "frame/tests/EditorLanguageFolder.h"
#include "frame/tests/ModalTestSupport.h"
#include "frame/tests/SkinFixture.h"
#include "frame/widgets/CDSDisplayScheme.h"
#include "tests/support/EnglishTexts.h"

#include <gtest/gtest.h>

#include <QDate>
#include <QDateTime>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QList>
#include <QPoint>
#include <QRect>
#include <QTableWidget>
#include <QTableWidgetItem>
#include <QWidget>

#include <memory>

namespace {

// A clock fixed at noon of a chosen day.
class EditDateTestClock : public CJXSystemClock {
public:
    // The editor's today is whatever SetToday last stored here. SetTime reports success without
    // moving the clock, so nothing an editor does changes the day later editors start from.
    qint64 NowMs() override { return now; }
    bool SetTime(qint64, qint64) override { return true; }
    qint64 now = 0;
};

// Holds the clock, screen and answerer as members, so each test gets fresh ones and they outlive
// every editor the test builds.
class EditDateTest : public SkinFixture {
protected:
    void SetUp() override
    {
        SkinFixture::SetUp();
        m_language = std::make_unique<k4test::EditorLanguageFolder>();
        // The clock must be installed before any editor is constructed. TearDown clears it again
        // so no later test reaches this fixture's member.
        CJXSystemClock::SetInstance(&m_clock);
        SetToday(QDate(2008, 6, 1));
        // The "%1" of the last text is filled by a refused year, as in "From 2007 on".
        k4test::UseEnglishTexts({ { 1624, "day hint" }, { 1644, "month hint" }, { 1645, "year hint" },
            { 1646, "Day" }, { 1647, "Month" }, { 1648, "Year" }, { 1632, "January" }, { 1633, "February" },
            { 1637, "June" }, { 2544, "From %1 on" } });
        screen.resize(320, 240);
        screen.show();
        // Started before any editor can raise a message box, and stopped first in TearDown, before
        // the singletons it might touch are destroyed.
        boxes.Start();
    }
    void TearDown() override
    {
        boxes.Stop();
        CJXSystemClock::SetInstance(nullptr);
        CJXSingleton<CJXStatusBarWidget>::DestroyInstance();
        CJXSingleton<CSAApplicationProfile>::DestroyInstance();
        m_language.reset();
        SkinFixture::TearDown();
    }
    // For example, 2008-06-01 becomes the epoch milliseconds of that day at 12:00 local time.
    void SetToday(const QDate& date) { m_clock.now = QDateTime(date, QTime(12, 0)).toMSecsSinceEpoch(); }
    void UseDateFormat(const QByteArray& format)
    {
        // Destroying the profile makes the next GetInstance read the settings.ini written below.
        // An ASSERT failure here returns only from this helper, not from the test.
        CJXSingleton<CSAApplicationProfile>::DestroyInstance();
        ASSERT_TRUE(
            k4test::WriteFile(m_data + "/settings.ini", "[General]\nSYS_SHORTDATEFORMAT=" + format + "\n"));
    }
    // Rows are weekdays with Monday at row 0 and Sunday at row 6. Column 0 holds the weekday names
    // and each further column is one week.
    static QString Cell(CJXEditDate& editor, int row, int column)
    {
        return editor.m_pCalendar->item(row, column)->text();
    }
    static bool Grey(CJXEditDate& editor, int row, int column)
    {
        // Days of the neighbouring months are drawn in exactly this grey. Any other foreground
        // counts as not grey.
        return editor.m_pCalendar->item(row, column)->foreground().color() == QColor(155, 155, 155);
    }
    // Runs the number editor of the focused field and types `digits`.
    static bool TypeIntoField(CJXEditDate& editor, const QString& digits)
    {
        // The number editor is a child of the shown editor.
        editor.show();
        // Clearing the line editor makes the digits replace the shown value. The posted keys end
        // with 0x3008, which closes the popup so the typed value is taken.
        k4test::WhenModalRuns<CJXEditorPopup>(&editor, [digits](CJXEditorPopup* popup) {
            popup->GetLineEditor()->clear();
            k4test::PostEditorKeys(popup, k4test::KeypadKeys(digits) << 0x3008);
        });
        // Returns false for an empty entry or a cancel. As TypedValuesOutsideTheLimitsAreRefused
        // shows, it returns true even when the value is refused.
        return editor.OnNumericKey(-1);
    }
    // The editor puts the hint of its focused field into the status bar singleton.
    static QString StatusText() { return CJXStatusBarWidget::GetInstance()->GetCurrentMessage(); }

    EditDateTestClock m_clock;
    QWidget screen;
    k4test::MessageBoxAnswerer boxes;
    std::unique_ptr<k4test::EditorLanguageFolder> m_language;
};

} // namespace

TEST_F(EditDateTest, ShortDateFormatOrdersTheFields)
{
    // 9 June keeps day and month apart: month-first shows "6" in the first field, day-first shows
    // "9".
    SetToday(QDate(2008, 6, 9));
    for (const QByteArray& format : { QByteArray("MM/dd/yyyy"), QByteArray("dd-MM-yyyy") }) {
        UseDateFormat(format);
        const bool monthFirst = format.startsWith("MM");
        CJXEditDate editor(&screen);
        EXPECT_EQ(editor.IsMonthFirst(), monthFirst);
        // m_pSpinDay is the first field on screen whatever it means, so with month-first it shows
        // the month.
        EXPECT_EQ(editor.m_pSpinDay->text(), monthFirst ? "6" : "9");
        EXPECT_EQ(editor.m_pSpinMonth->text(), monthFirst ? "9" : "6");
        EXPECT_EQ(editor.m_pSpinYear->text(), "2008");
        EXPECT_EQ(editor.m_pMonthName->text(), "June");
        EXPECT_EQ(StatusText(), monthFirst ? "month hint" : "day hint");
        // 0x3001 moves the focus to the second field, and the hint follows that field's meaning.
        EXPECT_TRUE(editor.OnJoystick(0x3001));
        EXPECT_EQ(StatusText(), monthFirst ? "day hint" : "month hint");
        // The title of the number editor follows the meaning too.
        editor.show();
        QString title;
        k4test::WhenModalRuns<CJXEditorPopup>(&editor, [&title](CJXEditorPopup* popup) {
            title = popup->GetTitle();
            k4test::PostKeys(popup, { 0x3008 });
        });
        // 0x3008 opens the number popup on the focused field. The callback above records its title
        // and closes it.
        EXPECT_TRUE(editor.OnHardKey(0x3008));
        EXPECT_EQ(title, monthFirst ? "Day" : "Month");
    }
}

TEST_F(EditDateTest, CalendarColumnsAreWeeksWithTheNeighbourMonthsInGrey)
{
    // 1 June 2008 is a Sunday: six days of May above it.
    CJXEditDate june(&screen);
    // 1 June 2008 is a Sunday, so it sits in row 6 of the first week column.
    EXPECT_EQ(Cell(june, 6, 1), "1");
    EXPECT_FALSE(Grey(june, 6, 1));
    for (int row = 0; row < 6; ++row) {
        // Rows 0 to 5 of that column are Monday 26 to Saturday 31 May.
        EXPECT_EQ(Cell(june, row, 1), QString::number(26 + row));
        EXPECT_TRUE(Grey(june, row, 1));
    }
    // June needs the six week columns 1 to 6, the last of which starts on Monday 30 June.
    EXPECT_EQ(Cell(june, 0, 6), "30"); // Monday 30 June
    EXPECT_FALSE(Grey(june, 0, 6));
    EXPECT_EQ(Cell(june, 1, 6), "1"); // 1 July follows in grey
    EXPECT_TRUE(Grey(june, 1, 6));
    // The current cell marks the edited day: Sunday row 6, first week column 1.
    EXPECT_EQ(june.m_pCalendar->currentRow(), 6);
    EXPECT_EQ(june.m_pCalendar->currentColumn(), 1);

    // 1 September 2008 is a Monday: no grey days before it.
    QDate september(2008, 9, 17);
    CJXEditDate editor(september, &screen);
    EXPECT_EQ(Cell(editor, 0, 1), "1");
    EXPECT_FALSE(Grey(editor, 0, 1));
    // Wednesday is row 2. Weeks start on 1, 8 and 15 September, so the 17th lies in week column 3.
    EXPECT_EQ(editor.m_pCalendar->currentRow(), 2);
    EXPECT_EQ(editor.m_pCalendar->currentColumn(), 3);
}

TEST_F(EditDateTest, StepsKeepTheDateValidAndWithinTheYears)
{
    // Field 1 is the day, 2 the month and 3 the year. 0x3002 steps up and 0x3003 steps down.
    struct Case {
        const char* name;
        QDate start;
        int field, key;
        QDate expected;
    } cases[] = {
        { "month into February", QDate(2008, 1, 31), 2, 0x3002, QDate(2008, 2, 29) },
        { "year from a leap day", QDate(2008, 2, 29), 3, 0x3002, QDate(2009, 2, 28) },
        { "year at the top", QDate(2037, 5, 5), 3, 0x3002, QDate(2037, 5, 5) },
        { "year at the bottom", QDate(2007, 5, 5), 3, 0x3003, QDate(2007, 5, 5) },
        { "month wraps", QDate(2010, 12, 3), 2, 0x3002, QDate(2010, 1, 3) },
        { "day wraps", QDate(2010, 4, 30), 1, 0x3002, QDate(2010, 4, 1) },
        { "day wraps back", QDate(2010, 4, 1), 1, 0x3003, QDate(2010, 4, 30) },
    };
    for (const Case& c : cases) {
        // Each case sets today first, because the editor below takes its start date from the
        // clock.
        SetToday(c.start);
        CJXEditDate editor(&screen);
        editor.SetCurrentField(c.field);
        EXPECT_TRUE(editor.OnJoystick(c.key));
        EXPECT_EQ(editor.GetDate(), c.expected) << c.name;
    }
    // Sideways stops at the ends.
    CJXEditDate editor(&screen);
    // 0x3000 on the first field and 0x3001 on the last both return true but leave the focus where
    // it is.
    EXPECT_TRUE(editor.OnJoystick(0x3000));
    EXPECT_EQ(editor.GetCurrentField(), 1);
    editor.SetCurrentField(3);
    EXPECT_TRUE(editor.OnJoystick(0x3001));
    EXPECT_EQ(editor.GetCurrentField(), 3);
}

TEST_F(EditDateTest, TypedValuesOutsideTheLimitsAreRefused)
{
    SetToday(QDate(2010, 4, 15));
    CJXEditDate editor(&screen);
    // An empty entry is no number, not the old day: the focus stays.
    const int firstField = editor.GetCurrentField();
    // An empty entry returns false, and neither the date nor the focus changes.
    EXPECT_FALSE(TypeIntoField(editor, ""));
    EXPECT_EQ(editor.GetDate(), QDate(2010, 4, 15));
    EXPECT_EQ(editor.GetCurrentField(), firstField);
    // 31 is refused without a message box, yet the call returns true and the focus still moves on
    // to the month.
    EXPECT_TRUE(TypeIntoField(editor, "31")); // April has 30 days
    EXPECT_EQ(editor.GetDate(), QDate(2010, 4, 15));
    EXPECT_EQ(editor.GetCurrentField(), 2);
    // With month 2 the day 15 stays valid, so only the month changes.
    EXPECT_TRUE(TypeIntoField(editor, "2"));
    EXPECT_EQ(editor.GetDate(), QDate(2010, 2, 15));
    EXPECT_EQ(editor.GetCurrentField(), 3);
    EXPECT_TRUE(boxes.texts.isEmpty());
    // 2006 lies below the lower year limit: a message box reports it and the date stays in 2010.
    EXPECT_TRUE(TypeIntoField(editor, "2006"));
    EXPECT_EQ(boxes.texts, QStringList { "From 2007 on" });
    EXPECT_EQ(editor.GetDate(), QDate(2010, 2, 15));
    EXPECT_TRUE(TypeIntoField(editor, "2012"));
    EXPECT_EQ(editor.GetDate(), QDate(2012, 2, 15));

    // Cancelled with a screen key: false, nothing changes.
    k4test::WhenModalRuns<CJXEditorPopup>(
        &editor, [](CJXEditorPopup* popup) { k4test::PostKeys(popup, { 0x300A }); });
    EXPECT_FALSE(editor.OnNumericKey(-1));
    EXPECT_EQ(editor.GetDate(), QDate(2012, 2, 15));
}

TEST_F(EditDateTest, CallersDateFrom1900IsWrittenBackOnlyByBack)
{
    struct Case {
        int key;
        bool written;
    } cases[] = { { 0x3009, true }, { 0x300B, true }, { 0x300D, false }, { 0x300E, false } };
    for (const Case& c : cases) {
        // The editor is given this local date and writes into it only when it closes. The local is
        // remade for each case.
        QDate date(1950, 3, 3);
        CJXEditDate editor(date, &screen);
        editor.SetCurrentField(3);
        // With a caller's date, 1900 is accepted without a message box, unlike the 2006 refused
        // above for an editor built on today.
        EXPECT_TRUE(TypeIntoField(editor, "1900"));
        EXPECT_TRUE(boxes.texts.isEmpty());
        EXPECT_EQ(editor.GetDate(), QDate(1900, 3, 3));
        // Editing changes only the editor's own date while it runs.
        EXPECT_EQ(date, QDate(1950, 3, 3));
        // The key is posted once Show's loop is running. Show returns 0 for all four keys, but
        // only 0x3009 and 0x300B copy the edited date back.
        k4test::WhenRunning<CJXEditDate>(&editor, [&] { k4test::PostKeys(&editor, { c.key }); });
        EXPECT_EQ(editor.Show(), 0);
        EXPECT_EQ(date, c.written ? QDate(1900, 3, 3) : QDate(1950, 3, 3)) << c.key;
    }
}

TEST_F(EditDateTest, SelectedDayCarriesItsFocusPicture)
{
    // Solid green and solid red pictures make the focus picture of a weekday and of a Sunday tell
    // apart by pixel colour.
    WritePicture(CJXEditDateDelegate::PICTURE_DAY_FOCUS, QSize(26, 15), Qt::green);
    WritePicture(CJXEditDateDelegate::PICTURE_SUNDAY_FOCUS, QSize(26, 15), Qt::red);
    QDate date(2008, 6, 10); // a Tuesday
    CJXEditDate editor(date, &screen);
    editor.show();
    // Tuesday 10 June 2008 is row 1 in week column 3, whose weeks start on 26 May, 2 June and 9
    // June.
    const QRect cell = editor.m_pCalendar->visualItemRect(editor.m_pCalendar->item(1, 3));
    QImage image = editor.m_pCalendar->viewport()->grab().toImage();
    EXPECT_EQ(image.pixelColor(cell.left() + 2, cell.top() + 1), QColor(Qt::green));
    const QRect other = editor.m_pCalendar->visualItemRect(editor.m_pCalendar->item(1, 4));
    // The neighbouring Wednesday carries no focus picture.
    EXPECT_NE(image.pixelColor(other.left() + 2, other.top() + 1), QColor(Qt::green));

    editor.SetCurrentField(1);
    editor.SetEditedDate(QDate(2008, 6, 8)); // a Sunday
    // UpdateAll is needed for the new date to reach the calendar before the next grab.
    editor.UpdateAll();
    image = editor.m_pCalendar->viewport()->grab().toImage();
    // Sunday 8 June is row 6 in week column 2, drawn with the red Sunday picture.
    const QRect sunday = editor.m_pCalendar->visualItemRect(editor.m_pCalendar->item(6, 2));
    EXPECT_EQ(image.pixelColor(sunday.left() + 2, sunday.top() + 1), QColor(Qt::red));
}

TEST_F(EditDateTest, EveryWeekdayRowFitsTheCalendar)
{
    // 20 December 2026 is a Sunday: its row is the last one.
    QDate date(2026, 12, 20);
    CJXEditDate editor(date, &screen);
    editor.show();
    QTableWidget* calendar = editor.m_pCalendar;
    const QRect viewport = calendar->viewport()->rect();
    for (int row = 0; row < 7; ++row) {
        // Each of the seven rows is 15 pixels high, and all 49 cells lie inside the viewport.
        EXPECT_EQ(calendar->rowHeight(row), 15) << row;
        for (int column = 0; column < 7; ++column)
            EXPECT_TRUE(viewport.contains(calendar->visualItemRect(calendar->item(row, column))))
                << row << " " << column;
    }
    EXPECT_EQ(calendar->currentRow(), 6);
}

TEST_F(EditDateTest, TheFocusPictureStaysInsideItsDay)
{
    // The picture is drawn one pixel to the right of its day: the part
    // beyond the day stays behind when the focus moves on.
    WritePicture(CJXEditDateDelegate::PICTURE_DAY_FOCUS, QSize(26, 15), Qt::green);
    QDate date(2008, 6, 10);
    CJXEditDate editor(date, &screen);
    editor.show();
    QTableWidget* calendar = editor.m_pCalendar;
    // Wednesday 11 June is the cell just right of the focused Tuesday. Any green in its leftmost
    // pixel column would mean the 26-pixel picture spilled over.
    const QRect next = calendar->visualItemRect(calendar->item(1, 4));
    const QImage image = calendar->viewport()->grab().toImage();
    int green = 0;
    for (int y = next.top(); y <= next.bottom(); ++y)
        green += image.pixelColor(next.left(), y) == QColor(Qt::green);
    EXPECT_EQ(green, 0);
}

TEST_F(EditDateTest, TheShippedCalendarLiesInThePopupBehindSundaysWhiteName)
{
    // Switches to the generated pictures and rebuilds the display scheme so the shipped calendar
    // picture is loaded.
    k4test::UseGeneratedData();
    CDSDisplayScheme::RemoveScheme();
    ASSERT_TRUE(CDSDisplayScheme::InitScheme());
    QDate date(2026, 12, 15);
    CJXEditDate editor(date, &screen);
    editor.show();
    // The editor draws the calendar picture at (4, 9). It must fit in the contents rectangle.
    const QRect calendar(QPoint(4, 9), CDSDisplayScheme::GetPixmap(CJXEditDate::PICTURE_CALENDAR).size());
    EXPECT_TRUE(editor.contentsRect().contains(calendar)) << calendar.width() << "x" << calendar.height();
    // Sunday's name is white: what lies behind it is dark.
    const QImage image = editor.grab().toImage();
    // Row 6, column 0 is Sunday's name. Its rectangle is moved from viewport coordinates into the
    // editor's, because the grab is of the whole editor.
    const QRect name = editor.m_pCalendar->visualItemRect(editor.m_pCalendar->item(6, 0))
                           .translated(editor.m_pCalendar->viewport()->mapTo(&editor, QPoint(0, 0)));
    int dark = 0;
    for (int y = name.top(); y <= name.bottom(); ++y)
        for (int x = name.left(); x <= name.right(); ++x)
            dark += image.pixelColor(x, y).lightness() < 128;
    // More than half of the name's pixels must have a lightness below 128.
    EXPECT_GT(dark, name.width() * name.height() / 2);
}
