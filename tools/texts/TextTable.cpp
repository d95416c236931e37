#include "tools/texts/TextTable.h"

#include <QFile>
#include <QRegularExpression>
#include <QSet>
#include <QTextCodec>

#include <algorithm>

namespace {

const char* const HEADER = "number\tplaceholders\ttext";

} // namespace

const QStringList& CTextTable::KeyNames()
{
    static const QStringList names { "KEY_DIM", "KEY_MEAS", "KEY_RES", "SOFT_FOOT", "KEY_BACK", "KEY_ENTER",
        "KEY_CLR", "KEY_MENU", "KEY_UP", "KEY_DOWN", "KEY_LEFT", "KEY_RIGHT" };
    return names;
}

bool CTextTable::Load(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        m_rows.clear();
        m_strError = path + ": cannot be read";
        return false;
    }
    return Parse(file.readAll(), path);
}

bool CTextTable::Fail(const QString& fileName, int line, const QString& what)
{
    m_rows.clear();
    m_strError = QString("%1:%2: %3").arg(fileName).arg(line).arg(what);
    return false;
}

bool CTextTable::Parse(const QByteArray& bytes, const QString& fileName)
{
    m_rows.clear();
    m_strError.clear();
    QTextCodec::ConverterState state;
    const QString content
        = QTextCodec::codecForName("UTF-8")->toUnicode(bytes.constData(), bytes.size(), &state);
    if (state.invalidChars > 0)
        return Fail(fileName, 1, "not UTF-8");
    QStringList lines = content.split('\n');
    if (!lines.isEmpty() && lines.last().isEmpty())
        lines.removeLast();
    if (lines.isEmpty() || lines.first() != QLatin1String(HEADER))
        return Fail(
            fileName, 1, QString("the header must be \"%1\"").arg(QString(HEADER).replace('\t', "<TAB>")));

    static const QRegularExpression number("^[1-9][0-9]{0,8}$");
    static const QRegularExpression declared("^%([1-9][0-9]?)$");
    QList<STextRow> rows;
    for (int i = 1; i < lines.size(); ++i) {
        const int line = i + 1;
        const QString& raw = lines.at(i);
        if (raw.startsWith('#'))
            continue;
        if (raw.endsWith('\r'))
            return Fail(fileName, line, "the line ends in a carriage return");
        const QStringList cells = raw.split('\t');
        if (cells.size() != 3)
            return Fail(fileName, line, QString("%1 columns, not 3").arg(cells.size()));
        if (!number.match(cells.at(0)).hasMatch())
            return Fail(fileName, line, QString("\"%1\" is not a positive whole number").arg(cells.at(0)));
        STextRow row;
        row.number = cells.at(0).toInt();
        row.line = line;
        row.text = cells.at(2);
        if (!rows.isEmpty() && row.number == rows.last().number)
            return Fail(
                fileName, line, QString("number %1 repeats line %2").arg(row.number).arg(rows.last().line));
        if (!rows.isEmpty() && row.number < rows.last().number)
            return Fail(fileName, line,
                QString("number %1 breaks the ascending order after %2")
                    .arg(row.number)
                    .arg(rows.last().number));
        const QStringList marks = cells.at(1).split(' ', Qt::SkipEmptyParts);
        for (int k = 0; k < marks.size(); ++k) {
            const QRegularExpressionMatch m = declared.match(marks.at(k));
            if (!m.hasMatch() || m.captured(1).toInt() != k + 1)
                return Fail(fileName, line,
                    "the placeholders must be %1 ... %n in order, not \"" + cells.at(1) + "\"");
        }
        row.placeholders = marks.size();
        if (!CheckText(fileName, line, row.text, row.placeholders))
            return false;
        rows.append(row);
    }
    m_rows = rows;
    return true;
}

bool CTextTable::CheckText(const QString& fileName, int line, const QString& text, int declared)
{
    if (text.isEmpty())
        return Fail(fileName, line, "the text is empty");
    if (text.endsWith('\r'))
        return Fail(fileName, line, "the text ends in a carriage return");
    for (int i = 0; i < text.size(); ++i) {
        if (text.at(i) != '\\')
            continue;
        if (i + 1 >= text.size() || (text.at(i + 1) != 'n' && text.at(i + 1) != 't'))
            return Fail(fileName, line,
                QString("a backslash followed by \"%1\"; only \\n and \\t are allowed")
                    .arg(i + 1 < text.size() ? QString(text.at(i + 1)) : QString()));
        ++i;
    }
    // %-markers as QString::arg sees them: % and one or two digits.
    static const QRegularExpression marker("%([0-9]{1,2})");
    QSet<int> used;
    for (auto it = marker.globalMatch(text); it.hasNext();) {
        const int n = it.next().captured(1).toInt();
        if (n < 1 || n > declared)
            return Fail(fileName, line,
                "the text holds %" + QString::number(n) + ", which its placeholders do not declare");
        used.insert(n);
    }
    for (int n = 1; n <= declared; ++n) {
        if (!used.contains(n))
            return Fail(fileName, line,
                "the declared placeholder %" + QString::number(n) + " is missing from the text");
    }
    static const QRegularExpression key("\\$([A-Z0-9_]+)");
    for (auto it = key.globalMatch(text); it.hasNext();) {
        const QString name = it.next().captured(1);
        bool isNumber = false;
        name.toLongLong(&isNumber, 10);
        if (!isNumber && !KeyNames().contains(name))
            return Fail(
                fileName, line, QString("\"$%1\" is neither a key name nor a picture number").arg(name));
    }
    return true;
}

const STextRow* CTextTable::Find(int number) const
{
    auto it = std::lower_bound(m_rows.begin(), m_rows.end(), number,
        [](const STextRow& row, int wanted) { return row.number < wanted; });
    return it != m_rows.end() && it->number == number ? &*it : nullptr;
}

QByteArray CTextTable::Translation(const QString& language, const QString& source) const
{
    QString body;
    body += "PESKARO_translation_" + language + ".lng\n";
    body += language + "\n";
    body += "generated from " + source + ", do not edit\n";
    body += "\n";
    for (const STextRow& row : m_rows)
        body += QString::number(row.number) + "\n-\n" + row.text + "\n#\n";
    // Exactly one byte-order mark, written here: the codec would add its own.
    QTextEncoder encoder(QTextCodec::codecForName("UTF-16LE"), QTextCodec::IgnoreHeader);
    return QByteArray("\xFF\xFE", 2) + encoder.fromUnicode(body);
}

QString CTextTable::Unescaped(const QString& text)
{
    QString out;
    out.reserve(text.size());
    for (int i = 0; i < text.size(); ++i) {
        if (text.at(i) == '\\' && i + 1 < text.size() && (text.at(i + 1) == 'n' || text.at(i + 1) == 't')) {
            out += text.at(i + 1) == 'n' ? QChar('\n') : QChar('\t');
            ++i;
        } else {
            out += text.at(i);
        }
    }
    return out;
}
