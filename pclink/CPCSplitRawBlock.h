#pragma once

#include "pclink/CPCByteBuffer.h"

#include <QFileInfo>
#include <QHash>
#include <QSet>
#include <QString>
#include <QtGlobal>

// One piece of a file, optionally compressed; its bytes are the payload of
// a split raw block. Pieces carry no offset: they travel in file order.
class CPCSplitRawBlock : public CPCByteBuffer {
public:
    // One transfer in pieces at a time, sending or receiving, per process.
    static bool s_bFileSplit;
    // Sending: the offset of the next piece; receiving: bytes written so far.
    static int s_iSplitBeginIndex;
    // Sending: the file being split; receiving: the resolved file the first
    // piece started, which every continuation must name.
    static QString s_strFileName;
    // Receiving: the temporary file beside it in which the pieces collect;
    // only a last piece that adds up puts it in that file's place.
    static QString s_strPartialFileName;
    // Which file a temporary file is (device and inode), so that another one
    // put in its place between pieces is never taken for it.
    struct FileIdentity {
        quint64 device = 0;
        quint64 inode = 0;
    };
    // Receiving: the temporary file the first piece made.
    static FileIdentity s_PartialFileIdentity;
    // Whether the transfer in pieces under way is one being received.
    static bool s_bSplitReceiving;
    // Receiving: the bytes the last piece announced still to come.
    static qint64 s_iSplitRemaining;
    // Receiving: the largest file a transfer in pieces may announce (the
    // bytes written are counted in s_iSplitBeginIndex).
    static constexpr qint64 SPLIT_MOST_BYTES = 0x7FFFFFFF;
    // Receiving: when the last piece came (monotonic milliseconds).
    static qint64 s_iSplitReceivedMs;
    // Receiving: the pause after which a transfer is given up.
    static constexpr int SPLIT_RECEIVE_TIMEOUT_MS = 30000;
    // Receiving: the program gave a transfer up part-way (a time-out, a
    // piece that did not add up, a refused piece announcing more), and the
    // PC has not started over since: its later pieces must not begin a file
    // of their own.
    static bool s_bReceiveGivenUp;
    // The resolved files of those transfers, and of the transfers the runs
    // before left unfinished (found by the start's sweep): pieces naming them
    // are refused until the PC starts over, also while s_bReceiveGivenUp is
    // clear.
    static QSet<QString> s_aGivenUpFileNames;
    // The marks of those transfers on the storage, each with the resolved
    // file it stands beside: empty files of the temporary files' pattern,
    // which outlive the program however it ends, until the PC starts over.
    static QHash<QString, QString> s_aMarkFiles;

    CPCSplitRawBlock();

    // The payload of the next piece of name; R (the file bytes after this
    // piece), or -1.
    int CreateSplit(const QString& name, int pieceSize, bool noCompression);
    void CreateFromStream(const QString& text, const QFileInfo& info, const QString& name);
    void SaveToBlock(CPCByteBuffer* out);

    // Applies one received piece; false when nothing was written: a damaged
    // payload, data that do not inflate, a name outside the data directory
    // or a write that failed (the file and the split state stay as they were).
    // A first piece announcing more than SPLIT_MOST_BYTES is refused; a
    // continuation whose bytes and remainder do not add up to what the piece
    // before announced ends the transfer with its temporary file, and so
    // do a last piece whose file cannot be put in place and a continuation
    // that finds another file in the place of the temporary one. Once a
    // transfer was given up, a piece announcing more to come, or one naming
    // that transfer's file, is refused until the PC starts over: it can only
    // be a later piece of it, never a whole file. A piece naming the file of
    // a transfer the last run left unfinished is refused the same way.
    static bool RestoreSplitFileFromBlock(CPCByteBuffer* payload);
    // Ends a transfer being received and removes its temporary file (when
    // it is still the one made for it); the file of that name stays as it
    // was.
    static void AbandonReceivedFile();
    // The same, when a file is being received at all (a split being sent
    // stays).
    static void AbandonUnfinishedReceive();
    // Gives up a transfer being received, as a time-out does (the link
    // stops: no piece can follow in this run).
    static void GiveUpUnfinishedReceive();
    // Gives up a transfer being received whose pieces stopped coming: the
    // PC may never come back for it.
    static void CheckReceiveTimeout();
    // The PC starts over (0x1830, a get or a list): pieces are no longer
    // refused for a transfer the program gave up, and its marks go.
    static void ForgetGivenUpReceive();
    // What a process knows of given-up transfers when it starts: nothing;
    // their marks stay for its sweep.
    static void ResetGivenUpMemory();

    // Whether a file name is one of the temporary files in which pieces
    // collect: "<file>.<8 lower-case hex digits>.part".
    static bool IsPartFileName(const QString& fileName);
    // The start's sweep of folder and the folders below it (never through
    // a link): the temporary files of pieces that a program killed or cut
    // off from power left become empty marks, and they and the marks found
    // make their transfers count as given up, until the PC starts over. The
    // files they were to replace stay as they are. A temporary file of a
    // name the PC cannot send is removed.
    static void SweepLeftoverParts(const QString& folder);
    // A new empty file beside path (its name with a random part and
    // ".part", as IsPartFileName knows it), open for writing; -1 when none
    // could be made. A program that ends before the file is put in place or
    // removed leaves it to the start's sweep, and no listing shows it.
    static int OpenTemporaryBeside(const QString& path, QByteArray& temporary);

    static char* ReadFileToStream(const QString& path, long offset, long count, long& read);
    // Appends to the file; the bytes written, 0 when it failed (a partial
    // append is cut back).
    static long WriteStreamToFile(const QString& path, long length, const char* data);
    static char* Compress(const char* data, long length, unsigned long& outLength);
    static char* Uncompress(const char* data, long length, unsigned long& outLength, int units);
    // Replaces the file with data in one step; false leaves the old file.
    static bool ReplaceFile(const QString& path, const char* data, unsigned long length);
    // A whole new file in the data directory, its folder made; false when
    // there is no room for it or the write failed (the old file stays).
    static bool StoreFile(const QString& path, const char* data, unsigned long length);

private:
    static bool ReceiveStalled(qint64 now);
    // A transfer whose later pieces must be refused until the PC starts
    // over, with its mark on the storage: mark when there is one already
    // (emptied pieces, or a mark the sweep found), otherwise a new one.
    static void RememberGivenUp(const QString& file, const QString& mark = QString());
    // Empties a temporary file of pieces, so that it stays as a mark; false
    // when it is not a regular file, not the one expected (when given) or
    // could not be emptied on the storage.
    static bool EmptyPartFile(const QString& path, const FileIdentity* expected);
    // Whether the temporary file of the transfer is still the one made for
    // it (a regular file, not a link).
    static bool IsOwnPartialFile();
    // The temporary file of the transfer opened for appending, when it is
    // still the one made for it and holds every piece so far; -1 otherwise.
    static int OpenCollectedPieces();
    // Ends the transfer being received as AbandonReceivedFile does and
    // refuses its later pieces until the PC starts over.
    static void GiveUpReceivedFile();
    // Applies a piece; rest is what it announced still to come (-1 while
    // unread) and path its resolved file (empty while unresolved).
    static bool ApplyPiece(CPCByteBuffer* payload, qint64& rest, QString& path);
    // Data in a new file beside path (OpenTemporaryBeside); false when none
    // could be made or written (nothing is left). made, when given, says
    // which file it is.
    static bool WriteTemporaryBeside(const QString& path, const char* data, unsigned long length,
        QByteArray& temporary, FileIdentity* made = nullptr);
    // Syncs the temporary file and renames it over path (CJXFile::PutInPlace).
    static bool PutTemporaryInPlace(const QByteArray& temporary, const QString& path);
    // Whether path's folder has room for length bytes; makes the folder.
    static bool MakeRoomFor(const QString& path, unsigned long length);
    // The first of several pieces, into a new temporary file beside path.
    static bool BeginTemporaryFile(const QString& path, const char* data, unsigned long length, QString& temporary);
    // Puts the temporary file of the transfer, open as collected, in its
    // file's place once it is on the storage.
    static bool FinishTemporaryFile(int collected);
};
