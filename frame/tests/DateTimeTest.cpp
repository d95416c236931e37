#include "frame/app/CJXDateTime.h"

#include "ProfileFixture.h"

#include <gtest/gtest.h>

#include <QStringList>

#include <cstdio>
#include <cstdlib>
#include <functional>

namespace {

// The exit code of a new process of this program that made the texts of
// an evening under the user's formats and under Qt's text formats: 0 when
// each is English with plain digits, else the number of the first other
// one (the texts go to the error output).
int EnglishDateTexts(const std::function<void(const QByteArray&)>& writeSettings)
{
    const QDateTime evening(QDate(2008, 3, 1), QTime(21, 5, 7));
    writeSettings("[General]\nSYS_SHORTDATEFORMAT=dd-MM-yyyy\nSYS_LONGDATEFORMAT=dd-MMMM-yyyy\n"
                  "SYS_TIMEFORMAT=h:mm:ss ap\n");
    QStringList texts { CJXDateTime::ToString(evening, true), CJXDateTime::ToString(evening.date(), false),
        CJXDateTime::ToString(evening.time()) };
    CJXSingleton<CSAApplicationProfile>::DestroyInstance();
    writeSettings("[General]\n");
    texts << CJXDateTime::ToString(evening, true) << CJXDateTime::ToString(evening.date(), true)
          << CJXDateTime::ToString(evening.time());
    const QStringList english { "01-March-2008, 9:05:07 pm", "01-03-2008", "9:05:07 pm",
        "Sat Mar 1 21:05:07 2008", "Sat Mar 1 2008", "21:05:07" };
    std::fprintf(stderr, "%s\n", qPrintable(texts.join(" | ")));
    for (int i = 0; i < english.size(); ++i) {
        if (texts.value(i) != english[i])
            return i + 1;
    }
    return 0;
}

class DateTimeTest : public ProfileFixture {
protected:
    const QDateTime m_sample { QDate(2008, 3, 1), QTime(9, 5, 7) };
};

} // namespace

TEST(CJXDateTimeCalendar, SecondsSince1970CountedFrom2007)
{
    struct Case {
        int year, month, day;
        qint64 seconds;
    };
    const Case cases[] = {
        { 2007, 1, 1, 1167609600 },
        { 1970, 1, 1, 0 },
        { 1970, 1, 2, 86400 },
        { 2006, 12, 31, 1167523200 },
        { 2008, 3, 1, 1204329600 }, // the leap day of 2008 counted
        { 2010, 7, 15, 1279152000 },
        { 2008, 2, 29, 1204243200 },
        { 2038, 1, 19, 2147472000 },
        { 2040, 1, 1, 2208988800 }, // past 2^31: no wrap
        { 1969, 12, 31, 0 },
        { 2007, 2, 29, 0 }, // no such day
        { 2008, 13, 1, 0 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.year << "-" << c.month << "-" << c.day);
        EXPECT_EQ(CJXDateTime::GetSecondsSince2007(c.year, c.month, c.day), c.seconds);
    }
}

TEST(CJXDateTimeCalendar, SecondsSinceMidnightAndDaysInMonth)
{
    EXPECT_EQ(CJXDateTime::GetSecondsSinceMidnight(23, 59, 59), 86399);
    EXPECT_EQ(CJXDateTime::GetSecondsSinceMidnight(0, 0, 0), 0);
    EXPECT_EQ(CJXDateTime::GetSecondsSinceMidnight(9, 5, 7), 32707);
    EXPECT_EQ(CJXDateTime::GetSecondsSinceMidnight(24, 0, 0), 0);
    EXPECT_EQ(CJXDateTime::GetSecondsSinceMidnight(12, 60, 0), 0);
    EXPECT_EQ(CJXDateTime::GetSecondsSinceMidnight(12, 0, -1), 0);

    const int days[] = { 0, 31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31, 0 };
    for (int month = 0; month <= 13; ++month)
        EXPECT_EQ(CJXDateTime::DaysInMonth(month), days[month]) << month;
}

TEST_F(DateTimeTest, DateAndTimeInTheUsersFormats)
{
    WriteIni("settings",
        "[General]\nSYS_SHORTDATEFORMAT=dd-MM-yyyy\nSYS_LONGDATEFORMAT=dd-MMMM-yyyy\nSYS_TIMEFORMAT=hh:mm:"
        "ss\n"
        "\n[flatness]\nSYS_TIMEFORMAT=h:mm:ss ap\n");
    EXPECT_EQ(CJXDateTime::ToString(m_sample, false), "01-03-2008, 09:05:07");
    EXPECT_EQ(CJXDateTime::ToStringNoSeconds(m_sample, false), "01-03-2008, 09:05");
    EXPECT_EQ(CJXDateTime::ToString(m_sample, true), "01-March-2008, 09:05:07");
    EXPECT_EQ(CJXDateTime::ToString(m_sample.date(), false), "01-03-2008");
    EXPECT_EQ(CJXDateTime::ToString(m_sample.date(), true), "01-March-2008");
    EXPECT_EQ(CJXDateTime::ToString(m_sample.time()), "09:05:07");

    const CJXDateTime own(m_sample.date(), m_sample.time());
    EXPECT_EQ(own.ToString(false), "01-03-2008, 09:05:07");
    EXPECT_EQ(own.ToStringNoSeconds(true), "01-March-2008, 09:05");

    // The program's group comes first.
    ASSERT_TRUE(Profile()->Init("flatness"));
    EXPECT_EQ(CJXDateTime::ToString(m_sample, false), "01-03-2008, 9:05:07 am");
    EXPECT_EQ(CJXDateTime::ToStringNoSeconds(m_sample, false), "01-03-2008, 9:05 am");
}

TEST_F(DateTimeTest, MissingFormatsFallBackToQtText)
{
    WriteIni("settings", "[General]\nSYS_SHORTDATEFORMAT=dd-MM-yyyy\n");
    EXPECT_EQ(CJXDateTime::ToString(m_sample, false), "Sat Mar 1 09:05:07 2008");
    EXPECT_EQ(CJXDateTime::ToStringNoSeconds(m_sample, false), "Sat Mar 1 09:05:07 2008");
    EXPECT_EQ(CJXDateTime::ToString(m_sample.date(), false), "01-03-2008");
    EXPECT_EQ(CJXDateTime::ToString(m_sample.date(), true), "Sat Mar 1 2008");
    EXPECT_EQ(CJXDateTime::ToString(m_sample.time()), "09:05:07");
    // Without a date format the time format alone does not count.
    CJXSingleton<CSAApplicationProfile>::DestroyInstance();
    WriteIni("settings", "[General]\nSYS_TIMEFORMAT=hh:mm\n");
    EXPECT_EQ(CJXDateTime::ToString(m_sample, true), "Sat Mar 1 09:05:07 2008");
    EXPECT_EQ(CJXDateTime::ToString(QDateTime(), true), QString());
}

// Qt 5 would take month and day names, "am" and "pm" and the digits from the
// machine's locale, which it reads once at the start of a program: the texts
// are made in a new process of this program under each locale (Qt brings the
// locales' data itself; the machine needs none of them).
TEST_F(DateTimeTest, EnglishTextsUnderAnyLocaleOfTheMachine)
{
    const bool hadLocale = qEnvironmentVariableIsSet("LC_ALL");
    const QByteArray savedLocale = qgetenv("LC_ALL");
    for (const char* locale : { "C.UTF-8", "de_DE.UTF-8", "tr_TR.UTF-8", "ar_EG.UTF-8" }) {
        SCOPED_TRACE(locale);
        qputenv("LC_ALL", locale);
        EXPECT_EXIT(
            std::exit(EnglishDateTexts([this](const QByteArray& text) { WriteIni("settings", text); })),
            testing::ExitedWithCode(0), "");
    }
    if (hadLocale)
        qputenv("LC_ALL", savedLocale);
    else
        qunsetenv("LC_ALL");
}
