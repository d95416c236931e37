/*
 * Declares the document-header reader and writer. Its nested structs hold the header fields and
 * seven user texts, alongside a codec pointer and a data-error flag that every read and write step
 * shares. The public Load and Save overloads wrap a file path or an open QFile and end in the
 * virtual Read and Write, which derived file types override to add their own records after calling
 * the base. Each protected helper handles one part of the header and returns the combined stream
 * and data-error state, so callers can stop at the first failing step.
 */
#pragma once

#include <QDataStream>
#include <QDateTime>
#include <QFile>
#include <QString>

class QTextCodec;

// The document header that begins every document file: a little-endian block
// with a magic number, version, code page, date of the last measurement and
// descriptive texts, optionally followed by seven user-information texts.
// The document's archive records follow on the same open file.
class CBKorvathenZorIrir {
public:
    struct SFileHeader {
        // Written and read back unchecked; Read does not refuse other versions.
        quint8 m_ucVersion = 1;
        // 151 is not among the named code pages, so it selects UTF-8 when read back.
        quint8 m_ucCodePage = 151;
        // Stored as 32-bit seconds since the epoch.
        QDateTime m_LastMeasurementDate;
        QString m_strLongFileName;
        QString m_strUserName;
        QString m_strCompany;
        QString m_strPlant;
        QString m_strArea;
        QString m_strMachineTrain;
        QString m_strComment;
        QString m_strUrl;
        // The nine texts are read and written in the order declared here, from the long file name
        // to m_strReserved2.
        QString m_strReserved2;
    };

    // Present in the stream only when withUserInformation is true, and placed after the file
    // header.
    struct SUserInformation {
        QString m_strUser2;
        QString m_strUser3;
        QString m_strUser4;
        QString m_strUser5;
        QString m_strUser6;
        QString m_strUser7;
        QString m_strUser8;
    };

    static const char* const DEFAULT_CODEC;
    // Read refuses a stream whose first 32-bit value differs from this.
    static const qint32 HEADER_ID = 0x14101970;
    // WriteFileHeader always stores this code page, replacing whatever m_ucCodePage held.
    static const quint8 WRITTEN_CODE_PAGE = 151;

    CBKorvathenZorIrir();
    // Copies share the codec pointer; codecs belong to Qt and are never deleted here.
    CBKorvathenZorIrir(const CBKorvathenZorIrir&) = default;
    CBKorvathenZorIrir& operator=(const CBKorvathenZorIrir&) = default;
    virtual ~CBKorvathenZorIrir();

    virtual bool Load(const QString& fileName, bool withUserInformation);
    virtual bool Save(const QString& fileName, bool withUserInformation);
    virtual bool Load(QFile& file, bool withUserInformation);
    virtual bool Save(QFile& file, bool withUserInformation);
    // The tolerance file calls this first, then reads its own records from the same stream
    // position.
    virtual bool Read(QDataStream& stream, bool withUserInformation);
    virtual bool Write(QDataStream& stream, bool withUserInformation);
    virtual void Init();
    virtual bool IsDataStreamOk(QDataStream& stream) const;
    virtual bool GetDataError() const { return m_bDataError; }
    virtual void SetDataError() { m_bDataError = true; }
    // Resets the data-error flag and any non-Ok stream status; Read and Write call it before their
    // first step.
    virtual void ClearDataError(QDataStream& stream);

    // Unlike the call in the constructor, this reaches a derived Init through the virtual call.
    void Reset() { Init(); }

    quint8 GetFileHeaderVersion() const { return m_FileHeader.m_ucVersion; }
    quint8 GetFileHeaderCodePage() const { return m_FileHeader.m_ucCodePage; }
    const QDateTime& GetFileHeaderLastMeasurementDate() const { return m_FileHeader.m_LastMeasurementDate; }
    const QString& GetFileHeaderLongFileName() const { return m_FileHeader.m_strLongFileName; }
    const QString& GetFileHeaderUserName() const { return m_FileHeader.m_strUserName; }
    const QString& GetFileHeaderCompany() const { return m_FileHeader.m_strCompany; }
    const QString& GetFileHeaderPlant() const { return m_FileHeader.m_strPlant; }
    const QString& GetFileHeaderArea() const { return m_FileHeader.m_strArea; }
    const QString& GetFileHeaderMachineTrain() const { return m_FileHeader.m_strMachineTrain; }
    const QString& GetFileHeaderComment() const { return m_FileHeader.m_strComment; }
    const QString& GetFileHeaderUrl() const { return m_FileHeader.m_strUrl; }
    const QString& GetFileHeaderReserved2() const { return m_FileHeader.m_strReserved2; }
    const QString& GetUserInformationUser2() const { return m_UserInformation.m_strUser2; }
    const QString& GetUserInformationUser3() const { return m_UserInformation.m_strUser3; }
    const QString& GetUserInformationUser4() const { return m_UserInformation.m_strUser4; }
    const QString& GetUserInformationUser5() const { return m_UserInformation.m_strUser5; }
    const QString& GetUserInformationUser6() const { return m_UserInformation.m_strUser6; }
    const QString& GetUserInformationUser7() const { return m_UserInformation.m_strUser7; }
    const QString& GetUserInformationUser8() const { return m_UserInformation.m_strUser8; }

    void SetFileHeaderLastMeasurementDate(const QDateTime& date)
    {
        m_FileHeader.m_LastMeasurementDate = date;
    }
    void SetFileHeaderLongFileName(const QString& text) { m_FileHeader.m_strLongFileName = text; }
    void SetFileHeaderUserName(const QString& text) { m_FileHeader.m_strUserName = text; }
    void SetFileHeaderCompany(const QString& text) { m_FileHeader.m_strCompany = text; }
    void SetFileHeaderPlant(const QString& text) { m_FileHeader.m_strPlant = text; }
    void SetFileHeaderArea(const QString& text) { m_FileHeader.m_strArea = text; }
    void SetFileHeaderMachineTrain(const QString& text) { m_FileHeader.m_strMachineTrain = text; }
    void SetFileHeaderComment(const QString& text) { m_FileHeader.m_strComment = text; }
    void SetFileHeaderUrl(const QString& text) { m_FileHeader.m_strUrl = text; }
    void SetFileHeaderReserved2(const QString& text) { m_FileHeader.m_strReserved2 = text; }
    void SetUserInformationUser2(const QString& text) { m_UserInformation.m_strUser2 = text; }
    void SetUserInformationUser3(const QString& text) { m_UserInformation.m_strUser3 = text; }
    void SetUserInformationUser4(const QString& text) { m_UserInformation.m_strUser4 = text; }
    void SetUserInformationUser5(const QString& text) { m_UserInformation.m_strUser5 = text; }
    void SetUserInformationUser6(const QString& text) { m_UserInformation.m_strUser6 = text; }
    void SetUserInformationUser7(const QString& text) { m_UserInformation.m_strUser7 = text; }
    void SetUserInformationUser8(const QString& text) { m_UserInformation.m_strUser8 = text; }
    void SetFileHeader(const SFileHeader& header) { m_FileHeader = header; }
    void SetUserInformation(const SUserInformation& information) { m_UserInformation = information; }

    // The codec the texts of the last header read are decoded with.
    QTextCodec* GetTextCodec() const { return m_pTextCodec; }
    // The codec name a code page index stands for ("utf8" where none).
    static QString CodecNameForCodePage(int codePage);

protected:
    bool ReadHeaderID(QDataStream& stream);
    bool WriteHeaderID(QDataStream& stream);
    bool ReadFileHeader(QDataStream& stream);
    bool WriteFileHeader(QDataStream& stream);
    bool ReadUserInformation(QDataStream& stream);
    bool WriteUserInformation(QDataStream& stream);
    bool ReadDateTime(QDataStream& stream, QDateTime& date);
    bool WriteDateTime(QDataStream& stream, const QDateTime& date);
    // Length-prefixed text: one byte for lengths 1 to 254, or 255 followed by a 16-bit count.
    bool ReadString(QDataStream& stream, QString& text);
    bool WriteString(QDataStream& stream, const QString& text);
    // Acts only for code pages 1 to 152, falling back to UTF-8 when the page's name does not
    // resolve.
    void SetTextCodec(unsigned char codePage);

private:
    // Not owned. It starts as the UTF-8 codec and follows the code page of the last header read.
    QTextCodec* m_pTextCodec = nullptr;
    // Once set, IsDataStreamOk reports failure until ClearDataError is called.
    bool m_bDataError = false;
    SFileHeader m_FileHeader;
    SUserInformation m_UserInformation;
};
