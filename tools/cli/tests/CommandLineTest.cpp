// The project's own tools and simulators answer --help and -h with their
// usage, refuse an unknown option with the usage, and never take an argument
// that starts with '-' as a file or folder: each is run in an empty working
// folder, which must stay empty.

#include "tests/support/TestSupport.h"
#include "tests/support/ToolRun.h"
#include "tools/cli/CommandLine.h"

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QList>
#include <QString>
#include <QStringList>

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// One tool under test. The tests look for "usage: " followed by `name` in its output, so `name`
// must be what the tool itself prints there. Each inner list of `dashPaths` is one whole argument
// list for a single run.
struct CliTool {
    const char* name;
    const char* path;
    // A call whose file or folder argument starts with '-'; none: the tool
    // takes no file or folder.
    QList<QList<QByteArray>> dashPaths;
};

// The list is built once, on the first call. The fuzz_replay entry exists only when
// K4_CLI_FUZZ_REPLAY is defined, and then every loop below covers it as well. k4barewindow and
// k4bench have empty `dashPaths`, so the dash test runs nothing for them.
const QList<CliTool>& CliTools()
{
    static const QList<CliTool> tools = {
        { "k4pictures", K4_CLI_K4PICTURES, { { "-data" }, { "--sheet", "-sheets" }, { "--sheet", "sheets", "-data" } } },
        { "k4samples", K4_CLI_K4SAMPLES, { { "-samples" } } },
        { "k4texts", K4_CLI_K4TEXTS, { { "table.tsv", "english", "-out.lng" }, { "-table.tsv", "english", "out.lng" } } },
        { "pcclient", K4_CLI_PCCLIENT,
            { { "get", "/", "-fetched" }, { "screen", "-shot.png" }, { "put", "-notes.txt", "/data/notes.txt" },
                { "get", "/", "-5" } } },
        { "mcusim", K4_CLI_MCUSIM, { { "-link" }, { "--keys", "-keys" } } },
        { "k4runsim", K4_CLI_K4RUNSIM,
            { { "--sensor", "none", "--commands", "-commands.log", "--requests", "requests.log" } } },
        { "k4vncgrab", K4_CLI_K4VNCGRAB, { { "5900", "-shot.png" } } },
        { "k4barewindow", K4_CLI_K4BAREWINDOW, {} },
        { "k4bench", K4_CLI_K4BENCH, {} },
#ifdef K4_CLI_FUZZ_REPLAY
        { "fuzz_replay", K4_CLI_FUZZ_REPLAY, { { "model_load", "-inputs" } } },
#endif
    };
    return tools;
}

class CliToolTest : public testing::Test {
protected:
    // The working folder lies inside the sysroot and becomes the current folder. A relative name
    // that a tool started from here creates then lands where Left() looks. An ASSERT failure here
    // aborts the test before its body runs.
    void SetUp() override
    {
        m_previous = QDir::currentPath();
        m_work = k4test::Sysroot() + "/work";
        ASSERT_TRUE(QDir().mkpath(m_work));
        ASSERT_TRUE(QDir::setCurrent(m_work));
    }
    // Restores the folder even after a failed test. `m_work` itself is only emptied by Left().
    void TearDown() override { QDir::setCurrent(m_previous); }

    // What the call left in the working folder, removed for the next call.
    QStringList Left() const
    {
        // Hidden and system entries count as left behind too, so a stray ".lock" fails the test.
        // Only "." and ".." are skipped.
        QDir work(m_work);
        const QStringList left = work.entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
        // The folder is removed and made again, so each run starts empty and nothing one tool
        // leaves is blamed on the next.
        work.removeRecursively();
        QDir().mkpath(m_work);
        return left;
    }

    // The tool refuses the call with a non-zero exit and its usage, and
    // leaves nothing behind.
    void ExpectRefused(const CliTool& tool, const QList<QByteArray>& args) const
    {
        // Failures are labelled with the whole call, for example "k4texts table.tsv english
        // -out.lng".
        SCOPED_TRACE(std::string(tool.name) + " " + args.join(' ').toStdString());
        const k4test::ToolRun run = k4test::RunTool(tool.path, args);
        // An ASSERT here returns only from this helper, so the caller's loop goes on with the next
        // call. Any non-zero status passes, not just CommandLine::REFUSED. The usage is looked for
        // on standard error only.
        ASSERT_TRUE(run.exited);
        EXPECT_NE(run.status, 0);
        EXPECT_TRUE(run.err.contains("usage: " + QByteArray(tool.name))) << run.err.constData();
        const QStringList left = Left();
        EXPECT_TRUE(left.isEmpty()) << qPrintable(left.join(", "));
    }

    QString m_previous;
    QString m_work;
};

} // namespace

// Each tool is run once with "--help" and once with "-h". startsWith requires the usage to be the
// very first thing printed on standard output.
TEST_F(CliToolTest, HelpPrintsTheUsageOnStandardOutput)
{
    for (const CliTool& tool : CliTools()) {
        for (const char* help : { "--help", "-h" }) {
            SCOPED_TRACE(std::string(tool.name) + " " + help);
            const k4test::ToolRun run = k4test::RunTool(tool.path, { help });
            ASSERT_TRUE(run.exited);
            EXPECT_EQ(run.status, 0) << run.err.constData();
            EXPECT_TRUE(run.out.startsWith("usage: " + QByteArray(tool.name))) << run.out.constData();
            const QStringList left = Left();
            EXPECT_TRUE(left.isEmpty()) << qPrintable(left.join(", "));
        }
    }
}

// "-x" counts as an option even for a tool built with NEGATIVE_NUMBERS, because "x" is not a
// digit.
TEST_F(CliToolTest, AnUnknownOptionIsRefusedWithTheUsage)
{
    for (const CliTool& tool : CliTools()) {
        for (const QList<QByteArray>& args : QList<QList<QByteArray>> { { "--frobnicate" }, { "-x" } })
            ExpectRefused(tool, args);
    }
}

TEST_F(CliToolTest, AFileOrFolderStartingWithADashIsRefused)
{
    for (const CliTool& tool : CliTools()) {
        for (const QList<QByteArray>& args : tool.dashPaths)
            ExpectRefused(tool, args);
    }
}

#ifdef K4_CLI_FUZZ_REPLAY
// A file or folder to replay that is not there would replay nothing and
// pass: it is named, nothing is replayed, and the status is 1.
TEST_F(CliToolTest, FuzzReplayNamesInputsThatAreNotThere)
{
    // The input sits in the sysroot, outside the working folder, so Left() never reports it. It is
    // named by its absolute path.
    const QByteArray input = (k4test::Sysroot() + "/input.bin").toLocal8Bit();
    ASSERT_TRUE(k4test::WriteFile(QString::fromLocal8Bit(input), "abc"));
    struct Case {
        QList<QByteArray> args;
        int status;
        // What the error names; null when the call replays.
        const char* named;
    };
    // The trailing slash in "nosuchfolder/" must appear unchanged in the error. "/dev/null"
    // exists, but it is neither a regular file nor a folder. The last case is the only one
    // expected to replay anything.
    const QList<Case> cases = {
        { { "model_load", "nosuchfile" }, 1, "nosuchfile does not exist" },
        { { "model_load", "--seeds", "nosuchfolder/" }, 1, "nosuchfolder/ does not exist" },
        { { "model_load", input, "nosuchfile" }, 1, "nosuchfile does not exist" },
        { { "model_load", "/dev/null" }, 1, "/dev/null is no file or folder" },
        { { "model_load", input }, 0, nullptr },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.args.join(' ').toStdString());
        // QT_QPA_PLATFORM=offscreen lets the Qt program start without a display.
        const k4test::ToolRun run = k4test::RunTool(K4_CLI_FUZZ_REPLAY, c.args, { { "QT_QPA_PLATFORM", "offscreen" } });
        ASSERT_TRUE(run.exited);
        EXPECT_EQ(run.status, c.status) << run.err.constData();
        // When an error is expected, standard output must not mention replaying at all.
        if (c.named) {
            EXPECT_TRUE(run.err.contains(c.named)) << run.err.constData();
            EXPECT_FALSE(run.out.contains("replay")) << run.out.constData();
        } else {
            EXPECT_TRUE(run.out.contains("1 inputs replayed")) << run.out.constData();
        }
        const QStringList left = Left();
        EXPECT_TRUE(left.isEmpty()) << qPrintable(left.join(", "));
    }
}
#endif

// scripts/fuzz refuses a name in FUZZ_TARGETS that fuzz/ has no target of
// before it installs, configures or builds anything: the commands it would
// run are stand-ins here that note each call.
TEST_F(CliToolTest, TheFuzzScriptRefusesAnUnknownTargetBeforeItBuilds)
{
    // The stubs folder is put first on PATH. Each stub appends its own path and arguments to the
    // calls log, so an empty log shows that none of these commands ran.
    const QString stubs = k4test::Sysroot() + "/fuzz-stubs";
    const QString calls = k4test::Sysroot() + "/fuzz-calls.log";
    ASSERT_TRUE(QDir().mkpath(stubs));
    for (const char* command : { "apt-get", "sudo", "dpkg-query", "cmake", "ninja", "clang", "clang++" }) {
        const QString stub = stubs + "/" + command;
        ASSERT_TRUE(k4test::WriteFile(stub, "#!/bin/sh\necho \"$0 $*\" >>'" + calls.toLocal8Bit() + "'\n"));
        ASSERT_TRUE(QFile::setPermissions(stub, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));
    }
    const QString build = k4test::Sysroot() + "/build-fuzz";
    const QByteArray script = QByteArray(K4_SOURCE_DIR) + "/scripts/fuzz";
    // Two FUZZ_TARGETS values are tried: one wholly unknown, and one that adds the unknown name
    // after a real target. Both must be refused before anything runs.
    for (const QByteArray& targets : { QByteArray("nosuch"), QByteArray("model_load nosuch") }) {
        SCOPED_TRACE(targets.constData());
        const k4test::ToolRun run = k4test::RunTool(script.constData(), { "1" },
            { { "FUZZ_TARGETS", targets }, { "FUZZ_BUILD_DIR", build.toLocal8Bit() },
                { "PATH", stubs.toLocal8Bit() + ":" + qgetenv("PATH") } });
        ASSERT_TRUE(run.exited);
        EXPECT_EQ(run.status, 2);
        // The first line of standard error must name the script and the unknown target. The usage
        // must follow it on a later line.
        const QByteArray first = run.err.left(run.err.indexOf('\n'));
        EXPECT_TRUE(first.startsWith("scripts/fuzz: ") && first.contains("nosuch")) << run.err.constData();
        EXPECT_TRUE(run.err.contains("\nusage: scripts/fuzz")) << run.err.constData();
        EXPECT_TRUE(run.out.isEmpty()) << run.out.constData();
        EXPECT_EQ(k4test::ReadFile(calls), QByteArray());
        // The build folder must not have been created.
        EXPECT_FALSE(QFileInfo::exists(build));
        // The log is removed so the second value is judged only by its own calls.
        QFile::remove(calls);
    }
    const QStringList left = Left();
    EXPECT_TRUE(left.isEmpty()) << qPrintable(left.join(", "));
}

// The simulators that stand in for the instrument's peers never take this
// machine's own device paths: without a sysroot they refuse to start.
// (mcusim refuses as well, but is not run so here: one that did not would
// link this machine's /dev/ttyS2 until it is killed.)
TEST_F(CliToolTest, SimulatorsRefuseToStartWithoutASysroot)
{
    // Each pair holds a tool and the arguments of an otherwise ordinary call. K4_SYSROOT is set to
    // an empty string, so only the missing sysroot can cause the refusal.
    const QList<QPair<const char*, QList<QByteArray>>> calls = {
        { K4_CLI_PCCLIENT, { "gettime" } },
        { K4_CLI_K4RUNSIM, { "--sensor", "none", "--commands", "commands.log", "--requests", "requests.log" } },
    };
    for (const auto& call : calls) {
        SCOPED_TRACE(call.first);
        const k4test::ToolRun run = k4test::RunTool(call.first, call.second, { { "K4_SYSROOT", "" } });
        ASSERT_TRUE(run.exited);
        EXPECT_NE(run.status, 0);
        EXPECT_TRUE(run.err.contains("K4_SYSROOT is not set")) << run.err.constData();
        const QStringList left = Left();
        EXPECT_TRUE(left.isEmpty()) << qPrintable(left.join(", "));
    }
}

namespace {

// `what` becomes the test's name, so it holds only letters. `positional` and `keys` are compared
// only when `done` is false.
struct LineCase {
    const char* what;
    std::vector<const char*> args;
    k4cli::Numbers numbers;
    bool done;
    int status;
    std::vector<std::string> positional;
    std::string keys; // value of --keys, "" when not given
};

} // namespace

// One test per LineCase, run through the INSTANTIATE_TEST_SUITE_P list below.
class CommandLineTest : public testing::TestWithParam<LineCase> { };

TEST_P(CommandLineTest, ReadsOptionsValuesAndPositionalArguments)
{
    const LineCase& c = GetParam();
    // argv[0] is "tool", which has no slash, so the program name in a refusal is "tool" as well.
    // The const_cast is only needed for the char** parameter; CommandLine only reads its
    // arguments.
    std::vector<char*> argv { const_cast<char*>("tool") };
    for (const char* arg : c.args)
        argv.push_back(const_cast<char*>(arg));
    // The nullptr ends argv as in a real process but is not counted in argc.
    argv.push_back(nullptr);
    // CommandLine prints help and refusals straight to stdout and stderr from its constructor, so
    // both streams are captured around it.
    testing::internal::CaptureStdout();
    testing::internal::CaptureStderr();
    k4cli::CommandLine line(int(argv.size() - 1), argv.data(), "usage: tool [--keys FIFO] [--mains] [FILE]...\n",
        { { "--keys", k4cli::VALUE }, { "--mains" } }, c.numbers);
    const std::string out = testing::internal::GetCapturedStdout();
    const std::string err = testing::internal::GetCapturedStderr();

    EXPECT_EQ(line.Done(), c.done);
    if (c.done) {
        EXPECT_EQ(line.Status(), c.status);
        // Help on standard output, a refusal with its reason on standard error.
        EXPECT_EQ(out.rfind("usage: tool", 0) == 0, c.status == 0) << out;
        EXPECT_EQ(err.rfind("tool: ", 0) == 0 && err.find("usage: tool") != std::string::npos, c.status != 0)
            << err;
        // After help or a refusal, Positional() may hold what came before the stopping argument,
        // so it is not compared.
        return;
    }
    EXPECT_TRUE(out.empty() && err.empty()) << out << err;
    EXPECT_EQ(std::vector<std::string>(line.Positional().begin(), line.Positional().end()), c.positional);
    EXPECT_EQ(line.Value("--keys"), c.keys);
    // Has() is tied to a non-empty value; no case gives "--keys=" with an empty value.
    EXPECT_EQ(line.Has("--keys"), !c.keys.empty());
}

// HelpAnywhere stops at "--help", before "--bogus", so the status is 0, not 2. A lone "-" is an
// unknown option. In ValueIsAnOption, "--mains" is not taken as the value, so "--keys" needs one.
// With NEGATIVE_NUMBERS, "-5" is positional but "-5x" is an unknown option.
INSTANTIATE_TEST_SUITE_P(Calls, CommandLineTest,
    testing::Values(LineCase { "Plain", { "a", "b" }, k4cli::NO_NEGATIVE_NUMBERS, false, 0, { "a", "b" }, "" },
        LineCase { "ValueAfter", { "--keys", "fifo", "a" }, k4cli::NO_NEGATIVE_NUMBERS, false, 0, { "a" }, "fifo" },
        LineCase { "ValueJoined", { "a", "--keys=fifo" }, k4cli::NO_NEGATIVE_NUMBERS, false, 0, { "a" }, "fifo" },
        LineCase { "HelpAnywhere", { "a", "--help", "--bogus" }, k4cli::NO_NEGATIVE_NUMBERS, true, 0, {}, "" },
        LineCase { "ShortHelp", { "-h" }, k4cli::NO_NEGATIVE_NUMBERS, true, 0, {}, "" },
        LineCase { "Unknown", { "--bogus" }, k4cli::NO_NEGATIVE_NUMBERS, true, 2, {}, "" },
        LineCase { "DashFile", { "-file" }, k4cli::NO_NEGATIVE_NUMBERS, true, 2, {}, "" },
        LineCase { "LoneDash", { "-" }, k4cli::NO_NEGATIVE_NUMBERS, true, 2, {}, "" },
        LineCase { "ValueMissing", { "--keys" }, k4cli::NO_NEGATIVE_NUMBERS, true, 2, {}, "" },
        LineCase { "ValueIsAnOption", { "--keys", "--mains" }, k4cli::NO_NEGATIVE_NUMBERS, true, 2, {}, "" },
        LineCase { "FlagWithValue", { "--mains=1" }, k4cli::NO_NEGATIVE_NUMBERS, true, 2, {}, "" },
        LineCase { "GivenTwice", { "--mains", "--mains" }, k4cli::NO_NEGATIVE_NUMBERS, true, 2, {}, "" },
        LineCase { "NegativeNumberRefused", { "-5" }, k4cli::NO_NEGATIVE_NUMBERS, true, 2, {}, "" },
        LineCase { "NegativeNumberTaken", { "zone", "-5" }, k4cli::NEGATIVE_NUMBERS, false, 0, { "zone", "-5" }, "" },
        LineCase { "NegativeNumbersOnly", { "-5x" }, k4cli::NEGATIVE_NUMBERS, true, 2, {}, "" }),
    [](const testing::TestParamInfo<LineCase>& info) { return std::string(info.param.what); });

// Only the first character is checked, so "/data/-x" names a path while "-5" never does. Empty and
// null arguments name none.
TEST(CommandLinePaths, NoFileOrFolderStartsWithADash)
{
    EXPECT_TRUE(k4cli::CommandLine::NamesPath("notes.txt"));
    EXPECT_TRUE(k4cli::CommandLine::NamesPath("/data/-x"));
    EXPECT_FALSE(k4cli::CommandLine::NamesPath("-5"));
    EXPECT_FALSE(k4cli::CommandLine::NamesPath(""));
    EXPECT_FALSE(k4cli::CommandLine::NamesPath(nullptr));
}
