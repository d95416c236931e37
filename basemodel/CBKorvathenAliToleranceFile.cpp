/*
 * Reads and writes a tolerance table that follows the document header handled by
 * CBKorvathenZorIrir. Read and Write first run the base header code without user information, then
 * handle the table header, the rows and the table information in that fixed order. Rows live in
 * m_Entries: when reading, their count comes from the header, and when writing, the header count
 * is taken from the rows. Floats pass through the SinglePrecision guard, so each row is 24 bytes
 * whatever precision the caller's stream had.
 */
#include "basemodel/CBKorvathenAliToleranceFile.h"

#include <QIODevice>

namespace {
// Class type, class version and five singles.
const qint64 ALI_TOLERANCE_ENTRY_BYTES = 2 + 2 + 5 * 4;

// Floats travel as 4-byte IEEE singles, whatever the stream's default.
class SinglePrecision {
public:
    // Switches the stream to 4-byte floats while the guard lives and restores the earlier
    // precision when it is destroyed, so early returns still leave the caller's stream as it was.
    // Without it, QDataStream would write floats in double precision.
    explicit SinglePrecision(QDataStream& stream)
        : m_stream(stream)
        , m_previous(stream.floatingPointPrecision())
    {
        m_stream.setFloatingPointPrecision(QDataStream::SinglePrecision);
    }
    ~SinglePrecision() { m_stream.setFloatingPointPrecision(m_previous); }

private:
    QDataStream& m_stream;
    QDataStream::FloatingPointPrecision m_previous;
};
} // namespace

CBKorvathenAliToleranceFile::CBKorvathenAliToleranceFile()
{
    // The qualified call runs only this class's reset; the base constructor has already reset the
    // base part.
    CBKorvathenAliToleranceFile::Init();
}

CBKorvathenAliToleranceFile::~CBKorvathenAliToleranceFile() = default;

void CBKorvathenAliToleranceFile::Init()
{
    CBKorvathenZorIrir::Init();
    m_TableHeader = STableHeader();
    m_TableInformation = STableInformation();
}

void CBKorvathenAliToleranceFile::SetNumberOfTableEntries(int count)
{
    // A negative count gives an empty table. Growing keeps the existing rows and adds zeroed ones.
    m_Entries.resize(qMax(0, count));
}

bool CBKorvathenAliToleranceFile::GetTableEntryAt(
    int index, float& v1, float& v2, float& v3, float& v4, float& v5) const
{
    if (!IsValidIndex(index))
        return false;
    const float* values = m_Entries.at(index).m_afValues;
    v1 = values[0];
    v2 = values[1];
    v3 = values[2];
    v4 = values[3];
    v5 = values[4];
    return true;
}

bool CBKorvathenAliToleranceFile::SetTableEntryAt(int index, float v1, float v2, float v3, float v4, float v5)
{
    if (!IsValidIndex(index))
        return false;
    STableEntry& entry = m_Entries[index];
    // Setting the values also resets the row's class type and version to 0.
    entry.m_usClassType = 0;
    entry.m_usClassVersion = 0;
    const float values[5] = { v1, v2, v3, v4, v5 };
    std::copy(values, values + 5, entry.m_afValues);
    return true;
}

bool CBKorvathenAliToleranceFile::GetTableEntryClassType(int index, unsigned short& classType) const
{
    if (!IsValidIndex(index))
        return false;
    classType = m_Entries.at(index).m_usClassType;
    return true;
}

bool CBKorvathenAliToleranceFile::GetTableEntryClassVersion(int index, unsigned short& classVersion) const
{
    if (!IsValidIndex(index))
        return false;
    classVersion = m_Entries.at(index).m_usClassVersion;
    return true;
}

bool CBKorvathenAliToleranceFile::Read(QDataStream& stream, bool)
{
    ClearDataError(stream);
    // The base header is read without user information, whatever the flag says.
    if (!CBKorvathenZorIrir::Read(stream, false))
        return false;
    if (!ReadTableHeader(stream))
        return false;
    // Entries the rest of the file cannot hold are damage: refuse them before
    // making room for them.
    const QIODevice* device = stream.device();
    // Sequential devices cannot report what remains, so the check runs only on random-access
    // devices. For example, 1000 rows need at least 24000 bytes. The table information after the
    // rows is not counted, so passing the check does not prove the file is whole.
    if (device && !device->isSequential()
        && qint64(m_TableHeader.m_usEntryCount) * ALI_TOLERANCE_ENTRY_BYTES > device->bytesAvailable()) {
        SetDataError();
        return false;
    }
    SetNumberOfTableEntries(m_TableHeader.m_usEntryCount);
    if (!ReadTableEntries(stream))
        return false;
    if (!ReadTableInformation(stream))
        return false;
    return IsDataStreamOk(stream);
}

bool CBKorvathenAliToleranceFile::Write(QDataStream& stream, bool)
{
    ClearDataError(stream);
    // The stored count always follows the rows actually held, overriding any count set through
    // SetTableHeader.
    m_TableHeader.m_usEntryCount = quint16(m_Entries.size());
    if (!CBKorvathenZorIrir::Write(stream, false))
        return false;
    if (!WriteTableHeader(stream) || !WriteTableEntries(stream) || !WriteTableInformation(stream))
        return false;
    return IsDataStreamOk(stream);
}

bool CBKorvathenAliToleranceFile::ReadTableHeader(QDataStream& stream)
{
    // The header's class type is not part of the stream; only the version and the count are.
    stream >> m_TableHeader.m_usClassVersion >> m_TableHeader.m_usEntryCount;
    return IsDataStreamOk(stream);
}

bool CBKorvathenAliToleranceFile::WriteTableHeader(QDataStream& stream)
{
    stream << m_TableHeader.m_usClassVersion << m_TableHeader.m_usEntryCount;
    return IsDataStreamOk(stream);
}

bool CBKorvathenAliToleranceFile::ReadTableEntries(QDataStream& stream)
{
    SinglePrecision single(stream);
    for (STableEntry& entry : m_Entries) {
        stream >> entry.m_usClassType >> entry.m_usClassVersion;
        for (float& value : entry.m_afValues)
            stream >> value;
    }
    return IsDataStreamOk(stream);
}

bool CBKorvathenAliToleranceFile::WriteTableEntries(QDataStream& stream)
{
    SinglePrecision single(stream);
    for (const STableEntry& entry : m_Entries) {
        stream << entry.m_usClassType << entry.m_usClassVersion;
        for (float value : entry.m_afValues)
            stream << value;
    }
    return IsDataStreamOk(stream);
}

bool CBKorvathenAliToleranceFile::ReadTableInformation(QDataStream& stream)
{
    SinglePrecision single(stream);
    ReadString(stream, m_TableInformation.m_strName);
    ReadString(stream, m_TableInformation.m_strComment);
    // The two float fields are read as 4-byte singles because the guard above is active.
    stream >> m_TableInformation.m_sInterpolation >> m_TableInformation.m_usVector
        >> m_TableInformation.m_usCouplingType >> m_TableInformation.m_usCouplingMode
        >> m_TableInformation.m_fDefaultDiameter >> m_TableInformation.m_fDefaultDistance;
    return IsDataStreamOk(stream);
}

bool CBKorvathenAliToleranceFile::WriteTableInformation(QDataStream& stream)
{
    SinglePrecision single(stream);
    WriteString(stream, m_TableInformation.m_strName);
    WriteString(stream, m_TableInformation.m_strComment);
    stream << m_TableInformation.m_sInterpolation << m_TableInformation.m_usVector
           << m_TableInformation.m_usCouplingType << m_TableInformation.m_usCouplingMode
           << m_TableInformation.m_fDefaultDiameter << m_TableInformation.m_fDefaultDistance;
    return IsDataStreamOk(stream);
}
