#pragma once

#include "pclink/CPCByteBuffer.h"

#include <QByteArray>
#include <QMutex>

#include <ctime>
#include <memory>

class QFile;
class QTextCodec;

// The legacy file server of the PC link: drive information, a paged
// listing, files read and written in pieces, remove, rename and make
// directory, and the choice of the user whose documents are addressed.
// Names travel in the PC form ("#%" for '/'); every path a request names
// must lie inside the data directory, otherwise the command is refused.
class CPCBaseFileServer {
public:
    // The pause in seconds after which a listing or a file read starts over.
    static constexpr int MAX_FILE_TRANSFER_TIMOUT = 10;
    static constexpr int NAME_SIZE = 512;

    // directory null: the user files directory.
    explicit CPCBaseFileServer(const char* directory);
    virtual ~CPCBaseFileServer();

    CPCBaseFileServer(const CPCBaseFileServer&) = delete;
    CPCBaseFileServer& operator=(const CPCBaseFileServer&) = delete;

    virtual const char* GetDiscLabel() const;
    virtual const char* GetDataDirectory() const;
    virtual const char* GetUserFilesDirectory() const;
    virtual const char* GetTemplatesDirectory() const;
    virtual const char* GetTolerancesDirectory() const;

    // Resolved: symbolic links and dots removed where the path exists. The
    // program sets it while the link thread serves the PC from it.
    void SetWorkingDirectory(const char* directory);
    QByteArray GetWorkingDirectory() const;

    // One handler per command: the answer code, the answer data in answer.
    int GetDriveInfo(CPCByteBuffer* answer);
    int RemoveFile(CPCByteBuffer* request, CPCByteBuffer* answer);
    int DeleteTree(CPCByteBuffer* request, CPCByteBuffer* answer);
    int GetDirectory(CPCByteBuffer* request, CPCByteBuffer* answer, long seconds);
    int MakeDirectory(CPCByteBuffer* request, CPCByteBuffer* answer);
    int Format(CPCByteBuffer* answer);
    int SetFile(CPCByteBuffer* request, CPCByteBuffer* answer);
    int SetFileEnd(CPCByteBuffer* answer);
    int GetFile(CPCByteBuffer* request, CPCByteBuffer* answer, long seconds);
    int RenameFile(CPCByteBuffer* request, CPCByteBuffer* answer);
    int ResendLastTelegram(CPCByteBuffer* answer);
    int GetFileSniff(CPCByteBuffer* request, CPCByteBuffer* answer);
    int SelectUser(CPCByteBuffer* request);
    int GetUsersList(CPCByteBuffer* answer);
    int Break();

    bool IsListing() const { return m_bListing; }
    bool IsSending() const { return m_bSending; }
    bool IsReceiving() const { return m_bReceiving; }

    // PC form to device path and back; false when the result does not fit
    // into size bytes.
    bool DecodeFileName(char* out, int size, const char* pcName) const;
    bool EncodeFileName(char* out, int size, const char* path) const;

    // Brings the document header of the file in line with the folders it
    // lies in; false when the file cannot be opened, its header version is
    // not 1 or a header text cannot be read.
    bool UpdateZorIrerur(const char* path);
    // Where a received document is stored: the working directory, the
    // header's company to machine train and its long file name with the
    // extension of name. False, name unchanged, without a valid header.
    bool GetFileNameFromZorIrerur(char* name, int size, QFile* file);
    // The codec of a header's code page byte; null for 0 and above 152.
    QTextCodec* GetTextCodec(unsigned char codePage) const;

    static unsigned long DatetimeUnixToDOS(std::time_t when);
    static unsigned short DateUnixToDOS(std::time_t when);
    static unsigned short TimeUnixToDOS(std::time_t when);

    // The start's sweep: removes what legacy writes of a program that was
    // killed or lost power collected (the folder is the link's own, and no
    // other link runs while the link starts).
    static void RemoveLeftoverWrites();

    // Tolerance ("5to", "3tl") and template files (a digit, a letter and
    // 't', as "6st"): they live in folders of their own.
    static bool IsToleranceOrTemplate(const QByteArray& name);

protected:
    // Deletes everything below path; links are removed, never followed.
    bool DeleteAllSubdirectories(const char* path);

private:
    struct SListing;
    // The folder, of the program's own, in which a legacy write collects.
    static QByteArray CollectingFolder();
    static QByteArray Resolve(const char* directory);
    // A fixed folder of the data area, below DBDIR when it is set.
    static QByteArray Place(const char* devicePath);
    // The zero-terminated name at offset; false when there is none.
    static bool NameAt(const CPCByteBuffer* request, unsigned long offset, unsigned long end, QByteArray& name);
    // The device path of a PC name, confined to the data directory; with
    // followLeaf false the last component is taken as it is (a link stays
    // a link).
    bool RequestPath(const QByteArray& pcName, bool followLeaf, QByteArray& path) const;
    static bool Confine(const QByteArray& path, bool followLeaf, QByteArray& confined);
    // The working directory, the data directory or one of its fixed folders.
    bool IsKeptFolder(const QByteArray& path) const;
    static int Fail(CPCByteBuffer* answer, short kind, short detail);
    void SearchDirectory(const QByteArray& top, const QByteArray& directory, SListing& listing);
    bool WalkListing(const QByteArray& top, SListing& listing);
    void CloseTransferFile();
    QByteArray HeaderText(const QString& text, QTextCodec* codec) const;

    // Set by the program and read by the link thread; under its lock.
    QByteArray m_WorkingDirectory;
    mutable QMutex m_WorkingDirectoryLock;
    std::tm m_ReceivedFileTime {};
    std::unique_ptr<QFile> m_pOpenFile;
    CPCByteBuffer m_LastAnswer;
    QByteArray m_CurrentFileName;
    bool m_bListing = false;
    bool m_bReceiving = false;
    bool m_bSending = false;
    short m_nListingPage = 0;
    short m_nPieceNumber = 0;
    long m_nBytesSent = 0;
    qint64 m_nSendSize = 0;
    // The file size the header of a write announced; fewer bytes received
    // are no complete file.
    qint64 m_nAnnouncedSize = 0;
    // When the last piece of a write came (monotonic milliseconds).
    qint64 m_nLastPieceMs = 0;
    // The last write was stored by this run, and nothing began since: an
    // end asked again (its answer lost) is done.
    bool m_bWriteStored = false;
    QTextCodec* m_pTextCodec = nullptr;
};
