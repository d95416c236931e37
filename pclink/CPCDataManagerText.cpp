#include "pclink/CPCDataManager.h"

#include "common/CJXPlatform.h"
#include "frame/hardware/CJXHardware.h"
#include "pclink/CPCNewPcCommunicationServer.h"

#include <QByteArray>
#include <QFile>
#include <QFileInfo>
#include <QTextCodec>
#include <QTextStream>

namespace {
const quint32 kHeaderMagic = 0x14101970;
const char* const kUtf8Name = "utf8";
const char* const kIsoWithoutZone = "yyyy-MM-ddTHH:mm:ss";

// The zone the dates are given in, from TZ; older editions count the
// offset with the opposite sign.
QString ZoneSuffix()
{
    if (!qEnvironmentVariableIsSet("TZ"))
        return QString();
    QString zone = QString::fromLocal8Bit(qgetenv("TZ"));
    const int gmt = zone.indexOf(QLatin1String("GMT"));
    if (gmt >= 0) {
        zone = zone.mid(gmt + 3);
        if (zone.size() <= 3)
            zone += QLatin1String(":00");
    }
    const int edition = CJXHardware::GetDeviceType();
    if (edition == 0 || edition == 1 || edition == 4) {
        if (zone.contains(QLatin1Char('-')))
            zone.replace(QLatin1Char('-'), QLatin1Char('+'));
        else
            zone.replace(QLatin1Char('+'), QLatin1Char('-'));
    }
    return zone;
}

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
    { 37, nullptr, nullptr },
    { 437, "Latin1", "OEM - United States" },
    { 500, nullptr, nullptr },
    { 708, nullptr, nullptr },
    { 709, nullptr, nullptr },
    { 710, nullptr, nullptr },
    { 720, nullptr, nullptr },
    { 737, nullptr, nullptr },
    { 775, nullptr, nullptr },
    { 850, "IBM 850", "OEM - Multilingual Latin I" },
    { 852, nullptr, nullptr },
    { 855, nullptr, nullptr },
    { 857, nullptr, nullptr },
    { 858, nullptr, nullptr },
    { 860, nullptr, nullptr },
    { 861, nullptr, nullptr },
    { 862, nullptr, nullptr },
    { 863, nullptr, nullptr },
    { 864, nullptr, nullptr },
    { 865, nullptr, nullptr },
    { 866, "IBM 866", "OEM - Russian" },
    { 869, nullptr, nullptr },
    { 870, nullptr, nullptr },
    { 874, "CP874", "ANSI/OEM - Thai (same as 28605, ISO 8859-15)" },
    { 875, nullptr, nullptr },
    { 932, "Shift-JIS", "ANSI/OEM - Japanese, Shift-JIS" },
    { 936, nullptr, nullptr },
    { 949, nullptr, nullptr },
    { 950, nullptr, nullptr },
    { 1026, nullptr, nullptr },
    { 1047, nullptr, nullptr },
    { 1140, nullptr, nullptr },
    { 1141, nullptr, nullptr },
    { 1142, nullptr, nullptr },
    { 1143, nullptr, nullptr },
    { 1144, nullptr, nullptr },
    { 1145, nullptr, nullptr },
    { 1146, nullptr, nullptr },
    { 1147, nullptr, nullptr },
    { 1148, nullptr, nullptr },
    { 1149, nullptr, nullptr },
    { 1200, nullptr, nullptr },
    { 1201, nullptr, nullptr },
    { 1250, "CP1250", "ANSI - Central European" },
    { 1251, "CP1251", "ANSI - Cyrillic" },
    { 1252, "CP1252", "ANSI - Latin I" },
    { 1253, "CP1253", "ANSI - Greek" },
    { 1254, "CP1254", "ANSI - Turkish" },
    { 1255, "CP1255", "ANSI - Hebrew" },
    { 1256, "CP1256", "ANSI - Arabic" },
    { 1257, "CP1257", "ANSI - Baltic" },
    { 1258, "CP1258", "ANSI/OEM - Vietnamese" },
    { 1361, nullptr, nullptr },
    { 10000, "Apple Roman", "MAC - Roman" },
    { 10001, nullptr, nullptr },
    { 10002, "Big5", "MAC - Traditional Chinese (Big5)" },
    { 10003, nullptr, nullptr },
    { 10004, nullptr, nullptr },
    { 10005, nullptr, nullptr },
    { 10006, nullptr, nullptr },
    { 10007, nullptr, nullptr },
    { 10008, "GB2312", "MAC - Simplified Chinese (GB 2312)" },
    { 10010, nullptr, nullptr },
    { 10017, nullptr, nullptr },
    { 10021, nullptr, nullptr },
    { 10029, nullptr, nullptr },
    { 10079, nullptr, nullptr },
    { 10081, nullptr, nullptr },
    { 10082, nullptr, nullptr },
    { 12000, nullptr, nullptr },
    { 12001, nullptr, nullptr },
    { 20000, nullptr, nullptr },
    { 20001, nullptr, nullptr },
    { 20002, nullptr, nullptr },
    { 20003, nullptr, nullptr },
    { 20004, nullptr, nullptr },
    { 20005, nullptr, nullptr },
    { 20105, nullptr, nullptr },
    { 20106, nullptr, nullptr },
    { 20107, nullptr, nullptr },
    { 20108, nullptr, nullptr },
    { 20127, nullptr, nullptr },
    { 20261, nullptr, nullptr },
    { 20269, nullptr, nullptr },
    { 20273, nullptr, nullptr },
    { 20277, nullptr, nullptr },
    { 20278, nullptr, nullptr },
    { 20280, nullptr, nullptr },
    { 20284, nullptr, nullptr },
    { 20285, nullptr, nullptr },
    { 20290, nullptr, nullptr },
    { 20297, nullptr, nullptr },
    { 20420, nullptr, nullptr },
    { 20423, nullptr, nullptr },
    { 20424, nullptr, nullptr },
    { 20833, nullptr, nullptr },
    { 20838, nullptr, nullptr },
    { 20866, "KOI8-R", "Russian - KOI8-R" },
    { 20871, nullptr, nullptr },
    { 20880, nullptr, nullptr },
    { 20905, nullptr, nullptr },
    { 20924, nullptr, nullptr },
    { 20932, nullptr, nullptr },
    { 20936, "GB2312", "Simplified Chinese (GB2312)" },
    { 21025, nullptr, nullptr },
    { 21027, nullptr, nullptr },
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
    { 29001, nullptr, nullptr },
    { 38598, nullptr, nullptr },
    { 50220, nullptr, nullptr },
    { 50221, nullptr, nullptr },
    { 50222, nullptr, nullptr },
    { 50225, nullptr, nullptr },
    { 50227, nullptr, nullptr },
    { 50229, nullptr, nullptr },
    { 50930, nullptr, nullptr },
    { 50931, nullptr, nullptr },
    { 50933, nullptr, nullptr },
    { 50935, nullptr, nullptr },
    { 50936, nullptr, nullptr },
    { 50937, nullptr, nullptr },
    { 50939, nullptr, nullptr },
    { 51932, "eucJP", "EUC - Japanese" },
    { 51936, nullptr, nullptr },
    { 51949, "eucKR", "EUC - Korean" },
    { 51950, nullptr, nullptr },
    { 52936, nullptr, nullptr },
    { 54936, "GB18030", "Windows XP: GB18030 Simplified Chinese (4 Byte)" },
    { 57002, nullptr, nullptr },
    { 57003, nullptr, nullptr },
    { 57004, "TSCII", "ISCII Tamil" },
    { 57005, nullptr, nullptr },
    { 57006, nullptr, nullptr },
    { 57007, nullptr, nullptr },
    { 57008, nullptr, nullptr },
    { 57009, nullptr, nullptr },
    { 57010, nullptr, nullptr },
    { 57011, nullptr, nullptr },
    { 65000, nullptr, nullptr },
    { 65001, "utf8", "Unicode UTF-8" },
};

void CPCDataManager::SetTextCodec(unsigned char index)
{
    const char* name = s_aCodePages[index < 152 ? index : 0].m_pCodecName;
    if (!name)
        name = kUtf8Name;
    if (m_pTextCodec) {
        const QByteArray current = m_pTextCodec->name();
        if (current == name || (current == "UTF-8" && qstrcmp(name, kUtf8Name) == 0))
            return;
    }
    QTextCodec* codec = QTextCodec::codecForName(name);
    if (!codec)
        codec = QTextCodec::codecForName(kUtf8Name);
    if (codec)
        m_pTextCodec = codec;
}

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
    QByteArray bytes(length + 1, '\0');
    if (bytes.size() != length + 1)
        return false;
    // A string the file cuts short reads as empty, like the fields after it.
    if (stream.readRawData(bytes.data(), length) != length)
        return true;
    if (m_pTextCodec && m_pTextCodec->name() != "UTF-8")
        value = m_pTextCodec->toUnicode(bytes.constData(), int(qstrnlen(bytes.constData(), uint(length))));
    else
        value = QString::fromUtf8(bytes.constData(), length);
    return true;
}

bool CPCDataManager::ReadDateTime(QDataStream& stream, QDateTime& value)
{
    qint32 seconds = 0;
    stream >> seconds;
    if (seconds == -1)
        return false;
    value = QDateTime::fromSecsSinceEpoch(qint64(quint32(seconds)), Qt::UTC).toLocalTime();
    if (!stream.device())
        return false;
    return stream.status() == QDataStream::Ok;
}

QString CPCDataManager::GetDataFromFileName(const QString& path, int index)
{
    if (index == -1) {
        const QString name = QFileInfo(path).fileName();
        const int dot = name.lastIndexOf(QLatin1Char('.'));
        return dot < 0 ? name : name.left(dot);
    }
    QString rest = path;
    const QString dataDir = CPCNewPcCommunicationServer::GetDBDIRDirectoryPath();
    if (!dataDir.isEmpty())
        rest.remove(dataDir);
    QStringList pieces = rest.split(QLatin1Char('/'));
    pieces.removeFirst();
    if (index >= 0 && pieces.size() >= index + 2)
        return pieces[index];
    return QString();
}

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

bool CPCDataManager::ReadHeaderString(QString& text, const QString& path)
{
    const QFileInfo info(path);
    if (!info.exists())
        return false;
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
                SetTextCodec(codePage);
                QDateTime date;
                const bool dated = ReadDateTime(stream, date);
                QString strings[16];
                for (QString& string : strings)
                    ReadString(stream, string);
                const QDateTime epoch = QDateTime::fromSecsSinceEpoch(0, Qt::UTC);
                text += QLatin1String("LastMeasurementDate=");
                if (dated && date > epoch)
                    text += date.toString(QLatin1String(kIsoWithoutZone)) + suffix;
                text += QLatin1Char('\n');
                text += QLatin1String("LongFileName=") + GetDataFromFileName(path, -1) + QLatin1Char('\n');
                text += QLatin1String("UserName=") + strings[1] + QLatin1Char('\n');
                text += QLatin1String("Company=") + GetDataFromFileName(path, 3) + QLatin1Char('\n');
                text += QLatin1String("Plant=") + GetDataFromFileName(path, 4) + QLatin1Char('\n');
                text += QLatin1String("Area=") + GetDataFromFileName(path, 5) + QLatin1Char('\n');
                text += QLatin1String("MachineTrain=") + GetDataFromFileName(path, 6) + QLatin1Char('\n');
                text += QLatin1String("HeaderComment=") + strings[6] + QLatin1Char('\n');
                text += QLatin1String("HeaderUrl=") + strings[7] + QLatin1Char('\n');
                for (int i = 9; i < 16; ++i)
                    text += QStringLiteral("UserInformation%1=").arg(i - 7) + strings[i] + QLatin1Char('\n');
            }
        }
    }
    text += QStringLiteral("FileSize=%1").arg(info.size());
    text += QLatin1Char('\n');
    text += QLatin1String("LastModifiedDate=") + info.lastModified().toString(QLatin1String(kIsoWithoutZone)) + suffix;
    text += QLatin1Char('\n');
    text += QLatin1String("FileSystemFlags=");
    if (!info.permission(QFile::ReadOwner))
        text += QLatin1String("NonReadableFile");
    else if (info.permission(QFile::WriteOwner))
        text += QLatin1String("WritableFile");
    else
        text += QLatin1String("ReadOnlyFile");
    return true;
}
