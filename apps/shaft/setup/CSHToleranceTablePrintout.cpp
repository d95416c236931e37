/*
 * Runs one printout of the train's tolerance tables for a screen. Print saves the document's
 * modified state, checks the job queue and the default printer, switches or blocks the USB port
 * power on device type 1, and prepares the printer. When preparation returns 2 it asks the user,
 * and a Yes sends the output to a PDF in the user directory through PrintoutPrepareUserDirectory.
 * The report is drawn only while the device painter is active; afterwards the printer is
 * de-initialised and focus and modified state are restored. CPrintoutPowerBlock ties the release
 * of the port-power block to scope, and the two finished-message methods are called separately
 * after a run.
 */
#include "apps/shaft/setup/CSHToleranceTablePrintout.h"

#include "apps/shaft/reports/CSHReportTrainToleranceTable.h"
#include "apps/shaft/train/CSHTrainController.h"
#include "frame/app/CJXBusyWait.h"
#include "frame/app/CJXHardwarePrinter.h"
#include "frame/app/CJXHintWidget.h"
#include "frame/app/CJXWindow.h"
#include "frame/app/CSAApplicationProfile.h"
#include "hardware/CJXHardware.h"
#include "hardware/CJXHardwareUnit.h"
#include "hardware/CJXMountSystem.h"
#include "hardware/CJXSystemClock.h"
#include "frame/popups/CJXFileController.h"
#include "frame/popups/CJXMessageBox.h"
#include "frame/widgets/CDSDisplayScheme.h"
#include "frame/widgets/CJXPainter.h"
#include "reports/CPSPainter.h"
#include "reports/CRReport.h"
#include "translate/CITranslator.h"

#include <QColor>
#include <QCoreApplication>
#include <QDateTime>
#include <QFile>
#include <QFont>
#include <QPageSize>
#include <QPointer>
#include <QPrinter>
#include <QString>
#include <QVariant>
#include <QWidget>

// Milliseconds the GUI thread is paused. They are non-const so they can be changed at run time.
// The USB wait follows a port that was off, and the finished wait comes before the finished hints.
int CSHToleranceTablePrintout::s_iUsbPowerWaitMs = 8000;
int CSHToleranceTablePrintout::s_iFinishedDelayMs = 2000;
int CSHToleranceTablePrintout::s_iFinishedWaitMs = 3000;

namespace {

// Seconds a hint or the question stays up.
const int kPrintoutHintSeconds = 10;
const int kPrintoutLongHintSeconds = 15;
const int kPrintoutQuestionSeconds = 5;
// The display-scheme font code; its point size is overridden by the next constant.
const int kPrintoutFontCode = 14;
const int kPrintoutFontPoints = 18;
// Starts with a slash because it is appended to the directory path; it is also the prefix handed
// to InitializePrinter.
const char* const kPrintoutFilePrefix = "/ToleranceTable ";

// Result 3 when the user directory is too full, else 1 with the printer
// writing a PDF there.
int PrintoutPrepareUserDirectory()
{
    const QString directory = CSAApplicationProfile::GetUserDirectory();
    quint64 free = 0;
    // A failed free-space query counts as zero free bytes, so the run is refused rather than
    // writing into a directory of unknown space.
    if (!CJXMountSystem::Instance()->FreeSpace(QFile::encodeName(directory), free))
        free = 0;
    // Exactly USER_DIRECTORY_MIN_FREE bytes is refused too: 1250000 free gives 3, and 1250001 goes
    // on.
    if (free <= CSHToleranceTablePrintout::USER_DIRECTORY_MIN_FREE)
        return 3;
    CJXHardwarePrinter* service = CJXHardwarePrinter::GetInstance();
    QPrinter* printer = service->GetCurrentPrinter();
    CJXFileController* files = CJXFileController::GetInstance();
    // Without a printer or a file controller the output file name is left as it was, and 1 is
    // still returned.
    if (printer && files) {
        printer->setOutputFileName(
            service->PdfFileName(directory + QLatin1String(kPrintoutFilePrefix), files->m_strCurrentFile));
        // A5 pages get 195 dpi and every other page size gets 170.
        printer->setResolution(printer->pageLayout().pageSize().id() == QPageSize::A5 ? 195 : 170);
    }
    return 1;
}

// Releases the port-power block of a run on every way out.
class CPrintoutPowerBlock {
public:
    CPrintoutPowerBlock() = default;
    CPrintoutPowerBlock(const CPrintoutPowerBlock&) = delete;
    CPrintoutPowerBlock& operator=(const CPrintoutPowerBlock&) = delete;
    ~CPrintoutPowerBlock()
    {
        if (m_bSet)
            CJXHardwareUnit::SetBlockedPower(false);
    }
    void Set()
    {
        CJXHardwareUnit::SetBlockedPower(true);
        m_bSet = true;
    }

private:
    bool m_bSet = false;
};

} // namespace

CSHToleranceTablePrintout::EOutcome CSHToleranceTablePrintout::Print(
    CJXWindow* window, EPowerStep power, int printerHintSeconds)
{
    // Only the runs that reach DeInitializePrinter call RestoreModifiedState below; the early
    // returns leave it saved.
    CSHTrainController::SaveModifiedState();
    CJXHardwarePrinter* service = CJXHardwarePrinter::GetInstance();
    if (!service || !window)
        return ENDED_UNCHANGED;
    service->SetPrintingTime(QDateTime::fromMSecsSinceEpoch(CJXSystemClock::Instance()->NowMs()));
    const int jobs = service->GetPrinterJobs();
    // The failure value is tested before the limit, so it is never compared with MAX_PENDING_JOBS.
    // With 3 jobs waiting the run goes on; with 4 it is refused.
    if (service->IsJobCountFailed(jobs)) {
        CJXMessageBox::Info(window, CITranslator::Str(2254), -1, false);
        return ENDED_UNCHANGED;
    }
    if (jobs > MAX_PENDING_JOBS) {
        CJXMessageBox::Info(window, CITranslator::Str(2394), -1, false);
        return ENDED_UNCHANGED;
    }
    if (service->GetDefaultPrinterIfAny().isEmpty()) {
        window->OfferPrinterSettings();
        return ENDED_UNCHANGED;
    }
    // Declared before the device-type branch, so its destructor releases the block at every return
    // below, including the error returns after the printer has been prepared.
    CPrintoutPowerBlock block;
    if (CJXHardware::GetDeviceType() == 1) {
        // Read before any change, so the pause below happens only when the port was off at the
        // start.
        const bool powered = CJXHardwareUnit::GetUSBPower();
        if (power == POWER_BLOCK)
            block.Set();
        else
            CJXHardwareUnit::SetUSBPower(true);
        if (!powered) {
            window->ShowHintMessage(CITranslator::Str(service->m_bPdfOutput ? 3136 : 3137), kPrintoutHintSeconds);
            // Lets the hint paint before the pause blocks the event loop.
            QCoreApplication::processEvents();
            CJXBusyWait::Pause(s_iUsbPowerWaitMs);
        }
    }
    // The stick search takes seconds: a key pressed meanwhile keeps this hint.
    if (service->m_bPdfOutput) {
        CJXHintWidget::ShowMessage(window, CITranslator::Str(3209), false, kPrintoutHintSeconds, true);
        QCoreApplication::processEvents();
    }

    // Set when the user chose the user directory; it selects the messages and the PRINTED_INTERNAL
    // outcome.
    bool internal = false;
    int result = service->InitializePrinter(QLatin1String(kPrintoutFilePrefix));
    // A No retries InitializePrinter and may loop again. A Yes yields 1 or 3 from
    // PrintoutPrepareUserDirectory, which ends the loop.
    while (result == 2) {
        // Left alone, the question gives up instead of asking for ever.
        window->HideHint();
        const int answer = CJXMessageBox::QuestionYesNoCancel(window, CITranslator::Str(3308),
            CJXMessageBox::BUTTON_NO, kPrintoutQuestionSeconds, CJXMessageBox::BUTTON_CANCEL);
        if (answer == CJXMessageBox::BUTTON_NO) {
            CJXHintWidget::ShowMessage(window, CITranslator::Str(3209), false, kPrintoutHintSeconds, true);
            QCoreApplication::processEvents();
            result = service->InitializePrinter(QLatin1String(kPrintoutFilePrefix));
        } else if (answer == CJXMessageBox::BUTTON_YES) {
            internal = true;
            result = PrintoutPrepareUserDirectory();
        } else {
            // Also after the time-out: the user may not have seen the
            // question go.
            CJXMessageBox::Info(window, CITranslator::Str(9200), -1, false);
            return ENDED_UNCHANGED;
        }
    }
    if (result == 3) {
        // A result of 3 reports a full user directory (3309) after a Yes, and 3310 otherwise.
        CJXMessageBox::Info(window, CITranslator::Str(internal ? 3309 : 3310), -1, false);
        return ENDED_UNCHANGED;
    }
    if (result == 4) {
        CJXMessageBox::Info(window, CITranslator::Str(2549), -1, false);
        return ENDED_UNCHANGED;
    }
    // Any result other than 1, 2, 3 or 4 ends without a message.
    if (result != 1)
        return ENDED_UNCHANGED;

    // QPointer, so a focus widget destroyed while printing is not touched afterwards.
    QPointer<QWidget> focused = window->focusWidget();
    // Output to the user directory counts as PDF even when the service is not in PDF mode.
    const bool pdf = service->m_bPdfOutput || internal;
    bool printed = false;
    if (QPrinter* printer = service->GetCurrentPrinter()) {
        auto* report = new CRReport(nullptr, 15, 15);
        QFont font = CDSDisplayScheme::GetFont(kPrintoutFontCode);
        font.setPointSize(kPrintoutFontPoints);
        const QColor colour(50, 127, 50);
        report->SetColor(colour);
        // The table part is constructed with the report, and the returned pointer is not kept
        // here.
        new CSHReportTrainToleranceTable(font, report, colour);
        // Only paper output uses the caller's hint length. PDF hints last 10 seconds: 3311 for the
        // user directory and 2510 for the stick.
        if (!pdf)
            window->ShowHintMessage(CITranslator::Str(3312), printerHintSeconds);
        else
            window->ShowHintMessage(CITranslator::Str(internal ? 3311 : 2510), kPrintoutHintSeconds);
        QCoreApplication::processEvents();
        report->GetData();
        // The PDF engine would turn every colour grey on a printer set to grey.
        const QPrinter::ColorMode keptColourMode = printer->colorMode();
        if (pdf)
            printer->setColorMode(QPrinter::Color);
        auto* painter = new CPSPainter(printer, false);
        // A file that cannot be opened, or a printer Qt does not know, leaves
        // the painter inactive: nothing is written, and the user is told so.
        if (CJXPainter* device = painter->GetDevicePainter(); device && device->isActive()) {
            device->setFont(font);
            painter->SetColorPrinting(printer->colorMode() == QPrinter::Color || pdf);
            // The height is calculated on the same painter before drawing.
            report->CalculateHeight(*painter);
            report->Draw(*painter);
            painter->EndPrinting();
            printed = true;
        }
        delete painter;
        delete report;
        // Restored after the painter is deleted, so a printer set to grey stays grey for later
        // jobs.
        printer->setColorMode(keptColourMode);
    }
    // Reached with or without a printer and whether or not anything was drawn.
    service->DeInitializePrinter();
    if (focused)
        focused->setFocus(Qt::OtherFocusReason);
    CSHTrainController::RestoreModifiedState();
    if (!printed) {
        // The writing hint is still up: without a word the user takes the
        // printout for written.
        CJXMessageBox::Info(window, CITranslator::Str(9200), -1, false);
        return NOT_DRAWN;
    }
    return internal ? PRINTED_INTERNAL : PRINTED;
}

void CSHToleranceTablePrintout::ShowFinishedPrintMessage(CJXWindow* window)
{
    CJXHardwarePrinter* service = CJXHardwarePrinter::GetInstance();
    // Returns without a pause unless the service is in PDF mode.
    if (!window || !service || !service->m_bPdfOutput)
        return;
    // Blocks the GUI thread for s_iFinishedWaitMs (3000 by default) before the 15-second hint.
    CJXBusyWait::Pause(s_iFinishedWaitMs);
    window->ShowHintMessage(CITranslator::Str(3313), kPrintoutLongHintSeconds);
}

void CSHToleranceTablePrintout::ShowFinishedInternalMessage(CJXWindow* window)
{
    // No PDF check here, because a run to the user directory always treats its output as PDF.
    if (!window)
        return;
    CJXBusyWait::Pause(s_iFinishedWaitMs);
    window->ShowHintMessage(CITranslator::Str(3314), kPrintoutLongHintSeconds);
}
