/*
 * Tests CJXHardwarePrinter against a sysroot, using no real printing system. They cover printer
 * settings in the "printer" ini file, printer names read from printcap and printers.conf, encoded
 * document names, and print runs that mount the memory stick for PDF output. HardwarePrinterTest
 * points CUPS_SERVER at a socket path inside the sysroot, so the client library finds either
 * nothing there or a PrinterTestRequestCatcher. The catcher records the raw IPP bytes of each
 * request. HardwarePrintRunTest adds the initialized hardware singleton, a key FIFO, a fixed
 * printing time and scripted mount answers. Its PrinterTestController registers itself as the
 * current file controller, and the printer reads the document name from it.
 */
#include "frame/app/CJXHardwarePrinter.h"
#include "hardware/CJXHardware.h"
#include "hardware/CJXHardwarePendrive.h"
#include "hardware/CJXHardwareUnit.h"
#include "frame/popups/CJXFileController.h"
#include "frame/tests/PendriveFixture.h"

#include <gtest/gtest.h>

#include <QDate>
#include <QDir>
#include <QFileInfo>
#include <QPainter>
#include <QProcess>
#include <QRegularExpression>
#include <QTime>

#include <atomic>
#include <memory>
#include <mutex>
#include <thread>

#include <cups/cups.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/un.h>

namespace {

// The document controller of a program, with the name of its current file.
class PrinterTestController : public CJXFileController {
public:
    // Registers this object as the instance, and the destructor clears it. Resetting the
    // controller in a test therefore leaves InitializePrinter with no controller, which returns
    // 99.
    PrinterTestController() { s_pInstance = this; }
    ~PrinterTestController() override { s_pInstance = nullptr; }
    // Fixed answers, so no real document is needed; the print-run tests only set m_strCurrentFile.
    bool CanOpenSave() override { return true; }
    int GetMaxFiles() override { return 10; }
    QString GetDataFileExtension() const override { return QStringLiteral("SHF"); }
    bool IsModified() override { return false; }
    bool LoadBusinessObject(const QString&) override { return false; }
    bool SaveBusinessObject(const QString&) override { return false; }
    bool LoadSampleBusinessObject() override { return false; }
    void SetCretionDateToNow() override { }
};

// Stands where the printing system listens: takes every request, records its
// bytes and closes without an answer.
class PrinterTestRequestCatcher {
public:
    // On any failure the constructor returns before starting the thread, so Listening() reports
    // false and the test stops at its ASSERT.
    explicit PrinterTestRequestCatcher(const QString& path)
    {
        // SOCK_CLOEXEC keeps the descriptor out of any program that a process of the test
        // executes.
        m_listener = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
        sockaddr_un address {};
        address.sun_family = AF_UNIX;
        const QByteArray name = QFile::encodeName(path);
        // The path must be shorter than sun_path. The zero-initialized address then supplies the
        // terminating NUL that memcpy does not copy.
        if (m_listener < 0 || size_t(name.size()) >= sizeof address.sun_path)
            return;
        memcpy(address.sun_path, name.constData(), size_t(name.size()));
        if (bind(m_listener, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0
            || listen(m_listener, 4) != 0)
            return;
        // The thread starts only after bind and listen have both succeeded.
        m_thread = std::thread([this] { Run(); });
    }
    ~PrinterTestRequestCatcher()
    {
        // Run polls the listener with a 20 ms timeout, so it sees the flag soon after. The thread
        // is joined before the listener is closed, so it never polls a closed descriptor.
        m_stop = true;
        if (m_thread.joinable())
            m_thread.join();
        if (m_listener >= 0)
            close(m_listener);
    }
    bool Listening() const { return m_thread.joinable(); }
    // The IPP operation of every request received.
    QList<int> Operations()
    {
        // Run appends to m_requests on its own thread, so readers take the same lock.
        std::lock_guard<std::mutex> lock(m_mutex);
        QList<int> operations;
        for (const QByteArray& request : m_requests) {
            // version (2), operation (2), request id (4), group tag, then
            // the first attribute: tag, name length (2), name.
            const int at = request.indexOf("attributes-charset");
            // The charset name sits 12 bytes into a request: 2 version, 2 operation, 4 id, 1 group
            // tag, 1 value tag and 2 length. For a request whose name starts at 12, the operation
            // bytes are at 2 and 3, that is at-10 and at-9. A missing name gives -1 and is
            // skipped.
            if (at >= 12)
                operations << (uint8_t(request[at - 10]) << 8 | uint8_t(request[at - 9]));
        }
        return operations;
    }
    // Every recorded request joined in arrival order, so a test can search them for a resource
    // path such as "/printers/lp2".
    QByteArray All()
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        QByteArray all;
        for (const QByteArray& request : m_requests)
            all += request;
        return all;
    }

private:
    void Run()
    {
        while (!m_stop) {
            pollfd listening { m_listener, POLLIN, 0 };
            // On a timeout or error the loop goes round again and checks m_stop.
            if (poll(&listening, 1, 20) != 1)
                continue;
            const int connection = accept(m_listener, nullptr, nullptr);
            if (connection < 0)
                continue;
            QByteArray request;
            // Until the client has said all it will say without an answer.
            for (;;) {
                pollfd reading { connection, POLLIN, 0 };
                // A 1.5 s silence, end of file or read error ends the request. Since no answer is
                // ever sent, the client may wait for one instead of closing.
                if (poll(&reading, 1, 1500) != 1)
                    break;
                char buffer[4096];
                const ssize_t got = read(connection, buffer, sizeof buffer);
                if (got <= 0)
                    break;
                request.append(buffer, int(got));
                // Once both operation attributes have arrived, the reader stops at once instead of
                // waiting out the 1.5 s poll.
                if (request.contains("attributes-charset") && request.contains("requesting-user-name"))
                    break;
            }
            // Recorded before the client sees the end of the connection.
            {
                std::lock_guard<std::mutex> lock(m_mutex);
                m_requests << request;
            }
            // Closing without an answer makes the client's call fail. That is why the job count in
            // the tests stays below 1.
            close(connection);
        }
    }

    // The value -1 means socket() failed; the destructor closes the listener only when it is
    // non-negative.
    int m_listener = -1;
    std::thread m_thread;
    // Written by the destructor and read by Run on the other thread, so it is atomic.
    std::atomic<bool> m_stop { false };
    // Guards m_requests between Run and the two readers.
    std::mutex m_mutex;
    QList<QByteArray> m_requests;
};

} // namespace

// The printing system is not there: its socket is a path in the sysroot.
class HardwarePrinterTest : public PendriveFixture {
protected:
    void SetUp() override
    {
        PendriveFixture::SetUp();
        ASSERT_TRUE(QDir().mkpath(k4test::SysPath("/etc")));
        ASSERT_TRUE(QDir().mkpath(k4test::SysPath("/run/cups")));
        // The old value and whether it was set at all are both kept, so TearDown can restore an
        // empty value separately from an unset one.
        m_savedServer = qgetenv("CUPS_SERVER");
        m_hadServer = qEnvironmentVariableIsSet("CUPS_SERVER");
        // Nothing listens at this path unless a test creates a catcher there.
        qputenv("CUPS_SERVER", QFile::encodeName(CupsSocket()));
        // The client library keeps the server it found first.
        cupsSetServer(nullptr);
    }
    void TearDown() override
    {
        // Restores the environment, then clears the library's cached server again, so later tests
        // do not keep the sysroot socket.
        if (m_hadServer)
            qputenv("CUPS_SERVER", m_savedServer);
        else
            qunsetenv("CUPS_SERVER");
        cupsSetServer(nullptr);
        PendriveFixture::TearDown();
    }
    static QString CupsSocket() { return k4test::SysPath("/run/cups/cups.sock"); }
    void WriteEtc(const char* name, const QByteArray& text)
    {
        ASSERT_TRUE(k4test::WriteFile(k4test::SysPath(QString("/etc/") + name), text));
    }
    // Clears found first, so each check sees whether GetDefaultPrinter itself set it.
    QString Default(CJXHardwarePrinter& printer, bool& found)
    {
        found = false;
        return printer.GetDefaultPrinter(found);
    }

private:
    QByteArray m_savedServer;
    bool m_hadServer = false;
};

// Save writes only changes. Without a file, nothing is created. With an unchanged file, the bytes
// are left exactly as written, including the unknown OTHER key. The third block never calls Save,
// yet its changes reach the file once the printer is destroyed.
TEST_F(HardwarePrinterTest, SettingsAreLoadedAndOnlyChangesSaved)
{
    {
        // Without a settings file: the defaults, and nothing written.
        CJXHardwarePrinter printer;
        CJXPrinter* current = printer.GetCurrentPrinter();
        ASSERT_NE(current, nullptr);
        EXPECT_EQ(current->printerName(), QString());
        EXPECT_EQ(current->pageLayout().pageSize().id(), QPageSize::A4);
        EXPECT_EQ(current->pageLayout().orientation(), QPageLayout::Portrait);
        EXPECT_EQ(current->colorMode(), QPrinter::GrayScale);
        EXPECT_FALSE(printer.m_bPdfOutput);
        EXPECT_TRUE(printer.GetPrintingTime().isNull());
        EXPECT_EQ(printer.GetNoDefaultPrinterName(), "---");
        printer.Save();
    }
    EXPECT_FALSE(QFileInfo::exists(FilePath("printer")));

    // As the assertions show, PAPER_SIZE 9 loads as A5, PAPER_ORIENTATION 1 as landscape and
    // COLOR_MODE 1 as color.
    const QByteArray stored = "[General]\nPRINTER_TYPE=lp2\nPAPER_SIZE=9\nPAPER_ORIENTATION=1\nCOLOR_MODE=1\n"
                              "PDF_PRINT=true\nOTHER=kept\n";
    WriteIni("printer", stored);
    {
        CJXHardwarePrinter printer;
        CJXPrinter* current = printer.GetCurrentPrinter();
        // Kept though no printing system knows the printer now.
        EXPECT_EQ(current->printerName(), "lp2");
        EXPECT_EQ(current->pageLayout().pageSize().id(), QPageSize::A5);
        EXPECT_EQ(current->pageLayout().orientation(), QPageLayout::Landscape);
        EXPECT_EQ(current->colorMode(), QPrinter::Color);
        EXPECT_TRUE(printer.m_bPdfOutput);
        printer.Save();
    }
    EXPECT_EQ(ReadIni("printer"), stored);

    {
        CJXHardwarePrinter printer;
        printer.GetCurrentPrinter()->setPrinterName("lp1");
        printer.GetCurrentPrinter()->setColorMode(QPrinter::GrayScale);
        printer.m_bPdfOutput = false;
    }
    // Read after the printer was destroyed. The changed keys hold the new values, while
    // PAPER_SIZE, PAPER_ORIENTATION and OTHER stay as stored.
    const auto reader = Reader("printer");
    EXPECT_EQ(reader->value("PRINTER_TYPE").toString(), "lp1");
    EXPECT_EQ(reader->value("PAPER_SIZE").toInt(), 9);
    EXPECT_EQ(reader->value("PAPER_ORIENTATION").toInt(), 1);
    EXPECT_EQ(reader->value("COLOR_MODE").toInt(), 0);
    EXPECT_FALSE(reader->value("PDF_PRINT").toBool());
    EXPECT_EQ(reader->value("OTHER").toString(), "kept");
}

// Out-of-range and non-numeric values give the same defaults as a missing file: A4, portrait,
// grayscale and no PDF.
TEST_F(HardwarePrinterTest, SettingsNoSizeCanMeanGiveTheDefaults)
{
    WriteIni("printer", "[General]\nPAPER_SIZE=-4\nPAPER_ORIENTATION=7\nCOLOR_MODE=x\n");
    CJXHardwarePrinter printer;
    EXPECT_EQ(printer.GetCurrentPrinter()->pageLayout().pageSize().id(), QPageSize::A4);
    EXPECT_EQ(printer.GetCurrentPrinter()->pageLayout().orientation(), QPageLayout::Portrait);
    EXPECT_EQ(printer.GetCurrentPrinter()->colorMode(), QPrinter::GrayScale);
    EXPECT_FALSE(printer.m_bPdfOutput);
}

// A name is the text before the first '|' or ':' of an entry's first line. "|lp1:" keeps its
// leading bar, while an empty name such as in ":only:" is dropped. A last entry without a newline
// still counts, and duplicates stay. A 3000-character line does not hide the lp2 entry after it,
// and a 1023-character name is kept whole.
TEST_F(HardwarePrinterTest, PrintcapGivesThePrinterNames)
{
    struct Case {
        QByteArray printcap;
        QStringList names;
    } cases[] = {
        { "# the printers\nlp|Remote printer:\\\n\t:rm=host:rp=queue:\n", { "lp" } },
        { "lp|alias|other:\\\n  :sd=/var/spool:\\\n  :lp=/dev/lp0:\nlp2:\n", { "lp", "lp2" } },
        // The pseudo-entry for all printers and entries without ':'.
        { "all:all=lp1,lp2:\nlp1:\nnocolon\nlp2 : all = x\nlp3|x:\n", { "lp1", "lp3" } },
        // An empty line ends an entry; a comment does not.
        { "lp1\n\n:rm=host:\n", {} },
        { "lp1\n# note\n:rm=host:\n", { "lp1" } },
        { "|lp1:\n:x:\n", { "|lp1" } },
        { ":only:\n", {} },
        { "lp1:", { "lp1" } },
        { "", {} },
        // Stray backslashes.
        { "\\\n\\\\\n\\:\\\n", { "\\" } },
        { "lp1:\nlp1:\n", { "lp1", "lp1" } },
        // A line longer than the reader's buffer is read in pieces.
        { "lp1:" + QByteArray(3000, 'x') + "\nlp2:\n", { "lp1", "lp2" } },
        { QByteArray(1023, 'y') + ":\n", { QString(1023, 'y') } },
    };
    // One printer serves every case, because each call rereads the file.
    CJXHardwarePrinter printer;
    for (const Case& c : cases) {
        WriteEtc("printcap", c.printcap);
        // On failure, the first 60 bytes of the case are printed.
        EXPECT_EQ(printer.GetAvaliablePrinters(), c.names) << c.printcap.left(60).constData();
    }
    // Appended to what the list holds.
    QStringList list { "first" };
    // ParsePrintcap appends to the given list; it does not clear it.
    printer.ParsePrintcap(list, k4test::SysPath("/etc/printcap"));
    EXPECT_EQ(list, QStringList({ "first", QString(1023, 'y') }));
    QFile::remove(k4test::SysPath("/etc/printcap"));
    // Without the file, the list is empty.
    EXPECT_TRUE(printer.GetAvaliablePrinters().isEmpty());
}

// A named printer comes before the use= value of a _default entry. The value ends at ',' or ':'
// and loses surrounding blanks, even after "==". Among several defaults, the last one with a use
// key counts. A 3000-character value is cut to 1024 - 1 - 13 = 1010 characters: a 1023-character
// read minus the 13 of "_default:use=".
TEST_F(HardwarePrinterTest, PrintersConfGivesTheDefaultPrinter)
{
    struct Case {
        QByteArray conf;
        QString name;
    } cases[] = {
        { "_default:use=lp2:\nlp1:bsdaddr=host,lp1:description=One:\nlp2:bsdaddr=host,lp2:\n", "lp1" },
        { "_default:use=lp2:\n", "lp2" },
        { "_default: use = lp2,lp3\n", "lp2" },
        { "_default|x:use==  lp4\n", "lp4" },
        { "# comment\n_all:use=lp1,lp2:\n_default:\\\n :use=lp5:\n", "lp5" },
        // The last default counts when no printer follows.
        { "_default:use=lp1:\n_default:use=lp2:\n", "lp2" },
        // A default entry without a use key gives no value.
        { "_default:description=none\n", QString() },
        { "_default:use=lp1:\n_default:\n", "lp1" },
        { "lp7|alias:\\\n :bsdaddr=h,q:\n", "lp7" },
        { "|lp1:x\nlp2:\n", "lp2" },
        { "noentry\n\n\\\n\\", QString() },
        { "", QString() },
        { "_default:use=" + QByteArray(3000, 'z') + "\n", QString(1024 - 1 - 13, 'z') },
        { QByteArray(5000, '\\'), QString() },
    };
    CJXHardwarePrinter printer;
    bool found = false;
    for (const Case& c : cases) {
        WriteEtc("printers.conf", c.conf);
        EXPECT_EQ(Default(printer, found), c.name) << c.conf.left(60).constData();
        // found is set for every existing file, even when no name comes out.
        EXPECT_TRUE(found);
    }
    QFile::remove(k4test::SysPath("/etc/printers.conf"));
    // Only a missing file leaves found false.
    EXPECT_EQ(Default(printer, found), QString());
    EXPECT_FALSE(found);

    // A printer of the settings, or PDF output, is taken without any file.
    printer.GetCurrentPrinter()->setPrinterName("lp9");
    // A printer name in the settings is used even with no printers.conf.
    EXPECT_EQ(Default(printer, found), "lp9");
    EXPECT_TRUE(found);
    WriteEtc("printers.conf", "lp1:\n");
    printer.m_bPdfOutput = true;
    // PDF output comes before the file's lp1 and gives "PDF file".
    EXPECT_EQ(Default(printer, found), "PDF file");
    EXPECT_TRUE(found);
}

// The name "---" from GetNoDefaultPrinterName counts as no printer and gives an empty string.
TEST_F(HardwarePrinterTest, DefaultPrinterIfAnyIsEmptyWithoutOne)
{
    CJXHardwarePrinter printer;
    struct Case {
        const char* conf; // null: no file
        QString name;
    } cases[] = {
        { nullptr, QString() },
        { "", QString() },
        { "_default:description=none\n", QString() },
        // The no-default name is no printer, whoever writes it.
        { "_default:use=---:\n", QString() },
        { "_default:use=lp2:\n", "lp2" },
    };
    for (const Case& c : cases) {
        if (c.conf)
            WriteEtc("printers.conf", c.conf);
        else
            QFile::remove(k4test::SysPath("/etc/printers.conf"));
        EXPECT_EQ(printer.GetDefaultPrinterIfAny(), c.name) << (c.conf ? c.conf : "no file");
    }
    QFile::remove(k4test::SysPath("/etc/printers.conf"));
    printer.GetCurrentPrinter()->setPrinterName("lp9");
    EXPECT_EQ(printer.GetDefaultPrinterIfAny(), "lp9");
    printer.m_bPdfOutput = true;
    EXPECT_EQ(printer.GetDefaultPrinterIfAny(), "PDF file");
}

// The folder and the extension go, dots become spaces, and each run of other non-alphanumeric
// characters becomes one space. Non-ASCII letters are replaced too, as in "Über groß". A name that
// leaves only separators gives a null string.
TEST_F(HardwarePrinterTest, DocumentNamesAreEncoded)
{
    CJXHardwarePrinter printer;
    const QPair<QString, QString> cases[] = {
        { "/data/Pump 3-a.SHF", "Pump 3 a" },
        { "Pump 3-a", "Pump 3 a" },
        { "/data/__x--y__.SHF", " x y " },
        { "/data/a.b.c.SHF", "a b c" },
        { "/data/Über groß.SHF", " ber gro " },
        { "/data/-+-.SHF", QString() },
        { "/data/.SHF", QString() },
        { "", QString() },
    };
    for (const auto& c : cases) {
        const QString encoded = printer.EncodeFileName(c.first);
        EXPECT_EQ(encoded, c.second) << c.first.toStdString();
        // The check tells a null result from an empty one.
        EXPECT_EQ(encoded.isNull(), c.second.isNull()) << c.first.toStdString();
    }
}

// A print run on the instrument: the hardware object with its memory stick.
class HardwarePrintRunTest : public HardwarePrinterTest {
protected:
    void SetUp() override
    {
        HardwarePrinterTest::SetUp();
        // Key events reach the hardware through this FIFO, whose write end the fixture keeps.
        keyWriter = MakeInputFifo("/dev/JXHardKeys");
        ASSERT_GE(keyWriter, 0);
        SetBattery(6000, 80, 0);
        ASSERT_TRUE(CJXHardware::GetInstance()->Initialize());
        CJXHardware::GetInstance()->SetJXEventTarget(&target);
        printer = std::make_unique<CJXHardwarePrinter>();
        // Zero waits, so print runs do not pause for USB power or between mount retries.
        printer->m_iUsbPowerWaitMs = 0;
        printer->m_iMountRetryWaitMs = 0;
        printer->m_bPdfOutput = true;
        // A fixed time makes report names end in "2008-05-21 14-03-05".
        printer->SetPrintingTime(QDateTime(QDate(2008, 5, 21), QTime(14, 3, 5)));
        // Mounting /dev/sda1 answers 0, meaning success; other tests give it EROFS.
        mounts.answers["/dev/sda1"] = 0;
        controller->m_strCurrentFile = k4test::SysPath("/data/Pump 3-a.SHF");
    }
    void TearDown() override
    {
        // The printer is destroyed first, then the hardware singleton and the FIFO writer.
        printer.reset();
        CJXSingleton<CJXHardware>::DestroyInstance();
        close(keyWriter);
        HardwarePrinterTest::TearDown();
    }
    CJXHardwarePendrive* Stick() { return CJXHardware::GetHardwarePendrive(); }
    // Reports are written in the directory of the last mount that the fixture recorded.
    QString ReportPath(const QString& name) const { return mounts.lastDirectory + "/" + name; }

    HardwareEventRecorder target;
    // A member initializer, so the controller is registered before SetUp runs.
    std::unique_ptr<PrinterTestController> controller = std::make_unique<PrinterTestController>();
    std::unique_ptr<CJXHardwarePrinter> printer;
    int keyWriter = -1;
};

// The name is the prefix (or "Report" when none is given), then the encoded document name, then
// the time, then ".pdf". The prefix "/ToleranceTable " loses its slash and trailing blank. A
// document name that is missing or encodes to nothing leaves out the middle part.
TEST_F(HardwarePrintRunTest, PdfReportIsNamedAfterTheDocumentAndTheTime)
{
    struct Case {
        QString current;
        QString prefix;
        QString name;
    } cases[] = {
        { k4test::SysPath("/data/Pump 3-a.SHF"), QString(), "Report Pump 3 a 2008-05-21 14-03-05.pdf" },
        { k4test::SysPath("/data/Pump 3-a.SHF"), "", "Report Pump 3 a 2008-05-21 14-03-05.pdf" },
        { k4test::SysPath("/data/Pump 3-a.SHF"), "/ToleranceTable ",
            "ToleranceTable Pump 3 a 2008-05-21 14-03-05.pdf" },
        { QString(), QString(), "Report 2008-05-21 14-03-05.pdf" },
        { "", QString(), "Report 2008-05-21 14-03-05.pdf" },
        { "/data/-+-.SHF", QString(), "Report 2008-05-21 14-03-05.pdf" },
    };
    // 4000000 bytes is the least free space that InitializePrinter accepts.
    mounts.anyFreeSpace = 4000000;
    for (const Case& c : cases) {
        controller->m_strCurrentFile = c.current;
        ASSERT_EQ(printer->InitializePrinter(c.prefix), 1) << c.name.toStdString();
        EXPECT_TRUE(Stick()->m_bMounted);
        EXPECT_EQ(printer->GetCurrentPrinter()->outputFileName(), ReportPath(c.name));
        EXPECT_EQ(printer->GetCurrentPrinter()->outputFormat(), QPrinter::PdfFormat);
        EXPECT_EQ(printer->GetCurrentPrinter()->resolution(), 170);
        mounts.calls.clear();
        printer->DeInitializePrinter();
        EXPECT_FALSE(Stick()->m_bMounted);
        // DeInitializePrinter issues three commands: sync first and the unmount of the
        // /tmp/pendrive folder last.
        ASSERT_EQ(mounts.calls.size(), 3);
        EXPECT_EQ(mounts.calls[0], "sync");
        EXPECT_TRUE(mounts.calls[2].startsWith("umount /tmp/pendrive"));
    }
}

// Each run makes exactly one pendrive* folder in the sysroot /tmp, and DeInitializePrinter removes
// it; 100 runs check that none piles up.
TEST_F(HardwarePrintRunTest, PrintRunsLeaveNoMountFolderBehind)
{
    mounts.anyFreeSpace = 4000000;
    const auto folders = [] { return QDir(k4test::SysPath("/tmp")).entryList({ "pendrive*" }, QDir::Dirs); };
    for (int run = 0; run < 100; ++run) {
        ASSERT_EQ(printer->InitializePrinter(QString()), 1) << run;
        ASSERT_EQ(folders().size(), 1) << run;
        printer->DeInitializePrinter();
    }
    EXPECT_TRUE(folders().isEmpty()) << folders().join(' ').toStdString();
}

TEST_F(HardwarePrintRunTest, StickProblemsGiveTheirResults)
{
    // A known output name, checked below to be untouched by failed runs.
    printer->GetCurrentPrinter()->setOutputFileName(k4test::SysPath("/before.pdf"));
    // Exactly the least space is enough.
    mounts.anyFreeSpace = 3999999;
    // One byte short of the minimum gives 3, and the stick is unmounted again.
    EXPECT_EQ(printer->InitializePrinter(QString()), 3);
    EXPECT_FALSE(Stick()->m_bMounted);
    EXPECT_TRUE(mounts.calls.last().startsWith("umount "));

    mounts.calls.clear();
    mounts.answers["/dev/sda1"] = EROFS;
    mounts.readOnlyAnswers["/dev/sda1"] = 0;
    // Read-write mounting fails with EROFS while read-only mounting works, which gives 4; the
    // stick is still unmounted.
    EXPECT_EQ(printer->InitializePrinter(QString()), 4);
    EXPECT_FALSE(Stick()->m_bMounted);
    EXPECT_TRUE(mounts.calls.last().startsWith("umount "));
    EXPECT_EQ(printer->GetCurrentPrinter()->outputFileName(), k4test::SysPath("/before.pdf"));

    // Mounting is tried twice.
    mounts.calls.clear();
    mounts.answers.clear();
    mounts.readOnlyAnswers.clear();
    // With no mount answers, mounting fails and the result is 2; six mount commands on /dev/sd
    // devices are issued in all.
    EXPECT_EQ(printer->InitializePrinter(QString()), 2);
    EXPECT_EQ(mounts.calls.filter("mount /dev/sd").size(), 6);
    EXPECT_FALSE(Stick()->m_bMounted);
    EXPECT_EQ(printer->GetCurrentPrinter()->outputFileName(), k4test::SysPath("/before.pdf"));

    // A stick that wraps a 32-bit count.
    mounts.answers["/dev/sda1"] = 0;
    // 4 << 30 = 4294967296, which is 0 when held in 32 bits, yet the run still succeeds.
    mounts.anyFreeSpace = qint64(4) << 30;
    EXPECT_EQ(printer->InitializePrinter(QString()), 1);
    printer->DeInitializePrinter();

    // No file controller, or no stick.
    mounts.calls.clear();
    controller.reset();
    // Without a controller or a hardware object the result is 99, and no mount command is issued.
    EXPECT_EQ(printer->InitializePrinter(QString()), 99);
    EXPECT_TRUE(mounts.calls.isEmpty());
    controller = std::make_unique<PrinterTestController>();
    CJXSingleton<CJXHardware>::DestroyInstance();
    EXPECT_EQ(printer->InitializePrinter(QString()), 99);
    EXPECT_TRUE(mounts.calls.isEmpty());
}

// The resolution is 195 dpi for A5 and 170 dpi for A4, Letter and A3, for both PDF and printer
// output. The run leaves the page size unchanged. Printer output sets no file name and issues no
// mount commands.
TEST_F(HardwarePrintRunTest, ResolutionFollowsThePageSize)
{
    mounts.anyFreeSpace = 5000000;
    for (const bool pdf : { true, false }) {
        printer->m_bPdfOutput = pdf;
        for (const auto id : { QPageSize::A5, QPageSize::A4, QPageSize::Letter, QPageSize::A3 }) {
            printer->GetCurrentPrinter()->setPageSize(QPageSize(id));
            ASSERT_EQ(printer->InitializePrinter(QString()), 1);
            EXPECT_EQ(printer->GetCurrentPrinter()->resolution(), id == QPageSize::A5 ? 195 : 170)
                << pdf << id;
            // The run leaves the settings as they were.
            EXPECT_EQ(printer->GetCurrentPrinter()->pageLayout().pageSize().id(), id);
            if (!pdf) {
                EXPECT_TRUE(printer->GetCurrentPrinter()->outputFileName().isEmpty());
            }
            printer->DeInitializePrinter();
        }
    }
    // Printer output does not touch the stick.
    printer->m_bPdfOutput = false;
    mounts.calls.clear();
    EXPECT_EQ(printer->InitializePrinter(QString()), 1);
    printer->DeInitializePrinter();
    EXPECT_TRUE(mounts.calls.isEmpty());
}

// Two pages on A5, checked with the external pdfinfo tool; the test fails if the tool is missing
// or takes over 30 s.
TEST_F(HardwarePrintRunTest, PdfRunWritesAFileThatAReaderOpens)
{
    mounts.anyFreeSpace = 5000000;
    printer->GetCurrentPrinter()->setPageSize(QPageSize(QPageSize::A5));
    ASSERT_EQ(printer->InitializePrinter(QString()), 1);
    const QString path = printer->GetCurrentPrinter()->outputFileName();
    {
        QPainter painter;
        ASSERT_TRUE(painter.begin(printer->GetCurrentPrinter()));
        painter.drawText(QPointF(50, 50), "Report");
        ASSERT_TRUE(printer->GetCurrentPrinter()->newPage());
        painter.drawLine(0, 0, 100, 100);
        painter.end();
    }
    printer->DeInitializePrinter();
    ASSERT_TRUE(QFileInfo::exists(path));

    QProcess reader;
    reader.start("pdfinfo", { path });
    ASSERT_TRUE(reader.waitForFinished(30000)) << "pdfinfo (poppler-utils) is needed";
    const QString info = QString::fromLatin1(reader.readAllStandardOutput());
    EXPECT_EQ(reader.exitCode(), 0) << reader.readAllStandardError().constData();
    // One newPage call gives two pages.
    EXPECT_TRUE(info.contains(QRegularExpression("Pages:\\s+2"))) << info.toStdString();
    EXPECT_TRUE(info.contains("A5")) << info.toStdString();
}

// With nothing at the socket, GetPrinterJobs returns whatever cupsGetJobs gives for the PDF
// default name. CancelAllJobs must not fail either.
TEST_F(HardwarePrintRunTest, JobQueriesMeetNoPrintingSystem)
{
    cups_job_t* jobs = nullptr;
    const int answer = cupsGetJobs(&jobs, "PDF file", 0, CUPS_WHICHJOBS_ACTIVE);
    cupsFreeJobs(answer, jobs);
    EXPECT_EQ(printer->GetPrinterJobs(), answer);
    printer->CancelAllJobs();

    // Without a default printer nobody is asked.
    printer->m_bPdfOutput = false;
    // With PDF off and no printer name there is no default, so the result is 0.
    EXPECT_EQ(printer->GetPrinterJobs(), 0);
}

TEST_F(HardwarePrintRunTest, JobQueriesAskForTheDefaultPrinter)
{
    // Created before any query, so each request of this test lands in it.
    PrinterTestRequestCatcher catcher(CupsSocket());
    ASSERT_TRUE(catcher.Listening());
    // The catcher never answers, so the job count stays below 1.
    EXPECT_LT(printer->GetPrinterJobs(), 1);
    // The resource path holds the default name with its blank encoded as "%20".
    EXPECT_TRUE(catcher.All().contains("/printers/PDF%20file")) << catcher.All().toStdString();
    printer->CancelAllJobs();
    const QList<int> operations = catcher.Operations();
    ASSERT_FALSE(operations.isEmpty());
    // Get-Jobs only: nothing was cancelled.
    for (const int operation : operations)
        EXPECT_EQ(operation, 0x000A);

    // The printer of the settings.
    printer->m_bPdfOutput = false;
    printer->GetCurrentPrinter()->setPrinterName("lp2");
    printer->GetPrinterJobs();
    EXPECT_TRUE(catcher.All().contains("/printers/lp2")) << catcher.All().toStdString();
}

TEST_F(HardwarePrintRunTest, RunBlocksThePortPowerOnEditionOne)
{
    mounts.anyFreeSpace = 5000000;
    // The lambda's return value says which step failed: 10 to 15, or 0 when all held.
    // PortPowerFollows tells whether a power change of the port took effect. A run blocks the
    // change; the block is released after a printer run, but after a PDF run it stays until the
    // stick is reported removed.
    const int code = OnEditionOne([this] {
        CJXHardwareUnit unit;
        // Printer output, no stick reported: released at the end of the run.
        printer->m_bPdfOutput = false;
        if (printer->InitializePrinter(QString()) != 1)
            return 10;
        unit.SetPortPower(CJXPort::PORT_RS232_1, false);
        if (PortPowerFollows(unit))
            return 11;
        unit.SetPortPower(CJXPort::PORT_RS232_1, false);
        printer->DeInitializePrinter();
        if (!PortPowerFollows(unit))
            return 12;
        // A stick reported present keeps the block.
        Stick()->SetPendriveRemovedState(false);
        printer->m_bPdfOutput = true;
        if (printer->InitializePrinter(QString()) != 1)
            return 13;
        printer->DeInitializePrinter();
        unit.SetPortPower(CJXPort::PORT_RS232_1, false);
        if (PortPowerFollows(unit))
            return 14;
        Stick()->SetPendriveRemovedState(true);
        if (!PortPowerFollows(unit))
            return 15;
        return 0;
    });
    EXPECT_EQ(code, 0);
}
