// Main of every test program: offscreen Qt, stub commands first on PATH, and a
// fresh temporary sysroot per test so no test sees another's files.

#include <QApplication>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>

namespace {

class SysrootListener : public testing::EmptyTestEventListener {
public:
    void OnTestStart(const testing::TestInfo&) override
    {
        m_dir = std::make_unique<QTemporaryDir>();
        const QByteArray root = m_dir->path().toLocal8Bit();
        qputenv("K4_SYSROOT", root);
        qputenv("K4_STUB_LOG", root + "/stub.log");
    }
    void OnTestEnd(const testing::TestInfo&) override
    {
        qunsetenv("K4_SYSROOT");
        qunsetenv("K4_STUB_LOG");
        m_dir.reset();
    }

private:
    std::unique_ptr<QTemporaryDir> m_dir;
};

} // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    // Also when a test program is started by hand: never reach a real
    // poweroff, mount or Bluetooth tool.
    const QByteArray stubs = K4_STUB_BIN;
    const QByteArray path = qgetenv("PATH");
    if (!path.startsWith(stubs + ":"))
        qputenv("PATH", stubs + ":" + path);

    testing::InitGoogleTest(&argc, argv);
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    testing::UnitTest::GetInstance()->listeners().Append(new SysrootListener);

    QApplication app(argc, argv);
    return RUN_ALL_TESTS();
}
