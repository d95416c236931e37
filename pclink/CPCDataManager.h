#pragma once

#include <QDataStream>
#include <QDateTime>
#include <QString>
#include <QStringList>

class CPCByteBuffer;
class QTextCodec;

// The PC link's view of the user files below the data directory's
// "userfiles" folder, which the PC calls "/companion": their PC names, one
// raw block per file with its key/value text, and the reading of document
// headers into that text. It only reads. Names from the PC lead nowhere
// outside the data directory.
class CPCDataManager {
public:
    struct SCodePage {
        int m_nCodePage;
        const char* m_pCodecName;
        const char* m_pDescription;
    };
    // Indexed by the code page byte of a document header.
    static const SCodePage s_aCodePages[152];

    CPCDataManager();

    QStringList GetFileList(const QString& directory);
    // Empties out first; the number of raw file blocks appended.
    int GetBlocks(QString& name, CPCByteBuffer* out);
    // The members of a PC directory as PC names (pcNames) or device paths;
    // a single file as its device path.
    QStringList GetListOfCompanionFile(const QString& name, bool pcNames);

    // Appends the key/value text of the file; false when it does not exist.
    bool ReadHeaderString(QString& text, const QString& path);
    bool ReadString(QDataStream& stream, QString& value);
    bool ReadDateTime(QDataStream& stream, QDateTime& value);
    QString GetDataFromFileName(const QString& path, int index);
    QString GetTimeZone();

    void SetTextCodec(unsigned char index);
    QTextCodec* GetTextCodec() const { return m_pTextCodec; }

private:
    QTextCodec* m_pTextCodec = nullptr;
};
