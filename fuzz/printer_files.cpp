// The printing system's files as the printer service reads them: the first
// byte chooses "/etc/printcap" (even) or "/etc/printers.conf" (odd), the rest
// is the file. The names found are then used as the settings screen and the
// job queries use them.

#include "frame/app/CJXHardwarePrinter.h"
#include "fuzz/support/FuzzSupport.h"

#include <QFile>
#include <QStringList>

namespace {

CJXHardwarePrinter& PrinterFuzzService()
{
    // No printing system: its socket is a path where nothing listens.
    static bool started = false;
    if (!started) {
        qputenv("CUPS_SERVER", QFile::encodeName(k4fuzz::Sysroot() + "/run/cups.sock"));
        started = true;
    }
    static CJXHardwarePrinter printer;
    printer.m_bPdfOutput = false;
    printer.GetCurrentPrinter()->setPrinterName(QString());
    return printer;
}

} // namespace

void K4FuzzSeeds(k4fuzz::Seeds& seeds)
{
    seeds.Add("printcap",
        QByteArray(1, char(0))
            + "# printers\nlp|Remote printer:\\\n\t:rm=host:rp=queue:\nall:all=lp,lp2:\nlp2:\n");
    seeds.Add("printcap-long", QByteArray(1, char(2)) + "lp1:" + QByteArray(1100, 'x') + "\\\n:x:\n");
    seeds.Add("printers-conf",
        QByteArray(1, char(1))
            + "_all:use=lp1,lp2:\n_default:use=lp2:\nlp1:bsdaddr=host,lp1:description=One:\n");
    seeds.Add("printers-conf-default", QByteArray(1, char(1)) + "# only\n_default:\\\n :use = lp2,lp3:\n");
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 1)
        return 0;
    CJXHardwarePrinter& printer = PrinterFuzzService();
    const int lines = int(QByteArray(reinterpret_cast<const char*>(data) + 1, int(size - 1)).count('\n'));
    if ((data[0] & 1) == 0) {
        k4fuzz::WriteFile("etc/printcap", data + 1, size - 1);
        const QStringList names = printer.GetAvaliablePrinters();
        // One name an entry at most; a name ends before the entry's first ':'.
        K4_FUZZ_CHECK(names.size() <= lines + 1 + int(size / 1023));
        for (const QString& name : names)
            K4_FUZZ_CHECK(!name.isEmpty() && !name.contains(':'));
    } else {
        k4fuzz::WriteFile("etc/printers.conf", data + 1, size - 1);
        bool found = false;
        const QString name = printer.GetDefaultPrinter(found);
        K4_FUZZ_CHECK(found);
        K4_FUZZ_CHECK(!name.contains(':'));
        // What the job query would ask for.
        (void)name.toUtf8();
    }
    return 0;
}
