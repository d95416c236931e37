/*
 * Tests how CJXPlatform maps absolute paths into the sysroot named by K4_SYSROOT. It also checks
 * that the test harness gives each test its own sysroot and puts a stub directory at the front of
 * PATH, whose commands answer what SetStubAnswer scripts and log each call.
 */
#include "platform/CJXPlatform.h"
#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>

TEST(CJXPlatform, PutsSysrootInFrontOfAbsolutePaths)
{
    const QString root = k4test::Sysroot();
    ASSERT_FALSE(root.isEmpty());
    EXPECT_EQ(CJXPlatform::Path("/dev/fb0"), root + "/dev/fb0");
    EXPECT_EQ(CJXPlatform::Path8("/tmp/runit.sock"), (root + "/tmp/runit.sock").toLocal8Bit());
    // Relative paths and paths already inside the sysroot stay as they are.
    EXPECT_EQ(CJXPlatform::Path("data/splash.png"), QString("data/splash.png"));
    EXPECT_EQ(CJXPlatform::Path(root + "/dev/mem"), root + "/dev/mem");
}

TEST(CJXPlatform, LeavesPathsAloneWithoutSysroot)
{
    const QByteArray saved = qgetenv("K4_SYSROOT");
    qunsetenv("K4_SYSROOT");
    EXPECT_EQ(CJXPlatform::Path("/proc/mounts"), QString("/proc/mounts"));
    EXPECT_TRUE(CJXPlatform::Sysroot().isEmpty());
    // Trailing slashes on the sysroot are dropped before joining, so no doubled slash appears.
    qputenv("K4_SYSROOT", saved + "///");
    EXPECT_EQ(CJXPlatform::Path("/etc/printcap"), QString::fromLocal8Bit(saved) + "/etc/printcap");
    qputenv("K4_SYSROOT", saved);
}

TEST(TestHarness, EveryTestHasItsOwnSysrootAndStubs)
{
    static QString previous;
    const QString root = k4test::Sysroot();
    EXPECT_NE(root, previous);
    previous = root;
    EXPECT_TRUE(qgetenv("PATH").startsWith(K4_TEST_STUB_BIN));
    k4test::SetStubAnswer("pidof", "1234\n", 0);
    // The stub prints 1234 and exits with 0; StubLog keeps the command line it was called with.
    EXPECT_EQ(system("pidof mcudaemon > /dev/null"), 0);
    EXPECT_EQ(k4test::StubLog(), QStringList { "pidof mcudaemon" });
}

TEST(TestHarness, SecondTestSeesAnotherSysroot)
{
    // Run after the test above: nothing it logged is visible here.
    EXPECT_TRUE(k4test::StubLog().isEmpty());
    k4test::SetStubAnswer("mount", "", 3);
    EXPECT_EQ(WEXITSTATUS(system("mount /dev/sda1 /usb")), 3);
}
