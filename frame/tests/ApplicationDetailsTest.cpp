/*
 * Tests the application-details popup: its placement and title, and the lines it fills from texts,
 * the microcontroller daemon, environment variables and a registered file store. It also covers
 * the version suffix for each edition and release state, a hidden key sequence that swaps in
 * diagnostic lines, and which keys close it. Stub inputs are set before the popup is constructed,
 * because the constructor already fills the microcontroller line and pushes a status message. A
 * local BytesFileController subclass fakes the file store. TearDown unregisters it and clears the
 * environment variables so no test sees another's.
 */
#include "frame/popups/CJXApplicationDetails.h"
#include "frame/tests/AppFixture.h"
#include "frame/tests/BytesFileController.h"
#include "frame/tests/KeyRecordingScreen.h"
#include "frame/widgets/CDSDisplayScheme.h"
#include "frame/widgets/CJXWidget.h"
#include "frame/widgets/CJXWidgetInterface.h"
#include "tests/support/ChildRun.h"
#include "tests/support/EnglishTexts.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QFileInfo>
#include <QImage>
#include <QLabel>
#include <QList>
#include <QPainter>
#include <QRect>
#include <QRegularExpression>
#include <QTimer>

#include <sys/sysinfo.h>

namespace {

// A document store of a given limit and number of files.
class DetailsTestFiles : public BytesFileController {
public:
    // The extension "dat" goes to the base class; max and count are only handed back, so any pair
    // can be tried, including a zero or negative limit and a count above the limit.
    DetailsTestFiles(int max, int count)
        : BytesFileController("dat")
        , m_iMax(max)
        , m_iCount(count)
    {
    }
    int GetMaxFiles() override { return m_iMax; }
    // Builds count entries named f0.dat, f1.dat and so on without touching the disk; a count of 0
    // gives an empty list.
    QList<QFileInfo> GetFiles() override
    {
        QList<QFileInfo> files;
        for (int i = 0; i < m_iCount; ++i)
            files << QFileInfo(QString("f%1.dat").arg(i));
        return files;
    }

private:
    int m_iMax;
    int m_iCount;
};

// Encodes value as four little-endian bytes, low byte first: 4711 is 0x00001267 and becomes 0x67,
// 0x12, 0x00, 0x00.
QByteArray DetailsTestWord(uint32_t value)
{
    QByteArray data(4, '\0');
    for (int i = 0; i < 4; ++i)
        data[i] = char((value >> (8 * i)) & 0xFF);
    return data;
}

} // namespace

class ApplicationDetailsTest : public AppFixture {
protected:
    void SetUp() override
    {
        AppFixture::SetUp();
        k4test::UseGeneratedData();
        // The display scheme is set up before the app is initialized; both are asserted so a
        // failed setup stops the test at once.
        ASSERT_TRUE(CDSDisplayScheme::InitScheme());
        ASSERT_TRUE(app->Initialize());
        Profile();
        UseTexts(true);
        screen.show();
    }
    void TearDown() override
    {
        // The DetailsTestFiles objects registered by tests are locals that are already destroyed
        // here, so the registration must not outlive the test.
        BytesFileController::Register(nullptr);
        qunsetenv("KTROSERIALNUMBER");
        qunsetenv("NET_IP_ADDR_ETH0");
        CDSDisplayScheme::RemoveScheme();
        AppFixture::TearDown();
    }
    // Maps the text ids the popup asks for to English strings. With withTitle, id 2389 gets
    // "WWWW"; without it the title text is absent, and PlaceAndTitle uses that difference to find
    // where the title is drawn.
    static void UseTexts(bool withTitle)
    {
        QMap<int, QString> texts { { 2361, "Details status" }, { 2362, "Name:" }, { 2363, "Version:" },
            { 2364, "Build:" }, { 2369, "Date:" }, { 2370, "MSP:" }, { 2365, "Serial:" }, { 2391, "Files:" },
            { 2392, "No limit" }, { 2393, "%1 of %2 (%3%)" }, { 9001, "Shaft alignment" } };
        if (withTitle)
            texts.insert(2389, "WWWW");
        k4test::UseEnglishTexts(texts);
    }
    // Runs the popup with `keys` posted to it one by one once it runs.
    void RunWithKeys(CJXApplicationDetails& details, const QList<int>& keys)
    {
        // keys is copied into the lambda and details is captured by reference. The zero-delay
        // timer fires only once events are processed, so the keys arrive after Show has started
        // the popup.
        QTimer::singleShot(0, [&details, keys] {
            for (int key : keys)
                CJXWidgetInterface::SendKeyEvent(&details, key, 0);
        });
        details.Show();
    }

    // The window below the popup: records the hard keys that reach it.
    KeyRecordingScreen screen { KeyRecordingScreen::HardKey };
};

TEST_F(ApplicationDetailsTest, PlaceAndTitle)
{
    CJXApplicationDetails details(&screen);
    // Fixed layout values: any change to the popup's layout shows up here.
    EXPECT_EQ(details.geometry(), QRect(2, 3, 318, 220));
    EXPECT_EQ(details.m_pLAppName->size(), QSize(135, 16));
    EXPECT_EQ(details.m_pLAppTotalEdit->size(), QSize(175, 16));
    EXPECT_EQ(CJXStatusBarWidget::GetInstance()->GetCurrentMessage(), QString("Details status"));

    // Renders the popup into a white image of the popup's own 318 by 220 size, so two renders can
    // be compared pixel by pixel.
    auto paint = [&details] {
        QImage image(318, 220, QImage::Format_ARGB32);
        image.fill(Qt::white);
        QPainter painter(&image);
        details.PaintWidget(painter, image.rect());
        return image;
    };
    const QImage titled = paint();
    // Dropping text 2389 removes only the title, so every pixel that changes belongs to it.
    UseTexts(false);
    const QImage plain = paint();
    QRect changed;
    for (int y = 0; y < titled.height(); ++y)
        for (int x = 0; x < titled.width(); ++x)
            if (titled.pixel(x, y) != plain.pixel(x, y))
                changed |= QRect(x, y, 1, 1);
    ASSERT_FALSE(changed.isEmpty());
    // The title starts at x 92 and stands on the baseline y 16.
    EXPECT_GE(changed.left(), 92);
    EXPECT_LE(changed.left(), 94);
    EXPECT_LT(changed.top(), 16);
    // The top may lie at most 12 pixels above the baseline, which bounds the glyph height.
    EXPECT_GE(changed.top(), 16 - 12);
    EXPECT_LE(changed.bottom(), 16);
}

TEST_F(ApplicationDetailsTest, LinesOfTheProfileApplicationAndDevice)
{
    // Twelve characters are set; the popup shows only the first eight, K4ABCDEF.
    qputenv("KTROSERIALNUMBER", "K4ABCDEFGHIJ");
    // The daemon answers request 0x0500 with the word 4711, which the constructor shows on the
    // microcontroller line.
    daemon.SetAnswerData(0x0500, DetailsTestWord(4711));
    DetailsTestFiles files(100, 25);
    BytesFileController::Register(&files);
    CJXApplicationDetails details(&screen);
    // Before an application is named only the captions and the
    // microcontroller's build are filled.
    EXPECT_EQ(details.m_pLAppName->text(), QString("Name:"));
    EXPECT_EQ(details.m_pLAppNameEdit->text(), QString("TextLabel"));
    EXPECT_EQ(details.m_pLMSPVerEdit->text(), QString("4711"));
    EXPECT_EQ(details.m_pLAppSNEdit->text(), QString("TextLabel"));

    QString name = "shaftalignment";
    details.SetApplication(name);
    EXPECT_EQ(details.m_pLAppNameEdit->text(), QString("Shaft alignment"));
    // No edition in this process: neither 0 nor 1.
    EXPECT_EQ(details.m_pLAppVerEdit->text(), QString("3.10 !"));
    EXPECT_EQ(details.m_pLAppBuildEdit->text(), QString("1"));
    EXPECT_EQ(details.m_pLAppDateEdit->text(), QString("2026-12-14"));
    EXPECT_EQ(details.m_pLAppSNEdit->text(), QString("K4ABCDEF"));
    // 25 files against a limit of 100 give 25.0 percent, written with one decimal.
    EXPECT_EQ(details.m_pLAppTotalEdit->text(), QString("25 of 100 (25.0%)"));
    EXPECT_EQ(details.m_pLAppExtra->text(), QString());
    EXPECT_EQ(details.m_pLAppExtraEdit->text(), QString());

    // A name outside the table: text 0 and no version.
    QString other = "frametest";
    details.SetApplication(other);
    EXPECT_EQ(details.m_pLAppNameEdit->text(), CITranslator::Str(0));
    EXPECT_EQ(details.m_pLAppVerEdit->text(), QString());
}

TEST_F(ApplicationDetailsTest, SilentMicrocontrollerLeavesItsLineEmpty)
{
    // A refusal fails at once, without the request's time-out.
    k4test::McuDaemonSimulator::Reply refusal;
    // The constructor fills the microcontroller line from this reply; a failed request leaves the
    // line as an empty string.
    refusal.id = k4test::McuDaemonSimulator::NAK;
    daemon.SetReply(0x0500, refusal);
    CJXApplicationDetails details(&screen);
    EXPECT_EQ(details.m_pLMSPVerEdit->text(), QString(""));
}

TEST_F(ApplicationDetailsTest, VersionByEditionAndReleaseState)
{
    // Suffixes traced from the table: the edition ending in Ex adds " EX" and no edition adds "
    // !". A state adds " BETA" or " PROTOTYPE" only when written in capitals; with both words BETA
    // is the one shown, and a lowercase "beta" adds nothing.
    const struct {
        const char* edition;
        const char* state;
        const char* version;
    } cases[] = {
        { "LUMOVEX Dezed", "release", "0.95" },
        { "LUMOVEX Dezed Ex", "release", "0.95 EX" },
        { nullptr, "release", "0.95 !" },
        { "LUMOVEX Dezed", "BETA PROTOTYPE", "0.95 BETA" },
        { "LUMOVEX Dezed Ex", "PROTOTYPE 2", "0.95 EX PROTOTYPE" },
        { "LUMOVEX Dezed", "beta", "0.95" },
    };
    for (const auto& c : cases) {
        // The edition is read once per process.
        const int code = k4test::RunInChild([&] {
            if (c.edition)
                qputenv("DodEziraz_TypeOfDevice", c.edition);
            app->releaseState = c.state;
            CJXApplicationDetails details(&screen);
            QString name = "flatness";
            details.SetApplication(name);
            return details.m_pLAppVerEdit->text() == QString(c.version) ? 0 : 1;
        });
        EXPECT_EQ(code, 0) << c.version;
    }
}

TEST_F(ApplicationDetailsTest, FileStoreUsage)
{
    // Percent with one decimal: 1 of 3 gives 33.3%. A limit of 0 means no limit, and a count above
    // the limit or a negative limit falls back to count/limit with no percent.
    const struct {
        int max, count;
        const char* text;
    } cases[] = {
        { 100, 25, "25 of 100 (25.0%)" },
        { 100, 0, "0 of 100 (0.0%)" },
        { 100, 100, "100 of 100 (100.0%)" },
        { 3, 1, "1 of 3 (33.3%)" },
        { 0, 4, "No limit" },
        { 100, 150, "150/100" },
        { -10, 5, "5/-10" },
    };
    CJXApplicationDetails details(&screen);
    // With no file store registered, the usage text is empty.
    EXPECT_EQ(details.GetFilesUsageText(), QString(""));
    for (const auto& c : cases) {
        DetailsTestFiles files(c.max, c.count);
        BytesFileController::Register(&files);
        EXPECT_EQ(details.GetFilesUsageText(), QString(c.text)) << c.count << "/" << c.max;
        // Unregistered before files goes out of scope at the end of the iteration.
        BytesFileController::Register(nullptr);
    }
}

TEST_F(ApplicationDetailsTest, HiddenSequenceShowsDiagnostics)
{
    qputenv("NET_IP_ADDR_ETH0", "10.0.0.7");
    const int minus = CJXWidgetInterface::WIDGET_KEY_NUMERIC_MINUS;
    const int point = CJXWidgetInterface::WIDGET_KEY_NUMERIC_POINT;
    // The sequence's key codes are pinned so the raw codes in the cases below keep their meaning
    // next to them.
    EXPECT_EQ(minus, 0x3019);
    EXPECT_EQ(point, 0x301A);
    // Only minus directly followed by point shows the diagnostics. A key before the pair does no
    // harm, but any key between them, a second minus or the reverse order leaves the normal lines.
    const struct {
        QList<int> keys;
        bool shown;
    } cases[] = {
        { { minus, point }, true },
        { { 0x3010, minus, point }, true },
        { { minus, 0x3000, point }, false },
        { { minus, 0x3027, point }, false },
        { { point, minus }, false },
        { { minus, minus, point }, false },
        { { minus, 0x3010, point }, false },
    };
    for (const auto& c : cases) {
        // A new popup for each case, so neither a shown state nor a half-typed sequence carries
        // over.
        CJXApplicationDetails details(&screen);
        QString name = "straightness";
        details.SetApplication(name);
        details.show();
        for (int key : c.keys)
            CJXWidgetInterface::SendKeyEvent(&details, key, 0);
        // Delivers the events the key handling posted, so the labels are updated before they are
        // checked.
        QCoreApplication::sendPostedEvents();
        EXPECT_EQ(details.m_pLMSPVer->text() == "IP Addr:", c.shown) << c.keys.size();
        if (!c.shown) {
            EXPECT_EQ(details.m_pLAppTotal->text(), QString("Files:"));
            continue;
        }
        EXPECT_EQ(details.m_pLMSPVerEdit->text(), QString("10.0.0.7"));
        struct sysinfo info;
        ASSERT_EQ(sysinfo(&info), 0);
        // 64 bits: on a machine with 4 GiB or more a 32-bit product differs.
        const quint64 total = quint64(info.totalram) * info.mem_unit;
        EXPECT_EQ(details.m_pLAppExtra->text(), QString("RAM Total:"));
        EXPECT_EQ(details.m_pLAppExtraEdit->text(), QString("%1 bytes").arg(total));
        EXPECT_EQ(details.m_pLAppTotal->text(), QString("RAM Free:"));
        // Free RAM must read as a byte count followed by a one-decimal percent, e.g. "123456
        // (12.3%)"; only its range is checked, since it changes while the test runs.
        const QRegularExpressionMatch free
            = QRegularExpression("^(\\d+) \\((\\d+\\.\\d)%\\)$").match(details.m_pLAppTotalEdit->text());
        ASSERT_TRUE(free.hasMatch()) << details.m_pLAppTotalEdit->text().toStdString();
        EXPECT_GT(free.captured(1).toULongLong(), 0u);
        EXPECT_LE(free.captured(1).toULongLong(), total);
        // Reading the settings again restores the normal lines.
        details.ReadSettings();
        EXPECT_EQ(details.m_pLMSPVer->text(), QString("MSP:"));
        EXPECT_EQ(details.m_pLAppExtraEdit->text(), QString());
    }
}

TEST_F(ApplicationDetailsTest, KeysThatCloseAndKeysThatGoOn)
{
    // Keys 0x3008, 0x3009 and 0x300E close the popup and are consumed; 0x300A, 0x300C and 0x300D
    // close it and are also passed on to the screen below.
    const struct {
        QList<int> keys;
        QList<int> below;
    } cases[] = {
        { { 0x3008 }, {} },
        { { 0x3009 }, {} },
        { { 0x300E }, {} },
        { { 0x300A }, { 0x300A } },
        { { 0x300C }, { 0x300C } },
        { { 0x300D }, { 0x300D } },
        // A key without a meaning is swallowed; Enter then closes.
        { { 0x3027, 0x3008 }, {} },
    };
    for (const auto& c : cases) {
        // screen is shared by all cases, so its record is cleared first.
        screen.hardKeys.clear();
        CJXApplicationDetails details(&screen);
        RunWithKeys(details, c.keys);
        // Runs the queued timer so the keys are actually sent.
        QApplication::processEvents();
        EXPECT_FALSE(details.IsModalWindowActive());
        EXPECT_EQ(screen.hardKeys, c.below) << c.keys.first();
        // The status message pushed by the constructor is gone again.
        EXPECT_NE(CJXStatusBarWidget::GetInstance()->GetCurrentMessage(), QString("Details status"));
    }
}
