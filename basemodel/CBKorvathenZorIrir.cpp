/*
 * Reads and writes the document header over a little-endian QDataStream. Load and Save open the
 * file, set the byte order and hand the stream to the virtual Read or Write. Those go through the
 * magic number, the file header and, when asked, the user texts. Each step reports through
 * IsDataStreamOk, which combines the stream status with this object's own data-error flag that
 * derived readers can raise. Texts are length-prefixed byte strings: reading decodes them with the
 * codec chosen from the header's code page, while writing encodes as UTF-8 when that codec is
 * found and stores code page 151.
 */
#include "basemodel/CBKorvathenZorIrir.h"

#include "basemodel/CBLocalTime.h"
#include "common/CJXFile.h"

#include <QTextCodec>

const char* const CBKorvathenZorIrir::DEFAULT_CODEC = "utf8";

namespace {

// SetTextCodec ignores code pages above this value.
const int LAST_CODE_PAGE = 152;

// The code pages whose texts are not UTF-8, by index; every other index from
// 1 to 152 stands for "utf8". The names resolve with Qt 5's codec catalogue.
const char* CodecNameOf(int codePage)
{
    switch (codePage) {
    case 3:
        return "Latin1";
    case 11:
        return "IBM 850";
    case 22:
        return "IBM 866";
    case 25:
        return "CP874";
    case 27:
        return "Shift-JIS";
    case 45:
        return "CP1250";
    case 46:
        return "CP1251";
    case 47:
        return "CP1252";
    case 48:
        return "CP1253";
    case 49:
        return "CP1254";
    case 50:
        return "CP1255";
    case 51:
        return "CP1256";
    case 52:
        return "CP1257";
    case 53:
        return "CP1258";
    case 55:
        return "Apple Roman";
    case 57:
        return "Big5";
    case 63:
        return "GB2312";
    case 99:
        return "KOI8-R";
    case 105:
        return "GB2312";
    case 108:
        return "KOI8-U";
    case 109:
        return "ISO8859-1";
    case 110:
        return "ISO8859-2";
    case 111:
        return "ISO8859-3";
    case 112:
        return "ISO8859-4";
    case 113:
        return "ISO8859-5";
    case 114:
        return "ISO8859-6";
    case 115:
        return "ISO8859-7";
    case 116:
        return "ISO8859-8";
    case 117:
        return "ISO8859-9";
    case 118:
        return "ISO8859-15";
    case 134:
        return "eucJP";
    case 136:
        return "eucKR";
    case 139:
        return "GB18030";
    case 142:
        return "TSCII";
    // Indexes not listed fall to the default, including 151, the code page WriteFileHeader stores.
    default:
        return CBKorvathenZorIrir::DEFAULT_CODEC;
    }
}

} // namespace

CBKorvathenZorIrir::CBKorvathenZorIrir()
{
    // Init is virtual, but a derived class is not built yet here: only the
    // header defaults are set, as intended.
    CBKorvathenZorIrir::Init();
    // A header with code page 0 or above 152 keeps this UTF-8 codec, because SetTextCodec then
    // leaves the codec unchanged.
    m_pTextCodec = QTextCodec::codecForName(DEFAULT_CODEC);
}

CBKorvathenZorIrir::~CBKorvathenZorIrir() = default;

QString CBKorvathenZorIrir::CodecNameForCodePage(int codePage)
{
    return QString::fromLatin1(CodecNameOf(codePage));
}

void CBKorvathenZorIrir::Init()
{
    m_FileHeader = SFileHeader();
    m_UserInformation = SUserInformation();
}

bool CBKorvathenZorIrir::Load(const QString& fileName, bool withUserInformation)
{
    CJXFile file(fileName);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    // Returns false when the file cannot be opened; otherwise the file is closed whatever the read
    // result.
    const bool ok = Load(file, withUserInformation);
    file.close();
    return ok;
}

bool CBKorvathenZorIrir::Save(const QString& fileName, bool withUserInformation)
{
    CJXFile file(fileName);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return false;
    const bool ok = Save(file, withUserInformation);
    file.close();
    return ok;
}

bool CBKorvathenZorIrir::Load(QFile& file, bool withUserInformation)
{
    if (!file.isReadable())
        return false;
    QDataStream stream(&file);
    // The format is little-endian, while QDataStream defaults to big-endian.
    stream.setByteOrder(QDataStream::LittleEndian);
    return Read(stream, withUserInformation);
}

bool CBKorvathenZorIrir::Save(QFile& file, bool withUserInformation)
{
    if (!file.isWritable())
        return false;
    QDataStream stream(&file);
    stream.setByteOrder(QDataStream::LittleEndian);
    return Write(stream, withUserInformation);
}

bool CBKorvathenZorIrir::Read(QDataStream& stream, bool withUserInformation)
{
    // Clearing first lets one object read several streams: a failure left by an earlier call does
    // not stop this one.
    ClearDataError(stream);
    if (!ReadHeaderID(stream))
        return false;
    if (!ReadFileHeader(stream))
        return false;
    // The user texts come only after the file header, so they are read only once the header has
    // succeeded.
    if (withUserInformation && !ReadUserInformation(stream))
        return false;
    return IsDataStreamOk(stream);
}

bool CBKorvathenZorIrir::Write(QDataStream& stream, bool withUserInformation)
{
    ClearDataError(stream);
    if (!WriteHeaderID(stream))
        return false;
    if (!WriteFileHeader(stream))
        return false;
    if (withUserInformation && !WriteUserInformation(stream))
        return false;
    return IsDataStreamOk(stream);
}

bool CBKorvathenZorIrir::IsDataStreamOk(QDataStream& stream) const
{
    // All three must hold: a device, an Ok stream status, and no data error raised through
    // SetDataError.
    return stream.device() && stream.status() == QDataStream::Ok && !m_bDataError;
}

void CBKorvathenZorIrir::ClearDataError(QDataStream& stream)
{
    m_bDataError = false;
    if (stream.device() && stream.status() != QDataStream::Ok)
        stream.resetStatus();
}

bool CBKorvathenZorIrir::ReadHeaderID(QDataStream& stream)
{
    qint32 id = 0;
    stream >> id;
    if (!IsDataStreamOk(stream))
        return false;
    // A stream that reads fine but starts with another value is still refused, and the headers are
    // left untouched.
    return id == HEADER_ID;
}

bool CBKorvathenZorIrir::WriteHeaderID(QDataStream& stream)
{
    stream << qint32(HEADER_ID);
    return IsDataStreamOk(stream);
}

bool CBKorvathenZorIrir::ReadFileHeader(QDataStream& stream)
{
    stream >> m_FileHeader.m_ucVersion >> m_FileHeader.m_ucCodePage;
    // The codec must be set before the texts below, because ReadString decodes them with it.
    SetTextCodec(m_FileHeader.m_ucCodePage);
    ReadDateTime(stream, m_FileHeader.m_LastMeasurementDate);
    for (QString* text :
        { &m_FileHeader.m_strLongFileName, &m_FileHeader.m_strUserName, &m_FileHeader.m_strCompany,
            &m_FileHeader.m_strPlant, &m_FileHeader.m_strArea, &m_FileHeader.m_strMachineTrain,
            &m_FileHeader.m_strComment, &m_FileHeader.m_strUrl, &m_FileHeader.m_strReserved2 })
        ReadString(stream, *text);
    return IsDataStreamOk(stream);
}

bool CBKorvathenZorIrir::WriteFileHeader(QDataStream& stream)
{
    // The stored code page is fixed to match the UTF-8 encoding WriteString uses. The member is
    // overwritten so that later getters report the stored value.
    m_FileHeader.m_ucCodePage = WRITTEN_CODE_PAGE;
    stream << m_FileHeader.m_ucVersion << m_FileHeader.m_ucCodePage;
    WriteDateTime(stream, m_FileHeader.m_LastMeasurementDate);
    for (const QString* text :
        { &m_FileHeader.m_strLongFileName, &m_FileHeader.m_strUserName, &m_FileHeader.m_strCompany,
            &m_FileHeader.m_strPlant, &m_FileHeader.m_strArea, &m_FileHeader.m_strMachineTrain,
            &m_FileHeader.m_strComment, &m_FileHeader.m_strUrl, &m_FileHeader.m_strReserved2 })
        WriteString(stream, *text);
    return IsDataStreamOk(stream);
}

bool CBKorvathenZorIrir::ReadUserInformation(QDataStream& stream)
{
    for (QString* text : { &m_UserInformation.m_strUser2, &m_UserInformation.m_strUser3,
             &m_UserInformation.m_strUser4, &m_UserInformation.m_strUser5, &m_UserInformation.m_strUser6,
             &m_UserInformation.m_strUser7, &m_UserInformation.m_strUser8 })
        ReadString(stream, *text);
    return IsDataStreamOk(stream);
}

bool CBKorvathenZorIrir::WriteUserInformation(QDataStream& stream)
{
    for (const QString* text : { &m_UserInformation.m_strUser2, &m_UserInformation.m_strUser3,
             &m_UserInformation.m_strUser4, &m_UserInformation.m_strUser5, &m_UserInformation.m_strUser6,
             &m_UserInformation.m_strUser7, &m_UserInformation.m_strUser8 })
        WriteString(stream, *text);
    return IsDataStreamOk(stream);
}

bool CBKorvathenZorIrir::ReadDateTime(QDataStream& stream, QDateTime& date)
{
    quint32 seconds = 0;
    stream >> seconds;
    // The date is replaced only when the 32-bit read succeeded.
    if (IsDataStreamOk(stream))
        date = CBLocalTime::FromStoredSeconds(seconds);
    return IsDataStreamOk(stream);
}

bool CBKorvathenZorIrir::WriteDateTime(QDataStream& stream, const QDateTime& date)
{
    // A date never set is stored as all ones, as the instrument always did.
    const quint32 seconds = date.isValid() ? quint32(date.toSecsSinceEpoch()) : CBLocalTime::UNSET_STORED_SECONDS;
    stream << seconds;
    return IsDataStreamOk(stream);
}

bool CBKorvathenZorIrir::ReadString(QDataStream& stream, QString& text)
{
    // The text is emptied first, so a failed or empty read leaves an empty string.
    text = QString("");
    quint8 length = 0;
    stream >> length;
    if (length == 0)
        return IsDataStreamOk(stream);
    quint16 count = length;
    // Length 255 marks a 16-bit count that follows; for example, the bytes FF 2C 01 give 300 bytes
    // of text.
    if (length == 255)
        stream >> count;
    if (count == 0)
        return IsDataStreamOk(stream);

    // One extra zero byte ends the buffer. The codec path decodes up to the first zero byte, so an
    // embedded zero, or a read that comes up short, ends the text there.
    QByteArray bytes(int(count) + 1, '\0');
    stream.readRawData(bytes.data(), count);
    if (m_pTextCodec)
        text = m_pTextCodec->toUnicode(bytes.constData(), int(qstrlen(bytes.constData())));
    else
        text = QString::fromUtf8(bytes.constData(), count);
    return IsDataStreamOk(stream);
}

bool CBKorvathenZorIrir::WriteString(QDataStream& stream, const QString& text)
{
    QByteArray bytes;
    // UTF-8 is tried first; the file's codec is only a fallback when no UTF-8 codec exists.
    if (QTextCodec* utf8 = QTextCodec::codecForName(DEFAULT_CODEC))
        bytes = utf8->fromUnicode(text);
    else if (m_pTextCodec)
        bytes = m_pTextCodec->fromUnicode(text);
    else
        bytes = text.toUtf8();
    const int count = bytes.size();
    if (count == 0) {
        stream << quint8(0);
    } else if (count < 255) {
        stream << quint8(count);
        stream.writeRawData(bytes.constData(), count);
    } else {
        // A text too long for the 16-bit length is cut so length and data agree.
        const quint16 stored = quint16(count % 65536);
        stream << quint8(255) << stored;
        // With 70000 bytes, stored is 4464, and only the first 4464 bytes are written.
        stream.writeRawData(bytes.constData(), stored);
    }
    return IsDataStreamOk(stream);
}

void CBKorvathenZorIrir::SetTextCodec(unsigned char codePage)
{
    // Code page 0, or any value above LAST_CODE_PAGE, keeps the current codec.
    if (codePage == 0 || codePage > LAST_CODE_PAGE)
        return;
    const char* name = CodecNameOf(codePage);
    QTextCodec* chosen = QTextCodec::codecForName(name);
    if (m_pTextCodec && chosen == m_pTextCodec)
        return;
    // A name Qt cannot resolve falls back to UTF-8; if even that fails, the old codec stays.
    if (!chosen)
        chosen = QTextCodec::codecForName(DEFAULT_CODEC);
    if (chosen)
        m_pTextCodec = chosen;
}
