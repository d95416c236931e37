#include "common/CJXIniFile.h"

#include "common/CJXHexDigit.h"

#include <QFile>
#include <QLatin1Char>
#include <QSaveFile>

#include <cstring>

namespace {

const char kIniVariantPrefix[] = "@Variant(";
const int kIniVariantPrefixSize = int(sizeof(kIniVariantPrefix)) - 1;
// QColor's number in a variant's stream, then its model byte and five 16-bit
// values; QSettings streams as Qt 4.0, without the variant's null flag.
const char kIniColorType[] = { 0, 0, 0, 67 };
const int kIniColorVariantSize = 4 + 1 + 5 * 2;

// A value as Qt's reader unescapes it: quotes dropped, escapes decoded, line
// continuations removed. List separators stay, so a list is never taken for
// one colour.
QString IniUnescaped(const QByteArray& raw)
{
    QString out;
    const int n = raw.size();
    for (int i = 0; i < n;) {
        const char c = raw[i++];
        if (c == '"')
            continue;
        if (c != '\\') {
            out += QChar(uchar(c));
            continue;
        }
        if (i >= n)
            break;
        const char e = raw[i++];
        static const char kLetters[] = "abfnrtv\"?'\\";
        static const char kCodes[] = "\a\b\f\n\r\t\v\"?'\\";
        const char* letter = e ? std::strchr(kLetters, e) : nullptr;
        if (letter) {
            out += QLatin1Char(kCodes[letter - kLetters]);
        } else if (e == 'x') {
            quint32 value = 0;
            while (i < n && JXHexDigitValue(raw[i]) >= 0)
                value = (value << 4) + quint32(JXHexDigitValue(raw[i++]));
            out += QChar(ushort(value));
        } else if (e >= '0' && e <= '7') {
            quint32 value = quint32(e - '0');
            while (i < n && raw[i] >= '0' && raw[i] <= '7')
                value = (value << 3) + quint32(raw[i++] - '0');
            out += QChar(ushort(value));
        } else if ((e == '\n' || e == '\r') && i < n && (raw[i] == '\n' || raw[i] == '\r') && raw[i] != e) {
            ++i;
        }
    }
    return out;
}

// Whether Qt would read the value as something else than a colour variant
// or a plain value: any "@Variant(" in it, but that of exactly one colour.
bool IniForeignVariant(const QByteArray& raw)
{
    const QString value = IniUnescaped(raw).trimmed();
    if (!value.contains(QLatin1String(kIniVariantPrefix)))
        return false;
    const QByteArray bytes = value.toLatin1();
    return !(bytes.startsWith(kIniVariantPrefix) && bytes.endsWith(')')
        && bytes.size() == kIniVariantPrefixSize + kIniColorVariantSize + 1
        && bytes.mid(kIniVariantPrefixSize, 4) == QByteArray(kIniColorType, 4));
}

} // namespace

QByteArray CJXIniFile::WithoutForeignVariants(const QByteArray& text, int* dropped)
{
    // Lines as Qt's reader splits them: a line ends at a line break outside
    // quotes that no backslash escapes, and a ";" outside quotes starts a
    // comment to the end of the line.
    QByteArray kept;
    int count = 0;
    const int n = text.size();
    for (int start = 0; start < n;) {
        bool inQuotes = false;
        int equals = -1;
        int end = -1;
        int i = start;
        while (i < n && end < 0) {
            const char ch = text[i++];
            if (ch == '=') {
                if (!inQuotes && equals < 0)
                    equals = i - 1;
            } else if (ch == '\n' || ch == '\r') {
                if (!inQuotes) {
                    end = i - 1;
                    // The line break's pair goes with the line.
                    if (i < n && (text[i] == '\n' || text[i] == '\r') && text[i] != ch)
                        ++i;
                }
            } else if (ch == '\\') {
                // The escaped character; an escaped line break takes its pair.
                const char e = i < n ? text[i++] : 0;
                if (i < n && ((e == '\n' && text[i] == '\r') || (e == '\r' && text[i] == '\n')))
                    ++i;
            } else if (ch == '"') {
                inQuotes = !inQuotes;
            } else if (ch == ';' && !inQuotes) {
                end = i - 1;
                while (i < n && text[i] != '\n' && text[i] != '\r')
                    ++i;
            }
        }
        if (end < 0)
            end = i;
        if (equals >= 0 && IniForeignVariant(text.mid(equals + 1, end - equals - 1)))
            ++count;
        else
            kept += text.mid(start, i - start);
        start = i;
    }
    if (dropped)
        *dropped = count;
    return kept;
}

bool CJXIniFile::DropForeignVariants(const QString& path)
{
    QFile file(path);
    if (path.isEmpty() || !file.open(QIODevice::ReadOnly))
        return true;
    const QByteArray text = file.readAll();
    file.close();
    int dropped = 0;
    const QByteArray kept = WithoutForeignVariants(text, &dropped);
    if (dropped == 0)
        return true;
    qWarning("%s: %d entries of a type the settings never hold were removed", qPrintable(path), dropped);
    const QFile::Permissions permissions = file.permissions();
    QSaveFile out(path);
    if (!out.open(QIODevice::WriteOnly) || out.write(kept) != kept.size() || !out.commit())
        return false;
    QFile::setPermissions(path, permissions);
    return true;
}
