// k4texts: checks a language's source table of texts and writes its
// translation file.
//
//   k4texts <table.tsv> <language> <output.lng>
//
// A faulty table is refused with "<file>:<line>: <what>" and exit status 1;
// nothing is written then. The file is replaced only when its bytes change.

#include "tools/cli/CommandLine.h"
#include "tools/texts/TextTable.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

#include <cstdio>

namespace {

const char TEXTS_USAGE[]
    = "usage: k4texts TABLE.tsv LANGUAGE OUTPUT.lng\n"
      "Checks the source table of a language's texts and writes its translation\n"
      "file (UTF-16LE) to OUTPUT.lng; a faulty table is refused with its file and\n"
      "line, and nothing is written.\n";

} // namespace

int main(int argc, char** argv)
{
    k4cli::CommandLine line(argc, argv, TEXTS_USAGE, {});
    if (line.Done())
        return line.Status();
    if (line.Positional().size() != 3)
        return line.Refuse("a table, a language and an output file");
    const QString tablePath = QString::fromLocal8Bit(line.Positional()[0]);
    const QString language = QString::fromLocal8Bit(line.Positional()[1]);
    const QString output = QString::fromLocal8Bit(line.Positional()[2]);

    CTextTable table;
    if (!table.Load(tablePath)) {
        std::fprintf(stderr, "k4texts: %s\n", qPrintable(table.Error()));
        return 1;
    }
    // The header names the table as the repository keeps it.
    const QString source = "translate/texts/" + QFileInfo(tablePath).fileName();
    const QByteArray bytes = table.Translation(language, source);

    QFile existing(output);
    if (existing.open(QIODevice::ReadOnly) && existing.readAll() == bytes)
        return 0;
    existing.close();
    QDir().mkpath(QFileInfo(output).absolutePath());
    QSaveFile file(output);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.commit()) {
        std::fprintf(stderr, "k4texts: cannot write %s\n", qPrintable(output));
        return 1;
    }
    return 0;
}
