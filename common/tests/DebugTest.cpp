/*
 * Checks the global handler theDebug that writes qDebug, qWarning and qFatal output as lines of a
 * kind letter and a running number, then a colon, a tab and the text. The fixture captures stderr
 * around a callable and parses the number back out of a line. TearDown resets the level and the
 * screen and file switches and closes the handler, so no test leaks state into the next.
 */
#include "common/CJXDebug.h"
#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>

#include <QRegularExpression>

namespace {

// Restores the handler's switches after each test.
class DebugTest : public testing::Test {
protected:
    void TearDown() override
    {
        theDebug.SetDebugLevel(0);
        theDebug.SetDebugToScreen(true);
        theDebug.SetDebugToFile(false);
        theDebug.DeInitialize();
    }
    // The numbers of lines written to stderr while running `emit`.
    template <class F> QString Stderr(F produce)
    {
        // Capture must begin before produce runs and is read once, because GetCapturedStderr ends
        // the capture.
        testing::internal::CaptureStderr();
        produce();
        return QString::fromStdString(testing::internal::GetCapturedStderr());
    }
    static long Number(const QString& line)
    {
        // Takes the digits between the leading D, W or ! and the colon; a line that does not match
        // yields 0.
        return QRegularExpression("^[DW!](\\d+):").match(line).captured(1).toLong();
    }
};

} // namespace

TEST_F(DebugTest, NumbersDebugAndWarningLines)
{
    const QString out = Stderr([] {
        qDebug("first");
        qWarning("second");
        qCritical("dropped");
        qDebug("third");
    });
    // SkipEmptyParts drops the empty piece after the final newline.
    const QStringList lines = out.split('\n', Qt::SkipEmptyParts);
    ASSERT_EQ(lines.size(), 3) << out.toStdString();
    EXPECT_TRUE(lines[0].startsWith("D") && lines[0].endsWith(":\tfirst"));
    EXPECT_TRUE(lines[1].startsWith("W") && lines[1].endsWith(":\tsecond"));
    // Debug and warning lines draw on one shared counter.
    EXPECT_EQ(Number(lines[1]), Number(lines[0]) + 1);
    EXPECT_EQ(Number(lines[2]), Number(lines[1]) + 1); // the critical one was not counted
}

TEST_F(DebugTest, LevelMinusOneSilencesAndDoesNotCount)
{
    const QString before = Stderr([] { qDebug("a"); });
    // Level -1 hides both debug and warning lines, and the check below shows that they take no
    // number either.
    theDebug.SetDebugLevel(-1);
    EXPECT_TRUE(Stderr([] {
        qDebug("hidden");
        qWarning("hidden");
    }).isEmpty());
    theDebug.SetDebugLevel(3);
    const QString after = Stderr([] { qDebug("b"); });
    // Exactly one past the earlier number, so the two hidden messages consumed none.
    EXPECT_EQ(Number(after), Number(before) + 1);

    theDebug.SetDebugToScreen(false);
    EXPECT_TRUE(Stderr([] { qDebug("counted"); }).isEmpty());
    theDebug.SetDebugToScreen(true);
    // Plus two: with screen output off the message still took a number, unlike under level -1.
    EXPECT_EQ(Number(Stderr([] { qDebug("c"); })), Number(after) + 2);
}

TEST_F(DebugTest, LogFileAppendsOrStartsAfresh)
{
    const QString path = k4test::Sysroot() + "/k3log.txt";
    k4test::WriteFile(path, "old line\n");
    theDebug.SetDebugToScreen(false);
    theDebug.SetDebugToFile(true);

    // false appends to the existing file, so the old line stays in front.
    ASSERT_TRUE(theDebug.NewLogFile(path, false));
    qWarning("appended");
    theDebug.DeInitialize();
    QString text = QString::fromLocal8Bit(k4test::ReadFile(path));
    EXPECT_TRUE(text.startsWith("old line\nW"));
    EXPECT_TRUE(text.endsWith(":\tappended\n"));

    // true starts the file afresh and drops its old content.
    ASSERT_TRUE(theDebug.NewLogFile(path, true));
    const QString longText(600, 'x'); // longer than one line buffer
    qDebug("%s", qPrintable(longText));
    theDebug.DeInitialize();
    text = QString::fromLocal8Bit(k4test::ReadFile(path));
    EXPECT_TRUE(text.startsWith("D"));
    EXPECT_FALSE(text.contains("old line"));
    EXPECT_TRUE(text.contains(longText));

    theDebug.SetDebugFileName(k4test::Sysroot() + "/no/such/dir/log.txt");
    // Initialize fails when the log file's folder does not exist.
    EXPECT_FALSE(theDebug.Initialize());
    qDebug("nowhere"); // no file open: skipped silently
}

TEST_F(DebugTest, FatalWritesTheLineAndEndsTheProcess)
{
    const QString path = k4test::Sysroot() + "/fatal.txt";
    // EXPECT_DEATH runs the block in a child process, so the switches set inside it do not reach
    // this process; the pattern matches the ! line the child prints to stderr.
    EXPECT_DEATH(
        {
            theDebug.SetDebugToFile(true);
            theDebug.NewLogFile(path, true);
            qFatal("cannot go on");
        },
        "![0-9]+:\tcannot go on");
    // The line reached the log file before the end.
    EXPECT_TRUE(k4test::ReadFile(path).endsWith(":\tcannot go on\n"));
}
