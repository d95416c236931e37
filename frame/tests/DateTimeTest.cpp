#include "frame/app/CJXDateTime.h"

#include <gtest/gtest.h>

// Without application settings there is no format to show a date in.
TEST(CJXDateTime, DateTextIsEmptyWithoutProfile)
{
    EXPECT_EQ(CJXDateTime::ToString(QDate(2026, 1, 15), true), QString());
    EXPECT_EQ(CJXDateTime::ToString(QDate(2026, 1, 15), false), QString());
}
