/*
 * Reports the printer in use, its waiting jobs, the installed printers and the current printer's
 * paper settings, and lets the PC pick a printer or PDF output. GenerateConfiguration reads
 * everything from the printer service; SetConfiguration resolves the received name against the
 * available printers on this thread and queues the actual change, applied on the application
 * thread.
 */
#include "pclink/CPCConfigurationSectionPrinterInformation.h"

#include "frame/app/CJXHardwarePrinter.h"
#include "pclink/CPCIniBlock.h"

#include <QLatin1String>
#include <QPageLayout>
#include <QPageSize>

namespace {

// The name reported and accepted for PDF output in place of a real printer.
const char* const PRINTER_SECTION_PDF = "PDF file";

// The available printer a received name chooses: the one of that name, else
// the first whose name contains it; empty when there is none.
QString PrinterSectionChoice(const QStringList& available, const QString& wanted)
{
    // With "Office A4" and "Lab" available: "Lab" gives "Lab", "A4" gives "Office A4", "x" or ""
    // gives empty; a partial match takes the first in list order.
    if (wanted.isEmpty())
        return QString();
    if (available.contains(wanted, Qt::CaseSensitive))
        return wanted;
    for (const QString& name : available)
        if (name.contains(wanted, Qt::CaseSensitive))
            return name;
    return QString();
}

} // namespace

CPCConfigurationSectionPrinterInformation::CPCConfigurationSectionPrinterInformation() = default;

CPCConfigurationSectionPrinterInformation::~CPCConfigurationSectionPrinterInformation() = default;

QString CPCConfigurationSectionPrinterInformation::GetConfigurationName()
{
    return QStringLiteral("PrinterInformation.ini");
}

int CPCConfigurationSectionPrinterInformation::GenerateConfiguration()
{
    CJXHardwarePrinter* service = CJXHardwarePrinter::GetInstance();
    RemoveAllKeys();
    if (!service)
        return 0;
    bool found = false;
    const QString defaultName = service->GetDefaultPrinter(found);
    // Without a default the service's placeholder name is sent; with PDF output on, "PDF file"
    // replaces the default printer's name.
    if (!found)
        AppendData("PrinterName", service->GetNoDefaultPrinterName());
    else
        AppendData("PrinterName", service->m_bPdfOutput ? QString(PRINTER_SECTION_PDF) : defaultName);
    // Jobs are asked for only when a default printer was found; otherwise 0 is sent.
    AppendData("PrintingJobs", QString::number(found ? service->GetPrinterJobs() : 0));
    const QStringList available = service->GetAvaliablePrinters();
    for (const QString& name : available)
        AppendData("printers/" + name, "installed");
    if (CJXPrinter* printer = service->GetCurrentPrinter()) {
        const QPageLayout layout = printer->pageLayout();
        // Sent only with a current printer: the page size as its numeric id, orientation 1 for
        // landscape else 0, and the color mode as its number.
        AppendData("PaperSize", QString::number(int(layout.pageSize().id())));
        AppendData("PaperOrientation", QString::number(layout.orientation() == QPageLayout::Landscape ? 1 : 0));
        AppendData("PrintingColor", QString::number(int(printer->colorMode())));
    }
    return GetNumberOfPairs();
}

void CPCConfigurationSectionPrinterInformation::SetConfiguration(CPCByteBuffer* block)
{
    if (!block)
        return;
    QStringList keys;
    QStringList values;
    const int pairs = CPCIniBlock::GetKeysAndValesFormBlock(block, keys, values);
    for (int i = 0; i < pairs; ++i) {
        if (keys.at(i) != QLatin1String("PrinterName"))
            continue;
        CJXHardwarePrinter* service = CJXHardwarePrinter::GetInstance();
        if (!service)
            return;
        const QString& wanted = values.at(i);
        // A part of a name would name a printer that does not exist: the
        // printer takes the whole name of the one the PC meant.
        const QString chosen
            = service->GetCurrentPrinter() ? PrinterSectionChoice(service->GetAvaliablePrinters(), wanted) : QString();
        // PDF output is on only for exactly "PDF file"; any other name turns it off, even one that
        // matches no printer.
        const bool pdf = wanted == QLatin1String(PRINTER_SECTION_PDF);
        // The GUI thread prints with this printer: it changes there.
        HandToApplication([chosen, pdf] {
            CJXHardwarePrinter* printerService = CJXHardwarePrinter::GetInstance();
            if (!printerService)
                return;
            // Looked up again on the application thread, as the printer may have changed or gone
            // before the queued call runs.
            CJXPrinter* printer = printerService->GetCurrentPrinter();
            if (printer && !chosen.isEmpty())
                printer->setPrinterName(chosen);
            printerService->m_bPdfOutput = pdf;
        });
    }
}
