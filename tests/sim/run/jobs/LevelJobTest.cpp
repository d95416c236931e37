// A technician's job in the straightness and flatness programs, end to end
// through scripts/run as a user drives it: a new line or surface with the
// wizard, its points measured with the simulated sensor and the last one
// typed in, on the line a stored move, the results, the document saved, a
// PDF report on the simulated memory stick; then quit, start again, resume
// and report again, and once more with the saved document opened: the same
// values each time.

#include "tests/sim/run/tests/RunScriptSupport.h"

#include <gtest/gtest.h>

#include <QDateTime>
#include <QDir>
#include <QFileInfoList>
#include <QFileInfo>
#include <QImage>
#include <QList>
#include <QProcess>
#include <QRegularExpression>
#include <QProcessEnvironment>
#include <QRect>
#include <QString>
#include <QStringList>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <functional>

namespace {

using JobClock = RunClock;

// Limits for what must happen, nets for a hung run only: under the
// sanitizers on a loaded machine a menu key after a new start outran 20 s.
const int kJobStartMs = k4test::ScaledLimitMs(90000);
const int kJobStepMs = k4test::ScaledLimitMs(60000);
const int kJobQuitMs = kRunQuitMs;
// An update of the screen that is followed by none for this long ends a key.
// What a key needs besides its screen (a sensor that answered) is waited for
// on its own.
const int kJobSettleMs = 700;
// The screen above the status bar, and the pixels a popup over it changes
// at least.
const QRect kJobMain(0, 0, 320, 221);
const int kJobPopupPixels = 3000;

// The PDF's text as pdftotext reads it.
QString JobPdfText(const QString& path)
{
    QProcess pdftotext;
    pdftotext.start("pdftotext", { "-layout", path, "-" });
    if (!pdftotext.waitForFinished(kJobQuitMs))
        return QString();
    return QString::fromUtf8(pdftotext.readAllStandardOutput());
}

// A message box over the screen's middle: its pale yellow on most of it.
bool JobBoxShown(const QImage& image)
{
    const QRect middle(40, 40, 240, 120);
    const QColor box(RunCommonestColour(image, middle));
    return box.red() > 230 && box.green() > 230 && box.blue() < 225
        && RunPixelsOtherThan(image, middle, box.rgb()) < middle.width() * middle.height() / 2;
}

class LevelJob : public testing::Test {
protected:
    void SetUp() override
    {
        if (QStandardPathsLessFind("pdftotext").isEmpty())
            GTEST_SKIP() << "pdftotext is not installed";
        m_runDir = k4test::Sysroot() + "/run";
        m_port = RunFreePort();
        ASSERT_NE(m_port, 0);
    }
    void TearDown() override { End(); }

    static QString QStandardPathsLessFind(const QString& name)
    {
        for (const QString& dir : QProcessEnvironment::systemEnvironment().value("PATH").split(':'))
            if (QFileInfo(dir + "/" + name).isExecutable())
                return dir + "/" + name;
        return QString();
    }

    void Start(const QStringList& args)
    {
        m_still.clear();
        ASSERT_TRUE(m_run.StartVnc(args, m_runDir, &m_port, kJobStartMs)) << m_run.Diagnosis();
        ASSERT_TRUE(m_screen.Connect(m_port, kJobStartMs)) << m_screen.Error().toStdString();
        ASSERT_TRUE(m_screen.ReadFrame(kJobStartMs)) << m_screen.Error().toStdString();
    }
    void Line(const QByteArray& line) { m_run.Send(line); }
    // The screen as it is now: the whole frame again, on the job's one
    // connection (a new one only where it failed).
    QImage Screen()
    {
        if (!m_screen.Connected() && !m_screen.Connect(m_port, kJobStepMs))
            return QImage();
        if (!m_screen.ReadFrame(kJobStepMs))
            return QImage();
        return m_screen.Image();
    }
    // Waits up to the time for the screen's next change: the pace of a wait
    // on the program's files.
    void NextChange(int timeoutMs)
    {
        if (!m_screen.ReadChange(timeoutMs) && !m_screen.Connected())
            Screen();
    }
    // Reads updates until no new picture came for the settle time; a screen
    // that never stands still (the live laser position) ends it after a
    // while. The pictures it stood still on are kept for the next key.
    QImage Settle()
    {
        m_still = RunSettle(m_screen, kJobSettleMs, 4 * kJobSettleMs);
        const QImage shown = Screen();
        if (!m_still.contains(shown))
            m_still << shown;
        return shown;
    }
    // One key; true once the screen changed because of it (to none of the
    // pictures it stood still on, such as a blinking cursor's) and then
    // stood still.
    bool Key(const QByteArray& name)
    {
        std::fprintf(stderr, "key %s\n", name.constData());
        QList<QImage> before = m_still;
        before << Screen();
        Line(name);
        const JobClock::time_point deadline = JobClock::now() + std::chrono::milliseconds(kJobStepMs);
        while (before.contains(m_screen.Image())) {
            if (RunRemainingMs(deadline) == 0)
                return false;
            if (!m_screen.ReadChange(RunRemainingMs(deadline)))
                Screen();
        }
        m_shot = Settle();
        if (qEnvironmentVariableIsSet("K4_JOB_SHOTS"))
            m_shot.save(QString("%1/key%2-%3.png").arg(qgetenv("K4_JOB_SHOTS").constData()).arg(++m_keys, 3, 10, QChar('0')).arg(QString::fromLatin1(name)));
        return true;
    }
    int m_keys = 0;
    // A key that opens something over the screen (a menu, an editor, a
    // list): true once the screen, standing still, differs by a popup's
    // worth of pixels above the status bar from each picture before it.
    // Under load the program can pause between closing one popup and opening
    // the next; a key sent earlier would reach the screen below, and an
    // editor drops the keys that arrive while it opens.
    bool KeyOpening(const QByteArray& name, QList<QImage> before = {})
    {
        std::fprintf(stderr, "key %s (opening)\n", name.constData());
        before << Screen();
        const auto opened = [&before](const QImage& image) {
            for (const QImage& old : before)
                if (RunPixelsDiffering(image.copy(kJobMain), old.copy(kJobMain)) < kJobPopupPixels)
                    return false;
            return true;
        };
        Line(name);
        const JobClock::time_point deadline = JobClock::now() + std::chrono::milliseconds(kJobStepMs);
        while (RunRemainingMs(deadline) > 0) {
            if (ScreenUntil(opened, RunRemainingMs(deadline))) {
                m_shot = Settle();
                if (opened(m_shot))
                    return true;
            }
        }
        return false;
    }
    // Sends the key; true once the automatic backup was written again.
    bool KeyStoring(const QByteArray& name)
    {
        std::fprintf(stderr, "key %s (storing)\n", name.constData());
        const QDateTime before = BackupStamp();
        Line(name);
        const JobClock::time_point deadline = JobClock::now() + std::chrono::milliseconds(kJobStepMs);
        while (BackupStamp() == before) {
            if (RunRemainingMs(deadline) == 0)
                return false;
            NextChange(std::min(1000, RunRemainingMs(deadline)));
        }
        m_shot = Settle();
        return true;
    }
    QDateTime BackupStamp() const
    {
        const QFileInfoList files
            = QDir(Root() + "/data/userfiles/autosave").entryInfoList(QDir::Files, QDir::Time);
        return files.isEmpty() ? QDateTime() : files.first().lastModified();
    }
    void Keys(const QList<QByteArray>& names)
    {
        for (const QByteArray& name : names)
            ASSERT_TRUE(Key(name)) << "no change after " << name.constData();
    }
    // Waits until the screen shows a condition (every update looked at).
    bool ScreenUntil(const std::function<bool(const QImage&)>& condition, int timeoutMs)
    {
        const JobClock::time_point deadline = JobClock::now() + std::chrono::milliseconds(timeoutMs);
        QImage image = Screen();
        while (!condition(image)) {
            if (RunRemainingMs(deadline) == 0)
                return false;
            if (m_screen.ReadChange(RunRemainingMs(deadline)))
                image = m_screen.Image();
            else
                image = Screen();
        }
        return true;
    }
    // Waits until a folder holds a file of the pattern; its path.
    QString WaitForFile(const QString& dir, const QString& pattern, const QStringList& known, int timeoutMs)
    {
        const JobClock::time_point deadline = JobClock::now() + std::chrono::milliseconds(timeoutMs);
        for (;;) {
            for (const QFileInfo& info : QDir(dir).entryInfoList({ pattern }, QDir::Files))
                if (!known.contains(info.fileName()) && info.size() > 0)
                    return info.filePath();
            if (RunRemainingMs(deadline) == 0)
                return QString();
            // The screen's updates pace the wait: a written file ends with a hint.
            NextChange(std::min(1000, RunRemainingMs(deadline)));
        }
    }
    void End()
    {
        m_screen.Close();
        if (m_run.Running()) {
            EXPECT_TRUE(m_run.Send("quit"));
            EXPECT_EQ(m_run.WaitForExit(kJobQuitMs), 0) << m_run.Diagnosis();
        }
        m_run.End();
    }
    QString Root() const { return m_runDir + "/root"; }
    QString Stick() const { return Root() + "/media/stick"; }
    QStringList StickFiles() const { return QDir(Stick()).entryList({ "*.pdf" }, QDir::Files); }

    // The sensor is running: the screen asks it for the laser position
    // again and again (the run's sensor log).
    bool WaitForSensorPolls()
    {
        // Point polls in the normal mode, short-data polls in the flatness mode.
        const auto polls = [this] {
            const QByteArray log = k4test::ReadFile(m_runDir + "/sensor.log");
            return log.count(" point\n") + log.count("gyrenta-framed c\n");
        };
        const int before = polls();
        const JobClock::time_point deadline = JobClock::now() + std::chrono::milliseconds(kJobStartMs);
        while (polls() < before + 5) {
            if (RunRemainingMs(deadline) == 0)
                return false;
            NextChange(std::min(1000, RunRemainingMs(deadline)));
        }
        return true;
    }
    // Enter takes the point; the reading is stored when the automatic backup
    // is written again.
    void MeasureHere() { ASSERT_TRUE(KeyStoring("enter")) << "no reading stored"; }
    // Quits, starts the program again and opens the only saved document from
    // the file menu (More, Open); its results are shown.
    void OpenAfterNewStart(const QStringList& args)
    {
        End();
        Start(args);
        const QImage start = Screen();
        ASSERT_TRUE(KeyOpening("long-menu"));
        ASSERT_TRUE(KeyOpening("1", { start }));
        Keys({ "enter", "f3" });
    }
    // The report of the document, written as PDF to the stick: More, Report,
    // the printer settings' "PDF file", the text report.
    QString WritePdf(const QByteArray& moreShortcut)
    {
        const QStringList before = StickFiles();
        const QImage screen = Screen();
        if (!KeyOpening("menu") || !KeyOpening(moreShortcut, { screen }) || !Key("5") || !KeyOpening("menu"))
            return QString();
        Keys({ "3", "enter", "enter", "back", "enter" });
        const QString pdf = WaitForFile(Stick(), "*.pdf", before, kJobStartMs);
        // The program writes the report straight into the file, page by
        // page: it is read once its end mark is there.
        if (pdf.isEmpty() || !RunWaitForFileText(pdf, "%%EOF", kJobStartMs))
            return QString();
        return pdf;
    }

    // The report with the memory stick out: the question after the search,
    // given up (Cancel), ends with a box that says nothing was written; no
    // file. Back on the results with the stick in again.
    void ReportWithoutStick(const QByteArray& moreShortcut)
    {
        const QStringList before = StickFiles();
        Line("stick out");
        const QImage screen = Screen();
        ASSERT_TRUE(KeyOpening("menu"));
        ASSERT_TRUE(KeyOpening(moreShortcut, { screen }));
        ASSERT_TRUE(Key("5"));
        ASSERT_TRUE(KeyOpening("menu"));
        Keys({ "3", "enter", "enter", "back" });
        ASSERT_TRUE(Key("enter"));
        ASSERT_TRUE(ScreenUntil(JobBoxShown, kJobStartMs)) << "no stick question";
        const QImage question = Settle();
        ASSERT_TRUE(Key("down"));
        ASSERT_TRUE(Key("enter"));
        EXPECT_TRUE(ScreenUntil(
            [&](const QImage& image) {
                return JobBoxShown(image) && RunPixelsDiffering(image.copy(kJobMain), question.copy(kJobMain)) > 1000;
            },
            kJobStepMs))
            << "no word after the stick question was given up";
        Settle();
        ASSERT_TRUE(Key("enter"));
        EXPECT_EQ(StickFiles(), before);
        Line("stick in");
        ASSERT_TRUE(Key("back"));
    }

    QString m_runDir;
    quint16 m_port = 0;
    RunScript m_run;
    k4test::RfbClient m_screen;
    QImage m_shot;
    QList<QImage> m_still;
};

// The result rows of a report: lines that start with a point's number or
// letter and hold a result in millimetres.
QStringList JobResultRows(const QString& text)
{
    QStringList rows;
    static const QRegularExpression row("^\\s*[0-9A-Z]{1,2}\\s+.*-?[0-9]+\\.[0-9]{2}");
    for (const QString& line : text.split('\n'))
        if (row.match(line).hasMatch() && !line.contains("Printed"))
            rows << line.simplified();
    return rows;
}

TEST_F(LevelJob, StraightJob)
{
    Start({ "straight", "--sensor", "brixel", "--fresh", "--stick" });
    // The wizard: 1000 mm, (spacing follows), 5 points, OK.
    Keys({ "enter", "1", "0", "0", "0", "enter", "right", "enter", "5", "enter", "down", "enter" });
    // Measuring: the first four points from left to right with the sensor.
    ASSERT_TRUE(Key("f2"));
    ASSERT_TRUE(WaitForSensorPolls());
    for (int point = 0; point < 4; ++point) {
        if (point > 0) {
            ASSERT_TRUE(Key("right"));
        }
        MeasureHere();
    }
    // The last one typed in: Mode, Manual; Enter opens the editor.
    ASSERT_TRUE(Key("right"));
    const QImage measuring = Screen();
    ASSERT_TRUE(KeyOpening("menu"));
    ASSERT_TRUE(KeyOpening("4", { measuring }));
    ASSERT_TRUE(Key("2"));
    ASSERT_TRUE(KeyOpening("enter"));
    Keys({ "1", "point", "5" });
    ASSERT_TRUE(KeyStoring("enter")) << "the typed reading was not stored";

    // The results; a live move of point 4, stored.
    ASSERT_TRUE(Key("f3"));
    const QImage results = Screen();
    ASSERT_TRUE(KeyOpening("menu"));
    ASSERT_TRUE(Key("3"));
    ASSERT_TRUE(Key("left"));
    // The move screen's menu offers the start only once the sensor answered
    // there; opened sooner (a slow start under load) its first item is the
    // table, and the store below finds no move.
    ASSERT_TRUE(WaitForSensorPolls());
    const QImage move = Screen();
    ASSERT_TRUE(KeyOpening("menu"));
    ASSERT_TRUE(Key("1"));
    ASSERT_TRUE(KeyOpening("menu", { move }));
    ASSERT_TRUE(KeyStoring("2")) << "the move was not stored";

    // The results, saved as "P".
    ASSERT_TRUE(Key("f3"));
    ASSERT_TRUE(KeyOpening("menu"));
    ASSERT_TRUE(KeyOpening("5"));
    Keys({ "7", "enter" });
    const QString saved = WaitForFile(Root() + "/data/userfiles/datafiles", "P.7td", {}, kJobStepMs);
    ASSERT_FALSE(saved.isEmpty());
    ASSERT_NO_FATAL_FAILURE(ReportWithoutStick("0"));
    const QString first = WritePdf("0");
    ASSERT_FALSE(first.isEmpty()) << m_run.Out().constData();
    const QString text = JobPdfText(first);
    EXPECT_TRUE(text.contains("Laser")) << text.toStdString();
    const QStringList rows = JobResultRows(text);
    ASSERT_EQ(rows.size(), 5) << text.toStdString();
    for (const char* position : { " 250 ", " 500 ", " 750 ", " 1000 " })
        EXPECT_TRUE(rows.join('\n').contains(position)) << position;
    // The typed reading is point 5's result against the laser.
    EXPECT_TRUE(rows[4].contains(" 1000 1.50 ")) << rows[4].toStdString();

    // Quit, start again, resume: the same report. Quit ended the program
    // as the instrument does: it switched off after its automatic backup.
    End();
    EXPECT_TRUE(k4test::ReadFile(m_runDir + "/stub.log").contains("poweroff"));
    Start({ "straight", "--sensor", "brixel", "--stick" });
    Keys({ "menu", "5", "f3" });
    const QString second = WritePdf("0");
    ASSERT_FALSE(second.isEmpty()) << m_run.Out().constData();
    EXPECT_EQ(JobResultRows(JobPdfText(second)), rows);

    // Quit, start again, open the saved document: the same report.
    ASSERT_NO_FATAL_FAILURE(OpenAfterNewStart({ "straight", "--sensor", "brixel", "--stick" }));
    EXPECT_EQ(JobResultRows(JobPdfText(WritePdf("0"))), rows) << m_run.Out().constData();
}

TEST_F(LevelJob, FlatJob)
{
    Start({ "flat", "--sensor", "brixel", "--fresh", "--stick" });
    // The wizard: 2 x 2 points 100 mm apart, OK.
    Keys({ "enter", "1", "0", "0", "enter", "right", "enter", "2", "enter", "enter", "1", "0", "0", "enter",
        "right", "enter", "2", "enter", "right", "enter" });
    // Three points measured with the sensor.
    ASSERT_TRUE(Key("f2"));
    ASSERT_TRUE(WaitForSensorPolls());
    MeasureHere();
    for (const char* move : { "right", "down" }) {
        ASSERT_TRUE(Key(move));
        MeasureHere();
    }
    // The last one typed in: Mode, Manual; Enter opens the editor.
    ASSERT_TRUE(Key("left"));
    const QImage measuring = Screen();
    ASSERT_TRUE(KeyOpening("menu"));
    ASSERT_TRUE(KeyOpening("5", { measuring }));
    ASSERT_TRUE(Key("2"));
    ASSERT_TRUE(KeyOpening("enter"));
    Keys({ "1", "point", "5" });
    ASSERT_TRUE(KeyStoring("enter")) << "the typed reading was not stored";

    // The results, saved as "P".
    ASSERT_TRUE(Key("f3"));
    ASSERT_TRUE(KeyOpening("menu"));
    ASSERT_TRUE(KeyOpening("3"));
    Keys({ "7", "enter" });
    const QString saved = WaitForFile(Root() + "/data/userfiles/datafiles", "P.7ld", {}, kJobStepMs);
    ASSERT_FALSE(saved.isEmpty());
    ASSERT_NO_FATAL_FAILURE(ReportWithoutStick("0"));
    const QString first = WritePdf("0");
    ASSERT_FALSE(first.isEmpty()) << m_run.Out().constData();
    const QString text = JobPdfText(first);
    EXPECT_TRUE(text.contains("Laser")) << text.toStdString();
    // Rows A and B with a result for each of the two columns; the typed
    // reading is its point's result against the laser.
    const QStringList rows = JobResultRows(text);
    EXPECT_EQ(rows.size(), 2) << text.toStdString();
    EXPECT_TRUE(rows.join('\n').contains(" 1.50")) << text.toStdString();

    // Quit, start again, resume: the same report. Quit ended the program
    // as the instrument does: it switched off after its automatic backup.
    End();
    EXPECT_TRUE(k4test::ReadFile(m_runDir + "/stub.log").contains("poweroff"));
    Start({ "flat", "--sensor", "brixel", "--stick" });
    Keys({ "menu", "0", "4", "f3" });
    const QString second = WritePdf("0");
    ASSERT_FALSE(second.isEmpty()) << m_run.Out().constData();
    EXPECT_EQ(JobResultRows(JobPdfText(second)), rows);

    // Quit, start again, open the saved document: the same report.
    ASSERT_NO_FATAL_FAILURE(OpenAfterNewStart({ "flat", "--sensor", "brixel", "--stick" }));
    EXPECT_EQ(JobResultRows(JobPdfText(WritePdf("0"))), rows) << m_run.Out().constData();
}

} // namespace
