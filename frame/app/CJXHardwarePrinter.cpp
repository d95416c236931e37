/*
 * Keeps one printer object for the process, loaded from and saved to the printer settings file. It
 * prepares and ends print runs that go either to a printing-system queue or to a PDF file on the
 * memory stick. Init creates the printer and loads the settings. InitializePrinter blocks the USB
 * power on device type 1, mounts and checks the stick for PDF output, and sets the output.
 * DeInitializePrinter syncs and unmounts the stick and releases the power block. Printer names
 * come from printcap and printers.conf; job counts and cancels go through the CUPS client library.
 */
#include "frame/app/CJXHardwarePrinter.h"

#include "common/CJXIniFile.h"
#include "platform/CJXPlatform.h"
#include "frame/app/CJXBusyWait.h"
#include "frame/app/CSAApplicationProfile.h"
#include "hardware/CJXHardware.h"
#include "hardware/CJXHardwarePendrive.h"
#include "hardware/CJXHardwareUnit.h"
#include "hardware/CJXMountSystem.h"
#include "frame/popups/CJXFileController.h"

#include <QByteArray>
#include <QFile>
#include <QFileInfo>
#include <QLocale>
#include <QPageLayout>
#include <QPageSize>
#include <QRegularExpression>
#include <QThread>
#include <QVariant>

#include <cups/cups.h>

CJXHardwarePrinter* CJXHardwarePrinter::s_pInstancePrivate = nullptr;
QMutex CJXHardwarePrinter::s_LockPrivate;
// Tests may swap this counter; GetPrinterJobs always calls through it.
CJXHardwarePrinter::JobCounter CJXHardwarePrinter::s_pfnActiveJobs = &CJXHardwarePrinter::CountActiveJobs;

namespace {

const char* const kPrinterKeyType = "PRINTER_TYPE";
const char* const kPrinterKeyPaperSize = "PAPER_SIZE";
const char* const kPrinterKeyOrientation = "PAPER_ORIENTATION";
const char* const kPrinterKeyColorMode = "COLOR_MODE";
const char* const kPrinterKeyPdf = "PDF_PRINT";
const char* const kPrinterPdfName = "PDF file";
// Lines of the printing system's files are read in pieces of this size.
const qint64 kPrinterLineSize = 1024;

int PrinterPageSizeValue(const CJXPrinter& printer)
{
    // The page-size id, as stored in the settings.
    return int(printer.pageLayout().pageSize().id());
}

int PrinterOrientationValue(const CJXPrinter& printer)
{
    // 1 for landscape and 0 for portrait; Load reads the same coding back.
    return printer.pageLayout().orientation() == QPageLayout::Landscape ? 1 : 0;
}

// The printer settings file, cleaned before QSettings reads it.
QString PrinterSettingsPath()
{
    // The constructor builds this path ahead of m_Settings, so the file is cleaned before
    // QSettings opens it.
    const QString path = CSAApplicationProfile::GetApplicationSettingsPath("printer");
    CJXIniFile::DropForeignVariants(path);
    return path;
}

} // namespace

CJXPrinter::CJXPrinter(PrinterMode mode)
    : QPrinter(mode)
{
}

CJXHardwarePrinter::CJXHardwarePrinter()
    : m_Settings(PrinterSettingsPath(), QSettings::IniFormat)
    , m_cSeparator(',')
    , m_strNoDefaultName("---")
{
    // Init runs after every member is built, so Load can read m_Settings.
    Init();
}

CJXHardwarePrinter::~CJXHardwarePrinter()
{
    // Save reads the printer, so it has to run before the printer is deleted.
    Save();
    delete m_pPrinter;
    m_pPrinter = nullptr;
}

void CJXHardwarePrinter::Init()
{
    // A second Init keeps the existing printer and only resets the print time and reloads the
    // settings.
    if (!m_pPrinter)
        m_pPrinter = new CJXPrinter(QPrinter::ScreenResolution);
    m_PrintingTime = QDateTime();
    Load();
}

void CJXHardwarePrinter::Load()
{
    if (!m_pPrinter)
        return;
    m_pPrinter->setPrinterName(m_Settings.value(kPrinterKeyType).toString());
    // Values the settings cannot mean give the defaults.
    const QPageSize pageSize(QPageSize::PageSizeId(m_Settings.value(kPrinterKeyPaperSize).toInt()));
    m_pPrinter->setPageSize(pageSize.isValid() ? pageSize : QPageSize(QPageSize::A4));
    // Only a stored 1 means landscape, and below only a stored 1 means colour; any other value
    // gives portrait and grey scale.
    m_pPrinter->setPageOrientation(m_Settings.value(kPrinterKeyOrientation).toInt() == 1
            ? QPageLayout::Landscape
            : QPageLayout::Portrait);
    m_pPrinter->setColorMode(
        m_Settings.value(kPrinterKeyColorMode).toInt() == 1 ? QPrinter::Color : QPrinter::GrayScale);
    m_bPdfOutput = m_Settings.value(kPrinterKeyPdf).toBool();
}

void CJXHardwarePrinter::Save()
{
    if (!m_pPrinter)
        return;
    // Each value is written only when it differs from the stored one.
    if (m_pPrinter->printerName() != m_Settings.value(kPrinterKeyType).toString())
        m_Settings.setValue(kPrinterKeyType, m_pPrinter->printerName());
    if (PrinterPageSizeValue(*m_pPrinter) != m_Settings.value(kPrinterKeyPaperSize).toInt())
        m_Settings.setValue(kPrinterKeyPaperSize, PrinterPageSizeValue(*m_pPrinter));
    if (PrinterOrientationValue(*m_pPrinter) != m_Settings.value(kPrinterKeyOrientation).toInt())
        m_Settings.setValue(kPrinterKeyOrientation, PrinterOrientationValue(*m_pPrinter));
    // The colour mode is stored as Qt's enum value, 1 for colour and 0 for grey scale, matching
    // what Load expects.
    if (int(m_pPrinter->colorMode()) != m_Settings.value(kPrinterKeyColorMode).toInt())
        m_Settings.setValue(kPrinterKeyColorMode, int(m_pPrinter->colorMode()));
    if (m_bPdfOutput != m_Settings.value(kPrinterKeyPdf).toBool())
        m_Settings.setValue(kPrinterKeyPdf, m_bPdfOutput);
}

QStringList CJXHardwarePrinter::GetAvaliablePrinters()
{
    QStringList list;
    ParsePrintcap(list, CJXPlatform::Path("/etc/printcap"));
    return list;
}

void CJXHardwarePrinter::ParsePrintcap(QStringList& list, const QString& fileName)
{
    QFile file(fileName);
    if (!file.open(QIODevice::ReadOnly))
        return;
    QString entry;
    QByteArray previous;
    // Lines starting with '|' or ':' are added to the open entry; any other line closes it and
    // opens the next. Example: "lp|main:\" followed by ":sd=/var/spool:" gives one entry named lp.
    bool lastPass = false;
    while (!lastPass) {
        QByteArray bytes = file.readLine(kPrinterLineSize);
        // At end of file the previous line is run through once more, so the entry still open
        // reaches ParsePrinterDesc.
        if (bytes.isEmpty()) {
            // The last pass ends the entry that is still open.
            lastPass = true;
            bytes = previous;
        }
        previous = bytes;
        QString line = QString::fromLatin1(bytes).trimmed();
        if (line.endsWith('\\'))
            line.chop(1);
        if (line.startsWith('#')) {
            if (!lastPass)
                continue;
        } else if (line.startsWith('|') || line.startsWith(':')) {
            entry += line;
            if (!lastPass)
                continue;
        }
        // An empty entry, as before the first line, is ignored by ParsePrinterDesc.
        ParsePrinterDesc(entry, list);
        entry = line;
    }
}

void CJXHardwarePrinter::ParsePrinterDesc(QString entry, QStringList& list)
{
    if (entry.isEmpty())
        return;
    // Runs of white space become one blank before the name is cut.
    entry = entry.simplified();
    const int colon = entry.indexOf(':');
    if (colon < 0)
        return;
    const int bar = entry.indexOf('|');
    // Names after the first are aliases.
    const QString name = (bar > 0 && bar < colon) ? entry.left(bar) : entry.left(colon);
    // The pseudo-entry for all printers.
    static const QRegularExpression all(": *all *=");
    // An entry such as "all:all=lp,lp2:" is skipped.
    if (entry.contains(all))
        return;
    if (!name.isEmpty())
        list.append(name);
}

QString CJXHardwarePrinter::GetDefaultPrinter(bool& found)
{
    // PDF output and a name from the settings both take precedence, and the file is read only
    // without them.
    if (m_bPdfOutput) {
        found = true;
        return kPrinterPdfName;
    }
    if (m_pPrinter && !m_pPrinter->printerName().isEmpty()) {
        found = true;
        return m_pPrinter->printerName();
    }
    QString result;
    QFile file(CJXPlatform::Path("/etc/printers.conf"));
    // found is false only when the file cannot be opened; an open file with no usable entry gives
    // found true and a null name.
    if (!file.open(QIODevice::ReadOnly)) {
        found = false;
        return result;
    }
    found = true;
    static const QRegularExpression use(": *use *=");
    QString entry;
    for (;;) {
        QByteArray line = file.readLine(kPrinterLineSize);
        if (line.isEmpty())
            break;
        // A comment line is read as an empty line, which ends any continued entry.
        if (line.startsWith('#'))
            line = "\n";
        // A backslash before the line end continues the entry.
        const int end = line.endsWith('\n') ? line.size() - 1 : line.size();
        // The backslash is dropped and the line waits for the rest of its entry.
        if (line.size() >= 2 && end > 0 && line.at(end - 1) == '\\') {
            line.remove(end - 1, 1);
            entry += QString::fromLocal8Bit(line);
            continue;
        }
        entry += QString::fromLocal8Bit(line);
        entry = entry.simplified();

        QString name;
        const int colon = entry.indexOf(':');
        if (colon >= 0) {
            const int bar = entry.indexOf('|');
            name = (bar >= 0 && bar < colon) ? entry.left(bar) : entry.left(colon);
        }
        // The use value of _default is returned only when the file holds no ordinary entry, since
        // the first ordinary entry's name is returned as soon as it is read.
        if (name == "_default") {
            const QRegularExpressionMatch match = use.match(entry);
            // Without a use key the entry gives no value.
            if (match.hasMatch()) {
                // Example "_default:use = lp2:": the match ends just after '=', the loop skips '='
                // and blanks, and the value runs to the next ':' or ',', giving lp2.
                int from = match.capturedEnd() - 1;
                while (from < entry.size() && (entry.at(from) == '=' || entry.at(from).isSpace()))
                    ++from;
                int to = from;
                while (to < entry.size() && entry.at(to) != ':' && entry.at(to) != m_cSeparator)
                    ++to;
                result = entry.mid(from, to - from);
            }
            name.clear();
        } else if (name == "_all") {
            name.clear();
        }
        if (!name.isEmpty())
            return name;
        entry.clear();
    }
    return result;
}

int CJXHardwarePrinter::InitializePrinter(QString prefix)
{
    // 99 when Init never created a printer.
    if (!m_pPrinter)
        return 99;
    // On device type 1 the power stays blocked for the whole run, and the wait happens only when
    // the power was off, so the stick and printer have time to come up.
    if (CJXHardware::GetDeviceType() == 1) {
        // The stick and the printer hang on the USB output power.
        const bool usbPowered = CJXHardwareUnit::GetUSBPower();
        CJXHardwareUnit::SetBlockedPower(true);
        m_bRunBlockedPower = true;
        if (!usbPowered)
            CJXBusyWait::Pause(m_iUsbPowerWaitMs);
    }

    int result = 1;
    if (!m_bPdfOutput) {
        // The printing system's queue of that name; Qt falls back to its
        // PDF engine (writing nothing without a file name) when it does not
        // know the printer.
        m_pPrinter->setOutputFileName(QString());
        m_pPrinter->setOutputFormat(QPrinter::NativeFormat);
        // Without a name Qt stays with the printing system's default.
        if (!m_pPrinter->printerName().isEmpty())
            m_pPrinter->QPrinter::setPrinterName(m_pPrinter->printerName());
    } else {
        CJXHardwarePendrive* stick = CJXHardware::GetHardwarePendrive();
        CJXFileController* controller = CJXFileController::GetInstance();
        if (!stick || !controller) {
            // Without stick or controller the result is 99, yet the PDF format and the resolution
            // are still set below.
            result = 99;
        } else {
            // Mounting a slow stick takes seconds: the screen stays alive.
            bool mounted = false;
            // A failed first mount is retried once after m_iMountRetryWaitMs; the stick's own
            // mounted flag then decides.
            CJXBusyWait::Run([stick, &mounted] { mounted = stick->Mount(); });
            if (!mounted) {
                CJXBusyWait::Pause(m_iMountRetryWaitMs);
                CJXBusyWait::Run([stick] { stick->Mount(); });
            }
            if (!stick->m_bMounted) {
                CJXBusyWait::Run([stick] { stick->Unmount(); });
                // The returns 2, 3 and 4 leave the run's power block set; DeInitializePrinter
                // releases it.
                return 2;
            }
            if (stick->m_bReadOnly) {
                CJXBusyWait::Run([stick] { stick->Unmount(); });
                return 4;
            }
            // Without a prefix the file name starts with "/Report " under the mount directory,
            // followed by the current document's name.
            const QString path = PdfFileName(
                stick->m_strMountDirectory + (prefix.isEmpty() ? QString("/Report ") : prefix),
                controller->m_strCurrentFile);
            quint64 free = 0;
            CJXBusyWait::Run([stick, &free] { free = stick->GetEmptySpaceSize(); });
            // A stick with fewer than 4000000 free bytes refuses the run.
            if (free < MIN_FREE_BYTES) {
                CJXBusyWait::Run([stick] { stick->Unmount(); });
                return 3;
            }
            m_pPrinter->setOutputFileName(path);
        }
        m_pPrinter->setOutputFormat(QPrinter::PdfFormat);
    }
    // A5 pages get 195 dpi and every other size gets 170.
    m_pPrinter->setResolution(m_pPrinter->pageLayout().pageSize().id() == QPageSize::A5 ? 195 : 170);
    return result;
}

void CJXHardwarePrinter::DeInitializePrinter()
{
    CJXHardwarePendrive* stick = CJXHardware::GetHardwarePendrive();
    // For PDF output the written data is synced before the stick is unmounted.
    if (m_bPdfOutput && stick) {
        CJXBusyWait::Run([stick] {
            CJXMountSystem::Instance()->Sync();
            stick->Unmount();
        });
    }
    // The block of the run is released unless a stick is there, which
    // keeps it until it is reported removed.
    if (m_bRunBlockedPower) {
        m_bRunBlockedPower = false;
        if (!stick || stick->m_bRemoved)
            CJXHardwareUnit::SetBlockedPower(false);
    }
}

QString CJXHardwarePrinter::EncodeFileName(QString fileName)
{
    const QString base = QFileInfo(fileName).completeBaseName();
    QString encoded;
    bool anyKept = false;
    bool inRun = false;
    for (const QChar c : base) {
        const ushort u = c.unicode();
        // Only ASCII letters and digits are kept; each run of other characters, accented letters
        // included, becomes one blank. Example: "a_b--c" gives "a b c", and "__x" gives " x".
        if ((u >= 'A' && u <= 'Z') || (u >= 'a' && u <= 'z') || (u >= '0' && u <= '9')) {
            encoded += c;
            anyKept = true;
            inRun = false;
        } else if (!inRun) {
            encoded += ' ';
            inRun = true;
        }
    }
    // A name with nothing kept, such as "---", gives a null string, so PdfFileName leaves the part
    // out.
    return anyKept ? encoded : QString();
}

void CJXHardwarePrinter::CancelAllJobs()
{
    bool found = false;
    const QString name = GetDefaultPrinter(found);
    if (!found)
        return;
    // Kept in a variable so that the pointer given to CUPS stays valid during the call.
    const QByteArray destination = name.toUtf8();
    cups_job_t* jobs = nullptr;
    // A null name, as from printers.conf without entries, passes null, which CUPS takes as every
    // destination.
    const int count
        = cupsGetJobs(&jobs, name.isNull() ? nullptr : destination.constData(), 0, CUPS_WHICHJOBS_ACTIVE);
    // On a failed query the count is -1, so the loop does nothing.
    for (int i = 0; i < count && jobs; ++i)
        cupsCancelJob(jobs[i].dest, jobs[i].id);
    cupsFreeJobs(count, jobs);
}

QString CJXHardwarePrinter::PdfFileName(const QString& start, const QString& document)
{
    QString name = start;
    const QString job = EncodeFileName(document);
    // The document part and its blank are left out when EncodeFileName gives nothing.
    if (!job.isEmpty())
        name += job + ' ';
    // The time comes from SetPrintingTime; Init resets it to a null date-time.
    return name + QLocale::c().toString(m_PrintingTime, "yyyy-MM-dd hh-mm-ss") + ".pdf";
}

QString CJXHardwarePrinter::GetDefaultPrinterIfAny()
{
    bool found = false;
    const QString name = GetDefaultPrinter(found);
    // No readable file, an empty name or the "---" no-default name each give a null string.
    if (!found || name.isEmpty() || name == GetNoDefaultPrinterName())
        return QString();
    return name;
}

int CJXHardwarePrinter::GetPrinterJobs()
{
    bool found = false;
    const QString name = GetDefaultPrinter(found);
    if (!found)
        return 0;
    const QByteArray destination = name.toUtf8();
    // A null name counts the jobs of every destination.
    return s_pfnActiveJobs(name.isNull() ? nullptr : destination.constData());
}

int CJXHardwarePrinter::CountActiveJobs(const char* destination)
{
    cups_job_t* jobs = nullptr;
    // The list is freed at once; only the count is kept, negative on failure.
    const int count = cupsGetJobs(&jobs, destination, 0, CUPS_WHICHJOBS_ACTIVE);
    cupsFreeJobs(count, jobs);
    return count;
}
