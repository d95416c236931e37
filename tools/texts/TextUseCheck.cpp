#include "tools/texts/TextUseCheck.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QRegularExpression>

namespace {

// Line of a position, from 1.
int LineAt(const QString& source, int position)
{
    return source.left(position).count('\n') + 1;
}

// Blanks comments and string literals (keeping line breaks and length), so
// that what they say about texts is not taken for code.
QString CodeOnly(const QString& source)
{
    QString out = source;
    enum { CODE, LINE_COMMENT, BLOCK_COMMENT, STRING, CHAR } state = CODE;
    for (int i = 0; i < out.size(); ++i) {
        const QChar c = out.at(i);
        const QChar next = i + 1 < out.size() ? out.at(i + 1) : QChar();
        switch (state) {
        case CODE:
            if (c == '/' && next == '/') {
                state = LINE_COMMENT;
                out[i] = ' ';
            } else if (c == '/' && next == '*') {
                state = BLOCK_COMMENT;
                out[i] = ' ';
                out[++i] = ' ';
            } else if (c == '"') {
                state = STRING;
            } else if (c == '\'') {
                state = CHAR;
            }
            break;
        case LINE_COMMENT:
            if (c == '\n')
                state = CODE;
            else
                out[i] = ' ';
            break;
        case BLOCK_COMMENT:
            if (c == '*' && next == '/') {
                out[i] = ' ';
                out[++i] = ' ';
                state = CODE;
            } else if (c != '\n') {
                out[i] = ' ';
            }
            break;
        case STRING:
        case CHAR:
            if (c == '\\') {
                out[i] = ' ';
                if (i + 1 < out.size() && out.at(i + 1) != '\n')
                    out[++i] = ' ';
            } else if (c == (state == STRING ? '"' : '\'')) {
                state = CODE;
            } else if (c != '\n') {
                out[i] = ' ';
            }
            break;
        }
    }
    return out;
}

// The position just behind the parenthesis that closes the one at `open`, or -1.
int BehindClosing(const QString& code, int open)
{
    int depth = 0;
    for (int i = open; i < code.size(); ++i) {
        if (code.at(i) == '(')
            ++depth;
        else if (code.at(i) == ')' && --depth == 0)
            return i + 1;
    }
    return -1;
}

// The number of .arg(...) calls chained directly behind `position`.
int ArgCalls(const QString& code, int position)
{
    static const QRegularExpression arg("\\G\\s*\\.\\s*arg\\s*\\(");
    int calls = 0;
    for (;;) {
        const QRegularExpressionMatch m = arg.match(code, position);
        if (!m.hasMatch())
            return calls;
        const int behind = BehindClosing(code, m.capturedEnd() - 1);
        if (behind < 0)
            return calls;
        ++calls;
        position = behind;
    }
}

bool IsSkippedFolder(const QString& name)
{
    return name == "tests" || name == "tools" || name.startsWith("build") || name.startsWith('.');
}

} // namespace

CTextUseCheck::CTextUseCheck(const CTextTable& table)
    : m_table(table)
{
}

QStringList CTextUseCheck::CheckSource(const QString& source, const QString& name) const
{
    QStringList faults;
    const QString code = CodeOnly(source);
    auto missing = [&](int number, int position, const QString& form) {
        if (!m_table.Find(number))
            faults << QString("%1:%2: %3 names text %4, which the table does not hold")
                          .arg(name)
                          .arg(LineAt(code, position))
                          .arg(form)
                          .arg(number);
    };

    static const QRegularExpression str("\\bStr\\s*\\(\\s*([0-9]+)\\s*\\)");
    for (auto it = str.globalMatch(code); it.hasNext();) {
        const QRegularExpressionMatch m = it.next();
        ++m_nUsesSeen;
        const int number = m.captured(1).toInt();
        missing(number, m.capturedStart(), "Str(" + m.captured(1) + ")");
        const STextRow* row = m_table.Find(number);
        const int calls = ArgCalls(code, m.capturedEnd());
        if (row && calls > 0 && calls != row->placeholders)
            faults << QString(
                "%1:%2: Str(%3) is followed by %4 .arg() calls, but text %3 has %5 placeholders")
                          .arg(name)
                          .arg(LineAt(code, m.capturedStart()))
                          .arg(number)
                          .arg(calls)
                          .arg(row->placeholders);
    }
    static const QRegularExpression text("\\bK4_TEXT\\s*\\(\\s*([0-9]+)\\s*\\)");
    for (auto it = text.globalMatch(code); it.hasNext();) {
        const QRegularExpressionMatch m = it.next();
        ++m_nUsesSeen;
        missing(m.captured(1).toInt(), m.capturedStart(), "K4_TEXT(" + m.captured(1) + ")");
    }
    static const QRegularExpression texts("\\bK4_TEXTS\\s*\\(");
    static const QRegularExpression entry("^\\s*([0-9]+)\\s*$");
    for (auto it = texts.globalMatch(code); it.hasNext();) {
        const QRegularExpressionMatch m = it.next();
        const int behind = BehindClosing(code, m.capturedEnd() - 1);
        if (behind < 0)
            continue;
        const QString list = code.mid(m.capturedEnd(), behind - 1 - m.capturedEnd());
        // The macro's own definition holds no numbers.
        if (list.trimmed() == "...")
            continue;
        int offset = m.capturedEnd();
        for (const QString& item : list.split(',')) {
            const QRegularExpressionMatch n = entry.match(item);
            ++m_nUsesSeen;
            if (!n.hasMatch())
                faults << QString("%1:%2: K4_TEXTS holds \"%3\", not a text number")
                              .arg(name)
                              .arg(LineAt(code, offset))
                              .arg(item.trimmed());
            else
                missing(n.captured(1).toInt(), offset + n.capturedStart(1), "K4_TEXTS");
            offset += item.size() + 1;
        }
    }
    return faults;
}

QStringList CTextUseCheck::CheckTree(const QString& root) const
{
    QStringList faults;
    QStringList files;
    QStringList folders { root };
    while (!folders.isEmpty()) {
        const QDir dir(folders.takeFirst());
        for (const QFileInfo& info :
            dir.entryInfoList(QDir::Dirs | QDir::Files | QDir::NoDotAndDotDot, QDir::Name)) {
            if (info.isDir()) {
                if (!IsSkippedFolder(info.fileName()) && !info.isSymLink())
                    folders << info.filePath();
            } else if (info.suffix() == "cpp" || info.suffix() == "h") {
                files << info.filePath();
            }
        }
    }
    files.sort();
    for (const QString& path : files) {
        QFile file(path);
        if (!file.open(QIODevice::ReadOnly)) {
            faults << path + ": cannot be read";
            continue;
        }
        faults += CheckSource(QString::fromUtf8(file.readAll()), QDir(root).relativeFilePath(path));
    }
    return faults;
}
