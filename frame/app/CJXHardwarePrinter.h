#pragma once

#include <QChar>
#include <QDateTime>
#include <QMutex>
#include <QPrinter>
#include <QSettings>
#include <QString>
#include <QStringList>

// A hardware service by name; it lives in the framework because it needs Qt's
// print support, which the hardware library does not link.
// The printer of the service. Qt 5 forgets a printer name that the printing
// system does not know (yet), so the name given is kept here: it is the one
// stored in the settings and the one print runs ask for.
class CJXPrinter : public QPrinter {
public:
    explicit CJXPrinter(PrinterMode mode = ScreenResolution);

    // Hide QPrinter's own pair (not virtual there).
    void setPrinterName(const QString& name) { m_strName = name; }
    QString printerName() const { return m_strName; }

private:
    QString m_strName;
};

// The process-wide printer service: the one printer through which every
// report is printed or written as a PDF file on the memory stick, its
// settings in "printer.ini", the printers of the printing system, print runs
// and the printing system's jobs.
class CJXHardwarePrinter {
public:
    // Free bytes a stick must have for a PDF report, at least.
    static const quint64 MIN_FREE_BYTES = 4000000;

    static CJXHardwarePrinter* GetInstance()
    {
        QMutexLocker lock(&s_LockPrivate);
        if (!s_pInstancePrivate)
            s_pInstancePrivate = new CJXHardwarePrinter();
        return s_pInstancePrivate;
    }

    CJXHardwarePrinter();
    // Saves the settings.
    virtual ~CJXHardwarePrinter();

    void Init();
    void Load();
    // Writes only the settings that differ from the stored ones.
    void Save();

    CJXPrinter* GetCurrentPrinter() { return m_pPrinter; }
    // The printers of "/etc/printcap".
    QStringList GetAvaliablePrinters();
    // Appends the printer names of a printcap file.
    void ParsePrintcap(QStringList& list, const QString& fileName);
    // Appends the name of one printcap entry.
    void ParsePrinterDesc(QString entry, QStringList& list);
    // "PDF file" for PDF output, else the printer of the settings, else the
    // default of "/etc/printers.conf"; found is false when that file cannot
    // be read.
    QString GetDefaultPrinter(bool& found);
    QString GetNoDefaultPrinterName() const { return m_strNoDefaultName; }
    // The default printer as a print run needs it: empty when none is set up
    // (not found, no name, or the no-default name).
    QString GetDefaultPrinterIfAny();

    // Prepares a print run: 1 ready, 2 the stick cannot be mounted, 3 too
    // little space on it, 4 it is read-only, 99 no printer, stick or file
    // controller.
    int InitializePrinter(QString prefix);
    void DeInitializePrinter();
    // The document part of a PDF report's name: letters and digits of the
    // file's base name, every run of other characters one blank; null when
    // nothing is left.
    QString EncodeFileName(QString fileName);
    void SetPrintingTime(const QDateTime& time) { m_PrintingTime = time; }
    const QDateTime& GetPrintingTime() const { return m_PrintingTime; }
    // The PDF file of this print run: start (folder and prefix), the
    // document's encoded name and a blank when it has one, then the run's
    // time ("yyyy-MM-dd hh-mm-ss", plain digits under any locale) and ".pdf".
    QString PdfFileName(const QString& start, const QString& document);
    // The waiting jobs of the default printer.
    void CancelAllJobs();
    // The active jobs of the default printer: 0 without one, negative when
    // the printing system cannot be asked (a failure, not a count).
    int GetPrinterJobs();
    // A print to the printer must not go on: its jobs could not be counted.
    // Output to a PDF file needs no printing system.
    bool IsJobCountFailed(int jobs) const { return jobs < 0 && !m_bPdfOutput; }

    // Counts the active jobs of a destination (null: of every destination).
    // The printing system's client library unless a test puts its own.
    using JobCounter = int (*)(const char* destination);
    static JobCounter s_pfnActiveJobs;
    static int CountActiveJobs(const char* destination);

    // Output goes to a PDF file on the memory stick; users set it directly.
    bool m_bPdfOutput = false;

    // Waits of a print run; tests lower them.
    int m_iUsbPowerWaitMs = 1000;
    int m_iMountRetryWaitMs = 10000;

protected:
    static CJXHardwarePrinter* s_pInstancePrivate;
    static QMutex s_LockPrivate;

    // Null when no printer is set up.
    CJXPrinter* m_pPrinter = nullptr;

private:
    QSettings m_Settings;
    QChar m_cSeparator;
    QString m_strNoDefaultName;
    QDateTime m_PrintingTime;
    // A print run blocked the port power (edition 1).
    bool m_bRunBlockedPower = false;
};
