#pragma once

// Helpers of the levelling programs' report tests, which print for real
// into PDF files and read them back with the poppler tools.

#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>

#include <QByteArray>
#include <QFile>
#include <QProcess>
#include <QString>
#include <QStringList>

#include <cups/cups.h>

namespace leveltest {

// The standard output of a tool; a tool that fails fails the test.
inline QString RunTool(const QString& tool, const QStringList& arguments)
{
    QProcess process;
    process.start(tool, arguments);
    if (!process.waitForFinished(60000) || process.exitCode() != 0) {
        ADD_FAILURE() << tool.toStdString() << " failed";
        return QString();
    }
    return QString::fromUtf8(process.readAllStandardOutput());
}

// Points CUPS at a socket in the test's sysroot, where no server answers,
// so that no test asks the machine's printers; Restore puts it back.
class CupsServerGuard {
public:
    void Use()
    {
        m_bHad = qEnvironmentVariableIsSet("CUPS_SERVER");
        m_saved = qgetenv("CUPS_SERVER");
        qputenv("CUPS_SERVER", QFile::encodeName(k4test::SysPath("/run/cups/cups.sock")));
        cupsSetServer(nullptr);
    }
    void Restore()
    {
        if (m_bHad)
            qputenv("CUPS_SERVER", m_saved);
        else
            qunsetenv("CUPS_SERVER");
        cupsSetServer(nullptr);
    }

private:
    QByteArray m_saved;
    bool m_bHad = false;
};

} // namespace leveltest
