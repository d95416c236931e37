#pragma once

// The text of a printed report (pdftotext -layout) held against a text file
// kept beside the test, so that a change of structure is seen to leave the
// reports as they were. With K4_WRITE_REPORT_TEXTS=1 the test writes the
// text it got into the kept file instead (and says so).

#include "tests/support/EnglishTexts.h"
#include "tests/support/SavedDocument.h"

#include <gtest/gtest.h>

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMap>
#include <QMarginsF>
#include <QPageLayout>
#include <QPrinter>
#include <QProcess>
#include <QString>
#include <QStringList>

#include <cstdio>

namespace k4test {

// Uses every text of the shipped table as "text N" with the markers it
// fills ("text 1769 %1 %2"): a report then shows each label by its number
// and each value filled in, whatever the wording.
inline void UseNumberedReportTexts()
{
    QMap<int, QString> texts;
    QFile file(QString::fromUtf8(K4_SOURCE_DIR) + "/translate/texts/english.tsv");
    if (file.open(QIODevice::ReadOnly)) {
        for (const QByteArray& line : file.readAll().split('\n')) {
            const QStringList fields = QString::fromUtf8(line).split('\t');
            bool ok = false;
            const int number = fields.value(0).toInt(&ok);
            if (ok && fields.size() == 3)
                texts.insert(number, QStringLiteral("text %1 %2").arg(number).arg(fields[1]).trimmed());
        }
    }
    UseEnglishTexts(texts);
}

// While it lives, the printer has the page margins of a fresh PDF printer
// (10 points): the printer is shared, and printing on another engine before
// may have left others. The printer's own margins come back at the end.
class FreshPdfMargins {
public:
    explicit FreshPdfMargins(QPrinter& printer)
        : m_printer(printer)
        , m_kept(printer.pageLayout().margins(QPageLayout::Point))
    {
        m_printer.setPageMargins(QMarginsF(10, 10, 10, 10), QPageLayout::Point);
    }
    ~FreshPdfMargins() { m_printer.setPageMargins(m_kept, QPageLayout::Point); }
    FreshPdfMargins(const FreshPdfMargins&) = delete;
    FreshPdfMargins& operator=(const FreshPdfMargins&) = delete;

private:
    QPrinter& m_printer;
    QMarginsF m_kept;
};

// Every page of a PDF file as pdftotext lays it out; an empty text when
// the tool fails.
inline QString PdfLayoutText(const QString& pdf)
{
    QProcess process;
    process.start(QStringLiteral("pdftotext"), { QStringLiteral("-layout"), pdf, QStringLiteral("-") });
    if (!process.waitForFinished(60000) || process.exitStatus() != QProcess::NormalExit
        || process.exitCode() != 0)
        return QString();
    return QString::fromUtf8(process.readAllStandardOutput());
}

// Whether `text` is the kept text "data/report-texts/<name>" beside the
// test source; names the first line that differs.
inline ::testing::AssertionResult IsKeptReportText(
    const char* sourceFile, const QString& name, const QString& text)
{
    const QString path = SourceData(sourceFile, QStringLiteral("report-texts/") + name);
    if (qEnvironmentVariableIntValue("K4_WRITE_REPORT_TEXTS") == 1) {
        QDir().mkpath(QFileInfo(path).absolutePath());
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) || file.write(text.toUtf8()) < 0)
            return ::testing::AssertionFailure() << "cannot write " << path.toStdString();
        std::printf("wrote %s\n", qPrintable(path));
        return ::testing::AssertionSuccess();
    }
    if (text.isEmpty())
        return ::testing::AssertionFailure() << "no text for " << name.toStdString();
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return ::testing::AssertionFailure()
            << "no kept text " << path.toStdString() << " (K4_WRITE_REPORT_TEXTS=1 writes it)";
    const QString kept = QString::fromUtf8(file.readAll());
    if (kept == text)
        return ::testing::AssertionSuccess();
    const QStringList keptLines = kept.split('\n');
    const QStringList lines = text.split('\n');
    int line = 0;
    while (line < keptLines.size() && line < lines.size() && keptLines[line] == lines[line])
        ++line;
    return ::testing::AssertionFailure()
        << name.toStdString() << " differs at line " << line + 1
        << ":\n  kept: " << keptLines.value(line, QStringLiteral("<end>")).toStdString()
        << "\n  now:  " << lines.value(line, QStringLiteral("<end>")).toStdString()
        << "\n(K4_WRITE_REPORT_TEXTS=1 rewrites the kept file)";
}

} // namespace k4test
