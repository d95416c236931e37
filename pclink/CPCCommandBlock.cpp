/*
 * Carries out one command from a block payload: byte 0 is the command, bytes 1 and 2 the
 * little-endian argument length, then the UTF-8 argument. Every path is stripped of single quotes
 * and resolved through CPCDataPath before use. Operations that would remove or rename a fixed
 * folder are refused. Rename arguments are split either between quotes or at one space.
 */
#include "pclink/CPCCommandBlock.h"

#include "pclink/CPCByteBuffer.h"
#include "pclink/CPCDataPath.h"
#include "pclink/CPCNewPcCommunicationServer.h"
#include "pclink/CPCNewPcCommunicationSplitServer.h"

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStringList>
#include <QtDebug>

namespace {
QString CommandPath(QString argument)
{
    argument.remove(QLatin1Char('\''));
    return argument;
}
} // namespace

bool CPCCommandBlock::ExecuteCommandFromBlock(CPCByteBuffer* payload, CPCByteBuffer* answer)
{
    Q_UNUSED(answer);
    // A missing or malformed payload counts as handled and gives true; false is kept for refused
    // paths.
    if (!payload)
        return true;
    char command = 0;
    short length = 0;
    if (!payload->Extract(&command, 0) || !payload->Extract(&length, 1))
        return true;
    // An argument that runs past the block is not guessed at.
    if (length < 0 || 3UL + static_cast<unsigned long>(length) > payload->GetLength())
        return true;
    // Example: bytes 42 05 00 followed by five bytes make a make-directory command with a
    // five-byte name, so the payload must hold at least 8 bytes.
    const QString argument = QString::fromUtf8(payload->GetBuffer() + 3, length);
    const int code = static_cast<unsigned char>(command);
    switch (code) {
    case DELETE_FILE:
        return DeleteFile(CommandPath(argument));
    case REMOVE_DIRECTORY: {
        QString resolved;
        // The data directory and its fixed folders are never emptied.
        if (!CPCDataPath::Resolve(CommandPath(argument), resolved) || CPCDataPath::IsFixedFolder(resolved))
            return false;
        RemoveDir(resolved);
        return true;
    }
    case MAKE_DIRECTORY: {
        QString resolved;
        if (!CPCDataPath::Resolve(CommandPath(argument), resolved))
            return false;
        QDir().mkdir(resolved);
        return true;
    }
    case RENAME:
    case RENAME_TOO: {
        QString copy = argument;
        return Rename(copy);
    }
    case SET_MAX_TELEGRAM_LENGTH: {
        bool ok = false;
        // The value is parsed as decimal. Text that does not parse leaves both servers unchanged,
        // and any parsed value goes to both.
        const long value = argument.toLong(&ok, 10);
        if (ok) {
            CPCNewPcCommunicationServer::GetInstance()->SetMaxTelegramLength(value);
            CPCNewPcCommunicationSplitServer::GetInstance()->SetMaxTelegramLength(value);
        }
        return true;
    }
    case REREAD_CONFIGURATION:
        CPCNewPcCommunicationServer::RereadRFIDConfiguration();
        return true;
    // These two codes are accepted and do nothing.
    case 0x47:
    case 0x48:
        return true;
    default:
        qDebug("Unknown command: ");
        return true;
    }
}

bool CPCCommandBlock::DeleteFile(const QString& path)
{
    QStringList paths(path);
    // A .6sd file takes its .pdf and .JXTransport companions with it.
    if (path.endsWith(QLatin1String(".6sd")))
        paths << path + QStringLiteral(".pdf") << path + QStringLiteral(".JXTransport");
    // Nothing is deleted unless every file named lies inside.
    QStringList resolved;
    for (const QString& candidate : paths) {
        QString inside;
        if (!CPCDataPath::Resolve(candidate, inside))
            return false;
        resolved << inside;
    }
    // The named file is removed without an existence check, and the companions only when present.
    QFile::remove(resolved.first());
    for (int i = 1; i < resolved.size(); ++i) {
        if (QFileInfo::exists(resolved[i]))
            QFile::remove(resolved[i]);
    }
    return true;
}

bool CPCCommandBlock::Rename(QString& argument)
{
    QString source;
    QString destination;
    // An argument that does not split is ignored and still reports true.
    if (!GetFilesForArgument(argument, source, destination))
        return true;
    QString from;
    QString to;
    if (!CPCDataPath::Resolve(CommandPath(source), from)
        || !CPCDataPath::Resolve(CommandPath(destination), to) || CPCDataPath::IsFixedFolder(from)
        || CPCDataPath::IsFixedFolder(to))
        return false;
    // QDir::rename moves files as well as folders; a failure is not reported.
    QDir().rename(from, to);
    return true;
}

bool CPCCommandBlock::GetFilesForArgument(QString& argument, QString& source, QString& destination)
{
    if (argument.contains(QLatin1Char('\''))) {
        // Example: 'a b' 'c' splits into "", "a b", " ", "c", "", so the source is a b and the
        // destination c; quoted names may hold spaces.
        const QStringList parts = argument.split(QLatin1Char('\''));
        if (parts.size() < 4)
            return false;
        source = parts[1];
        destination = parts[3];
        return true;
    }
    // Without quotes exactly one space is allowed: "a b" gives a and b, while "a b c" is refused.
    const QStringList parts = argument.split(QLatin1Char(' '));
    if (parts.size() != 2)
        return false;
    source = parts[0];
    destination = parts[1];
    return true;
}

void CPCCommandBlock::RemoveDir(QString& path)
{
    const QFileInfo folder(path);
    if (!folder.isDir())
        return;
    QDir dir(path);
    const QFileInfoList entries = dir.entryInfoList(QDir::AllEntries | QDir::System, QDir::Unsorted);
    for (const QFileInfo& entry : entries) {
        const QString entryPath = entry.filePath();
        // Entries whose names start with a dot, including . and .., are skipped, so hidden files
        // stay.
        if (entry.fileName().startsWith(QLatin1Char('.')))
            continue;
        if (entryPath == QLatin1String(".") || entryPath.endsWith(QLatin1String("/."))
            || entryPath.endsWith(QLatin1String("/..")))
            continue;
        if (entry.isDir())
            dir.rmdir(entry.fileName());
        else
            QFile::remove(entryPath);
    }
    QDir().rmdir(folder.absoluteFilePath());
}
