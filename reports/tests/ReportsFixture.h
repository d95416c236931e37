#pragma once

#include "common/CJXSingleton.h"
#include "frame/app/CJXApplication.h"
#include "frame/app/CJXHardwarePrinter.h"
#include "frame/app/CJXWindowManager.h"
#include "frame/app/CSAApplicationProfile.h"
#include "frame/widgets/CDSDisplayScheme.h"
#include "frame/widgets/CJXPainter.h"
#include "reports/CPSPainter.h"
#include "reports/CRElement.h"
#include "reports/CRSectionTabular.h"
#include "tests/support/EnglishTexts.h"
#include "tests/support/TestSupport.h"
#include "translate/CITranslator.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QColor>
#include <QDate>
#include <QDateTime>
#include <QFile>
#include <QFont>
#include <QImage>
#include <QList>
#include <QMap>
#include <QMarginsF>
#include <QMutexLocker>
#include <QPageLayout>
#include <QPageSize>
#include <QPrinter>
#include <QProcess>
#include <QRect>
#include <QRegularExpression>
#include <QSizeF>
#include <QString>
#include <QStringList>
#include <QTime>

#include <cups/cups.h>

#include <functional>
#include <utility>

// The program whose reports the tests print.
class ReportsTestApplication : public CJXApplication {
public:
    ReportsTestApplication(int& argc, char** argv)
        : CJXApplication(argc, argv)
    {
    }
    const char* GetInternalName() override { return "reportstest"; }
    QString GetDisplayName() override { return QStringLiteral("Alignment Reports"); }
    const char* GetVersion() override { return "2.5.1"; }
    int GetVersionNumber() override { return 251; }
    const char* GetBuildDate() override { return "2026-12-15"; }
    const char* GetReleaseState() override { return "test"; }
    void DisplayDateTimeWarning() override { }
    void OfferSensorFirmwareUpdate() override { }
    void RestartAfterFlashing() override { }
    void FirmwareUpgradeHandler(int, int) override { }
    CJXWindowManager* GetWindowManager() override { return nullptr; }
};

// A printer service without a printer, put in place of the process's one.
class ReportsNoPrinterService : public CJXHardwarePrinter {
public:
    ReportsNoPrinterService()
    {
        delete m_pPrinter;
        m_pPrinter = nullptr;
    }
    // Makes the service the process's one; returns the one it replaced.
    static CJXHardwarePrinter* Install(CJXHardwarePrinter* service)
    {
        QMutexLocker lock(&s_LockPrivate);
        std::swap(service, s_pInstancePrivate);
        return service;
    }
};

// An element whose own content is a hook of the test; records where and on
// which page each of its draws started.
class ReportsProbe : public CRElement {
public:
    using Hook = std::function<bool(ReportsProbe&, CPSPainter&)>;

    explicit ReportsProbe(CRElement* parent, int margin = 0, int spacing = 0)
        : CRElement(parent, "probe", margin, spacing)
    {
    }
    bool GetData() override
    {
        if (log)
            *log << QStringLiteral("data ") + objectName();
        if (data && !data(*this))
            return false;
        return CRElement::GetData();
    }
    bool DrawBeforeChildren(CPSPainter& painter) override
    {
        if (log)
            *log << QStringLiteral("draw ") + objectName();
        startViewports << m_rectViewport;
        startPages << painter.GetPageNumber();
        return before ? before(*this, painter) : true;
    }
    bool DrawAfterChildren(CPSPainter& painter) override
    {
        ++afterCalls;
        return after ? after(*this, painter) : true;
    }
    void SetY(int y) { m_nCurrentY = y; }
    void SetFooterHeight(int height) { m_nFooterHeight = height; }

    Hook before;
    Hook after;
    std::function<bool(ReportsProbe&)> data;
    QStringList* log = nullptr;
    QList<QRect> startViewports;
    QList<int> startPages;
    int afterCalls = 0;
};

// A table whose rows say what they are: "Head <row>", "Row <n>" (counted
// from 1), "Sum <row>"; records the y and page of every row drawn.
class ReportsTable : public CRSectionTabular {
public:
    // Where a row was drawn.
    struct RowRecord {
        ETableSection part;
        long row;
        int y;
        int page;
    };

    ReportsTable(CRElement* parent, int titleTextId, long contentRows, long rowHeight)
        : CRSectionTabular(QFont(QStringLiteral("unicode"), 12), QColor(255, 255, 127), titleTextId, parent, 10, 15)
        , contentRowCount(contentRows)
        , rowHeightAsked(rowHeight)
    {
    }
    void DrawRow(CPSPainter& painter, ETableSection part, long row) override
    {
        const int index = records.size();
        records.append({ part, row, m_nCurrentY, painter.GetPageNumber() });
        if (rowHook) {
            rowHook(*this, painter, part, row);
            return;
        }
        DrawNamedRow(painter, part, row);
        // A cell that did not fit moved the row to the next page (whose
        // start drew the header rows meanwhile).
        records[index].page = painter.GetPageNumber();
        records[index].y = m_nCurrentY;
    }
    void DrawNamedRow(CPSPainter& painter, ETableSection part, long row)
    {
        QString text;
        if (part == TABLE_HEADER)
            text = QStringLiteral("Head %1").arg(row);
        else if (part == TABLE_CONTENT)
            text = QStringLiteral("Row %1").arg(row + 1);
        else
            text = QStringLiteral("Sum %1").arg(row);
        DrawCell(painter, 0, text, true);
        DrawCell(painter, 1, QStringLiteral("v%1").arg(row), false);
    }
    void GetTableLayout(long& columns, long& headerRows, long& footerRows, long& contentRows,
        long& rowHeight) override
    {
        columns = columnCount;
        headerRows = headerRowCount;
        footerRows = footerRowCount;
        contentRows = contentRowCount;
        rowHeight = rowHeightAsked;
    }
    // The recorded rows of one part on one page.
    QList<long> RowsOnPage(ETableSection part, int page) const
    {
        QList<long> rows;
        for (const RowRecord& record : records)
            if (record.part == part && record.page == page)
                rows << record.row;
        return rows;
    }

    void SetY(int y) { m_nCurrentY = y; }

    long contentRowCount;
    long rowHeightAsked;
    long columnCount = 2;
    std::function<void(ReportsTable&, CPSPainter&, ETableSection, long)> rowHook;
    long headerRowCount = 1;
    long footerRowCount = 0;
    QList<RowRecord> records;
};

// Every report test: the generated fonts, english texts, the regional date
// formats, a serial number and the process's printer service with a PDF
// printer writing into the sysroot.
class ReportsFixture : public testing::Test {
protected:
    void SetUp() override
    {
        m_hadCupsServer = qEnvironmentVariableIsSet("CUPS_SERVER");
        m_savedCupsServer = qgetenv("CUPS_SERVER");
        // No printing system is asked: its socket would be here.
        qputenv("CUPS_SERVER", QFile::encodeName(k4test::SysPath("/run/cups/cups.sock")));
        cupsSetServer(nullptr);

        m_dataDir = k4test::UseGeneratedData();
        ASSERT_TRUE(CDSDisplayScheme::InitScheme());
        k4test::UseEnglishTexts({
            { 2553, QStringLiteral("Report of %1") },
            { 1769, QStringLiteral("Page %1 of %2") },
            { 1770, QStringLiteral("Printed ") },
            { 1772, QStringLiteral("Version %1") },
            { 1773, QStringLiteral("Serial %1") },
            { 1774, QStringLiteral("continued") },
            { 9001, QStringLiteral("Coupling values") },
            { 9002, QStringLiteral("Machine feet") },
            { 9003, QStringLiteral("Inner part") },
        });
        ASSERT_TRUE(k4test::WriteFile(m_dataDir + "/settings.ini",
            "[General]\nSYS_LONGDATEFORMAT=yyyy-MM-dd\nSYS_SHORTDATEFORMAT=dd.MM.yy\nSYS_TIMEFORMAT=hh:mm:ss\n"));
        qputenv("KTROSERIALNUMBER", "K4SN1234TAIL");
        m_savedFont = QApplication::font();

        service = CJXHardwarePrinter::GetInstance();
        service->Init();
        printer = service->GetCurrentPrinter();
        ASSERT_NE(printer, nullptr);
        printer->setOutputFormat(QPrinter::PdfFormat);
        printer->setOutputFileName(PdfPath());
        UsePage(QSizeF(500, 1050), 0);
        service->SetPrintingTime(QDateTime(QDate(2026, 3, 4), QTime(5, 6, 7)));
    }
    void TearDown() override
    {
        if (m_pReplacedService)
            delete ReportsNoPrinterService::Install(m_pReplacedService);
        m_pReplacedService = nullptr;
        printer->setOutputFileName(QString());
        service->Init();
        CRSectionTabular::COLUMN_SPACING = 6;
        QApplication::setFont(m_savedFont);
        CJXSingleton<CSAApplicationProfile>::DestroyInstance();
        delete CITranslator::s_pInstancePrivate;
        CITranslator::s_pInstancePrivate = nullptr;
        CDSDisplayScheme::RemoveScheme();
        qunsetenv("KTROSERIALNUMBER");
        qunsetenv("DBDIR");
        if (m_hadCupsServer)
            qputenv("CUPS_SERVER", m_savedCupsServer);
        else
            qunsetenv("CUPS_SERVER");
        cupsSetServer(nullptr);
    }

    // A page of that size in points, printed at 72 dots per inch: one
    // device unit is one point.
    void UsePage(const QSizeF& points, qreal margin)
    {
        printer->setResolution(72);
        const QPageLayout layout(QPageSize(points, QPageSize::Point, QString(), QPageSize::ExactMatch),
            QPageLayout::Portrait, QMarginsF(margin, margin, margin, margin), QPageLayout::Point,
            QMarginsF(0, 0, 0, 0));
        ASSERT_TRUE(printer->setPageLayout(layout));
    }

    // The process's printer service gives way to one without a printer
    // until the test ends.
    void RemoveCurrentPrinter() { m_pReplacedService = ReportsNoPrinterService::Install(new ReportsNoPrinterService); }

    static QString PdfPath() { return k4test::Sysroot() + "/report.pdf"; }

    // Runs a poppler tool and gives its standard output.
    static QString ReportsRunTool(const QString& tool, const QStringList& arguments)
    {
        QProcess process;
        process.start(tool, arguments);
        if (!process.waitForFinished(60000) || process.exitCode() != 0) {
            ADD_FAILURE() << tool.toStdString() << " (poppler-utils) failed: "
                          << process.readAllStandardError().toStdString();
            return QString();
        }
        return QString::fromUtf8(process.readAllStandardOutput());
    }
    static int ReportsPdfPages(const QString& path)
    {
        const QRegularExpressionMatch match
            = QRegularExpression("Pages:\\s+(\\d+)").match(ReportsRunTool("pdfinfo", { path }));
        return match.hasMatch() ? match.captured(1).toInt() : -1;
    }
    static QString ReportsPdfText(const QString& path, int page)
    {
        return ReportsRunTool("pdftotext",
            { "-f", QString::number(page), "-l", QString::number(page), path, "-" });
    }
    // A page rendered at 72 dots per inch: one pixel per device unit of
    // the printer of UsePage.
    static QImage ReportsRenderPage(const QString& path, int page)
    {
        const QString prefix = k4test::Sysroot() + QStringLiteral("/page%1").arg(page);
        ReportsRunTool("pdftoppm", { "-f", QString::number(page), "-l", QString::number(page), "-r", "72",
                                       "-png", "-singlefile", path, prefix });
        return QImage(prefix + ".png");
    }

    CJXHardwarePrinter* service = nullptr;
    CJXPrinter* printer = nullptr;
    QString m_dataDir;

private:
    CJXHardwarePrinter* m_pReplacedService = nullptr;
    QFont m_savedFont;
    QByteArray m_savedCupsServer;
    bool m_hadCupsServer = false;
};

// Switches drawing on as a measuring pass does (an empty report is measured).
inline void ReportsEnablePainting(CPSPainter& painter)
{
    CRElement empty(nullptr, "empty", 0, 0);
    empty.CalculateHeight(painter);
}

// A white picture of that size to draw a test's elements on.
inline QImage ReportsWhiteImage(int width, int height)
{
    QImage image(width, height, QImage::Format_ARGB32);
    image.fill(Qt::white);
    return image;
}
