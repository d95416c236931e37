#pragma once

#include <QFile>
#include <QMap>
#include <QString>
#include <QStringList>

namespace k4test {

// The English texts as the product ships them: the source table
// translate/texts/english.tsv (number, placeholders, text), for tests that
// check what a screen's entry says against what it does. Line breaks stay
// written "\n", as k4test::UseEnglishTexts writes one line per text.
inline QMap<int, QString> ShippedEnglishTexts(const QString& sourceDir)
{
    QMap<int, QString> texts;
    QFile file(sourceDir + "/translate/texts/english.tsv");
    if (!file.open(QIODevice::ReadOnly))
        return texts;
    for (const QByteArray& line : file.readAll().split('\n')) {
        const QStringList fields = QString::fromUtf8(line).split('\t');
        bool ok = false;
        const int number = fields.value(0).toInt(&ok);
        if (ok && fields.size() == 3)
            texts.insert(number, fields[2]);
    }
    return texts;
}

} // namespace k4test
