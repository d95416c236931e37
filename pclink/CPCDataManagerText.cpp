/*
 * Turns the documents below the data directory into the key/value text the PC link lists for each
 * file. ReadHeaderString is the entry point: it opens a file, checks its leading magic, lets the
 * code page byte pick the codec through SetTextCodec, then reads a date and sixteen
 * length-prefixed strings with ReadDateTime and ReadString. The chosen codec stays on the manager,
 * so it also governs later ReadString calls until another header changes it. Folder names taken
 * from the path by GetDataFromFileName fill the Company, Plant, Area and MachineTrain lines, and
 * ZoneSuffix appends the zone to both dates.
 */
#include "pclink/CPCDataManager.h"

#include "platform/CJXPlatform.h"
#include "hardware/CJXHardware.h"
#include "hardware/CJXSystemClock.h"
#include "pclink/CPCNewPcCommunicationServer.h"
#include "pclink/CPCSuperBlock.h"

#include <QByteArray>
#include <QFile>
#include <QFileInfo>
#include <QLocale>
#include <QTextCodec>
#include <QTextStream>

namespace {
// A document is read as a header only when its first four bytes, taken little-endian, equal this
// value; any other existing file still gets its size, date and flags.
const quint32 kHeaderMagic = 0x14101970;
// The name looked up when a code page has no codec name or its codec cannot be found.
const char* const kUtf8Name = "utf8";
// Dates are formatted without an offset; ZoneSuffix supplies it afterwards.
const char* const kIsoWithoutZone = "yyyy-MM-ddTHH:mm:ss";

// The zone the dates are given in, from TZ as the system clock applied it;
// older editions count the offset with the opposite sign.
QString ZoneSuffix()
{
    // A null variable yields no suffix, so dates then go out with no zone at all.
    const QByteArray variable = CJXSystemClock::AppliedTimeZone();
    if (variable.isNull())
        return QString();
    QString zone = QString::fromLocal8Bit(variable);
    const int gmt = zone.indexOf(QLatin1String("GMT"));
    // Only the text after "GMT" is kept, and a bare hour gets minutes: "GMT+01" becomes "+01" and
    // then "+01:00"; a value without "GMT" passes on whole.
    if (gmt >= 0) {
        zone = zone.mid(gmt + 3);
        if (zone.size() <= 3)
            zone += QLatin1String(":00");
    }
    // On device types 0, 1 and 4 every sign in the text is flipped, so "+01:00" goes out as
    // "-01:00"; other types keep it unchanged.
    const int edition = CJXHardware::GetDeviceType();
    if (edition == 0 || edition == 1 || edition == 4) {
        if (zone.contains(QLatin1Char('-')))
            zone.replace(QLatin1Char('-'), QLatin1Char('+'));
        else
            zone.replace(QLatin1Char('+'), QLatin1Char('-'));
    }
    return zone;
}

// Files under a "/tolerances/" folder and ".JXTransport" or ".pdf" files are never opened for a
// header; they report only size, date and flags.
bool IsHeaderCandidate(const QString& path)
{
    return !path.contains(QLatin1String("/tolerances/")) && !path.endsWith(QLatin1String(".JXTransport"))
        && !path.endsWith(QLatin1String(".pdf"));
}
} // namespace

// Code page, the name Qt's codec registry knows it by, and its description.
const CPCDataManager::SCodePage CPCDataManager::s_aCodePages[152] = {
    { 0, nullptr, nullptr },
    { 0, nullptr, nullptr },
    { 37, nullptr, "IBM EBCDIC - U.S./Canada" },
    { 437, "Latin1", "OEM - United States" },
    { 500, nullptr, "IBM EBCDIC - International" },
    { 708, nullptr, "Arabic - ASMO 708" },
    { 709, nullptr, "Arabic - ASMO 449+, BCON V4" },
    { 710, nullptr, "Arabic - Transparent Arabic" },
    { 720, nullptr, "Arabic - Transparent ASMO" },
    { 737, nullptr, "OEM - Greek (formerly 437G)" },
    { 775, nullptr, "OEM - Baltic" },
    { 850, "IBM 850", "OEM - Multilingual Latin I" },
    { 852, nullptr, "OEM - Latin II" },
    { 855, nullptr, "OEM - Cyrillic (primarily Russian)" },
    { 857, nullptr, "OEM - Turkish" },
    { 858, nullptr, "OEM - Multilingual Latin I + Euro symbol" },
    { 860, nullptr, "OEM - Portuguese" },
    { 861, nullptr, "OEM - Icelandic" },
    { 862, nullptr, "OEM - Hebrew" },
    { 863, nullptr, "OEM - Canadian-French" },
    { 864, nullptr, "OEM - Arabic" },
    { 865, nullptr, "OEM - Nordic" },
    { 866, "IBM 866", "OEM - Russian" },
    { 869, nullptr, "OEM - Modern Greek" },
    { 870, nullptr, "IBM EBCDIC - Multilingual/ROECE (Latin-2)" },
    { 874, "CP874", "ANSI/OEM - Thai (same as 28605, ISO 8859-15)" },
    { 875, nullptr, "IBM EBCDIC - Modern Greek" },
    { 932, "Shift-JIS", "ANSI/OEM - Japanese, Shift-JIS" },
    { 936, nullptr, "ANSI/OEM - Simplified Chinese (PRC, Singapore)" },
    { 949, nullptr, "ANSI/OEM - Korean (Unified Hangul Code)" },
    { 950, nullptr, "ANSI/OEM - Traditional Chinese (Taiwan; Hong Kong SAR, PRC)" },
    { 1026, nullptr, "IBM EBCDIC - Turkish (Latin-5)" },
    { 1047, nullptr, "IBM EBCDIC - Latin 1/Open System" },
    { 1140, nullptr, "IBM EBCDIC - U.S./Canada (037 + Euro symbol)" },
    { 1141, nullptr, "IBM EBCDIC - Germany (20273 + Euro symbol)" },
    { 1142, nullptr, "IBM EBCDIC - Denmark/Norway (20277 + Euro symbol)" },
    { 1143, nullptr, "IBM EBCDIC - Finland/Sweden (20278 + Euro symbol)" },
    { 1144, nullptr, "IBM EBCDIC - Italy (20280 + Euro symbol)" },
    { 1145, nullptr, "IBM EBCDIC - Latin America/Spain (20284 + Euro symbol)" },
    { 1146, nullptr, "IBM EBCDIC - United Kingdom (20285 + Euro symbol)" },
    { 1147, nullptr, "IBM EBCDIC - France (20297 + Euro symbol)" },
    { 1148, nullptr, "IBM EBCDIC - International (500 + Euro symbol)" },
    { 1149, nullptr, "IBM EBCDIC - Icelandic (20871 + Euro symbol)" },
    { 1200, nullptr, "Unicode UCS-2 Little-Endian (BMP of ISO 10646)" },
    { 1201, nullptr, "Unicode UCS-2 Big-Endian" },
    { 1250, "CP1250", "ANSI - Central European" },
    { 1251, "CP1251", "ANSI - Cyrillic" },
    { 1252, "CP1252", "ANSI - Latin I" },
    { 1253, "CP1253", "ANSI - Greek" },
    { 1254, "CP1254", "ANSI - Turkish" },
    { 1255, "CP1255", "ANSI - Hebrew" },
    { 1256, "CP1256", "ANSI - Arabic" },
    { 1257, "CP1257", "ANSI - Baltic" },
    { 1258, "CP1258", "ANSI/OEM - Vietnamese" },
    { 1361, nullptr, "Korean (Johab)" },
    { 10000, "Apple Roman", "MAC - Roman" },
    { 10001, nullptr, "MAC - Japanese" },
    { 10002, "Big5", "MAC - Traditional Chinese (Big5)" },
    { 10003, nullptr, "MAC - Korean" },
    { 10004, nullptr, "MAC - Arabic" },
    { 10005, nullptr, "MAC - Hebrew" },
    { 10006, nullptr, "MAC - Greek I" },
    { 10007, nullptr, "MAC - Cyrillic" },
    { 10008, "GB2312", "MAC - Simplified Chinese (GB 2312)" },
    { 10010, nullptr, "MAC - Romania" },
    { 10017, nullptr, "MAC - Ukraine" },
    { 10021, nullptr, "MAC - Thai" },
    { 10029, nullptr, "MAC - Latin II" },
    { 10079, nullptr, "MAC - Icelandic" },
    { 10081, nullptr, "MAC - Turkish" },
    { 10082, nullptr, "MAC - Croatia" },
    { 12000, nullptr, "Unicode UCS-4 Little-Endian" },
    { 12001, nullptr, "Unicode UCS-4 Big-Endian" },
    { 20000, nullptr, "CNS - Taiwan" },
    { 20001, nullptr, "TCA - Taiwan" },
    { 20002, nullptr, "Eten - Taiwan" },
    { 20003, nullptr, "IBM5550 - Taiwan" },
    { 20004, nullptr, "TeleText - Taiwan" },
    { 20005, nullptr, "Wang - Taiwan" },
    { 20105, nullptr, "IA5 IRV International Alphabet No. 5 (7-bit)" },
    { 20106, nullptr, "IA5 German (7-bit)" },
    { 20107, nullptr, "IA5 Swedish (7-bit)" },
    { 20108, nullptr, "IA5 Norwegian (7-bit)" },
    { 20127, nullptr, "US-ASCII (7-bit)" },
    { 20261, nullptr, "T.61" },
    { 20269, nullptr, "ISO 6937 Non-Spacing Accent" },
    { 20273, nullptr, "IBM EBCDIC - Germany" },
    { 20277, nullptr, "IBM EBCDIC - Denmark/Norway" },
    { 20278, nullptr, "IBM EBCDIC - Finland/Sweden" },
    { 20280, nullptr, "IBM EBCDIC - Italy" },
    { 20284, nullptr, "IBM EBCDIC - Latin America/Spain" },
    { 20285, nullptr, "IBM EBCDIC - United Kingdom" },
    { 20290, nullptr, "IBM EBCDIC - Japanese Katakana Extended" },
    { 20297, nullptr, "IBM EBCDIC - France" },
    { 20420, nullptr, "IBM EBCDIC - Arabic" },
    { 20423, nullptr, "IBM EBCDIC - Greek" },
    { 20424, nullptr, "IBM EBCDIC - Hebrew" },
    { 20833, nullptr, "IBM EBCDIC - Korean Extended" },
    { 20838, nullptr, "IBM EBCDIC - Thai" },
    { 20866, "KOI8-R", "Russian - KOI8-R" },
    { 20871, nullptr, "IBM EBCDIC - Icelandic" },
    { 20880, nullptr, "IBM EBCDIC - Cyrillic (Russian)" },
    { 20905, nullptr, "IBM EBCDIC - Turkish" },
    { 20924, nullptr, "IBM EBCDIC - Latin-1/Open System (1047 + Euro symbol)" },
    { 20932, nullptr, "JIS X 0208-1990 & 0121-1990" },
    { 20936, "GB2312", "Simplified Chinese (GB2312)" },
    { 21025, nullptr, "IBM EBCDIC - Cyrillic (Serbian, Bulgarian)" },
    { 21027, nullptr, "Extended Alpha Lowercase" },
    { 21866, "KOI8-U", "Ukrainian (KOI8-U)" },
    { 28591, "ISO8859-1", "ISO 8859-1 Latin I" },
    { 28592, "ISO8859-2", "ISO 8859-2 Central Europe" },
    { 28593, "ISO8859-3", "ISO 8859-3 Latin 3" },
    { 28594, "ISO8859-4", "ISO 8859-4 Baltic" },
    { 28595, "ISO8859-5", "ISO 8859-5 Cyrillic" },
    { 28596, "ISO8859-6", "ISO 8859-6 Arabic" },
    { 28597, "ISO8859-7", "ISO 8859-7 Greek" },
    { 28598, "ISO8859-8", "ISO 8859-8 Hebrew" },
    { 28599, "ISO8859-9", "ISO 8859-9 Latin 5" },
    { 28605, "ISO8859-15", "ISO 8859-15 Latin 9" },
    { 29001, nullptr, "Europa 3" },
    { 38598, nullptr, "ISO 8859-8 Hebrew" },
    { 50220, nullptr, "ISO 2022 Japanese with no halfwidth Katakana" },
    { 50221, nullptr, "ISO 2022 Japanese with halfwidth Katakana" },
    { 50222, nullptr, "ISO 2022 Japanese JIS X 0201-1989" },
    { 50225, nullptr, "ISO 2022 Korean" },
    { 50227, nullptr, "ISO 2022 Simplified Chinese" },
    { 50229, nullptr, "ISO 2022 Traditional Chinese" },
    { 50930, nullptr, "Japanese (Katakana) Extended" },
    { 50931, nullptr, "US/Canada and Japanese" },
    { 50933, nullptr, "Korean Extended and Korean" },
    { 50935, nullptr, "Simplified Chinese Extended and Simplified Chinese" },
    { 50936, nullptr, "Simplified Chinese" },
    { 50937, nullptr, "US/Canada and Traditional Chinese" },
    { 50939, nullptr, "Japanese (Latin) Extended and Japanese" },
    { 51932, "eucJP", "EUC - Japanese" },
    { 51936, nullptr, "EUC - Simplified Chinese" },
    { 51949, "eucKR", "EUC - Korean" },
    { 51950, nullptr, "EUC - Traditional Chinese" },
    { 52936, nullptr, "HZ-GB2312 Simplified Chinese" },
    { 54936, "GB18030", "Windows XP: GB18030 Simplified Chinese (4 Byte)" },
    { 57002, nullptr, "ISCII Devanagari" },
    { 57003, nullptr, "ISCII Bengali" },
    { 57004, "TSCII", "ISCII Tamil" },
    { 57005, nullptr, "ISCII Telugu" },
    { 57006, nullptr, "ISCII Assamese" },
    { 57007, nullptr, "ISCII Oriya" },
    { 57008, nullptr, "ISCII Kannada" },
    { 57009, nullptr, "ISCII Malayalam" },
    { 57010, nullptr, "ISCII Gujarati" },
    { 57011, nullptr, "ISCII Punjabi" },
    { 65000, nullptr, "Unicode UTF-7" },
    { 65001, "utf8", "Unicode UTF-8" },
};

// Selects the codec ReadString decodes with, from the code page byte of a header. An index of 152
// or more falls back to entry 0. Entries without a codec name fall back to "utf8": entry 0, and
// index 2 for code page 37. Index 11 asks for "IBM 850".
void CPCDataManager::SetTextCodec(unsigned char index)
{
    const char* name = s_aCodePages[index < 152 ? index : 0].m_pCodecName;
    if (!name)
        name = kUtf8Name;
    // Qt reports the UTF-8 codec as "UTF-8", not "utf8", so that pair counts as the same codec and
    // the lookup is skipped.
    if (m_pTextCodec) {
        const QByteArray current = m_pTextCodec->name();
        if (current == name || (current == "UTF-8" && qstrcmp(name, kUtf8Name) == 0))
            return;
    }
    QTextCodec* codec = QTextCodec::codecForName(name);
    // If not even UTF-8 is found, the previous codec stays, which may still be none.
    if (!codec)
        codec = QTextCodec::codecForName(kUtf8Name);
    if (codec)
        m_pTextCodec = codec;
}

// Reads one length-prefixed string: a length byte, or 0xFF followed by a 16-bit length in the
// stream's byte order, then that many bytes. For example 03 'a' 'b' 'c' gives "abc", and FF 2C 01
// announces 300 bytes in a little-endian stream. A zero length either way gives an empty string
// and true.
bool CPCDataManager::ReadString(QDataStream& stream, QString& value)
{
    value.clear();
    quint8 lengthByte = 0;
    stream >> lengthByte;
    if (lengthByte == 0)
        return true;
    int length = lengthByte;
    if (lengthByte == 0xFF) {
        quint16 wide = 0;
        stream >> wide;
        length = wide;
        if (length == 0)
            return true;
    }
    // One extra zero byte guarantees a terminator for qstrnlen; a buffer that cannot be allocated
    // at that size gives the only false result.
    QByteArray bytes(length + 1, '\0');
    if (bytes.size() != length + 1)
        return false;
    // A string the file cuts short reads as empty, like the fields after it.
    if (stream.readRawData(bytes.data(), length) != length)
        return true;
    // A non-UTF-8 codec decodes only up to the first zero byte, while UTF-8 decodes all length
    // bytes, zeros included.
    if (m_pTextCodec && m_pTextCodec->name() != "UTF-8")
        value = m_pTextCodec->toUnicode(bytes.constData(), int(qstrnlen(bytes.constData(), uint(length))));
    else
        value = QString::fromUtf8(bytes.constData(), length);
    return true;
}

// Reads a 32-bit seconds count and converts it through the system clock. A value of -1 means no
// date and returns false without touching the value. The count is taken as unsigned, so -2 becomes
// 4294967294 seconds rather than a date before 1970. The value is set even when the stream then
// reports an error, so the caller must check the result.
bool CPCDataManager::ReadDateTime(QDataStream& stream, QDateTime& value)
{
    qint32 seconds = 0;
    stream >> seconds;
    if (seconds == -1)
        return false;
    value = CJXSystemClock::ToLocalTime(qint64(quint32(seconds)) * 1000);
    if (!stream.device())
        return false;
    return stream.status() == QDataStream::Ok;
}

// With index -1, returns the file name without its last suffix, so "pump.a.dat" gives "pump.a".
// Otherwise it strips the data directory, splits the rest at '/' and returns piece number index,
// counting from 0 after the leading empty piece. It does so only when a later piece follows, so
// the file name itself is never returned. With data directory "/d", the path "/d/a/b/c/e/f.x"
// yields a, b, c, e, f.x: index 3 gives "e", and index 4 gives an empty string.
QString CPCDataManager::GetDataFromFileName(const QString& path, int index)
{
    if (index == -1) {
        const QString name = QFileInfo(path).fileName();
        const int dot = name.lastIndexOf(QLatin1Char('.'));
        return dot < 0 ? name : name.left(dot);
    }
    QString rest = path;
    const QString dataDir = CPCNewPcCommunicationServer::GetDBDIRDirectoryPath();
    // QString::remove drops every occurrence of the data directory text, not only the leading one.
    if (!dataDir.isEmpty())
        rest.remove(dataDir);
    QStringList pieces = rest.split(QLatin1Char('/'));
    pieces.removeFirst();
    if (index >= 0 && pieces.size() >= index + 2)
        return pieces[index];
    return QString();
}

// Reads the zone from the first "TZ=" line of the environment script, defaulting to "GMT00" when
// the file opens but has no such line. Everything up to the last '/' is dropped, and a '.' becomes
// ':'; without a '.', ":00" is appended. So "TZ=GMT+01" gives "GMT+01:00", "TZ=GMT+05.30" gives
// "GMT+05:30", and an unopenable file gives just ":00".
QString CPCDataManager::GetTimeZone()
{
    QString zone;
    QFile file(CJXPlatform::Path(QStringLiteral("/data/kantroenv.sh")));
    if (file.open(QIODevice::ReadOnly | QIODevice::Text)) {
        zone = QStringLiteral("TZ=GMT00");
        QTextStream in(&file);
        while (!in.atEnd()) {
            const QString line = in.readLine();
            if (line.startsWith(QLatin1String("TZ="))) {
                zone = line;
                break;
            }
        }
    }
    zone.remove(QLatin1String("TZ="));
    zone = zone.mid(zone.lastIndexOf(QLatin1Char('/')) + 1);
    zone.remove(QLatin1Char('\n'));
    if (zone.contains(QLatin1Char('.')))
        zone.replace(QLatin1Char('.'), QLatin1Char(':'));
    else
        zone += QLatin1String(":00");
    return zone;
}

// Returns false only when the file does not exist. Otherwise it appends to text without clearing
// it and returns true even when no header could be read. Each line is key=value ending in a
// newline, except the last one, FileSystemFlags.
bool CPCDataManager::ReadHeaderString(QString& text, const QString& path)
{
    const QFileInfo info(path);
    if (!info.exists())
        return false;
    // Computed once, so both dates carry the same offset.
    const QString suffix = ZoneSuffix();
    if (IsHeaderCandidate(path)) {
        QFile file(path);
        if (file.open(QIODevice::ReadOnly)) {
            QDataStream stream(&file);
            stream.setByteOrder(QDataStream::LittleEndian);
            quint32 magic = 0;
            stream >> magic;
            if (stream.status() == QDataStream::Ok && magic == kHeaderMagic) {
                quint8 version = 0;
                quint8 codePage = 0;
                stream >> version >> codePage;
                // The codec chosen here remains on the manager after this call.
                SetTextCodec(codePage);
                QDateTime date;
                // Even when no date is given, its four bytes are consumed, so the strings still
                // start at the right place.
                const bool dated = ReadDateTime(stream, date);
                QString strings[16];
                // All sixteen strings are read in order to keep the stream aligned, though entries
                // 0, 2 to 5 and 8 are never written out.
                for (QString& string : strings)
                    ReadString(stream, string);
                const QDateTime epoch = QDateTime::fromSecsSinceEpoch(0, Qt::UTC);
                text += QLatin1String("LastMeasurementDate=");
                // A date that failed to read, or one at or before the epoch, leaves the value
                // empty but keeps the key.
                if (dated && date > epoch)
                    text += QLocale::c().toString(date, QLatin1String(kIsoWithoutZone)) + suffix;
                text += QLatin1Char('\n');
                text += QLatin1String("LongFileName=") + GetDataFromFileName(path, -1) + QLatin1Char('\n');
                text += QLatin1String("UserName=") + strings[1] + QLatin1Char('\n');
                text += QLatin1String("Company=") + GetDataFromFileName(path, 3) + QLatin1Char('\n');
                text += QLatin1String("Plant=") + GetDataFromFileName(path, 4) + QLatin1Char('\n');
                text += QLatin1String("Area=") + GetDataFromFileName(path, 5) + QLatin1Char('\n');
                text += QLatin1String("MachineTrain=") + GetDataFromFileName(path, 6) + QLatin1Char('\n');
                text += QLatin1String("HeaderComment=") + strings[6] + QLatin1Char('\n');
                text += QLatin1String("HeaderUrl=") + strings[7] + QLatin1Char('\n');
                // Strings 9 to 15 become UserInformation2 to UserInformation8.
                for (int i = 9; i < 16; ++i)
                    text += QStringLiteral("UserInformation%1=").arg(i - 7) + strings[i] + QLatin1Char('\n');
            }
        }
    }
    text += QStringLiteral("FileSize=%1").arg(info.size());
    text += QLatin1Char('\n');
    text += QLatin1String("LastModifiedDate=")
        + CPCBlockText::ModificationTime(info).toString(QLatin1String(kIsoWithoutZone)) + suffix;
    text += QLatin1Char('\n');
    text += QLatin1String("FileSystemFlags=");
    // Only the owner's permissions count: unreadable comes first, then writable, otherwise
    // read-only.
    if (!info.permission(QFile::ReadOwner))
        text += QLatin1String("NonReadableFile");
    else if (info.permission(QFile::WriteOwner))
        text += QLatin1String("WritableFile");
    else
        text += QLatin1String("ReadOnlyFile");
    return true;
}
