/*
 * Points the CUPS client at a socket inside the test sysroot, lays report texts over the shell's
 * texts and fixes the date formats, then sets the current printer to write a PDF to one sysroot
 * file on a 1300 by 700 point page at 72 dpi with no margins. A test builds a CRReport and calls
 * Print, which runs GetData, CalculateHeight and Draw on a CPSPainter in that order, then reads
 * the same file back with the pdftotext, pdfinfo and pdftoppm tools: PdfPages for the page count,
 * PageRows for a page's lines split into cells, RenderPage for a page image. TearDown undoes the
 * printer, column spacing, font and CUPS server changes made for the test.
 */
#pragma once

// The shaft program's fixture with a PDF printer: a test puts sections in a
// small report, prints it into the sysroot and reads the cells back.

#include "apps/shaft/tests/ShaftShellFixture.h"
#include "frame/app/CJXHardwarePrinter.h"
#include "reports/CPSPainter.h"
#include "reports/CRReport.h"
#include "reports/CRSectionTabular.h"

#include <QDateTime>
#include <QFont>
#include <QImage>
#include <QMap>
#include <QMarginsF>
#include <QPageLayout>
#include <QPageSize>
#include <QPrinter>
#include <QProcess>
#include <QRegularExpression>
#include <QSizeF>
#include <QStringList>

#include <cups/cups.h>

#include <functional>

class ShaftReportsTest : public ShaftShellTest {
protected:
    void SetUp() override
    {
        // Whether CUPS_SERVER was set, and its value, are kept so TearDown can restore it or unset
        // it exactly as found.
        m_hadCupsServer = qEnvironmentVariableIsSet("CUPS_SERVER");
        m_savedCupsServer = qgetenv("CUPS_SERVER");
        qputenv("CUPS_SERVER", QFile::encodeName(k4test::SysPath("/run/cups/cups.sock")));
        // cupsSetServer(nullptr) drops any server the CUPS library holds, so it reads the
        // CUPS_SERVER just set.
        cupsSetServer(nullptr);
        ShaftShellTest::SetUp();
        QMap<int, QString> texts = ShaftShellTest::Texts();
        const QMap<int, QString> own = ReportTexts();
        // Report texts win over shell texts with the same id.
        for (auto it = own.begin(); it != own.end(); ++it)
            texts.insert(it.key(), it.value());
        k4test::UseEnglishTexts(texts);
        // Fixed date and time formats, so printed dates do not depend on the machine's settings.
        ASSERT_TRUE(k4test::WriteFile(m_dataDir + "/settings.ini",
            "[General]\nSYS_LONGDATEFORMAT=yyyy-MM-dd\nSYS_SHORTDATEFORMAT=dd.MM.yy\nSYS_TIMEFORMAT=hh:mm:ss\n"));
        m_savedFont = QApplication::font();
        m_pService = CJXHardwarePrinter::GetInstance();
        m_pService->Init();
        m_pPrinter = m_pService->GetCurrentPrinter();
        ASSERT_NE(m_pPrinter, nullptr);
        m_pPrinter->setOutputFormat(QPrinter::PdfFormat);
        m_pPrinter->setOutputFileName(PdfPath());
        m_pPrinter->setResolution(72);
        // At 72 dpi one point is one device pixel, so pages rendered at 72 dpi come out at 1300 by
        // 700 pixels.
        const QPageLayout layout(QPageSize(QSizeF(1300, 700), QPageSize::Point, QString(), QPageSize::ExactMatch),
            QPageLayout::Portrait, QMarginsF(0, 0, 0, 0), QPageLayout::Point, QMarginsF(0, 0, 0, 0));
        ASSERT_TRUE(m_pPrinter->setPageLayout(layout));
        // Fixed printing time, so the "Printed" line is the same on every run.
        m_pService->SetPrintingTime(QDateTime(QDate(2026, 3, 4), QTime(5, 6, 7)));
    }
    void TearDown() override
    {
        // Output file name cleared and Init called again, as SetUp called it, before the base
        // fixture tears down.
        if (m_pPrinter)
            m_pPrinter->setOutputFileName(QString());
        if (m_pService)
            m_pService->Init();
        // COLUMN_SPACING is a static a test may change; it is set back to 6 for the next test.
        CRSectionTabular::COLUMN_SPACING = 6;
        QApplication::setFont(m_savedFont);
        ShaftShellTest::TearDown();
        if (m_hadCupsServer)
            qputenv("CUPS_SERVER", m_savedCupsServer);
        else
            qunsetenv("CUPS_SERVER");
        cupsSetServer(nullptr);
    }

    // The texts the sections print, with their markers.
    static QMap<int, QString> ReportTexts()
    {
        QMap<int, QString> texts {
            { 1434, "Machine %1 " },
            { 20057, "Coupling %1" },
            { 2060, "Flange at the coupling" },
            { 2061, "Flange at the far end" },
            { 2062, "%1 feet" },
            { 2063, "%1 foot" },
            { 2064, "%1 feets" },
            { 2065, "%1 bearings" },
            { 2066, "%1 bearing" },
            { 2067, "%1 bearingz" },
            { 20671, "on V-support" },
            { 1428, "File information" },
            { 1684, "File" },
            { 1685, "Created" },
            { 1688, "Not saved yet" },
            { 2554, "Measured" },
            { 2555, "No user data" },
            { 3352, "User line %1" },
            { 1774, "continued" },
            { 1401, "Diameter" },
            { 1402, "Spacer length" },
            { 1403, "Cardan length" },
            { 1404, "Left reference" },
            { 1405, "Right reference" },
            { 1406, "Speed" },
            { 1407, "[1/min]" },
            { 1760, "Sensor to laser" },
            { 2442, "Sensor to spacer" },
            { 2443, "Sensor to coupling" },
            { 1422, "no targets" },
            { 2553, "Report of %1" },
            { 1435, "V-support front" },
            { 1436, "V-support back" },
            { 1437, "Support point" },
            { 1439, "V-support %1" },
            { 1440, "Foot pair %1" },
            { 1444, "Bolt %1" },
            { 2353, "Correction" },
            { 2374, "Result" },
            { 2543, "Flange" },
            { 1445, "(static)" },
            { 1447, "Fixation %1: %2" },
            { 1448, "V-support angle front" },
            { 1449, "V-support angle back" },
            { 1452, "Thermal growth" },
            { 2059, "Machine %1, no thermal growth%2." },
            { 2445, "Bolts" },
            { 2446, "Flange diameter" },
            { 2447, "Bolt circle" },
            { 20672, "deg" },
            { 261, "mm" },
            { 260, "mils" },
            { 1411, "Unit" },
            { 1423, "No tolerance check" },
            { 1424, "Tolerance: " },
            { 1425, "Value" },
            { 1426, "Tight" },
            { 1427, "Wide" },
            { 5048, "left" },
            { 5054, "right" },
            { 1456, "Multipoint" },
            { 1785, "Pass" },
            { 1836, "Static" },
            { 1840, "Sweep" },
            { 2359, "Vertical" },
            { 2360, "Horizontal" },
            { 3177, "Pipes tight" },
            { 3179, "Pipes loose" },
            { 3180, "Pipe strain" },
            { 3196, "Result" },
            { 3197, "Within tolerance" },
            { 3198, "Out of tolerance" },
            { 3454, "Pipe-strain measurement %1" },
            { 5186, "Time" },
            { 5281, "Mode" },
            { 1409, "Vertical results" },
            { 1410, "Horizontal results" },
            { 1413, "Mode one" },
            { 1414, "Mode two" },
            { 1415, "Mode three" },
            { 1416, "Mode four" },
            { 1417, "Dial gauges" },
            { 1418, "Manual entry" },
            { 1420, "average of %1" },
            { 1421, "Result: %1" },
            { 2219, "Results along X" },
            { 2220, "Results along Y" },
            { 2262, "No results for coupling %1" },
            { 2409, "Rating X" },
            { 2410, "Vertical rating" },
            { 2411, "Rating Y" },
            { 2412, "Horizontal rating" },
            { 2784, "Cannot evaluate" },
            { 2785, "Move" },
            { 3251, "Gyrenta" },
            { 3252, "Brixel" },
            { 3365, "Sensor" },
            { 3558, "VeskGyr" },
            { 1769, "Page %1 of %2" },
            { 1770, "Printed " },
            { 1772, "Version %1" },
            { 1773, "Serial %1" },
        };
        // 20035 gets "A", 20031 to 20034 get B to E, and 20036 to 20056 get F to Z, for example
        // 20036 is "F".
        const QString letters = "ABCDEFGHIJKLMNOPQRSTUVWXYZ";
        texts.insert(20035, "A");
        for (int i = 1; i <= 4; ++i)
            texts.insert(20030 + i, letters.mid(i, 1));
        for (int i = 5; i < 26; ++i)
            texts.insert(20031 + i, letters.mid(i, 1));
        return texts;
    }

    static QString PdfPath() { return k4test::Sysroot() + "/shaftreport.pdf"; }

    // Prints the report as the report screen does; the number of pages.
    int Print(CRReport& report)
    {
        // Data is gathered before heights are calculated and drawing starts; EndPrinting comes
        // before the page count is read.
        report.GetData();
        CPSPainter painter(m_pPrinter, false);
        painter.SetFont(QFont(QStringLiteral("unicode"), 10));
        painter.SetColorPrinting(true);
        report.CalculateHeight(painter);
        const bool drawn = report.Draw(painter);
        painter.EndPrinting();
        EXPECT_TRUE(drawn);
        return painter.GetPageCount();
    }

    // A run that does not finish within 60 seconds or exits non-zero records a test failure and
    // returns an empty string, so callers see no rows, -1 pages or a null image.
    static QString RunTool(const QString& tool, const QStringList& arguments)
    {
        QProcess process;
        process.start(tool, arguments);
        if (!process.waitForFinished(60000) || process.exitCode() != 0) {
            ADD_FAILURE() << tool.toStdString() << " failed: " << process.readAllStandardError().toStdString();
            return QString();
        }
        return QString::fromUtf8(process.readAllStandardOutput());
    }
    // The lines of a page in row order, cells apart by two or more blanks,
    // each line's cells joined by " | "; empty lines left out.
    static QStringList PageRows(int page)
    {
        // With -layout, columns keep their horizontal positions; splitting on two or more blanks
        // separates cells but keeps single blanks inside a cell, for example "Speed    1500"
        // becomes "Speed | 1500".
        const QString text = RunTool("pdftotext",
            { "-layout", "-f", QString::number(page), "-l", QString::number(page), PdfPath(), "-" });
        QStringList rows;
        for (const QString& line : text.split('\n')) {
            const QStringList cells
                = line.trimmed().split(QRegularExpression(QStringLiteral("\\s{2,}")), Qt::SkipEmptyParts);
            if (!cells.isEmpty())
                rows << cells.join(QStringLiteral(" | "));
        }
        return rows;
    }
    static int PdfPages()
    {
        const QRegularExpressionMatch match
            = QRegularExpression("Pages:\\s+(\\d+)").match(RunTool("pdfinfo", { PdfPath() }));
        // -1 when pdfinfo fails or prints no Pages line.
        return match.hasMatch() ? match.captured(1).toInt() : -1;
    }
    static QImage RenderPage(int page)
    {
        // With -singlefile pdftoppm writes prefix plus ".png" with no page suffix, which is the
        // path read back here.
        const QString prefix = k4test::Sysroot() + QStringLiteral("/shaftpage%1").arg(page);
        RunTool("pdftoppm", { "-f", QString::number(page), "-l", QString::number(page), "-r", "72", "-png",
                                "-singlefile", PdfPath(), prefix });
        return QImage(prefix + ".png");
    }

    // Set in SetUp; TearDown checks them for null because an early failed assertion can leave them
    // unset.
    CJXHardwarePrinter* m_pService = nullptr;
    CJXPrinter* m_pPrinter = nullptr;

private:
    QFont m_savedFont;
    QByteArray m_savedCupsServer;
    bool m_hadCupsServer = false;
};
