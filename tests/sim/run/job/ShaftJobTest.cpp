// A technician's whole job in the shaft program, with keys as on the
// instrument and the run's shaft control: a three-machine train with its
// dimensions, a sweep on the turning shaft, results, soft foot on the shaft
// held still, a live move, the document saved and changed once more; then a
// new start that resumes the document, takes the report's no-stick path
// once and writes the full report as a PDF file into the user folder.

#include "tests/sim/run/tests/RunScriptSupport.h"

#include <QByteArray>
#include <QColor>
#include <QEventLoop>
#include <QFileSystemWatcher>
#include <QImage>
#include <QList>
#include <QPair>
#include <QRect>
#include <QRegularExpression>
#include <QString>
#include <QTimer>

#include <optional>

namespace {

const int kJobKeyMs = k4test::ScaledLimitMs(60000);
// A key's screen is still once no new picture came for the quiet time, which
// is shorter than an editor cursor's blink; a live screen (a measurement)
// never is, and is taken as it stands after the settle time.
const int kJobQuietMs = k4test::ScaledLimitMs(300);
const int kJobSettleMs = k4test::ScaledLimitMs(1500);
const int kJobSweepMs = k4test::ScaledLimitMs(90000);
// A menu or an editor over the screen changes at least this many pixels.
const int kJobPopupPixels = 3000;
// Another screen's title differs from the one before in at least this many
// pixels ("Coupling 2" and "Coupling B-C" in some 250).
const int kJobTitlePixels = 100;

// Pixels that differ between two screens above the status bar.
int JobMainDiffering(const QImage& a, const QImage& b)
{
    const QRect main(0, 0, 320, 221);
    return RunPixelsDiffering(a.copy(main), b.copy(main));
}

// The screens a failure keeps: the one after each of the last keys, and the
// one the test saw last.
struct JobTrail {
    static constexpr int kKeys = 16;
    QList<QPair<QString, QImage>> keys;
    QImage last;
    int count = 0;

    void Add(const QByteArray& name, const QImage& image)
    {
        keys << qMakePair(QString("key-%1-%2").arg(++count, 3, 10, QChar('0')).arg(QString::fromLatin1(name)), image);
        while (keys.size() > kKeys)
            keys.removeFirst();
    }
};

// Pixels that differ between the titles of two screens, at the top left,
// clear of a menu.
int JobTitleDiffering(const QImage& a, const QImage& b)
{
    const QRect title(0, 0, 150, 18);
    return RunPixelsDiffering(a.copy(title), b.copy(title));
}

// The run's screen over one VNC connection: keys sent one at a time, each
// once the screen showed the one before.
class JobScreen {
public:
    // The trail gets the screen after each key, and the last one when the
    // screen ends (also at a failed assertion).
    JobScreen(RunScript& run, quint16 port, JobTrail& trail)
        : m_run(run)
        , m_port(port)
        , m_trail(trail)
    {
    }
    ~JobScreen() { m_trail.last = m_client.Image(); }
    JobScreen(const JobScreen&) = delete;
    JobScreen& operator=(const JobScreen&) = delete;

    bool Connect()
    {
        return m_client.Connect(m_port, kRunScreenMs) && m_client.ReadFrame(kRunScreenMs);
    }
    QImage Image() const { return m_client.Image(); }

    // Reads changes until the screen holds the condition; false at the
    // time-out.
    bool Until(const std::function<bool(const QImage&)>& condition, int timeoutMs)
    {
        const RunClock::time_point deadline = RunClock::now() + std::chrono::milliseconds(timeoutMs);
        while (!condition(m_client.Image())) {
            if (RunRemainingMs(deadline) == 0 || !m_client.ReadChange(RunRemainingMs(deadline)))
                return condition(m_client.Image());
        }
        return true;
    }
    // Reads changes until no new picture came for a moment; a screen that
    // keeps changing (a measurement) settles after a while. The connection
    // lasts the whole job: a new one only where it failed.
    void Settle()
    {
        RunSettle(m_client, kJobQuietMs, kJobSettleMs);
        if (!m_client.Connected())
            Connect();
    }
    // A key, then the screen it changed once it is still again.
    bool Key(const QByteArray& name)
    {
        const bool changed = Press(name);
        Settle();
        Shot(name);
        return changed;
    }
    // A key on a live screen, whose next step the test waits for by other
    // means: true once the screen changed, without waiting for it to stand
    // still.
    bool Press(const QByteArray& name)
    {
        const QImage before = m_client.Image();
        if (!m_run.Send(name))
            return false;
        return Until([&](const QImage& image) { return image != before; }, kJobKeyMs);
    }
    // The screen after a key, for the trail; with K4_JOB_SHOTS set, it also
    // goes into that folder.
    void Shot(const QByteArray& name)
    {
        m_trail.Add(name, m_client.Image());
        const QString folder = qEnvironmentVariable("K4_JOB_SHOTS");
        if (!folder.isEmpty())
            m_client.Image().save(QString("%1/%2-%3.png")
                                      .arg(folder)
                                      .arg(++m_shots, 3, 10, QChar('0'))
                                      .arg(QString::fromLatin1(name)));
    }
    // A key that opens something over the screen (a menu, an editor): the
    // screen is waited on until, settled, its picture above the status bar
    // differs by a popup's worth of pixels from each of the pictures before
    // it. A key sent earlier would reach the screen below: under load the
    // program can pause between closing one popup and opening the next.
    bool KeyOpening(const QByteArray& name, const QList<QImage>& before)
    {
        const auto opened = [&](const QImage& image) {
            for (const QImage& old : before)
                if (JobMainDiffering(image, old) < kJobPopupPixels)
                    return false;
            return true;
        };
        if (!m_run.Send(name))
            return false;
        const RunClock::time_point deadline = RunClock::now() + std::chrono::milliseconds(kJobKeyMs);
        while (RunRemainingMs(deadline) > 0) {
            if (Until(opened, RunRemainingMs(deadline))) {
                Settle();
                if (opened(m_client.Image())) {
                    Shot(name);
                    return true;
                }
            }
        }
        ADD_FAILURE() << "nothing opened on " << name.constData() << " " << m_client.Error().toStdString();
        return false;
    }
    // A key that goes to another screen: the screen is waited on until its
    // title changed, then until it stands still. A live screen changes
    // without the key, and one that ends a measurement first ("Measuring,
    // please wait") takes a while: a key sent before the new screen showed
    // would reach the one before. The title must also differ from the
    // `others` (the screen below a menu, which shows again as it closes).
    bool KeySwitching(const QByteArray& name, QList<QImage> others = {})
    {
        others << m_client.Image();
        if (!m_run.Send(name))
            return false;
        const auto switched = [&](const QImage& image) {
            for (const QImage& old : others)
                if (JobTitleDiffering(image, old) < kJobTitlePixels)
                    return false;
            return true;
        };
        if (!Until(switched, kJobKeyMs)) {
            ADD_FAILURE() << "no other screen on " << name.constData() << " " << m_client.Error().toStdString();
            return false;
        }
        Settle();
        Shot(name);
        return true;
    }
    // Each key of a line such as "1 5 0 enter".
    bool Keys(const QByteArray& names)
    {
        for (const QByteArray& name : names.split(' ')) {
            if (!Key(name)) {
                ADD_FAILURE() << "the screen did not change on " << name.constData() << " of " << names.constData()
                              << " " << m_client.Error().toStdString();
                return false;
            }
        }
        return true;
    }

private:
    RunScript& m_run;
    quint16 m_port;
    JobTrail& m_trail;
    k4test::RfbClient m_client;
    int m_shots = 0;
};

// The sweep's covered sector of the measurement screen's dial: its green
// and the dark ticks of the readings drawn over it.
int JobSweptPixels(const QImage& image)
{
    int count = 0;
    for (int y = 68; y < 198; ++y)
        for (int x = 147; x < 277; ++x) {
            const QColor c(image.pixel(x, y));
            count += (c.green() > 230 && c.red() < 190 && c.blue() < 190) || c.lightness() < 80;
        }
    return count;
}

// The red of the dial that asks for a turn into a marked range.
int JobTurnDialPixels(const QImage& image)
{
    int count = 0;
    for (int y = 60; y < 200; ++y)
        for (int x = 100; x < 240; ++x) {
            const QColor c(image.pixel(x, y));
            count += c.red() > 220 && c.green() < 150 && c.blue() < 150;
        }
    return count;
}

// The live move's values of the coupling above the machines, coloured by
// their tolerance; the "---" shown without readings are black.
int JobMoveValuePixels(const QImage& image)
{
    int count = 0;
    for (const QRect& field : { QRect(30, 22, 105, 20), QRect(185, 22, 115, 20) })
        for (int y = field.top(); y <= field.bottom(); ++y)
            for (int x = field.left(); x <= field.right(); ++x) {
                const QColor c(image.pixel(x, y));
                count += c.hsvSaturation() > 150 && c.value() > 120;
            }
    return count;
}

// The averaged readings the Brixel sensor has given to a take that is over:
// "apoint" requests that a later poll ("point") follows, so the answer has
// gone to the program.
int JobAveragedReadingsTaken(const QString& requestsLog)
{
    int taken = 0;
    int pending = 0;
    for (const QByteArray& line : k4test::ReadFile(requestsLog).split('\n')) {
        if (line.startsWith("brixel apoint"))
            ++pending;
        else if (line == "brixel point") {
            taken += pending;
            pending = 0;
        }
    }
    return taken;
}

// Waits until the sensor has given that many averaged readings: a soft-foot
// Enter sent while the program still waits for the reading of the one before
// is answered with "please wait" and takes nothing.
bool JobWaitForAveragedReadings(const QString& requestsLog, int count, int timeoutMs)
{
    QFileSystemWatcher watcher({ requestsLog });
    QEventLoop loop;
    QTimer timeout;
    timeout.setSingleShot(true);
    QObject::connect(&timeout, &QTimer::timeout, &loop, &QEventLoop::quit);
    QObject::connect(&watcher, &QFileSystemWatcher::fileChanged, &loop, [&] {
        if (JobAveragedReadingsTaken(requestsLog) >= count)
            loop.quit();
    });
    if (JobAveragedReadingsTaken(requestsLog) >= count)
        return true;
    timeout.start(timeoutMs);
    loop.exec();
    return JobAveragedReadingsTaken(requestsLog) >= count;
}

// A text editor open over the screen: its line is a white band across it,
// where the file list's rows and the screens below are grey. The editor
// drops key records that came while it opened, so a name is typed only once
// it shows.
bool JobTextEditorShown(const QImage& image)
{
    int whiteRows = 0;
    for (int y = 22; y < 221; ++y) {
        bool white = true;
        for (int x = 20; x < 300 && white; ++x) {
            const QColor c(image.pixel(x, y));
            white = c.red() >= 250 && c.green() >= 250 && c.blue() >= 250;
        }
        whiteRows += white;
    }
    return whiteRows >= 15;
}

// A question box over the screen's middle: its pale yellow on most of it.
bool JobQuestionShown(const QImage& image)
{
    const QRect middle(40, 40, 240, 120);
    const QColor box(RunCommonestColour(image, middle));
    return box.red() > 230 && box.green() > 230 && box.blue() < 225
        && RunPixelsOtherThan(image, middle, box.rgb()) < middle.width() * middle.height() / 2;
}

// Waits until the folder holds a file whose name matches.
QStringList JobWaitForFiles(const QString& folder, const QString& pattern, int timeoutMs)
{
    QDir().mkpath(folder);
    QFileSystemWatcher watcher({ folder });
    QEventLoop loop;
    QTimer timeout;
    timeout.setSingleShot(true);
    QObject::connect(&timeout, &QTimer::timeout, &loop, &QEventLoop::quit);
    const auto found = [&] { return QDir(folder).entryList({ pattern }, QDir::Files, QDir::Name); };
    QObject::connect(&watcher, &QFileSystemWatcher::directoryChanged, &loop, [&] {
        if (!found().isEmpty())
            loop.quit();
    });
    if (found().isEmpty()) {
        timeout.start(timeoutMs);
        loop.exec();
    }
    return found();
}

QString JobPdfText(const QString& pdf)
{
    QProcess tool;
    tool.start("pdftotext", { "-layout", pdf, "-" });
    if (!tool.waitForFinished(kRunQuitMs))
        return QString();
    return QString::fromUtf8(tool.readAllStandardOutput());
}

// A failure keeps the screens of the last keys, the last screen the test saw,
// the screen as it stands then and the run's files in a folder of the build,
// which every failure's message names.
class ShaftJobTest : public RunScriptTest {
protected:
    void SetUp() override
    {
        m_kept = RunKeptFolder();
        m_keptTrace.emplace(__FILE__, __LINE__,
            "on a failure the last screen and the run's files are kept in " + m_kept.toStdString());
        RunScriptTest::SetUp();
    }
    void TearDown() override
    {
        if (HasFailure()) {
            RunScript& run = m_againStarted ? m_again : m_run;
            const QImage now = run.Running() ? RunScreenNow(m_port, k4test::ScaledLimitMs(10000)) : QImage();
            QList<QPair<QString, QImage>> screens = m_trail.keys;
            screens << qMakePair(QString("last"), m_trail.last) << qMakePair(QString("now"), now);
            EXPECT_TRUE(RunKeep(m_kept, m_runDir, screens, run.Diagnosis()))
                << "could not keep the failed run in " << m_kept.toStdString();
        }
        m_keptTrace.reset();
        RunScriptTest::TearDown();
    }

    QString m_kept;
    std::optional<testing::ScopedTrace> m_keptTrace;
    JobTrail m_trail;
    // The second start of the job.
    RunScript m_again;
    bool m_againStarted = false;
};

TEST_F(ShaftJobTest, ATrainIsMeasuredSavedResumedAndReportedAsPdf)
{
    const QString data = m_runDir + "/root/data";
    const QString documents = data + "/userfiles/datafiles";
    StartVncRun({ "shaft", "--sensor", "brixel", "--fresh" });
    // The program runs as the plain edition of the instrument (its version
    // has no mark of an unknown one).
    for (const auto& entry : m_run.Pids()) {
        if (entry.second == "k4shaftalignment") {
            const QList<QByteArray> environment
                = k4test::ReadFile(QString("/proc/%1/environ").arg(entry.first)).split('\0');
            EXPECT_TRUE(environment.contains("DodEziraz_TypeOfDevice=LUMOVEX Dezed"));
        }
    }
    {
        JobScreen screen(m_run, m_port, m_trail);
        ASSERT_TRUE(screen.Connect());
        ASSERT_TRUE(screen.Until(RunShowsAScreen, kRunScreenMs));
        screen.Settle();

        // The first coupling's sensor distances, then the second machine's
        // feet (the diameter between them stays).
        ASSERT_TRUE(screen.Keys("1 5 0 enter 1 0 0 enter down 2 0 0 enter 4 0 0 enter"));
        // A third machine; its coupling's sensor distances and the feet.
        ASSERT_TRUE(screen.KeyOpening("menu", { screen.Image() }));
        ASSERT_TRUE(screen.Keys("5 down 1 5 0 enter 1 0 0 enter down down 6 0 0 enter 2 0 0 enter 4 0 0 enter"));

        // A sweep of the second coupling on the turning shaft, ended with
        // Enter once it covers more than half a turn.
        ASSERT_TRUE(screen.KeySwitching("f2"));
        EXPECT_TRUE(screen.Until([](const QImage& image) { return JobSweptPixels(image) > 6000; }, kJobSweepMs))
            << JobSweptPixels(screen.Image());
        ASSERT_TRUE(screen.Key("enter"));
        // The results, once the sweep's last readings are in.
        ASSERT_TRUE(screen.KeySwitching("f3"));

        // Soft foot of the third machine on the shaft held still in a
        // marked range: each foot measured with two Enters.
        // The running sensor asks for a turn into a marked range (its
        // dial); the shaft held there takes the dial away.
        ASSERT_TRUE(screen.KeySwitching("f1"));
        const QImage train = screen.Image();
        ASSERT_TRUE(screen.KeyOpening("menu", { train }));
        ASSERT_TRUE(screen.KeySwitching("3", { train }));
        ASSERT_TRUE(screen.Until([](const QImage& image) { return JobTurnDialPixels(image) > 3000; }, kRunScreenMs));
        ASSERT_TRUE(m_run.Send("shaft at 90"));
        ASSERT_TRUE(RunWaitForFileText(m_run.RunFile("k4runsim.log"), "shaft held at 90.0", kRunQuitMs));
        ASSERT_TRUE(screen.Until([](const QImage& image) { return JobTurnDialPixels(image) < 100; }, kRunScreenMs));
        screen.Settle();
        // The first Enter of a foot takes two averaged readings (the first
        // starts the foot), the second one; each Enter waits for them. The
        // live screen never stands still: the readings pace the keys.
        const QString requests = m_run.RunFile("sensor.log");
        for (int foot = 0; foot < 4; ++foot) {
            SCOPED_TRACE(foot);
            const int taken = JobAveragedReadingsTaken(requests);
            ASSERT_TRUE(screen.Press("enter"));
            ASSERT_TRUE(JobWaitForAveragedReadings(requests, taken + 2, kRunScreenMs))
                << k4test::ReadFile(requests).right(1000).constData();
            ASSERT_TRUE(screen.Press("enter"));
            ASSERT_TRUE(JobWaitForAveragedReadings(requests, taken + 3, kRunScreenMs))
                << k4test::ReadFile(requests).right(1000).constData();
            screen.Shot("foot");
        }
        screen.Settle();
        // A live move of the second machine from its coupling's results:
        // the machine, then the shaft turned into a marked range, then the
        // direction; live values come from the held shaft's wandering
        // readings until Enter stops the move.
        ASSERT_TRUE(screen.KeySwitching("f1"));
        ASSERT_TRUE(screen.KeySwitching("f3"));
        ASSERT_TRUE(screen.KeyOpening("menu", { screen.Image() }));
        ASSERT_TRUE(screen.Key("2"));
        ASSERT_TRUE(screen.Until(JobQuestionShown, kRunScreenMs));
        ASSERT_TRUE(screen.Key("enter"));
        ASSERT_TRUE(screen.Until([](const QImage& image) { return JobTurnDialPixels(image) > 3000; }, kRunScreenMs));
        ASSERT_TRUE(m_run.Send("shaft at 45"));
        ASSERT_TRUE(RunWaitForFileText(m_run.RunFile("k4runsim.log"), "shaft held at 45.0", kRunQuitMs));
        ASSERT_TRUE(screen.Until(JobQuestionShown, kRunScreenMs));
        ASSERT_TRUE(screen.Key("enter"));
        EXPECT_TRUE(screen.Until([](const QImage& image) { return JobMoveValuePixels(image) > 100; }, kRunScreenMs))
            << JobMoveValuePixels(screen.Image());
        screen.Shot("live");
        ASSERT_TRUE(screen.Key("enter"));
        ASSERT_TRUE(screen.Until(JobQuestionShown, kRunScreenMs));
        ASSERT_TRUE(screen.Key("enter"));
        // Back on the dimensions screen.
        ASSERT_TRUE(screen.KeySwitching("f1"));

        // Saved as "GA" (the keypad's letters), each key sent once what it
        // goes to is open: the file menu, then the name editor, which opens
        // a moment after the file window.
        const QImage dimensions = screen.Image();
        ASSERT_TRUE(screen.KeyOpening("long-menu", { dimensions }));
        ASSERT_TRUE(screen.KeyOpening("2", { dimensions, screen.Image() }));
        ASSERT_TRUE(screen.Until(JobTextEditorShown, kRunScreenMs));
        screen.Settle();
        ASSERT_TRUE(screen.Keys("4 2 enter"));
        EXPECT_EQ(JobWaitForFiles(documents, "GA.7sd", kRunScreenMs), QStringList { "GA.7sd" });
        // The last change, after the save and no measurement: a fourth
        // machine, which only the automatic backup written on quit keeps.
        ASSERT_TRUE(screen.Until(RunShowsAScreen, kRunScreenMs));
        screen.Settle();
        ASSERT_TRUE(screen.KeyOpening("menu", { screen.Image() }));
        ASSERT_TRUE(screen.Key("5"));
    }
    QuitAndExpectAllEnded();
    // Quit ended the program as the instrument does: switched off after the
    // automatic backup.
    EXPECT_TRUE(k4test::ReadFile(m_run.RunFile("stub.log")).contains("poweroff"));
    // The document holds the three machines' names (UTF-16 in the file).
    const auto utf16 = [](const char* name) {
        QByteArray text;
        for (const QChar c : QString::fromLatin1(name))
            text += QByteArray(1, '\0') + char(c.unicode());
        return text;
    };
    const QByteArray saved = k4test::ReadFile(documents + "/GA.7sd");
    for (const char* name : { "Motor A", "Fan B", "Machine C" })
        EXPECT_TRUE(saved.contains(utf16(name))) << name;
    EXPECT_FALSE(saved.contains(utf16("Machine D")));

    // A new start: the document resumed, the full report written as a PDF
    // file with the printer set to "PDF file" and no stick.
    m_run.End();
    m_againStarted = true;
    ASSERT_TRUE(m_again.StartVnc({ "shaft", "--sensor", "brixel" }, m_runDir, &m_port, kRunStartMs))
        << m_again.Diagnosis();
    {
        JobScreen screen(m_again, m_port, m_trail);
        ASSERT_TRUE(screen.Connect());
        ASSERT_TRUE(screen.Until(RunShowsAScreen, kRunScreenMs));
        screen.Settle();
        const QImage first = screen.Image();
        ASSERT_TRUE(screen.KeyOpening("long-menu", { first }));
        // The backup holds changes that GA has not: continue with them.
        ASSERT_TRUE(screen.Key("4"));
        ASSERT_TRUE(screen.Until(JobQuestionShown, kRunScreenMs));
        ASSERT_TRUE(screen.Key("enter"));
        // The resumed train shown, the report is opened from the file menu:
        // keys sent while the document loads would be lost.
        ASSERT_TRUE(screen.Until(
            [](const QImage& image) { return RunShowsAScreen(image) && !JobQuestionShown(image); }, kRunScreenMs));
        screen.Settle();
        ASSERT_TRUE(screen.KeyOpening("long-menu", { screen.Image() }));
        // No printer yet: the question leads to the printer settings.
        ASSERT_TRUE(screen.Keys("6 enter"));
        ASSERT_TRUE(screen.Until(JobQuestionShown, kRunScreenMs));
        ASSERT_TRUE(screen.Keys("enter enter enter back"));
        // The full report without a stick: the question given up (Cancel)
        // ends with the box that says nothing was written.
        ASSERT_TRUE(screen.Key("enter"));
        ASSERT_TRUE(screen.Until(JobQuestionShown, kRunScreenMs));
        screen.Settle();
        const QImage question = screen.Image();
        ASSERT_TRUE(screen.Key("down"));
        ASSERT_TRUE(screen.Press("enter"));
        EXPECT_TRUE(screen.Until(
            [&](const QImage& image) {
                return JobQuestionShown(image) && JobMainDiffering(image, question) > 1000;
            },
            kRunScreenMs))
            << "no word after the stick question was given up";
        screen.Settle();
        ASSERT_TRUE(screen.Key("enter"));
        EXPECT_TRUE(QDir(documents).entryList({ "*.pdf" }, QDir::Files).isEmpty());
        // Again; the question offers the user folder (Yes).
        ASSERT_TRUE(screen.Key("enter"));
        ASSERT_TRUE(screen.Until(JobQuestionShown, kRunScreenMs));
        ASSERT_TRUE(screen.Keys("up enter"));
        const QStringList pdfs = JobWaitForFiles(documents, "*.pdf", kRunScreenMs);
        ASSERT_EQ(pdfs.size(), 1) << QDir(documents).entryList().join(", ").toStdString();
        // The program writes the report straight into the file, page by
        // page: it is read once its end mark is there.
        ASSERT_TRUE(RunWaitForFileText(documents + "/" + pdfs.first(), "%%EOF", kRunScreenMs));
        const QString text = JobPdfText(documents + "/" + pdfs.first());
        for (const char* expected :
            { "Motor A", "Fan B", "Machine C", "Machine D", "600 [mm]", "400 [mm]", "150 [mm]" })
            EXPECT_TRUE(text.contains(expected)) << expected << "\n" << text.toStdString();
        // The second coupling's measured results and the third machine's
        // soft foot.
        EXPECT_GE(text.count(QRegularExpression("-?\\d+\\.\\d\\d \\[mm\\]")), 4) << text.toStdString();
        EXPECT_TRUE(text.contains(QRegularExpression("Machine C\\s*:\\s*Soft foot"))) << text.toStdString();
    }
    ASSERT_TRUE(m_again.Send("quit"));
    EXPECT_EQ(m_again.WaitForExit(kRunQuitMs), 0) << m_again.Diagnosis();
}

} // namespace
