/*
 * Checks product sources against a text table. CheckTree walks the folders, reads every .cpp and
 * .h file, and first gathers the named numbers of all files into m_treeConstants; then it runs
 * CheckSource on each file. CheckSource works on a copy whose comments and literals are blanked.
 * It matches Str(number), Str(name), K4_TEXT(n) and K4_TEXTS(...), counts the .arg calls chained
 * behind a Str, and resolves names through local constants, the tree's constants, or the callers
 * of the enclosing function. m_nUsesSeen only ever grows, so it adds up over every call made on
 * one object.
 */
#include "tools/texts/TextUseCheck.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QRegularExpression>

namespace {

// Line of a position, from 1.
int LineAt(const QString& source, int position)
{
    // Counts the line breaks before the position. For "a\nb" and position 2, left(2) is "a\n",
    // which holds one break, so the line is 2. Positions taken in CodeOnly's output give the
    // source's lines because CodeOnly keeps every line break and the length.
    return source.left(position).count('\n') + 1;
}

// Blanks comments and string literals (keeping line breaks and length), so
// that what they say about texts is not taken for code.
QString CodeOnly(const QString& source)
{
    // Works on a copy, and only replaces characters with spaces, so each index still points at the
    // same place in the source.
    QString out = source;
    enum { CODE, LINE_COMMENT, BLOCK_COMMENT, STRING, CHAR } state = CODE;
    for (int i = 0; i < out.size(); ++i) {
        const QChar c = out.at(i);
        const QChar next = i + 1 < out.size() ? out.at(i + 1) : QChar();
        switch (state) {
        case CODE:
            // Only the first '/' is blanked here; the second is blanked on the next pass in
            // LINE_COMMENT state. The closing line break stays as it is.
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
            // The backslash and the character it escapes are blanked together, so an escaped quote
            // does not end the literal. An escaped line break is kept so that line counting stays
            // right.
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
    // `open` must be the index of a '('. For "(a(b))" with open 0, depth goes 1, 2, 1, 0 and the
    // result is 6. When the parentheses never balance, the result is -1.
    int depth = 0;
    for (int i = open; i < code.size(); ++i) {
        if (code.at(i) == '(')
            ++depth;
        else if (code.at(i) == ')' && --depth == 0)
            return i + 1;
    }
    return -1;
}

// The number of .arg(...) calls chained directly behind `position`; `several`
// tells whether one of them takes more than one argument (which may fill
// more than one placeholder: arg(QString, QString)).
int ArgCalls(const QString& code, int position, bool* several = nullptr)
{
    // \G anchors each match at `position`, so only an .arg that follows directly, with nothing but
    // whitespace and the dot between, counts.
    static const QRegularExpression arg("\\G\\s*\\.\\s*arg\\s*\\(");
    int calls = 0;
    for (;;) {
        const QRegularExpressionMatch m = arg.match(code, position);
        if (!m.hasMatch())
            return calls;
        // capturedEnd() - 1 is the '(' that the pattern ended on. An .arg whose parenthesis never
        // closes ends the count.
        const int behind = BehindClosing(code, m.capturedEnd() - 1);
        if (behind < 0)
            return calls;
        ++calls;
        if (several) {
            int depth = 0;
            // Scans between the '(' and its ')', with both left out. In ".arg(f(1, 2))" the comma
            // sits at depth 1, so `several` stays false; ".arg(count, seconds)" sets it.
            for (int i = m.capturedEnd(); i < behind - 1; ++i) {
                const QChar c = code.at(i);
                depth += (c == '(' || c == '{' || c == '[') ? 1 : (c == ')' || c == '}' || c == ']') ? -1 : 0;
                if (c == ',' && depth == 0)
                    *several = true;
            }
        }
        // The next .arg is looked for right behind this call's ')', which allows chains such as
        // .arg(a).arg(b).
        position = behind;
    }
}

// Splits an argument or parameter list at its top-level commas.
QStringList TopLevelItems(const QString& list)
{
    // Also counts '<' and '>' as nesting, so "a, b<c,d>" gives "a" and " b<c,d>". Items keep their
    // surrounding spaces, and an empty list gives one empty item.
    QStringList items;
    int depth = 0;
    int start = 0;
    for (int i = 0; i < list.size(); ++i) {
        const QChar c = list.at(i);
        if (c == '(' || c == '{' || c == '[' || c == '<')
            ++depth;
        else if (c == ')' || c == '}' || c == ']' || c == '>')
            --depth;
        else if (c == ',' && depth == 0) {
            items << list.mid(start, i - start);
            start = i + 1;
        }
    }
    items << list.mid(start);
    return items;
}

// Text numbers kept under a name: "const int kText = 12;" (static, constexpr,
// long, K4_TEXT(12) alike) and enum entries "TEXT_X = 12,".
QMap<QString, QList<int>> NamedNumbers(const QString& code)
{
    // The first form is a typed constant; "static const int" is covered because \b matches before
    // "const". The optional K4_TEXT( ... ) wrapper lets "constexpr int k = K4_TEXT(266);" give
    // 266.
    static const QRegularExpression declared("\\b(?:const|constexpr)\\s+(?:unsigned\\s+)?(?:int|long|short)\\s+"
                                             "([A-Za-z_]\\w*)\\s*=\\s*(?:K4_TEXT\\s*\\(\\s*)?([0-9]+)\\s*\\)?\\s*;");
    // An entry starts at a line start, '{' or ','. The lookahead leaves the following ','
    // unconsumed, so in "{ A = 62,\n B = 61 }" both A and B match.
    static const QRegularExpression entry(
        "(?:^|[{,])\\s*([A-Za-z_]\\w*)\\s*=\\s*(?:K4_TEXT\\s*\\(\\s*)?([0-9]+)\\s*\\)?\\s*(?=[,}])",
        QRegularExpression::MultilineOption);
    QMap<QString, QList<int>> numbers;
    for (const QRegularExpression* form : { &declared, &entry })
        for (auto it = form->globalMatch(code); it.hasNext();) {
            const QRegularExpressionMatch m = it.next();
            QList<int>& values = numbers[m.captured(1)];
            const int value = m.captured(2).toInt();
            // A name declared with different values in several places keeps all of them; resolve
            // then treats that name as unknown.
            if (!values.contains(value))
                values << value;
        }
    return numbers;
}

// A function defined in a source: its name, its parameter names and its body.
struct SFunctionBody {
    QString name;
    QStringList parameters;
    // The start of the name in the header match. It lets the search for callers skip the
    // definition itself.
    int header = 0;
    int open = 0; // the body's opening brace
    int close = 0; // just behind its closing brace
};

QList<SFunctionBody> FunctionBodies(const QString& code)
{
    // Matches a name, a parameter list without nested parentheses, optional
    // const/override/noexcept and a constructor's initializer list, ending at '{'. Because the
    // match ends at the '{', headers nested inside a body are found as well.
    static const QRegularExpression header(
        "\\b([A-Za-z_]\\w*)\\s*\\(([^()]*)\\)\\s*(?:const\\s*)?(?:override\\s*)?(?:noexcept\\s*)?(?::[^{};]*)?\\{");
    static const QStringList statements { "if", "for", "while", "switch", "catch", "return", "sizeof" };
    static const QRegularExpression lastName("([A-Za-z_]\\w*)\\s*(?:\\[[^\\]]*\\])?\\s*$");
    QList<SFunctionBody> bodies;
    for (auto it = header.globalMatch(code); it.hasNext();) {
        const QRegularExpressionMatch m = it.next();
        // Control statements such as "if (x) {" have the same shape as a function header.
        if (statements.contains(m.captured(1)))
            continue;
        SFunctionBody body;
        body.name = m.captured(1);
        body.header = m.capturedStart();
        body.open = m.capturedEnd() - 1;
        int depth = 0;
        body.close = -1;
        // Counts braces from the opening one. Braces in comments and literals are already blanked,
        // because callers pass CodeOnly's output.
        for (int i = body.open; i < code.size(); ++i) {
            if (code.at(i) == '{')
                ++depth;
            else if (code.at(i) == '}' && --depth == 0) {
                body.close = i + 1;
                break;
            }
        }
        // A body whose braces never balance is dropped.
        if (body.close < 0)
            continue;
        // Drops any default value after '=' and takes the last identifier, allowing an array
        // suffix. "QString& m" gives "m" and "int text = 5" gives "text".
        for (const QString& parameter : TopLevelItems(m.captured(2)))
            body.parameters << lastName.match(parameter.section('=', 0, 0)).captured(1);
        bodies << body;
    }
    return bodies;
}

bool IsSkippedFolder(const QString& name)
{
    // Compares folder names at any depth. "build" and "." are prefixes, so "build-debug" and
    // ".git" are also left out.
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
    // Reports the number only when the table has no row for it. The line comes from the position
    // in `code`.
    auto missing = [&](int number, int position, const QString& form) {
        if (!m_table.Find(number))
            faults << QString("%1:%2: %3 names text %4, which the table does not hold")
                          .arg(name)
                          .arg(LineAt(code, position))
                          .arg(form)
                          .arg(number);
    };

    // Literal numbers. A literal Str that is not followed by any .arg is only checked for
    // existence.
    static const QRegularExpression str("\\bStr\\s*\\(\\s*([0-9]+)\\s*\\)");
    for (auto it = str.globalMatch(code); it.hasNext();) {
        const QRegularExpressionMatch m = it.next();
        ++m_nUsesSeen;
        const int number = m.captured(1).toInt();
        missing(number, m.capturedStart(), "Str(" + m.captured(1) + ")");
        const STextRow* row = m_table.Find(number);
        const int calls = ArgCalls(code, m.capturedEnd());
        // This comparison is exact and ignores multi-argument calls. Str(62).arg(count, seconds)
        // against 2 placeholders is reported as 1 call.
        if (row && calls > 0 && calls != row->placeholders)
            faults << QString(
                "%1:%2: Str(%3) is followed by %4 .arg() calls, but text %3 has %5 placeholders")
                          .arg(name)
                          .arg(LineAt(code, m.capturedStart()))
                          .arg(number)
                          .arg(calls)
                          .arg(row->placeholders);
    }
    // Str(name): a named constant, or a parameter that its function's
    // callers in this source fill with a number or a named constant.
    const QMap<QString, QList<int>> local = NamedNumbers(code);
    // Returns -1 when the item is neither a number (K4_TEXT-wrapped or bare) nor a possibly
    // qualified name with exactly one known value. Only the last part of a qualified name is
    // looked up: CTexts::TEXT_PAIR is looked up as TEXT_PAIR.
    auto resolve = [&](QString item) {
        static const QRegularExpression literal("^\\s*(?:K4_TEXT\\s*\\(\\s*)?([0-9]+)\\s*\\)?\\s*$");
        static const QRegularExpression named("^\\s*(?:[A-Za-z_]\\w*\\s*::\\s*)*([A-Za-z_]\\w*)\\s*$");
        const QRegularExpressionMatch number = literal.match(item);
        if (number.hasMatch())
            return number.captured(1).toInt();
        const QRegularExpressionMatch m = named.match(item);
        if (!m.hasMatch())
            return -1;
        // The tree's values are used only when this source lacks the name. A local name with two
        // values is not rescued by the tree.
        const QList<int> values = local.value(m.captured(1), m_treeConstants.value(m.captured(1)));
        return values.size() == 1 ? values.first() : -1;
    };
    // A call with several arguments may fill several placeholders, so with
    // such a call only more calls than placeholders is sure to be wrong.
    auto placeholderFault = [&](int position, const QString& use, int number, int calls, bool several) {
        const STextRow* row = m_table.Find(number);
        if (!row) {
            missing(number, position, use);
        } else if (calls > row->placeholders || (calls < row->placeholders && !several)) {
            faults << QString("%1:%2: %3 is followed by %4 .arg() calls, but text %5 has %6 placeholders")
                          .arg(name)
                          .arg(LineAt(code, position))
                          .arg(use)
                          .arg(calls)
                          .arg(number)
                          .arg(row->placeholders);
        }
    };
    // The last segment must start with a letter or '_', so the literal numbers handled above are
    // not matched again.
    static const QRegularExpression strName("\\bStr\\s*\\(\\s*((?:[A-Za-z_]\\w*\\s*::\\s*)*([A-Za-z_]\\w*))\\s*\\)");
    QList<SFunctionBody> bodies;
    bool bodiesRead = false;
    for (auto it = strName.globalMatch(code); it.hasNext();) {
        const QRegularExpressionMatch m = it.next();
        bool several = false;
        const int calls = ArgCalls(code, m.capturedEnd(), &several);
        // A Str with no .arg has nothing to compare, and is neither counted nor resolved.
        if (calls == 0)
            continue;
        const int number = resolve(m.captured(1));
        if (number >= 0) {
            ++m_nUsesSeen;
            placeholderFault(m.capturedStart(), QString("Str(%1)").arg(m.captured(1)), number, calls, several);
            continue;
        }
        // Function bodies are read at most once per source, and only when some Str(name) cannot be
        // resolved directly.
        if (!bodiesRead) {
            bodies = FunctionBodies(code);
            bodiesRead = true;
        }
        const SFunctionBody* enclosing = nullptr;
        // Picks the innermost body holding the Str, meaning the one with the latest opening brace.
        for (const SFunctionBody& body : bodies)
            if (body.open < m.capturedStart() && m.capturedStart() < body.close
                && (!enclosing || body.open > enclosing->open))
                enclosing = &body;
        const int index = enclosing ? enclosing->parameters.indexOf(m.captured(2)) : -1;
        if (index < 0)
            continue;
        // Looks for callers only in this same source. Prototypes and other matches whose argument
        // does not resolve are skipped further down.
        const QRegularExpression call("\\b" + QRegularExpression::escape(enclosing->name) + "\\s*\\(");
        for (auto c = call.globalMatch(code); c.hasNext();) {
            const QRegularExpressionMatch callMatch = c.next();
            // The definition's own header begins where the call pattern would match it.
            if (callMatch.capturedStart() == enclosing->header)
                continue;
            const int behind = BehindClosing(code, callMatch.capturedEnd() - 1);
            if (behind < 0)
                continue;
            const QStringList args
                = TopLevelItems(code.mid(callMatch.capturedEnd(), behind - 1 - callMatch.capturedEnd()));
            // A call with fewer arguments than the parameter's index gives -1 and is skipped.
            const int passed = index < args.size() ? resolve(args.at(index)) : -1;
            if (passed < 0)
                continue;
            ++m_nUsesSeen;
            // Each resolved caller counts as one use and is reported at the call's position, not
            // at the Str.
            placeholderFault(callMatch.capturedStart(),
                QString("Str(%1) in %2, reached with text %3,").arg(m.captured(1), enclosing->name).arg(passed),
                passed, calls, several);
        }
    }

    // K4_TEXT numbers are checked only for existence.
    static const QRegularExpression text("\\bK4_TEXT\\s*\\(\\s*([0-9]+)\\s*\\)");
    for (auto it = text.globalMatch(code); it.hasNext();) {
        const QRegularExpressionMatch m = it.next();
        ++m_nUsesSeen;
        missing(m.captured(1).toInt(), m.capturedStart(), "K4_TEXT(" + m.captured(1) + ")");
    }
    static const QRegularExpression texts("\\bK4_TEXTS\\s*\\(");
    // An item must be digits with surrounding whitespace only. An empty item, as after a trailing
    // comma, is reported as not a text number.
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
        // Splits at every comma, since nested parentheses are not expected here. For "61,\n 64"
        // the items are "61" at the list start and "\n 64" three characters later; the digits of
        // 64 sit 2 characters into that item, so their line is the next one.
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
            // The +1 steps over the comma that split() removed.
            offset += item.size() + 1;
        }
    }
    return faults;
}

QStringList CTextUseCheck::CheckTree(const QString& root) const
{
    QStringList faults;
    QStringList files;
    // Breadth first, taking folders from the front. Entries come sorted by name.
    QStringList folders { root };
    while (!folders.isEmpty()) {
        const QDir dir(folders.takeFirst());
        for (const QFileInfo& info :
            dir.entryInfoList(QDir::Dirs | QDir::Files | QDir::NoDotAndDotDot, QDir::Name)) {
            if (info.isDir()) {
                // Symbolic links to folders are not followed, so a link back up the tree cannot
                // loop.
                if (!IsSkippedFolder(info.fileName()) && !info.isSymLink())
                    folders << info.filePath();
            } else if (info.suffix() == "cpp" || info.suffix() == "h") {
                files << info.filePath();
            }
        }
    }
    // Sorting the full paths makes the order of the reported faults follow the paths.
    files.sort();
    // First every file's named numbers, so that a constant defined in a
    // header is known where a source uses it.
    QStringList sources;
    QList<bool> readable;
    // Each tree starts from an empty map, so constants from an earlier tree do not carry over.
    m_treeConstants.clear();
    for (const QString& path : files) {
        QFile file(path);
        // A file that cannot be opened still gets an entry (readAll gives empty bytes), which
        // keeps `sources` and `readable` aligned with `files`.
        readable << file.open(QIODevice::ReadOnly);
        sources << QString::fromUtf8(file.readAll());
        const QMap<QString, QList<int>> numbers = NamedNumbers(CodeOnly(sources.last()));
        for (auto it = numbers.begin(); it != numbers.end(); ++it)
            for (int value : it.value())
                if (!m_treeConstants[it.key()].contains(value))
                    m_treeConstants[it.key()] << value;
    }
    for (int i = 0; i < files.size(); ++i) {
        if (!readable.at(i))
            faults << files.at(i) + ": cannot be read";
        else
            faults += CheckSource(sources.at(i), QDir(root).relativeFilePath(files.at(i)));
    }
    return faults;
}
