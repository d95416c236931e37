/*
 * Runs the report selection screen. A one-column selection table lists four report kinds, plus a
 * fifth row that switches output between the printer and PDF files. Enter on a row either toggles
 * that switch or prints the current row's report. Printing goes through the hardware printer
 * service. PrintReport checks the queued jobs and the default printer and may power USB on. It
 * then initialises the printer, retrying or falling back to the user directory when no stick is
 * found. Finally it builds a CRReport for the chosen kind, paints it through a CPSPainter and
 * releases the printer. m_bBusy and the table's disabled hard keys cover that span, and EndBusy,
 * called directly or from a delayed finish message, clears them.
 */
#include "apps/shaft/reports/CSHReport.h"

#include "apps/shaft/train/CSHTrainController.h"
#include "frame/app/CJXBusyWait.h"
#include "frame/app/CJXHardwarePrinter.h"
#include "frame/app/CJXHintWidget.h"
#include "frame/app/CSAApplicationProfile.h"
#include "hardware/CJXHardware.h"
#include "hardware/CJXHardwareUnit.h"
#include "hardware/CJXMountSystem.h"
#include "hardware/CJXSystemClock.h"
#include "frame/popups/CJXFileController.h"
#include "frame/popups/CJXMenu.h"
#include "frame/popups/CJXMessageBox.h"
#include "frame/widgets/CDSDisplayScheme.h"
#include "frame/widgets/CJXPainter.h"
#include "frame/widgets/CJXSelectionTable.h"
#include "reports/CPSPainter.h"
#include "reports/CRReport.h"
#include "translate/CITranslator.h"

#include <QAbstractItemView>
#include <QCoreApplication>
#include <QDateTime>
#include <QFile>
#include <QFrame>
#include <QGridLayout>
#include <QMargins>
#include <QIcon>
#include <QMetaObject>
#include <QPageSize>
#include <QPixmap>
#include <QPrinter>
#include <QSize>
#include <QSizePolicy>
#include <QSpacerItem>
#include <QTimer>
#include <QVariant>

// Pause lengths in milliseconds: after powering USB, before the finished message, and inside that
// message. They are shared by every instance.
int CSHReport::s_iUsbPowerWaitMs = 8000;
int CSHReport::s_iFinishedDelayMs = 2000;
int CSHReport::s_iFinishedWaitMs = 3000;

namespace {

const int kReportHintSeconds = 10;
const int kReportLongHintSeconds = 15;
// The question about the missing stick answers itself after this many seconds.
const int kReportStickQuestionSeconds = 5;
const int kReportTableWidth = 280;
const int kReportTableHeight = 155;
const int kReportColumnWidth = 270;
const int kReportRowCount = 5;
const int kReportFontCode = 14;
const int kReportFontPoints = 18;

// The pictures the rows are created with, looked up by row.
const long kReportCreatedPictures[kReportRowCount]
    = { 0x3000033, 0x9010000, 0x9010001, 0x3000035, 0x300000c };
const long kReportPdfRowAddedPicture = 0x300000c;

// Translation ids for a row's text, status-bar message and hint, plus the id of its picture.
struct SReportRow {
    int text;
    long picture;
    int status;
    int hint;
};

// Rows 0 to 3, each with the picture of its report (the text report's page
// of lines, the pipe-strain report's own); the PDF row reads by the state of
// the switch and shows the printer.
const SReportRow kReportRows[4] = {
    { 3067, 0x3000033, 2532, 2537 },
    { 5259, 0x9010000, 5261, 5050 },
    { 5258, 0x9010001, 5260, 3069 },
    { 3176, 0x3000035, 3210, 3212 },
};
const long kReportPdfRowPicture = 0x300000c;

CJXHardwarePrinter* ReportPrinterService()
{
    return CJXHardwarePrinter::GetInstance();
}

// True only when a printer service exists and its PDF output is on.
bool ReportIsPdfOn()
{
    CJXHardwarePrinter* service = ReportPrinterService();
    return service && service->m_bPdfOutput;
}

// Lets pending events run, so that a hint shown just before appears before the next blocking step.
void ReportProcessEvents()
{
    QCoreApplication::processEvents();
}

} // namespace

void Ui_CSHReport::setupUi(CJXWindow* CSHReport)
{
    if (CSHReport->objectName().isEmpty())
        CSHReport->setObjectName(QStringLiteral("CSHReport"));
    CSHReport->resize(490, 458);
    gridLayout = new QGridLayout(CSHReport);
    gridLayout->setSpacing(6);
    gridLayout->setContentsMargins(9, 9, 9, 9);
    gridLayout->setObjectName(QStringLiteral("gridLayout"));
    // Expanding spacers above and below the table centre it vertically; LimitWidgetSizes later
    // fixes the top one at zero height.
    spacerItem = new QSpacerItem(472, 31, QSizePolicy::Minimum, QSizePolicy::Expanding);
    gridLayout->addItem(spacerItem, 0, 0, 1, 1);
    tableWidget = new CJXSelectionTable(CSHReport);
    tableWidget->setObjectName(QStringLiteral("tableWidget"));
    tableWidget->setFrameShape(QFrame::NoFrame);
    tableWidget->setFrameShadow(QFrame::Plain);
    tableWidget->setLineWidth(2);
    tableWidget->setMidLineWidth(2);
    tableWidget->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    tableWidget->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    tableWidget->setSelectionBehavior(QAbstractItemView::SelectRows);
    tableWidget->setIconSize(QSize(30, 30));
    tableWidget->setShowGrid(false);
    tableWidget->setColumnCount(1);
    // These two rows exist only in the design; the constructor clears them.
    tableWidget->setRowCount(2);
    gridLayout->addWidget(tableWidget, 1, 0, 1, 1);
    spacerItem1 = new QSpacerItem(472, 51, QSizePolicy::Minimum, QSizePolicy::Expanding);
    gridLayout->addItem(spacerItem1, 2, 0, 1, 1);
    retranslateUi(CSHReport);
    // Keeps at least 490 by 458 and grows to the minimum size hint if the layout needs more.
    const QSize size = QSize(490, 458).expandedTo(CSHReport->minimumSizeHint());
    CSHReport->resize(size);
    QMetaObject::connectSlotsByName(CSHReport);
}

void Ui_CSHReport::retranslateUi(CJXWindow* CSHReport)
{
    CSHReport->setWindowTitle(QCoreApplication::translate("CSHReport", "MyWindow"));
}

CSHReport::CSHReport(QWidget* parent, Qt::WindowFlags flags)
    : CSHWindow(parent, flags)
    , m_colorTextReport(127, 255, 127, 255)
    , m_colorFullReport(255, 255, 127, 255)
    , m_colorPipeStrainReport(127, 255, 255, 255)
    , m_colorGraphicReport(255, 127, 127, 255)
    , m_bCheckJobsOnHint(false)
{
    setupUi(this);
    // The form's designed rows give way to the screen's own.
    tableWidget->setRowCount(0);
}

CSHReport::~CSHReport() = default;

// Rows 0 to 3 read their text from the row table. The PDF row names the printer only while this
// screen has switched PDF output on. Any other row gives an empty string.
QString CSHReport::RowText(int row) const
{
    if (row >= 0 && row < 4)
        return CITranslator::Str(kReportRows[row].text);
    if (row == ROW_PDF)
        return m_bPdfChosenHere ? CITranslator::Str(2529).arg(m_strPrinterName) : CITranslator::Str(2530);
    return QString();
}

// Every row past 3, not only ROW_PDF, gets the PDF row's picture.
long CSHReport::RowPicture(int row)
{
    if (row >= 0 && row < 4)
        return kReportRows[row].picture;
    return kReportPdfRowPicture;
}

void CSHReport::WindowCreated()
{
    m_iCurrentRow = 0;
    tableWidget->setFixedWidth(kReportTableWidth);
    tableWidget->setFixedHeight(kReportTableHeight);
    // Row 0 gets the full-report colour, and so on through row 3, which gets the pipe-strain
    // colour.
    const QColor colours[4]
        = { m_colorFullReport, m_colorGraphicReport, m_colorTextReport, m_colorPipeStrainReport };
    for (int row = 0; row < 4; ++row)
        tableWidget->AddRow(
            RowText(row), CDSDisplayScheme::GetPixmap(kReportCreatedPictures[row]), colours[row]);
    // The PDF row starts with an empty text and a transparent background; UpdateRows fills in its
    // text when the window opens.
    tableWidget->AddRow(
        QString(), CDSDisplayScheme::GetPixmap(kReportCreatedPictures[ROW_PDF]), QColor(255, 255, 255, 0));
    tableWidget->SetColumnWidth(kReportColumnWidth);
    CJXWindow::WindowCreated();
}

void CSHReport::LimitWidgetSizes()
{
    CSHWindow::LimitWidgetSizes();
    // The rows start right under the title (the window keeps the title's
    // lines free around its layout), so that the hint strip above the
    // status bar leaves the fifth row clear.
    spacerItem->changeSize(spacerItem->sizeHint().width(), 0, QSizePolicy::Minimum, QSizePolicy::Fixed);
    // Keeps the side and bottom margins but drops the top margin and the spacing between grid
    // rows.
    const QMargins margins = gridLayout->contentsMargins();
    gridLayout->setContentsMargins(margins.left(), 0, margins.right(), margins.bottom());
    gridLayout->setVerticalSpacing(0);
    // Invalidates the layout so the next layout pass uses the changed spacer and margins.
    gridLayout->invalidate();
}

void CSHReport::WindowOpen()
{
    // Read before the flags are reset. Because WindowClose undoes this screen's own switch, a PDF
    // output that is on here was set elsewhere, and the switch row is then hidden.
    const bool pdfAlreadyOn = ReportIsPdfOn();
    m_bBusy = false;
    m_bPdfChosenHere = false;
    m_bCheckJobsOnHint = true;
    // The table has five rows while PDF output is off and four while it is already on, whatever
    // the previous opening left; a table that already has the wanted count is left alone.
    if (!pdfAlreadyOn && tableWidget->GetRowCount() == 4)
        tableWidget->AddRow(
            QString(), CDSDisplayScheme::GetPixmap(kReportPdfRowAddedPicture), QColor(0, 0, 0, 255));
    else if (pdfAlreadyOn && tableWidget->GetRowCount() > 4)
        tableWidget->RemoveLastRow();
    CJXWindow::WindowOpen();
    tableWidget->setFocus(Qt::OtherFocusReason);
    // UniqueConnection keeps repeated openings from connecting a slot twice; WindowClose
    // disconnects both.
    connect(tableWidget, &CJXSelectionTable::signalReturnRow, this, &CSHReport::slotUserChoose,
        Qt::UniqueConnection);
    connect(tableWidget, &QTableWidget::currentCellChanged, this, &CSHReport::slotUpdateToolbar,
        Qt::UniqueConnection);
    tableWidget->show();
    UpdateRows();
    // Fills in the status bar for the row that is current when the screen opens.
    slotUpdateToolbar(tableWidget->currentRow(), 0, 0, 0);
}

void CSHReport::WindowClose()
{
    // Only a PDF switch made on this screen is undone on leaving; one set elsewhere stays on.
    if (m_bPdfChosenHere) {
        m_bPdfChosenHere = false;
        if (CJXHardwarePrinter* service = ReportPrinterService())
            service->m_bPdfOutput = false;
    }
    CJXWindow::WindowClose();
    disconnect(tableWidget, &CJXSelectionTable::signalReturnRow, this, &CSHReport::slotUserChoose);
    disconnect(tableWidget, &QTableWidget::currentCellChanged, this, &CSHReport::slotUpdateToolbar);
}

void CSHReport::OnLanguageChange()
{
    CJXHardwarePrinter* service = ReportPrinterService();
    // The title carries the default printer's name when one is set, as the report title followed
    // by " - " and the name.
    const QString printer = service ? service->GetDefaultPrinterIfAny() : QString();
    if (printer.isEmpty())
        SetTitle(CITranslator::Str(1558));
    else
        SetTitle(CITranslator::Str(1558) + QStringLiteral(" - %1").arg(printer));
}

void CSHReport::InitializeMenu(CJXMenu& menu)
{
    CJXHardwarePrinter* service = ReportPrinterService();
    // Without a printer service the job count is zero, so the cancel item is left out.
    const int jobs = service ? service->GetPrinterJobs() : 0;
    const auto add = [&menu](int id, const QString& title, const QString& hint, long picture) {
        menu.AddItem(id, title, hint, QIcon(CDSDisplayScheme::GetPixmap(picture)), picture, -1);
    };
    // The PDF row offers no print item; Enter there toggles the switch.
    if (m_iCurrentRow != ROW_PDF)
        add(MENU_PRINT, CITranslator::Str(1552), CITranslator::Str(1553), 0x4002002);
    add(MENU_BACK, CITranslator::Str(1554), CITranslator::Str(1555), 0x3000026);
    add(MENU_PRINTER_SETTINGS, CITranslator::Str(1556), CITranslator::Str(1557), 0x300002a);
    // The cancel item appears only while jobs are queued, and its hint includes their number.
    if (jobs > 0)
        add(MENU_CANCEL_JOBS, CITranslator::Str(2031), CITranslator::Str(2032).arg(jobs), 0x4003006);
    menu.SetDefaultItem(MENU_PRINT);
}

void CSHReport::OnMenuOption(int option)
{
    switch (option) {
    case MENU_PRINT:
        PrintReport();
        break;
    case MENU_BACK:
        SwitchToPrevious(QVariant());
        break;
    case MENU_PRINTER_SETTINGS:
        SwitchTo(WINDOW_PRINTER_SETTINGS, QVariant());
        break;
    case MENU_CANCEL_JOBS:
        if (CJXHardwarePrinter* service = ReportPrinterService())
            service->CancelAllJobs();
        break;
    default:
        CJXWindow::OnMenuOption(option);
        break;
    }
}

bool CSHReport::OnHardKey(int key)
{
    // A PDF file is being written: nothing may change the document or leave.
    if (m_bBusy)
        return true;
    if (key == WIDGET_KEY_BACK) {
        SwitchToPrevious(QVariant());
        return true;
    }
    return CSHWindow::OnHardKey(key);
}

// Joystick input is not handled here: every direction returns false.
bool CSHReport::OnJoystick(int)
{
    return false;
}

void CSHReport::slotUserChoose(int a_iRow)
{
    // Enter on the PDF row toggles the output and on any other row prints that row's report; the
    // rows are redrawn afterwards to show the new state.
    if (a_iRow == ROW_PDF)
        TogglePdfOutput();
    else
        PrintReport();
    UpdateRows();
}

void CSHReport::TogglePdfOutput()
{
    CJXHardwarePrinter* service = ReportPrinterService();
    const QString printer = service ? service->GetDefaultPrinterIfAny() : QString();
    // The switch needs a printer to name; without one the row answers as the
    // report rows do instead of ignoring the Enter its status offers.
    if (printer.isEmpty()) {
        if (service)
            OfferPrinterSettings();
        return;
    }
    // Kept for the PDF row's text, which names this printer while the switch is on.
    m_strPrinterName = printer;
    if (!m_bPdfChosenHere) {
        // On one device type, switching PDF output on shows a warning hint for 10 seconds.
        if (CJXHardware::GetDeviceType() == 1)
            ShowHintWarning(CITranslator::Str(3135), kReportHintSeconds);
        m_bPdfChosenHere = true;
    } else {
        m_bPdfChosenHere = false;
    }
    // Writes the new state to the service, then refreshes the status message for the PDF row.
    service->m_bPdfOutput = m_bPdfChosenHere;
    slotUpdateToolbar(ROW_PDF, 0, 0, 0);
}

// Enter on the row switches between printer and PDF files; without a
// printer set up it offers to set one up, and the row says that instead.
int CSHReport::PdfRowStatusText()
{
    // A service without a default printer gives the set-up message. With no service at all,
    // ReportIsPdfOn reads false, so the off message is shown.
    CJXHardwarePrinter* service = ReportPrinterService();
    if (service && service->GetDefaultPrinterIfAny().isEmpty())
        return 1590;
    return ReportIsPdfOn() ? 2534 : 2535;
}

void CSHReport::slotUpdateToolbar(int a_iRow, int, int, int)
{
    // The row is kept for the menu and for PrintReport's choice of report; rows outside 0 to 3
    // that are not ROW_PDF show a general status message.
    m_iCurrentRow = a_iRow;
    int status = 1563;
    if (a_iRow >= 0 && a_iRow < 4)
        status = kReportRows[a_iRow].status;
    else if (a_iRow == ROW_PDF)
        status = PdfRowStatusText();
    ShowMessage(CITranslator::Str(status));
    // The hint is deferred to the next turn of the event loop, so it comes after the status
    // message has been shown.
    QTimer::singleShot(0, this, &CSHReport::slotUpdateHint);
}

void CSHReport::slotUpdateHint()
{
    // Until queued jobs have been reported once after opening, each hint first checks for them
    // and, when any are queued, shows that instead of the row's own hint.
    if (m_bCheckJobsOnHint) {
        CJXHardwarePrinter* service = ReportPrinterService();
        if (service && service->GetPrinterJobs() > 0) {
            m_bCheckJobsOnHint = false;
            ShowHintMessage(CITranslator::Str(1567), kReportHintSeconds);
            return;
        }
    }
    // The PDF row has no hint of its own.
    if (m_iCurrentRow >= 0 && m_iCurrentRow < 4)
        ShowHintMessage(CITranslator::Str(kReportRows[m_iCurrentRow].hint), kReportHintSeconds);
}

void CSHReport::UpdateRows()
{
    // Bounded both by five and by the table's size, so a four-row table skips the PDF row.
    for (int row = 0; row < kReportRowCount && row < tableWidget->GetRowCount(); ++row) {
        const QPixmap picture = CDSDisplayScheme::GetPixmap(RowPicture(row));
        tableWidget->UpdateRow(row, RowText(row), picture);
        tableWidget->UpdatePixmap(row, picture);
    }
    OnLanguageChange();
}

// Returns 3 when the user directory has too little space, and otherwise 1 after pointing the
// current printer's output file into that directory; PrintReport's loop reads these values as it
// reads InitializePrinter's results.
int CSHReport::PrepareUserDirectoryPdf()
{
    const QString directory = CSAApplicationProfile::GetUserDirectory();
    quint64 free = 0;
    // A failed free-space query counts as zero space.
    if (!CJXMountSystem::Instance()->FreeSpace(QFile::encodeName(directory), free))
        free = 0;
    if (free <= USER_DIRECTORY_MIN_FREE)
        return 3;
    CJXHardwarePrinter* service = ReportPrinterService();
    QPrinter* printer = service->GetCurrentPrinter();
    CJXFileController* files = CJXFileController::GetInstance();
    if (printer && files) {
        printer->setOutputFileName(service->PdfFileName(directory, files->m_strCurrentFile));
        // A5 pages are set to 195 dots per inch and other sizes to 170.
        printer->setResolution(printer->pageLayout().pageSize().id() == QPageSize::A5 ? 195 : 170);
    }
    return 1;
}

void CSHReport::PrintReport()
{
    CSHTrainController::SaveModifiedState();
    CJXHardwarePrinter* service = ReportPrinterService();
    if (service) {
        // Stamps the job with the system clock's current time.
        service->SetPrintingTime(QDateTime::fromMSecsSinceEpoch(CJXSystemClock::Instance()->NowMs()));
        const int jobs = service->GetPrinterJobs();
        // A failed job count, too many queued jobs or no default printer each stop before the
        // screen is set busy.
        if (service->IsJobCountFailed(jobs)) {
            CJXMessageBox::Info(this, CITranslator::Str(2254), -1, false);
            return;
        }
        if (jobs > MAX_PENDING_JOBS) {
            CJXMessageBox::Info(this, CITranslator::Str(2394), -1, false);
            return;
        }
        if (service->GetDefaultPrinterIfAny().isEmpty()) {
            OfferPrinterSettings();
            return;
        }
        // On one device type USB power is switched on; only when it was off does the screen show a
        // hint and wait s_iUsbPowerWaitMs, 8000 ms by default.
        if (CJXHardware::GetDeviceType() == 1) {
            const bool powered = CJXHardwareUnit::GetUSBPower();
            CJXHardwareUnit::SetUSBPower(true);
            if (!powered) {
                ShowHintMessage(CITranslator::Str(service->m_bPdfOutput ? 3136 : 3137), kReportHintSeconds);
                ReportProcessEvents();
                CJXBusyWait::Pause(s_iUsbPowerWaitMs);
            }
        }
        // For PDF output, a hint says the stick is being searched for while InitializePrinter
        // runs.
        if (service->m_bPdfOutput) {
            ShowStickSearchHint();
            ReportProcessEvents();
        }

        // The printer's waits keep the screen alive: no key may start a
        // second job meanwhile.
        m_bBusy = true;
        tableWidget->SetHardKeysDisabled(true);
        bool userDirectory = false;
        int result = service->InitializePrinter(QString());
        // Handles InitializePrinter's result. 1 goes on to print and 2 asks the stick question. 3
        // and 4 show their message and stop, and any other value stops without a message.
        for (;;) {
            if (result == 2) {
                // Left alone, the question gives up: trying again by itself
                // would ask again for ever.
                HideHint();
                const int answer = CJXMessageBox::QuestionYesNoCancel(this, CITranslator::Str(3333),
                    CJXMessageBox::BUTTON_NO, kReportStickQuestionSeconds, CJXMessageBox::BUTTON_CANCEL);
                // No searches for the stick again and leads back to the question if it is still
                // missing.
                if (answer == CJXMessageBox::BUTTON_NO) {
                    ShowStickSearchHint();
                    ReportProcessEvents();
                    result = service->InitializePrinter(QString());
                    continue;
                }
                if (answer != CJXMessageBox::BUTTON_YES) {
                    EndBusy();
                    // Also after the time-out: the user may not have seen
                    // the question go.
                    CJXMessageBox::Info(this, CITranslator::Str(9200), -1, false);
                    return;
                }
                // Yes writes the file to the user directory. If PrepareUserDirectoryPdf returns 3
                // for low space, the user-directory message is shown.
                userDirectory = true;
                result = PrepareUserDirectoryPdf();
                continue;
            }
            if (result == 3 || result == 4)
                CJXMessageBox::Info(
                    this, CITranslator::Str(result == 4 ? 2549 : userDirectory ? 3334 : 2509), -1, false);
            if (result != 1) {
                EndBusy();
                return;
            }
            break;
        }

        // Paper output releases the screen at once; PDF output stays busy until its finished
        // message ends.
        const bool pdf = service->m_bPdfOutput;
        if (!pdf)
            EndBusy();
        bool printed = false;
        QPrinter* printer = service->GetCurrentPrinter();
        if (printer) {
            // The report is built for the current row; any other row leaves it with no parts.
            auto* report = new CRReport(nullptr, 15, 15);
            QFont font = CDSDisplayScheme::GetFont(kReportFontCode);
            font.setPointSize(kReportFontPoints);
            switch (m_iCurrentRow) {
            case ROW_FULL:
                BuildFullReport(report, font);
                break;
            case ROW_GRAPHIC:
                BuildGraphicReport(report, font);
                break;
            case ROW_TEXT:
                BuildTextReport(report, font);
                break;
            case ROW_PIPE_STRAIN:
                BuildPipeStrainReport(report, font);
                break;
            default:
                break;
            }
            clearFocus();
            tableWidget->clearFocus();
            // The hint names the user directory when the file goes there; paper output gets the
            // longer 15 second hint.
            if (pdf)
                ShowHintMessage(CITranslator::Str(userDirectory ? 3311 : 2510), kReportHintSeconds);
            else
                ShowHintMessage(CITranslator::Str(1567), kReportLongHintSeconds);
            ReportProcessEvents();

            report->GetData();
            // The PDF engine would turn every colour grey on a printer set to
            // grey scale; the report colours are meant for PDF files.
            const QPrinter::ColorMode keptColourMode = printer->colorMode();
            if (pdf)
                printer->setColorMode(QPrinter::Color);
            auto* painter = new CPSPainter(printer, false);
            // A file that cannot be opened leaves the painter inactive:
            // nothing is written, and the user is told so.
            if (CJXPainter* device = painter->GetDevicePainter(); device && device->isActive()) {
                painter->SetFont(font);
                painter->SetColorPrinting(printer->colorMode() == QPrinter::Color || pdf);
                report->CalculateHeight(*painter);
                report->Draw(*painter);
                painter->EndPrinting();
                printed = true;
            }
            delete painter;
            delete report;
            // Puts back the printer's own colour mode after a PDF run forced colour.
            printer->setColorMode(keptColourMode);
        }
        // The printer is released whether or not anything was printed.
        service->DeInitializePrinter();
        // The finished message comes after s_iFinishedDelayMs. The user-directory version always
        // speaks, while the other one only speaks when PDF output is on.
        if (printed) {
            if (userDirectory)
                QTimer::singleShot(s_iFinishedDelayMs, this, &CSHReport::slotShowFinishedMessage);
            else
                QTimer::singleShot(s_iFinishedDelayMs, this, &CSHReport::ShowFinishedPrintMessage);
        } else {
            EndBusy();
            // The writing hint is still up: without a word the user takes
            // the report for written.
            CJXMessageBox::Info(this, CITranslator::Str(9200), -1, false);
        }
    }
    // Focus goes back to the table after printing and after the early stops alike.
    if (QWidget* focused = focusWidget())
        focused->setFocus(Qt::OtherFocusReason);
    tableWidget->setFocus(Qt::OtherFocusReason);
    CSHTrainController::RestoreModifiedState();
}

void CSHReport::ShowStickSearchHint()
{
    // The search takes seconds; a key pressed meanwhile must not take away
    // the only sign that the screen is working.
    CJXHintWidget::ShowMessage(this, CITranslator::Str(3209), false, kReportHintSeconds, true);
}

void CSHReport::EndBusy()
{
    m_bBusy = false;
    tableWidget->SetHardKeysDisabled(false);
}

void CSHReport::ShowFinishedPrintMessage()
{
    // For paper output only the busy state ends; for PDF output the written hint comes after a
    // pause of s_iFinishedWaitMs.
    if (ReportIsPdfOn()) {
        CJXBusyWait::Pause(s_iFinishedWaitMs);
        ShowHintMessage(CITranslator::Str(2511), kReportLongHintSeconds);
    }
    EndBusy();
}

void CSHReport::slotShowFinishedMessage()
{
    // Pauses s_iFinishedWaitMs, then tells the user that the file went to the user directory, and
    // only then releases the screen.
    CJXBusyWait::Pause(s_iFinishedWaitMs);
    ShowHintMessage(CITranslator::Str(3335), kReportLongHintSeconds);
    EndBusy();
}
