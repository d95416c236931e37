/*
 * Tests the printer settings screen: the printer or PDF row, paper size, orientation and colour.
 * SetUp points the printing system at a socket path in the sysroot, replaces the pending-job
 * counter with a stub, and drops the printer service. Each test then builds a new service from the
 * printcap, printers.conf and printer ini files it writes. Choose sends the key code 0x3008 to the
 * table and records and answers the list popup that opens. Changes reach the printer ini only when
 * the screen is left.
 */
#include "frame/app/CJXHardwarePrinter.h"
#include "frame/app/CJXWindowManager.h"
#include "frame/popups/CJXMenu.h"
#include "frame/settings/CJXMainPrinterSettings.h"
#include "frame/tests/SettingsScreenFixture.h"
#include "frame/widgets/CJXPropertiesTable.h"

#include <gtest/gtest.h>

#include <QByteArray>
#include <QDir>
#include <QLabel>
#include <QMutexLocker>
#include <QPageLayout>
#include <QPageSize>
#include <QTableWidgetItem>

#include <cups/cups.h>

namespace {

// The printer service of the process, made afresh for each test.
class PrinterSettingsService : public CJXHardwarePrinter {
public:
    // The instance pointer is deleted under the service's lock, so the next GetInstance builds a
    // new service that reads the current test's files.
    static void Drop()
    {
        QMutexLocker lock(&s_LockPrivate);
        delete s_pInstancePrivate;
        s_pInstancePrivate = nullptr;
    }
};

// Pending jobs as the test sets them, and the destination asked for.
int g_printerTestJobs = 0;
QByteArray g_printerTestDestination;
// This stands in for s_pfnActiveJobs. It records the destination asked for, with a null recorded
// as "<all>", and returns the count the test set.
int PrinterTestJobs(const char* destination)
{
    g_printerTestDestination = destination ? QByteArray(destination) : QByteArray("<all>");
    return g_printerTestJobs;
}

// A list popup as it ran, with the shortcuts of its options.
struct PrinterShownList {
    QStringList texts;
    // Shortcuts are kept as numbers; -1 stands for an entry with none.
    QList<int> shortcuts;
    QList<int> marked;
    // -2 differs from any index and from -1, so an unset highlight stands out.
    int highlighted = -2;
    bool ran = false;
};

} // namespace

// The printing system is a socket path in the sysroot where nothing
// listens, and its files are fixtures.
class MainPrinterSettingsTest : public SettingsScreenFixture {
protected:
    void SetUp() override
    {
        SettingsScreenFixture::SetUp();
        manager->frameworkIds = { CJXWindowManager::WINDOW_PRINTER_SETTINGS };
        QMap<int, QString> texts;
        // Every text number maps to "t<number>", so hints can be compared literally. 2032 keeps a
        // %1, which the menu fills with the job count.
        for (int number = 1; number < 10000; ++number)
            texts.insert(number, QString("t%1").arg(number));
        texts.insert(2032, "t2032 %1");
        k4test::UseEnglishTexts(texts);
        // The etc and run folders must exist before the printer files and the socket path are
        // used.
        ASSERT_TRUE(QDir().mkpath(k4test::SysPath("/etc")));
        ASSERT_TRUE(QDir().mkpath(k4test::SysPath("/run/cups")));
        // The previous CUPS_SERVER is saved, so TearDown can restore it or unset it if it was
        // absent.
        m_hadServer = qEnvironmentVariableIsSet("CUPS_SERVER");
        m_savedServer = qgetenv("CUPS_SERVER");
        qputenv("CUPS_SERVER", QFile::encodeName(k4test::SysPath("/run/cups/cups.sock")));
        // With a null argument, libcups takes the server again from the environment, which now
        // points at the sysroot socket.
        cupsSetServer(nullptr);
        PrinterSettingsService::Drop();
        g_printerTestJobs = 0;
        g_printerTestDestination.clear();
        // Menus ask this stub for the pending-job count.
        CJXHardwarePrinter::s_pfnActiveJobs = &PrinterTestJobs;
    }
    void TearDown() override
    {
        // The fixture is torn down first, while the service still exists; then the service is
        // dropped and the real job counter is restored.
        SettingsScreenFixture::TearDown();
        PrinterSettingsService::Drop();
        CJXHardwarePrinter::s_pfnActiveJobs = &CJXHardwarePrinter::CountActiveJobs;
        if (m_hadServer)
            qputenv("CUPS_SERVER", m_savedServer);
        else
            qunsetenv("CUPS_SERVER");
        cupsSetServer(nullptr);
    }

    // Files go to /etc inside the sysroot, where the service reads printcap and printers.conf.
    void WriteEtc(const char* name, const QByteArray& text)
    {
        ASSERT_TRUE(k4test::WriteFile(k4test::SysPath(QString("/etc/") + name), text));
    }
    CJXMainPrinterSettings* OpenScreen()
    {
        return Open<CJXMainPrinterSettings>(CJXWindowManager::WINDOW_PRINTER_SETTINGS);
    }
    static QString Value(CJXMainPrinterSettings* window, int row)
    {
        QTableWidgetItem* item = window->m_pTTableWidget->item(row, 1);
        return item ? item->text() : QString("<none>");
    }
    static CJXHardwarePrinter* Service() { return CJXHardwarePrinter::GetInstance(); }

    // Enter on the row; the popup is recorded and answered with `answer`.
    PrinterShownList Choose(CJXMainPrinterSettings* window, int row, int answer)
    {
        PrinterShownList shown;
        QObject context;
        // The handler records each option's text and shortcut. Marked options are recorded by id,
        // not by position.
        k4test::WhenModalRuns<CJXListPopup>(&context, [&shown, answer](CJXListPopup* popup) {
            for (const CJXOptionListItem& item : popup->GetList()->GetContent().m_items) {
                shown.texts << item.m_strText;
                shown.shortcuts << item.m_iShortcut;
                if (item.m_bCheckable && item.m_eCheckState == Qt::Checked)
                    shown.marked << item.m_iId;
            }
            shown.highlighted = popup->GetList()->GetSelectedItem();
            shown.ran = true;
            popup->ModalExit(answer);
        });
        window->m_pTTableWidget->setCurrentCell(row, 1);
        CJXWidgetInterface::SendKeyEvent(window->m_pTTableWidget, 0x3008, 0);
        // WaitFor blocks until the handler has answered. The extra event pass lets the screen
        // finish acting on the answer before the test reads rows.
        k4test::WaitFor([&shown] { return shown.ran; });
        QCoreApplication::processEvents();
        return shown;
    }
    // Hints are collected only when a list is passed.
    static QList<int> MenuIds(CJXMainPrinterSettings* window, QStringList* hints = nullptr)
    {
        CJXMenu menu(window);
        window->InitializeMenu(menu);
        QList<int> ids;
        for (const CJXOptionListItem& item : menu.GetOptions().m_items) {
            ids << item.m_iId;
            if (hints)
                *hints << item.m_strHint;
        }
        return ids;
    }

private:
    QByteArray m_savedServer;
    bool m_hadServer = false;
};

TEST_F(MainPrinterSettingsTest, WithoutSettingsTheDefaultsShow)
{
    auto* window = OpenScreen();
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(window->objectName(), "CJXMainPrinterSettings");
    EXPECT_EQ(window->GetTitleLabel()->text(), T(1487));
    ASSERT_EQ(window->m_pTTableWidget->GetFilledRowCount(), 4);
    EXPECT_EQ(window->m_pTTableWidget->size(), QSize(295, 125));
    EXPECT_EQ(window->m_pTTableWidget->columnWidth(0), 160);
    QStringList names;
    for (int row = 0; row < 4; ++row)
        names << window->m_pTTableWidget->item(row, 0)->text();
    EXPECT_EQ(names, QStringList({ T(1483), T(1484), T(1485), T(1486) }));
    EXPECT_EQ(Value(window, 0), QString());
    EXPECT_EQ(Value(window, 1), T(1496));
    EXPECT_EQ(Value(window, 2), T(1499));
    EXPECT_EQ(Value(window, 3), T(1502));
    EXPECT_FALSE(Service()->m_bPdfOutput);
    EXPECT_EQ(CJXStatusBarWidget::GetInstance()->GetCurrentMessage(), T(1488));
    // The status bar text follows the current row; the colour row shows T(1491).
    window->m_pTTableWidget->setCurrentCell(3, 1);
    EXPECT_EQ(CJXStatusBarWidget::GetInstance()->GetCurrentMessage(), T(1491));

    // Without a default printer the first printer of the printcap file shows.
    WriteEtc("printcap", "zeta:\nalpha:\n");
    window->ReadSettings();
    EXPECT_EQ(Value(window, 0), "zeta");
    // A printing-system file without a default names none.
    WriteEtc("printers.conf", "<Printer other>\n</Printer>\n");
    window->ReadSettings();
    EXPECT_EQ(Value(window, 0), QString());
}

TEST_F(MainPrinterSettingsTest, TypeListSortsByCharacterCode)
{
    WriteEtc("printcap", "lp:\nLp:\n");
    auto* window = OpenScreen();
    ASSERT_NE(window, nullptr);
    // "PDF file" always comes first. The printers follow by character code, so "Lp" sorts before
    // "lp". With no printer set, nothing is marked and entry 0 is highlighted.
    PrinterShownList shown = Choose(window, 0, -1);
    EXPECT_EQ(shown.texts, QStringList({ "PDF file", "Lp", "lp" }));
    EXPECT_EQ(shown.shortcuts, QList<int>({ 0, 1, 2 }));
    EXPECT_EQ(shown.marked, QList<int>());
    EXPECT_EQ(shown.highlighted, 0);
    EXPECT_FALSE(Service()->m_bPdfOutput);
    EXPECT_EQ(Service()->GetCurrentPrinter()->printerName(), QString());

    // Ten entries and more: the printers' first letters, one digit a run.
    WriteEtc("printcap", "max:\nken:\njon:\nhal:\ngus:\neve:\ndan:\nbob:\nann:\n");
    shown = Choose(window, 0, -1);
    EXPECT_EQ(shown.texts,
        QStringList({ "PDF file", "ann", "bob", "dan", "eve", "gus", "hal", "jon", "ken", "max" }));
    // With these ten entries, the shortcuts run 0 for PDF file, 2 for ann, none for bob, 3 for
    // dan, and so on up to 6 for max.
    EXPECT_EQ(shown.shortcuts, QList<int>({ 0, 2, -1, 3, -1, 4, -1, 5, -1, 6 }));

    // A damaged printcap file leaves "PDF file" alone.
    WriteEtc("printcap", QByteArray("\0\xff\\\n\\", 5) + QByteArray(5000, '\x01'));
    shown = Choose(window, 0, -1);
    EXPECT_EQ(shown.texts.value(0), "PDF file");
    // Only the first entry and the absence of empty names are checked for this file.
    for (const QString& text : shown.texts.mid(1))
        EXPECT_FALSE(text.isEmpty());
}

TEST_F(MainPrinterSettingsTest, ChoosingPdfOrAPrinter)
{
    WriteEtc("printcap", "lp:\nLp:\n");
    auto* window = OpenScreen();
    ASSERT_NE(window, nullptr);
    Service()->GetCurrentPrinter()->setPrinterName("Lp");
    window->ReadSettings();
    EXPECT_EQ(Value(window, 0), "Lp");

    // The marked id 1 is Lp, the printer in use; answering 0 switches to PDF output.
    PrinterShownList shown = Choose(window, 0, 0);
    EXPECT_EQ(shown.marked, QList<int>({ 1 }));
    EXPECT_EQ(shown.highlighted, 1);
    EXPECT_TRUE(Service()->m_bPdfOutput);
    EXPECT_EQ(Value(window, 0), "PDF file");

    // With PDF in use, id 0 is marked; answer 2 picks "lp" and turns PDF output off.
    shown = Choose(window, 0, 2);
    EXPECT_EQ(shown.marked, QList<int>({ 0 }));
    EXPECT_FALSE(Service()->m_bPdfOutput);
    EXPECT_EQ(Service()->GetCurrentPrinter()->printerName(), "lp");
    EXPECT_EQ(Value(window, 0), "lp");

    // A stored printer the printcap does not list is shown, not marked.
    Service()->GetCurrentPrinter()->setPrinterName("gone");
    window->ReadSettings();
    EXPECT_EQ(Value(window, 0), "gone");
    shown = Choose(window, 0, -1);
    EXPECT_EQ(shown.marked, QList<int>());
    EXPECT_EQ(shown.highlighted, 0);
    // Paper, orientation and colour stay as they were through it all.
    EXPECT_EQ(Value(window, 1), T(1496));
    EXPECT_EQ(Value(window, 2), T(1499));
    EXPECT_EQ(Value(window, 3), T(1502));
}

TEST_F(MainPrinterSettingsTest, PaperOrientationAndColour)
{
    // The paper size is stored as the number of the QPageSize id.
    WriteIni(
        "printer", QByteArray("[General]\nPAPER_SIZE=") + QByteArray::number(int(QPageSize::Legal)) + "\n");
    auto* window = OpenScreen();
    ASSERT_NE(window, nullptr);
    CJXPrinter* printer = Service()->GetCurrentPrinter();
    EXPECT_EQ(Value(window, 1), T(1498));

    // Legal counts as the fourth choice, and confirming that sets nothing.
    PrinterShownList shown = Choose(window, 1, 3);
    EXPECT_EQ(shown.texts, QStringList({ T(1495), T(1496), T(1497), T(1498) }));
    EXPECT_EQ(shown.marked, QList<int>({ 3 }));
    EXPECT_EQ(shown.highlighted, 3);
    EXPECT_EQ(printer->pageLayout().pageSize().id(), QPageSize::Legal);

    const struct {
        int row;
        int answer;
        QString shownAfter;
    } cases[] = { { 1, 0, T(1495) }, { 1, 2, T(1497) }, { 1, 3, T(1498) }, { 1, 1, T(1496) },
        { 2, 1, T(1500) }, { 2, 0, T(1499) }, { 3, 0, T(1501) }, { 3, -1, T(1501) }, { 3, 1, T(1502) } };
    for (const auto& c : cases) {
        Choose(window, c.row, c.answer);
        EXPECT_EQ(Value(window, c.row), c.shownAfter) << c.row << " " << c.answer;
    }
    // After the last paper case (answer 1), the size is A4. Index 3 then sets A5, although Legal
    // showed under the same fourth text.
    EXPECT_EQ(printer->pageLayout().pageSize().id(), QPageSize::A4);
    Choose(window, 1, 3);
    EXPECT_EQ(printer->pageLayout().pageSize().id(), QPageSize::A5);
}

TEST_F(MainPrinterSettingsTest, ClosingWritesTheChangedKeys)
{
    WriteIni("printer", "[General]\nOTHER=kept\nCOLOR_MODE=0\n");
    auto* window = OpenScreen();
    ASSERT_NE(window, nullptr);
    Choose(window, 2, 1);
    Choose(window, 3, 0);
    // Nothing is written while the screen is open.
    EXPECT_EQ(Reader("printer")->value("PAPER_ORIENTATION").toString(), QString());

    // Leaving the screen writes the changed keys and keeps the keys the screen does not use.
    ASSERT_TRUE(CJXWindowManager::SwitchTo(1, QVariant()));
    const auto reader = Reader("printer");
    EXPECT_EQ(reader->value("PAPER_ORIENTATION").toInt(), 1);
    EXPECT_EQ(reader->value("COLOR_MODE").toInt(), int(QPrinter::Color));
    EXPECT_EQ(reader->value("OTHER").toString(), "kept");
}

TEST_F(MainPrinterSettingsTest, MenuOffersCancellingOnlyWithPendingJobs)
{
    ASSERT_TRUE(CJXWindowManager::SwitchTo(1, QVariant()));
    ASSERT_TRUE(CJXWindowManager::SwitchTo(CJXWindowManager::WINDOW_MAIN_CONFIGURATION, QVariant()));
    auto* window = OpenScreen();
    ASSERT_NE(window, nullptr);
    // With PDF output on, the job count is asked for the destination "PDF file".
    Service()->m_bPdfOutput = true;

    EXPECT_EQ(MenuIds(window), QList<int>({ 1, 2 }));
    EXPECT_EQ(g_printerTestDestination, "PDF file");
    g_printerTestJobs = 2;
    QStringList hints;
    // Any pending job adds item 3, whose hint carries the count.
    EXPECT_EQ(MenuIds(window, &hints), QList<int>({ 1, 2, 3 }));
    EXPECT_EQ(hints.value(2), "t2032 2");

    window->OnMenuOption(2);
    EXPECT_EQ(manager->GetCurrentWindowId(), 30008);
    window = OpenScreen();
    // Item 1 leaves this screen and the one it was opened from.
    window->OnMenuOption(1);
    EXPECT_EQ(manager->GetCurrentWindowId(), 1);
    window = OpenScreen();
    EXPECT_TRUE(window->OnHardKey(0x3009));
    EXPECT_EQ(manager->GetCurrentWindowId(), 1);
}
