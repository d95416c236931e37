#include "frame/app/CJXDateTime.h"

#include "ProfileFixture.h"

#include <gtest/gtest.h>

namespace {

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
    EXPECT_EQ(CJXDateTime::ToString(m_sample, false), m_sample.toString(Qt::TextDate));
    EXPECT_EQ(CJXDateTime::ToStringNoSeconds(m_sample, false), m_sample.toString(Qt::TextDate));
    EXPECT_EQ(CJXDateTime::ToString(m_sample.date(), false), "01-03-2008");
    EXPECT_EQ(CJXDateTime::ToString(m_sample.date(), true), m_sample.date().toString(Qt::TextDate));
    EXPECT_EQ(CJXDateTime::ToString(m_sample.time()), m_sample.time().toString(Qt::TextDate));
    // Without a date format the time format alone does not count.
    CJXSingleton<CSAApplicationProfile>::DestroyInstance();
    WriteIni("settings", "[General]\nSYS_TIMEFORMAT=hh:mm\n");
    EXPECT_EQ(CJXDateTime::ToString(m_sample, true), m_sample.toString(Qt::TextDate));
    EXPECT_EQ(CJXDateTime::ToString(QDateTime(), true), QString());
}
