/*
 * Reads one language's translation file into a number-to-text dictionary and answers lookups from
 * it. Load chooses the file, preferring the update directory over CITranslator's root data
 * directory, and passes the path to LoadTranslation. LoadTranslation decodes the UTF-16 text,
 * splits it into lines and walks them as four-line records. Every stored text is non-null, so a
 * null result from GetString means the number is absent; CITranslator relies on this to decide
 * when to fall back to English.
 */
#include "translate/CILanguage.h"

#include "platform/CJXPlatform.h"
#include "translate/CITranslator.h"

#include <QFile>
#include <QTextCodec>

// Default-constructed, so it is null. GetString returns a reference, so a missing number needs an
// object that outlives every call.
const QString CILanguage::s_strNullString;

namespace {

const char* const UPDATE_DIRECTORY = "/data/kantro/newversion/app/common/data/";
// After ten, bad separator lines are only counted, not reported one by one.
const int MAX_REPORTED_WRONG_LINES = 10;

// Translation files are 16-bit Unicode, little-endian unless a byte-order
// mark says otherwise.
QString DecodeUtf16(const QByteArray& bytes)
{
    // Only a byte-order mark changes the decoding: FF FE and FE FF are each skipped as two bytes,
    // and anything else is read as little-endian from the first byte.
    const char* codec = "UTF-16LE";
    int skip = 0;
    if (bytes.startsWith("\xFF\xFE")) {
        skip = 2;
    } else if (bytes.startsWith("\xFE\xFF")) {
        codec = "UTF-16BE";
        skip = 2;
    }
    return QTextCodec::codecForName(codec)->toUnicode(bytes.constData() + skip, bytes.size() - skip);
}

// Lines as a text stream reads them: split at line feeds, a carriage return
// before the line feed stays part of the line.
QStringList SplitLines(const QString& text)
{
    QStringList lines = text.split(QLatin1Char('\n'));
    // A file ending in a line feed would otherwise yield an extra empty line. Only that one final
    // piece is removed, so "a\n\n" still gives "a" and one empty line.
    if (!lines.isEmpty() && lines.last().isEmpty())
        lines.removeLast();
    return lines;
}

} // namespace

CILanguage::CILanguage(const QString& name)
    : m_strName(name)
{
    // Auto-delete makes the dictionary own the QStrings inserted into it, which lets the
    // destructor stay default.
    m_Texts.setAutoDelete(true);
}

CILanguage::CILanguage(const CILanguage& other)
    : m_strName(other.m_strName)
{
    m_Texts.setAutoDelete(true);
    // Each text is copied into a new QString, so the two languages own separate strings.
    CopyTexts(other);
}

CILanguage& CILanguage::operator=(const CILanguage& other)
{
    if (this != &other) {
        m_strName = other.m_strName;
        CopyTexts(other);
    }
    return *this;
}

CILanguage::~CILanguage() = default;

void CILanguage::CopyTexts(const CILanguage& other)
{
    for (Q3IntDictIterator<QString> it(other.m_Texts); it.current(); ++it)
        m_Texts.insert(it.currentKey(), new QString(*it.current()));
}

void CILanguage::SetName(const QString& name)
{
    if (m_strName != name)
        m_strName = name;
}

const QString& CILanguage::GetString(int number) const
{
    // find gives a null pointer for a number that was never stored.
    const QString* text = m_Texts.find(number);
    return text ? *text : s_strNullString;
}

QString CILanguage::FileName(const QString& name)
{
    return "PESKARO_translation_" + name + ".lng";
}

bool CILanguage::Load()
{
    const QString fileName = FileName(m_strName);
    QString path = CJXPlatform::Path(UPDATE_DIRECTORY) + m_strName + "/" + fileName;
    if (!QFile::exists(path)) {
        path = CITranslator::GetRootDataDirectory() + "/" + m_strName + "/" + fileName;
        if (!QFile::exists(path)) {
            qWarning("WARNING: %s - %s( %d ) couldn't load translation file: %s", "ilanguage", "", __LINE__,
                qPrintable(path));
            return false;
        }
    }
    return LoadTranslation(path);
}

bool CILanguage::LoadTranslation(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        qWarning("TRANSLATION: %s - %s( %d ) error while opening file %s", "ilanguage", "", __LINE__,
            qPrintable(path));
        return false;
    }
    const QStringList lines = SplitLines(DecodeUtf16(file.readAll()));
    file.close();

    int wrongLines = 0;
    int additionalEnters = 0;
    int number = 0;
    bool numberValid = true;
    // The first four lines are a header and are skipped. After that, each record is four lines:
    // the number, a line starting with '-', the text, and a line starting with '#'. Roles come
    // only from position, so one missing line shifts every later record.
    for (int i = 4; i < lines.size(); ++i) {
        const QString& line = lines.at(i);
        switch (i % 4) {
        case 0:
            // If the parse fails, number becomes 0 and numberValid becomes false, so this record's
            // text line is dropped.
            number = line.toInt(&numberValid, 10);
            break;
        case 1:
        case 3: {
            const QChar expected = (i % 4 == 1) ? QLatin1Char('-') : QLatin1Char('#');
            if (!line.startsWith(expected)) {
                if (wrongLines < MAX_REPORTED_WRONG_LINES)
                    qWarning("TRANSLATION: 'NO %c' ERROR IN LINE %d: %d -> '%s'", expected.toLatin1(), i,
                        number, line.toLatin1().constData());
                // The count keeps going past the reporting limit and is logged once at the end.
                ++wrongLines;
            }
            break;
        }
        case 2:
            if (numberValid) {
                // An empty text line is stored as an empty, non-null string, so it still counts as
                // present.
                QString text = line.isNull() ? QString(QLatin1String("")) : line;
                text.replace(QLatin1String("\\n"), QLatin1String("\n"));
                text.replace(QLatin1String("\\t"), QLatin1String("\t"));
                // A trailing carriage return from a CRLF file is dropped and counted. A text that
                // is only "\r" is kept as it is, because dropping it would leave the text empty.
                if (text.length() >= 2 && text.endsWith(QLatin1Char('\r'))) {
                    text.chop(1);
                    ++additionalEnters;
                }
                // A repeated number is inserted again, and the later record's text is what
                // GetString returns afterwards.
                m_Texts.insert(number, new QString(text));
            }
            break;
        }
    }
    if (additionalEnters > 0)
        qDebug("TRANSLATION: There were %d additional enters!", additionalEnters);
    if (wrongLines > 0)
        qWarning("TRANSLATION: THERE WERE %d WRONG LINES!", wrongLines);
    // Wrong lines do not fail the load; only a file that cannot be opened returns false.
    return true;
}
