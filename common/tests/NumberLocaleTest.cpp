#include "common/CJXDouble.h"
#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>

#include <clocale>

// Number texts keep the decimal point when the program runs under a locale
// with a decimal comma (Qt takes the C library's locale from the environment).
TEST(CJXDouble, DecimalPointUnderACommaLocale)
{
    // scripts/test installs the locale sources ("locales") this needs.
    QString error;
    const QString dir = k4test::CommaLocaleDir(&error);
    ASSERT_FALSE(dir.isEmpty()) << qPrintable(error);

    const QByteArray savedPath = qgetenv("LOCPATH");
    qputenv("LOCPATH", dir.toLocal8Bit());
    const std::string saved = std::setlocale(LC_NUMERIC, nullptr);
    ASSERT_NE(std::setlocale(LC_NUMERIC, "de_DE.UTF-8"), nullptr);
    char probe[16];
    std::snprintf(probe, sizeof probe, "%.1f", 1.5);
    EXPECT_STREQ(probe, "1,5"); // the locale is really in force

    EXPECT_EQ(CJXDouble::ToString(1.25, 2), QString("1.25"));
    EXPECT_EQ(CJXDouble::ToString(-0.004, 2), QString("-0.00"));
    EXPECT_EQ(CJXDouble::FormatC("%g", -1, 0.5), QString("0.5"));

    std::setlocale(LC_NUMERIC, saved.c_str());
    if (savedPath.isNull())
        qunsetenv("LOCPATH");
    else
        qputenv("LOCPATH", savedPath);
}
