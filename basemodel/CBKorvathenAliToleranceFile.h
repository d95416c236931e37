/*
 * Declares the tolerance-table file. Three nested structs mirror the table header, the table
 * information and one row, and the class keeps one of each header part plus a vector of rows. Most
 * accessors read or write these structures directly with no checks; the indexed row accessors
 * validate the index and return false when it is out of range. Loading and saving run through the
 * base class, whose Load and Save call this class's Read and Write through the virtual calls.
 */
#pragma once

#include "basemodel/CBKorvathenZorIrir.h"

#include <QVector>

// A tolerance table as a file of its own: the document header (without user
// information), the table header, the rows and the table information. The
// numbers are stored and transferred without meaning.
class CBKorvathenAliToleranceFile : public CBKorvathenZorIrir {
public:
    struct STableHeader {
        // Kept only in memory: ReadTableHeader and WriteTableHeader skip this field.
        quint16 m_usClassType = 0;
        quint16 m_usClassVersion = 0;
        // Write overwrites this with the row count, and Read uses it to size the rows.
        quint16 m_usEntryCount = 0;
    };

    struct STableInformation {
        QString m_strName;
        QString m_strComment;
        qint16 m_sInterpolation = 0;
        quint16 m_usVector = 0;
        quint16 m_usCouplingType = 0;
        quint16 m_usCouplingMode = 0;
        float m_fDefaultDiameter = 0.0f;
        float m_fDefaultDistance = 0.0f;
    };

    // On disk a row is two 16-bit fields and five 4-byte floats, 24 bytes in all.
    struct STableEntry {
        quint16 m_usClassType = 0;
        quint16 m_usClassVersion = 0;
        float m_afValues[5] = { 0.0f, 0.0f, 0.0f, 0.0f, 0.0f };
    };

    CBKorvathenAliToleranceFile();
    ~CBKorvathenAliToleranceFile() override;

    using CBKorvathenZorIrir::Load;
    using CBKorvathenZorIrir::Save;
    // withUserInformation is ignored: the base header is always read and written without the user
    // texts.
    bool Read(QDataStream& stream, bool withUserInformation) override;
    bool Write(QDataStream& stream, bool withUserInformation) override;
    void Init() override;

    const STableHeader& GetTableHeader() const { return m_TableHeader; }
    // Replaces the whole header, but the entry count set here is replaced by the row count on
    // Write.
    void SetTableHeader(const STableHeader& header) { m_TableHeader = header; }
    quint16 GetTableHeaderClassType() const { return m_TableHeader.m_usClassType; }
    quint16 GetTableHeaderClassVersion() const { return m_TableHeader.m_usClassVersion; }
    quint16 GetTableHeaderEntryCount() const { return m_TableHeader.m_usEntryCount; }

    const STableInformation& GetTableInformation() const { return m_TableInformation; }
    void SetTableInformation(const STableInformation& information) { m_TableInformation = information; }
    const QString& GetTableInfomationName() const { return m_TableInformation.m_strName; }
    void SetTableInfomationName(const QString& name) { m_TableInformation.m_strName = name; }
    const QString& GetTableInformationComment() const { return m_TableInformation.m_strComment; }
    void SetTableInformationComment(const QString& comment) { m_TableInformation.m_strComment = comment; }
    short GetTableInformationInterpolation() const { return m_TableInformation.m_sInterpolation; }
    void SetTableInformationInterpolation(short value) { m_TableInformation.m_sInterpolation = value; }
    unsigned short GetTableInformationVector() const { return m_TableInformation.m_usVector; }
    void SetTableInformationVector(unsigned short value) { m_TableInformation.m_usVector = value; }
    unsigned short GetTableInformationCouplingType() const { return m_TableInformation.m_usCouplingType; }
    void SetTableInformationCouplingType(unsigned short value)
    {
        m_TableInformation.m_usCouplingType = value;
    }
    unsigned short GetTableInformationCouplingMode() const { return m_TableInformation.m_usCouplingMode; }
    void SetTableInformationCouplingMode(unsigned short value)
    {
        m_TableInformation.m_usCouplingMode = value;
    }
    float GetTableInformationDefaultDiameter() const { return m_TableInformation.m_fDefaultDiameter; }
    void SetTableInformationDefaultDiameter(float value) { m_TableInformation.m_fDefaultDiameter = value; }
    float GetTableInformationDefaultDistance() const { return m_TableInformation.m_fDefaultDistance; }
    void SetTableInformationDefaultDistance(float value) { m_TableInformation.m_fDefaultDistance = value; }

    // After a Read this equals the header count; after SetNumberOfTableEntries it may differ from
    // the header until the next Write.
    int GetNumberOfTableEntries() const { return m_Entries.size(); }
    void SetNumberOfTableEntries(int count);
    // Returns false and leaves the outputs untouched for an index outside 0 to count−1.
    bool GetTableEntryAt(int index, float& v1, float& v2, float& v3, float& v4, float& v5) const;
    bool SetTableEntryAt(int index, float v1, float v2, float v3, float v4, float v5);
    bool GetTableEntryClassType(int index, unsigned short& classType) const;
    bool GetTableEntryClassVersion(int index, unsigned short& classVersion) const;

protected:
    // Read and write helpers for the three table parts; each one reports the stream state through
    // IsDataStreamOk after its own fields.
    bool ReadTableHeader(QDataStream& stream);
    bool WriteTableHeader(QDataStream& stream);
    bool ReadTableEntries(QDataStream& stream);
    bool WriteTableEntries(QDataStream& stream);
    bool ReadTableInformation(QDataStream& stream);
    bool WriteTableInformation(QDataStream& stream);

private:
    // Guards every indexed accessor; for example, with 3 rows, index 3 or -1 fails.
    bool IsValidIndex(int index) const { return index >= 0 && index < m_Entries.size(); }

    STableHeader m_TableHeader;
    STableInformation m_TableInformation;
    QVector<STableEntry> m_Entries;
};
