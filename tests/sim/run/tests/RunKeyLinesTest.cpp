// The key lines of scripts/run's input (tests/sim/run/keylines.sh): every
// line reaches the run whole, however fast the lines come and in whatever
// pieces they are written.

#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>

#include <QByteArray>
#include <QList>
#include <QProcess>
#include <QString>
#include <QStringList>

#include <random>

namespace {

// A reader as the run's loop: the script's pause, the key lines read with
// waits of a tenth of a millisecond, so that the waits run out all the time, also
// while a line arrives. Each line is written back in brackets.
const char* const kKeyLinesReader = R"(
set -euo pipefail
exec {nap_fd}<> <(:)
nap() { read -r -t "$1" -u "$nap_fd" || true; }
. "$1/tests/sim/run/keylines.sh"
while :; do
    read_status=0
    key_line_read 0.0001 1 || read_status=$?
    case $read_status in
    0) printf '<%s>\n' "$key_line" ;;
    1) break ;;
    esac
done
echo end
)";

class RunKeyLinesTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        m_reader.setProgram("bash");
        m_reader.setArguments({ "-c", kKeyLinesReader, "reader", K4_SOURCE_DIR });
        m_reader.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        m_reader.start();
        ASSERT_TRUE(m_reader.waitForStarted(k4test::ScaledLimitMs(10000)));
    }
    void TearDown() override
    {
        if (m_reader.state() != QProcess::NotRunning) {
            m_reader.kill();
            m_reader.waitForFinished(k4test::ScaledLimitMs(10000));
        }
    }

    // Writes the bytes in one write.
    void Write(const QByteArray& bytes)
    {
        m_reader.write(bytes);
        ASSERT_TRUE(m_reader.waitForBytesWritten(k4test::ScaledLimitMs(10000)));
    }
    // Waits until the reader has written back `count` lines; false on a line
    // that is not the one sent in its place.
    bool AwaitLines(const QStringList& sent, int count)
    {
        while (m_lines.size() < count) {
            while (m_reader.canReadLine()) {
                const QString line = QString::fromUtf8(m_reader.readLine()).chopped(1);
                const int at = m_lines.size();
                m_lines << line;
                if (at >= sent.size() || line != "<" + sent.at(at) + ">") {
                    ADD_FAILURE() << "line " << at << " came as \"" << qPrintable(line) << "\", sent \""
                                  << qPrintable(at < sent.size() ? sent.at(at) : QString()) << "\"";
                    return false;
                }
            }
            if (m_lines.size() < count && !m_reader.waitForReadyRead(k4test::ScaledLimitMs(20000))) {
                ADD_FAILURE() << "line " << m_lines.size() << " (\"" << qPrintable(sent.value(m_lines.size()))
                              << "\") did not come";
                return false;
            }
        }
        return true;
    }

    QProcess m_reader;
    QStringList m_lines;
};

TEST_F(RunKeyLinesTest, LinesBackToBackAndInPiecesArriveWhole)
{
    const QStringList keys { "menu", "4", "enter", "long-up", "back", "f1", "shaft at 90", "" };
    std::mt19937 random(2441);
    QStringList sent;
    QByteArray stream;
    for (int i = 0; i < 800; ++i) {
        sent << keys.at(int(random() % unsigned(keys.size())));
        stream += sent.last().toUtf8() + '\n';
    }
    // Pieces of 1 to 12 bytes: lines cut anywhere, several lines in one
    // write; the reader waits between the pieces.
    int written = 0;
    int complete = 0;
    while (written < stream.size()) {
        const int size = qMin(int(1 + random() % 12), stream.size() - written);
        const QByteArray piece = stream.mid(written, size);
        Write(piece);
        written += size;
        complete += piece.count('\n');
        ASSERT_TRUE(AwaitLines(sent, complete));
    }
    // Bursts of every line at once, then the end of the input.
    QStringList expected = sent;
    for (int burst = 0; burst < 4; ++burst) {
        Write(stream);
        expected += sent;
        ASSERT_TRUE(AwaitLines(expected, expected.size()));
    }
    m_reader.closeWriteChannel();
    ASSERT_TRUE(m_reader.waitForFinished(k4test::ScaledLimitMs(20000)));
    EXPECT_EQ(m_reader.readAll(), QByteArray("end\n"));
    EXPECT_EQ(m_reader.exitCode(), 0);
}

TEST_F(RunKeyLinesTest, TheEndOfTheInputEndsTheLinesAndDropsAnUnfinishedOne)
{
    Write("menu\nenter");
    ASSERT_TRUE(AwaitLines({ "menu" }, 1));
    m_reader.closeWriteChannel();
    ASSERT_TRUE(m_reader.waitForFinished(k4test::ScaledLimitMs(20000)));
    EXPECT_EQ(m_reader.readAll(), QByteArray("end\n"));
}

} // namespace
