#include "frame/widgets/CDSDisplayScheme.h"

#include <gtest/gtest.h>

#include <QByteArray>

TEST(CDSDisplayScheme, ConvertPathExpandsLeadingVariable)
{
    qputenv("K4_TEST_DATA", "/data");
    qunsetenv("K4_TEST_UNSET");
    struct Case {
        const char* path;
        const char* expected;
    };
    const Case cases[] = {
        { "", "" },
        { "$K4_TEST_DATA/", "/data/" },
        { "$K4_TEST_DATA///", "/data/" },
        { "$K4_TEST_DATA", "/data" },
        { "$K4_TEST_DATA/images/x.png", "/data/images/x.png" },
        { "$K4_TEST_DATA/a//b/", "/data/a//b/" },
        { "$K4_TEST_UNSET/images/x.png", "/images/x.png" },
        { "$K4_TEST_UNSET", "" },
        { "$K4_TEST_UNSET/", "/" },
        { "abc//", "abc/" },
        { "/tmp//", "/tmp/" },
        { "/", "/" },
        { "a/$K4_TEST_DATA/b", "a/$K4_TEST_DATA/b" },
    };
    for (const Case& c : cases)
        EXPECT_EQ(CDSDisplayScheme::ConvertPath(c.path), QString(c.expected)) << c.path;
    EXPECT_TRUE(CDSDisplayScheme::ConvertPath(nullptr).isEmpty());
    qunsetenv("K4_TEST_DATA");
}
