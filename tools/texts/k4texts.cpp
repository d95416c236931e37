// k4texts: checks a language's source table of texts and writes its
// translation file.
//
//   k4texts <table.tsv> <language> <output.lng>
//
// A faulty table is refused with "<file>:<line>: <what>" and exit status 1;
// nothing is written then. The file is replaced only when its bytes change.

#include "tools/texts/TextTable.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

#include <cstdio>

int main(int argc, char** argv)
{
    if (argc != 4) {
        std::fprintf(stderr, "usage: k4texts <table.tsv> <language> <output.lng>\n");
        return 2;
    }
    const QString tablePath = QString::fromLocal8Bit(argv[1]);
    const QString language = QString::fromLocal8Bit(argv[2]);
    const QString output = QString::fromLocal8Bit(argv[3]);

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
