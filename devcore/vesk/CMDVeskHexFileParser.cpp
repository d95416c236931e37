/*
 * Reads a firmware update file. Its name must be "Dev", four hex digits and two
 * underscore-separated numbers. Its body holds up to two sections, each a block of '#' key=value
 * header lines followed by Intel HEX records. ParseHexFile opens the file, then alternates
 * ParseHeader and ParseHexData, which share one text stream and fill the first or second header
 * and data block, depending on which headers are already complete. Data records go into segments
 * of contiguous bytes, and a new segment starts at each extended linear address and at each
 * address gap. After reading, the headers are checked against the device class and versions taken
 * from the name, and the address getters report each section's range from its segments.
 */
#include "devcore/vesk/CMDVeskHexFileParser.h"

#include <QFileInfo>
#include <QRegularExpression>

#include <cstring>

namespace {

// The colon, then two characters each for count and type, four for the address and two for the
// checksum: 1+2+4+2+2 = 11 characters for a record with no data.
const int HEXPARSER_RECORD_MIN_LENGTH = 11;

// The value of one hexadecimal digit, or -1.
int HexParserDigit(QChar c)
{
    // For example, 'b' gives 11, and 'g' or ' ' gives -1.
    const ushort u = c.unicode();
    if (u >= '0' && u <= '9')
        return u - '0';
    if (u >= 'A' && u <= 'F')
        return u - 'A' + 10;
    if (u >= 'a' && u <= 'f')
        return u - 'a' + 10;
    return -1;
}

// The byte of the two hexadecimal digits at position, or -1. Only digits
// count: no sign, blank or prefix may stand in a record.
int HexParserPair(const QString& line, int position)
{
    // The caller must ensure that position + 1 is inside the line; ParseHexLine checks the length
    // before each call.
    const int high = HexParserDigit(line.at(position));
    const int low = HexParserDigit(line.at(position + 1));
    // For example, "1F" gives 1*16 + 15 = 31.
    return high < 0 || low < 0 ? -1 : high * 16 + low;
}

} // namespace

CMDHexDataSegment::CMDHexDataSegment()
    : m_usUpperAddress(0)
    , m_usLowerAddress(0)
{
}

CMDHexDataSegment::~CMDHexDataSegment() = default;

CMDVeskHexFileParser::CMDVeskHexFileParser()
    : m_iDeviceClassId(0)
    , m_iNameBootVersion(0)
    , m_iNameAppVersion(0)
{
}

CMDVeskHexFileParser::~CMDVeskHexFileParser()
{
    // Closes the file left open by a read that stopped on an error, and deletes every segment of
    // both sections.
    CloseHexFile();
    RemoveAllSegments(m_FirstData);
    RemoveAllSegments(m_SecondData);
}

int CMDVeskHexFileParser::ParseHexFile(const QString& path)
{
    // Returns 0 on success, 1 when the file is missing, unreadable or will not open, 2 for a bad
    // name, and 3 for a misplaced record, a header mismatch or no first header. It returns 4 for a
    // malformed record or a header line inside data, and 5 when the first header never completes.
    const int opened = OpenHexFile(path);
    if (opened != 0)
        return opened;

    // Both sections are reset before reading, so the segments of an earlier parse are deleted.
    InitializeHeader(m_FirstHeader);
    InitializeHeader(m_SecondHeader);
    InitializeHexStruct(m_FirstData);
    InitializeHexStruct(m_SecondData);

    int result = 0;
    for (;;) {
        // The first pass fills the first header and its data. A second pass looks for the second
        // header; if the stream ends before that header completes, the result 5 only ends the
        // loop, and the file is still accepted on the first section.
        result = ParseHeader(m_Stream);
        if (result != 0)
            break;
        result = ParseHexData(m_Stream);
        if (result != 0 || m_Stream.atEnd())
            break;
    }
    // The line that stopped the read counts also when it was the last one:
    // a malformed last record must not let the file pass without its bytes.
    if (result == 3 || result == 4)
        return result;

    // The stream is no longer needed: validation uses only the parsed fields.
    CloseHexFile();
    if (!ValidateHeaderDataAgainstFileName())
        return 3;
    // A second header that never completed makes no section: left typed,
    // it would let a forced part of that type flash an empty range.
    if (!AllDataParsed(&m_SecondHeader))
        InitializeHeader(m_SecondHeader);
    return 0;
}

int CMDVeskHexFileParser::OpenHexFile(const QString& path)
{
    // An already open file is kept as is, without checking or reopening the new path.
    if (m_File.isOpen())
        return 0;

    const QFileInfo info(path);
    if (!info.exists() || !info.isFile() || !info.isReadable())
        return 1;

    const QString name = info.fileName();
    QString pattern;
    // Nineteen characters means three-digit versions, for example "Dev1A2B_012_034.upd"; seventeen
    // means two-digit versions, for example "Dev1A2B_12_34.upd".
    if (name.length() == 19)
        pattern = QStringLiteral("Dev[A-Fa-f0-9]{4}_[0-9]{3}_[0-9]{3}.upd");
    else if (name.length() == 17)
        pattern = QStringLiteral("Dev[A-Fa-f0-9]{4}_[0-9]{2}_[0-9]{2}.upd");
    else
        return 2;
    // Anchored, so the whole name has to match and not just a part of it.
    const QRegularExpression expression(QRegularExpression::anchoredPattern(pattern));
    if (!expression.match(name).hasMatch() || !ParseInfoFromFileName(name))
        return 2;

    m_File.setFileName(path);
    if (!m_File.open(QIODevice::ReadOnly))
        return 1;
    m_Stream.setDevice(&m_File);
    // ISO-8859-1 turns each byte into one character, so the character positions used on a record
    // line are byte positions in the file.
    m_Stream.setCodec("ISO-8859-1");
    return 0;
}

void CMDVeskHexFileParser::CloseHexFile()
{
    // The stream is detached before the file closes, so it keeps no pointer to a closed device.
    m_Stream.setDevice(nullptr);
    if (m_File.isOpen())
        m_File.close();
}

bool CMDVeskHexFileParser::ParseInfoFromFileName(const QString& fileName)
{
    int versionLength = 0;
    if (fileName.length() == 19)
        versionLength = 3;
    else if (fileName.length() == 17)
        versionLength = 2;
    else
        return false;

    bool ok = false;
    // For "Dev1A2B_012_034.upd", the class is hex "1A2B", which is 6699. The boot version is
    // mid(8, 3) = "012", which is 12, and the app version is mid(12, 3) = "034", which is 34. In
    // the short form, the app version starts at 9 + 2 = 11.
    m_iDeviceClassId = fileName.mid(3, 4).toInt(&ok, 16);
    if (!ok)
        return false;
    m_iNameBootVersion = fileName.mid(8, versionLength).toInt(&ok, 10);
    if (!ok)
        return false;
    m_iNameAppVersion = fileName.mid(9 + versionLength, versionLength).toInt(&ok, 10);
    return ok;
}

int CMDVeskHexFileParser::ParseHeader(QTextStream& stream)
{
    SHeaderInfo* target = nullptr;
    // Fills the first header until it is complete, then the second. It returns 0 once all four
    // fields are set and 3 if a record line comes first. It returns 5 if the stream ends first, or
    // when both headers are already complete. Lines that start with neither '#' nor ':' are
    // skipped.
    if (!AllDataParsed(&m_FirstHeader))
        target = &m_FirstHeader;
    else if (!AllDataParsed(&m_SecondHeader))
        target = &m_SecondHeader;
    else
        return 5;

    while (!stream.atEnd()) {
        const QString line = stream.readLine();
        if (line.startsWith(QLatin1Char('#'))) {
            ParseHeaderLine(line, target);
            if (AllDataParsed(target))
                return 0;
        } else if (line.startsWith(QLatin1Char(':'))) {
            return 3;
        }
    }
    return AllDataParsed(target) ? 0 : 5;
}

int CMDVeskHexFileParser::ParseHexData(QTextStream& stream)
{
    SHexData* target = nullptr;
    // Data goes to the second block once the second header is complete, otherwise to the first.
    // The 6, 7 and 8 results of ParseHexLine count as progress and reading continues. An
    // end-of-file record returns 0, and a '#' line before that record is an error.
    if (AllDataParsed(&m_SecondHeader))
        target = &m_SecondData;
    else if (AllDataParsed(&m_FirstHeader))
        target = &m_FirstData;
    else
        return 3;

    // One record buffer is reused for every line of the block.
    CMDBuffer record;
    while (!stream.atEnd()) {
        const QString line = stream.readLine();
        if (line.startsWith(QLatin1Char(':'))) {
            const int result = ParseHexLine(line, target, record);
            if (result == 4)
                return 4;
            if (result == 0 && target->bEndOfFileFound)
                return 0;
        } else if (line.startsWith(QLatin1Char('#'))) {
            return 4;
        }
    }
    return 0;
}

void CMDVeskHexFileParser::ParseHeaderLine(const QString& line, SHeaderInfo* header)
{
    if (!header)
        return;
    // For "#Version = 12", the key is "Version" and the value is 12. The value is only the text
    // between the first and second '='. Unknown keys, section names other than BOOT or APP, and
    // values that do not parse all leave the field unchanged. DeviceID is read as hex, so "1A2B"
    // gives 6699.
    const QString text = line.mid(1);
    const QString key = text.section(QLatin1Char('='), 0, 0).trimmed();
    const QString value = text.section(QLatin1Char('='), 1, 1).trimmed();

    if (key == QLatin1String("Section")) {
        if (value == QLatin1String("BOOT"))
            header->eSectionType = SECTION_BOOT;
        else if (value == QLatin1String("APP"))
            header->eSectionType = SECTION_APP;
    } else if (key == QLatin1String("DeviceID")) {
        bool ok = false;
        const int id = value.toInt(&ok, 16);
        if (ok)
            header->iDeviceId = id;
    } else if (key == QLatin1String("Version")) {
        bool ok = false;
        const int version = value.toInt(&ok, 10);
        if (ok)
            header->iVersion = version;
    } else if (key == QLatin1String("BuildDate")) {
        header->strBuildDate = value;
    }
}

// Returns 0 for appended data or the end-of-file record, 4 for any malformed record, 6 when an
// address gap opened a new segment, 7 for an extended linear address, and 8 for a start linear
// address.
int CMDVeskHexFileParser::ParseHexLine(const QString& line, SHexData* section, CMDBuffer& record)
{
    if (!section || line.length() < HEXPARSER_RECORD_MIN_LENGTH)
        return 4;

    const int count = HexParserPair(line, 1);
    // The length must fit the count exactly: a count of 16 needs 2*16 + 11 = 43 characters, so
    // trailing characters are rejected too.
    if (count < 0 || line.length() != 2 * count + HEXPARSER_RECORD_MIN_LENGTH)
        return 4;
    // For a count of 16, the checksum is read at characters 41 and 42, the last two.
    const int checksum = HexParserPair(line, 2 * count + 9);
    if (checksum < 0)
        return 4;

    // The buffer holds the count, the address high and low bytes, the type and the data, but not
    // the checksum. The size is checked again in case Resize did not grow the buffer.
    record.Resize(count + 4);
    if (record.Size() != count + 4)
        return 4;
    unsigned char* bytes = record.GetData();
    for (int i = 0; i < count + 4; ++i) {
        const int value = HexParserPair(line, 2 * i + 1);
        if (value < 0)
            return 4;
        bytes[i] = static_cast<unsigned char>(value);
    }
    // For ":00000001FF", the bytes sum to 1, and (256 - 1) % 256 = 255, which matches FF.
    if (CalculateChecksum(record) != checksum)
        return 4;

    const unsigned short address = static_cast<unsigned short>(bytes[1] * 256 + bytes[2]);
    const unsigned char type = bytes[3];
    const unsigned char* data = bytes + 4;

    switch (type) {
    // An end-of-file record must have count 0 and address 0.
    case 0x01:
        if (count != 0 || address != 0)
            return 4;
        section->bEndOfFileFound = true;
        return 0;
    case 0x04: {
        if (count != 2)
            return 4;
        // Opens a segment for the new upper address. Setting the last count to 0 skips the gap
        // test, so the next data record goes into this empty segment and sets its lower address.
        CMDHexDataSegment* segment = CreateHexSegment(*section);
        segment->m_usUpperAddress = static_cast<unsigned short>(data[0] * 256 + data[1]);
        section->iLastByteCount = 0;
        return 7;
    }
    case 0x05:
        if (count != 4)
            return 4;
        // The four data bytes are read big-endian: 12 34 56 78 gives 0x12345678.
        section->uiStartLinearAddress = (unsigned int)data[0] << 24 | (unsigned int)data[1] << 16
            | (unsigned int)data[2] << 8 | (unsigned int)data[3];
        return 8;
    case 0x00:
        break;
    default:
        return 4;
    }

    // Both addresses are 16 bits; their plain difference decides the gap.
    CMDHexDataSegment* segment = nullptr;
    int result = 0;
    // For example, 16 bytes at 0x0100 mean the next record is expected at 0x0110. A record at
    // 0x0120 differs by 32, so it opens a new segment with lower address 0x0120 and the same upper
    // address. Crossing from 0xFFF0 to 0x0000 also counts as a gap, because the difference is
    // -65520.
    if (section->iLastByteCount != 0
        && int(address) - int(section->usLastAddress) != section->iLastByteCount) {
        segment = CreateHexSegment(*section);
        segment->m_usLowerAddress = address;
        result = 6;
    } else {
        // A section's data must begin with an extended linear address.
        segment = GetLastHexSegment(*section);
        if (!segment)
            return 4;
        // The first data record in an empty segment sets where that segment starts.
        if (segment->m_Data.Size() == 0)
            segment->m_usLowerAddress = address;
    }
    const int oldSize = segment->m_Data.Size();
    segment->m_Data.Resize(oldSize + count);
    if (segment->m_Data.Size() != oldSize + count)
        return 4;
    if (count > 0)
        std::memcpy(segment->m_Data.GetData() + oldSize, data, static_cast<size_t>(count));
    // The last address and count drive the next gap test and EndAddressOf.
    section->usLastAddress = address;
    section->iLastByteCount = count;
    return result;
}

unsigned char CMDVeskHexFileParser::CalculateChecksum(const CMDBuffer& record) const
{
    unsigned int sum = 0;
    for (int i = 0; i < record.Size(); ++i)
        sum += record.GetData()[i];
    // This is the two's complement of the byte sum: a sum of 0x1FF gives (256 - 255) % 256 = 1,
    // and a sum of 0x100 gives 0.
    return static_cast<unsigned char>((256 - sum % 256) % 256);
}

bool CMDVeskHexFileParser::AllDataParsed(const SHeaderInfo* header) const
{
    // The -1 values from InitializeHeader fail these tests, and so do a device id or version of 0.
    // A null header is never complete.
    return header && header->eSectionType != SECTION_NONE && header->iDeviceId >= 1 && header->iVersion >= 1
        && !header->strBuildDate.isEmpty();
}

int CMDVeskHexFileParser::NameVersionOf(ESectionType type) const
{
    // Any type other than BOOT, including SECTION_NONE, gives the app version from the name.
    return type == SECTION_BOOT ? m_iNameBootVersion : m_iNameAppVersion;
}

bool CMDVeskHexFileParser::ValidateHeaderDataAgainstFileName() const
{
    if (!AllDataParsed(&m_FirstHeader))
        return false;
    // The first header must match the name: its version must equal the name's version for its
    // section type, and its device id the class id. The second header is optional, but if complete
    // it must be of the other type and match in the same way. For example, "Dev1A2B_012_034.upd"
    // accepts BOOT version 12 followed by APP version 34, both with DeviceID 1A2B.
    if (m_FirstHeader.iVersion != NameVersionOf(m_FirstHeader.eSectionType)
        || m_FirstHeader.iDeviceId != m_iDeviceClassId)
        return false;
    if (!AllDataParsed(&m_SecondHeader))
        return true;
    return m_SecondHeader.eSectionType != m_FirstHeader.eSectionType
        && m_SecondHeader.iVersion == NameVersionOf(m_SecondHeader.eSectionType)
        && m_SecondHeader.iDeviceId == m_iDeviceClassId;
}

void CMDVeskHexFileParser::InitializeHeader(SHeaderInfo& header)
{
    // The -1 values mark a field as not yet read, because AllDataParsed accepts only values of 1
    // or more.
    header.eSectionType = SECTION_NONE;
    header.iDeviceId = -1;
    header.iVersion = -1;
    header.strBuildDate.clear();
}

void CMDVeskHexFileParser::InitializeHexStruct(SHexData& section)
{
    section.usLastAddress = 0;
    section.iLastByteCount = 0;
    RemoveAllSegments(section);
    section.bEndOfFileFound = false;
    section.uiStartLinearAddress = 0;
}

CMDHexDataSegment* CMDVeskHexFileParser::CreateHexSegment(SHexData& section)
{
    // The new segment takes the upper address of the last one, so a gap inside the same 64 KiB
    // range keeps it. The list deletes its segments on clear, because RemoveAllSegments sets
    // auto-delete each time a section is initialised.
    CMDHexDataSegment* segment = new CMDHexDataSegment;
    if (const CMDHexDataSegment* last = section.lstSegments.getLast())
        segment->m_usUpperAddress = last->m_usUpperAddress;
    section.lstSegments.append(segment);
    return segment;
}

CMDHexDataSegment* CMDVeskHexFileParser::GetLastHexSegment(SHexData& section)
{
    return section.lstSegments.getLast();
}

void CMDVeskHexFileParser::RemoveAllSegments(SHexData& section)
{
    // The list owns its segments: clearing it deletes them.
    section.lstSegments.setAutoDelete(true);
    section.lstSegments.clear();
}

unsigned int CMDVeskHexFileParser::StartAddressOf(const SHexData& section)
{
    const CMDHexDataSegment* first = section.lstSegments.getFirst();
    // For example, upper 0x0800 and lower 0x0000 give 0x08000000. An empty section gives 0.
    return first ? (unsigned int)first->m_usUpperAddress * 65536u + first->m_usLowerAddress : 0;
}

unsigned int CMDVeskHexFileParser::EndAddressOf(const SHexData& section)
{
    const CMDHexDataSegment* last = section.lstSegments.getLast();
    if (!last)
        return 0;
    // The address one past the last data byte. For example, upper 0x0800, last record at 0xFFF0
    // with 16 bytes gives 0x0800FFF0 + 16 = 0x08010000.
    return (unsigned int)last->m_usUpperAddress * 65536u + section.usLastAddress
        + static_cast<unsigned int>(section.iLastByteCount);
}

unsigned int CMDVeskHexFileParser::GetFirstSectionStartAddress() const
{
    return StartAddressOf(m_FirstData);
}

unsigned int CMDVeskHexFileParser::GetSecondSectionStartAddress() const
{
    return StartAddressOf(m_SecondData);
}

unsigned int CMDVeskHexFileParser::GetFirstSectionEndAddress() const
{
    return EndAddressOf(m_FirstData);
}

unsigned int CMDVeskHexFileParser::GetSecondSectionEndAddress() const
{
    return EndAddressOf(m_SecondData);
}
