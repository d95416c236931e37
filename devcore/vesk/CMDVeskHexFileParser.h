#pragma once

#include "compat/Q3PtrList.h"
#include "devproto/CMDBuffer.h"

#include <QFile>
#include <QString>
#include <QTextStream>

// One run of contiguous firmware bytes. The first byte sits at
// m_usUpperAddress * 65536 + m_usLowerAddress.
class CMDHexDataSegment {
public:
    CMDHexDataSegment();
    virtual ~CMDHexDataSegment();

    unsigned short m_usUpperAddress;
    unsigned short m_usLowerAddress;
    CMDBuffer m_Data;
};

// The segments of one section, in file order.
typedef Q3PtrList<CMDHexDataSegment> CMDHexDataSegmentList;

// Reads a Vesk firmware update file ("Dev<class>_<boot>_<app>.upd"): one or
// two sections, each a block of "#Key=Value" header lines followed by Intel
// HEX records. The whole file is read and checked against its name before
// anything is sent to a sensor; the bytes of each section are kept as
// segments of contiguous addresses. One parser reads one file in its life.
class CMDVeskHexFileParser {
public:
    enum ESectionType { SECTION_BOOT = 0, SECTION_APP = 1, SECTION_NONE = 2 };

    struct SHeaderInfo {
        ESectionType eSectionType = SECTION_NONE;
        int iDeviceId = -1;
        int iVersion = -1;
        QString strBuildDate;
    };

    struct SHexData {
        SHexData() { lstSegments.setAutoDelete(true); }

        // Address and byte count of the last data record taken; a count of
        // 0 means there is no record to continue from.
        unsigned short usLastAddress = 0;
        int iLastByteCount = 0;
        // Owned: emptying the list deletes the segments.
        CMDHexDataSegmentList lstSegments;
        bool bEndOfFileFound = false;
        unsigned int uiStartLinearAddress = 0;
    };

    CMDVeskHexFileParser();
    virtual ~CMDVeskHexFileParser();

    // 0 read and in agreement with the name, 1 not readable, 2 bad name,
    // 3 data where a header belongs or headers against the name,
    // 4 malformed record or a header line inside data.
    int ParseHexFile(const QString& path);
    // 0, 1 or 2 as above; an open file is kept.
    int OpenHexFile(const QString& path);
    void CloseHexFile();
    bool ParseInfoFromFileName(const QString& fileName);
    // 0 header complete, 3 a data record came first, 5 nothing to read.
    int ParseHeader(QTextStream& stream);
    // 0 section read, 3 no complete header, 4 malformed.
    int ParseHexData(QTextStream& stream);
    void ParseHeaderLine(const QString& line, SHeaderInfo* header);
    // 0 data continued or end of file, 4 malformed, 6 data after a gap,
    // 7 extended linear address, 8 start linear address.
    int ParseHexLine(const QString& line, SHexData* section, CMDBuffer& record);
    unsigned char CalculateChecksum(const CMDBuffer& record) const;
    bool AllDataParsed(const SHeaderInfo* header) const;
    bool ValidateHeaderDataAgainstFileName() const;
    void InitializeHeader(SHeaderInfo& header);
    void InitializeHexStruct(SHexData& section);
    CMDHexDataSegment* CreateHexSegment(SHexData& section);
    CMDHexDataSegment* GetLastHexSegment(SHexData& section);
    void RemoveAllSegments(SHexData& section);

    int GetDeviceClassId() const { return m_iDeviceClassId; }
    ESectionType GetFirstSectionType() const { return m_FirstHeader.eSectionType; }
    ESectionType GetSecondSectionType() const { return m_SecondHeader.eSectionType; }
    int GetFirstSectionVersion() const { return m_FirstHeader.iVersion; }
    int GetSecondSectionVersion() const { return m_SecondHeader.iVersion; }
    // The address of the first byte of the section's first segment; 0
    // without segments.
    unsigned int GetFirstSectionStartAddress() const;
    unsigned int GetSecondSectionStartAddress() const;
    // One past the last byte of the section's last data record; 0 without
    // segments.
    unsigned int GetFirstSectionEndAddress() const;
    unsigned int GetSecondSectionEndAddress() const;
    // Still owned by the parser.
    const CMDHexDataSegmentList& GetFirstPartSegments() const { return m_FirstData.lstSegments; }
    const CMDHexDataSegmentList& GetSecondPartSegments() const { return m_SecondData.lstSegments; }

private:
    static unsigned int StartAddressOf(const SHexData& section);
    static unsigned int EndAddressOf(const SHexData& section);
    // The name number of a section's type.
    int NameVersionOf(ESectionType type) const;

    QFile m_File;
    QTextStream m_Stream;
    int m_iDeviceClassId;
    int m_iNameBootVersion;
    int m_iNameAppVersion;
    SHeaderInfo m_FirstHeader;
    SHeaderInfo m_SecondHeader;
    SHexData m_FirstData;
    SHexData m_SecondData;
};
