#include "frame/popups/CJXFileController.h"

#include "frame/app/CSAApplicationProfile.h"

#include <QDir>
#include <QFile>

#include <cerrno>
#include <cstdio>
#include <cstdlib>

#include <unistd.h>

CJXFileController* CJXFileController::s_pInstance = nullptr;
const char* const CJXFileController::DELETED_FILE_SUFFIX = "deleted";
const char* const CJXFileController::AUTOSAVE_FILE_BASENAME = "autosave";
const double CJXFileController::FILESIZE_STRING_MAX = 999.0;

CJXFileController::CJXFileController()
    : QObject(nullptr)
{
}

CJXFileController::~CJXFileController() = default;

bool CJXFileController::GetJustInitialised()
{
    return s_pInstance ? s_pInstance->m_bJustInitialised : false;
}

void CJXFileController::SetJustInitialised(bool justInitialised)
{
    if (s_pInstance)
        s_pInstance->m_bJustInitialised = justInitialised;
}

bool CJXFileController::CopyFile(const QString& source, const QString& target)
{
    QFile in(source);
    if (!in.open(QIODevice::ReadOnly))
        return false;
    // Written beside the target and renamed over it only when every byte
    // reached the medium, so that a short write never leaves a truncated
    // backup in place of a whole one.
    QByteArray temporary = QFile::encodeName(target) + ".XXXXXX";
    const int fd = mkstemp(temporary.data());
    if (fd < 0)
        return false;
    bool ok = true;
    char buffer[4096];
    while (ok && !in.atEnd()) {
        const qint64 got = in.read(buffer, sizeof buffer);
        if (got <= 0) {
            ok = got == 0;
            break;
        }
        for (qint64 done = 0; ok && done < got;) {
            const ssize_t written = write(fd, buffer + done, size_t(got - done));
            if (written < 0 && errno == EINTR)
                continue;
            ok = written > 0;
            done += written;
        }
    }
    ok = ok && fsync(fd) == 0;
    ok = close(fd) == 0 && ok;
    ok = ok && rename(temporary.constData(), QFile::encodeName(target).constData()) == 0;
    if (!ok)
        unlink(temporary.constData());
    return ok;
}

QString CJXFileController::BreakableName(const QString& name)
{
    // Shorter names fit every line that shows them.
    const int shortName = 16;
    if (name.size() <= shortName)
        return name;
    QString breakable;
    breakable.reserve(name.size() * 2);
    for (int i = 0; i < name.size(); ++i) {
        breakable += name.at(i);
        // Not inside a surrogate pair.
        if (i + 1 < name.size() && !name.at(i).isHighSurrogate())
            breakable += QChar(0x200B);
    }
    return breakable;
}

QString CJXFileController::FileSizeToString(qint64 size)
{
    static const char* const units[] = { "B", "kB", "MB", "GB" };
    const int lastUnit = int(sizeof units / sizeof units[0]) - 1;
    int unit = 0;
    double value = double(size);
    if (value >= 1024.0) {
        while (value > FILESIZE_STRING_MAX && unit < lastUnit) {
            value /= 1024.0;
            ++unit;
        }
    }
    if (unit >= 2)
        return QString::asprintf("%.2f %s", value, units[unit]);
    return QString::asprintf("%ld %s", long(value), units[unit]);
}

QString CJXFileController::UniqueName(const QString& path)
{
    QFileInfo candidate(path);
    for (int n = 1; candidate.exists(); ++n) {
        candidate.setFile(candidate.absolutePath() + QLatin1Char('/') + candidate.completeBaseName()
            + QString::number(n) + QLatin1Char('.') + candidate.suffix());
    }
    return candidate.absoluteFilePath();
}

bool CJXFileController::Load(const QString& name)
{
    // The open document keeps its name until another one replaced it: a
    // damaged file named current would be overwritten by the next save.
    if (!LoadBusinessObject(name))
        return false;
    m_strCurrentFile = name;
    AutosaveCopyOfExistingFile();
    emit signalLoadedBusinessObject();
    return true;
}

bool CJXFileController::Save(const QString& name)
{
    if (!QFile::exists(name)) {
        // Only a new file counts against the limit; overwriting never does.
        // A refused save leaves the document's date alone.
        if (GetFiles().size() >= GetMaxFiles())
            return false;
        SetCretionDateToNow();
    }
    if (!SaveBusinessObject(name))
        return false;
    m_strCurrentFile = name;
    AutosaveCopyOfExistingFile();
    return true;
}

bool CJXFileController::New()
{
    m_bJustInitialised = true;
    AutosaveReplacedDocument();
    return StartSampleDocument();
}

void CJXFileController::AutosaveReplacedDocument()
{
    if (IsModified() || !CompareAutosaveFileWithSavedOne())
        Autosave();
}

bool CJXFileController::StartSampleDocument()
{
    if (!LoadSampleBusinessObject())
        return false;
    m_strCurrentFile = QString();
    return true;
}

void CJXFileController::Autosave()
{
    const bool modified = IsModified();
    SaveBusinessObject(GetAutosaveFileName());
    // The changes exist only in the autosave file: the exit and "new
    // document" questions must still ask for them.
    if (modified && !IsModified())
        SetModified();
    SetLastFileName(m_strCurrentFile);
    sync();
}

bool CJXFileController::RestoreAutosave()
{
    const QString autosave = GetAutosaveFileName();
    const QString last = GetLastFileName();
    // Work that no saved file holds exists only in the autosave file, which
    // the next load or save replaces: it counts as changed, so that Open,
    // New, a program switch and the exit ask for it first.
    const bool unsaved = !AutosaveIsCopyOf(last);
    if (!LoadBusinessObject(autosave))
        return false;
    m_bJustInitialised = false;
    m_strCurrentFile = last;
    if (unsaved)
        SetModified();
    emit signalLoadedBusinessObject();
    return true;
}

bool CJXFileController::RestoreAutosaveAccordingToResumePolicy()
{
    const QString autosave = GetAutosaveFileName();
    if (!QFile::exists(autosave))
        return false;
    // Only policy 4 resumes the autosaved work without asking.
    if (!CSAApplicationProfile::CheckInstance()
        || CSAApplicationProfile::GetInstance()->GetResumePolicy() != 4)
        return false;
    return RestoreAutosave();
}

bool CJXFileController::IsAutosaveAvailable() const
{
    const QFileInfo autosave(GetAutosaveFileName());
    return autosave.exists() && autosave.isReadable();
}

QList<QFileInfo> CJXFileController::ListFiles(const QString& pattern) const
{
    // Plain files only: a folder named like a document is never listed,
    // loaded or deleted. A name the editor accepted may begin with a dot.
    QDir dir(GetFilesDirectory());
    return dir.entryInfoList(
        QStringList() << pattern, QDir::Files | QDir::Hidden, QDir::Name | QDir::IgnoreCase);
}

QList<QFileInfo> CJXFileController::GetFiles()
{
    return ListFiles(QStringLiteral("*.") + GetDataFileExtension());
}

QList<QFileInfo> CJXFileController::RemovedFiles() const
{
    return ListFiles(QStringLiteral("*.") + GetDataFileExtension() + QLatin1String(DELETED_FILE_SUFFIX));
}

bool CJXFileController::RemoveFile(const QString& name)
{
    const QList<QFileInfo> removed = RemovedFiles();
    for (const QFileInfo& file : removed) {
        if (!QFile::remove(file.absoluteFilePath()))
            return false;
    }
    // The user is told the document can be restored: when it cannot be kept
    // under the removed name, it stays where it was.
    const QFileInfo document(name);
    return document.dir().rename(
        document.fileName(), document.fileName() + QLatin1String(DELETED_FILE_SUFFIX));
}

QString CJXFileController::FileToRestore() const
{
    const QList<QFileInfo> removed = RemovedFiles();
    if (removed.isEmpty())
        return QString("");
    return removed.first().completeBaseName();
}

bool CJXFileController::RestoreFile()
{
    const QList<QFileInfo> removed = RemovedFiles();
    if (removed.isEmpty())
        return false;
    const QFileInfo file = removed.first();
    QString former = file.absoluteFilePath();
    former.chop(int(qstrlen(DELETED_FILE_SUFFIX)));
    const QFileInfo target(UniqueName(former));
    return file.dir().rename(file.fileName(), target.fileName());
}

bool CJXFileController::RenameFile(const QString& oldName, const QString& newName)
{
    return QFileInfo(oldName).dir().rename(oldName, newName);
}

QString CJXFileController::GetFilesDirectory() const
{
    return CSAApplicationProfile::GetUserDirectory();
}

QString CJXFileController::GetAutosaveDirectory() const
{
    return CSAApplicationProfile::GetAutosaveDirectory();
}

void CJXFileController::AutosaveCopyOfExistingFile()
{
    if (!m_strCurrentFile.isEmpty() && QFile::exists(m_strCurrentFile)) {
        if (!CopyFile(m_strCurrentFile, GetAutosaveFileName()))
            SaveBusinessObject(GetAutosaveFileName());
    }
    SetLastFileName(m_strCurrentFile);
    sync();
}

QString CJXFileController::GetAutosaveFileName() const
{
    return QStringLiteral("%1/%2.%3")
        .arg(GetAutosaveDirectory(), QString::fromLatin1(AUTOSAVE_FILE_BASENAME), GetDataFileExtension());
}

void CJXFileController::SetLastFileName(const QString& name)
{
    if (!CSAApplicationProfile::CheckInstance())
        return;
    CSAApplicationProfile* profile = CSAApplicationProfile::GetInstance();
    profile->SetParam(
        QStringLiteral("%1/%2").arg(CSAApplicationProfile::GetApplicationName(), "SYS_LAST_FILE_NAME"), name);
    profile->StoreAllChangedParams();
}

QString CJXFileController::GetLastFileName() const
{
    if (!CSAApplicationProfile::CheckInstance())
        return QString("");
    QString name;
    if (!CSAApplicationProfile::GetInstance()->GetParam("SYS_LAST_FILE_NAME", name))
        return QString("");
    if (!name.endsWith(GetDataFileExtension()))
        return QString("");
    return name;
}

bool CJXFileController::CompareAutosaveFileWithSavedOne()
{
    const QString last = GetLastFileName();
    if (last.isEmpty())
        return GetJustInitialised();
    // A file that vanished or cannot be read counts as equal.
    bool readable = false;
    const bool equal = AutosaveIsCopyOf(last, &readable);
    return equal || !readable;
}

bool CJXFileController::AutosaveIsCopyOf(const QString& file, bool* readable) const
{
    if (readable)
        *readable = false;
    if (file.isEmpty())
        return false;
    QFile autosave(GetAutosaveFileName());
    QFile saved(file);
    if (!autosave.open(QIODevice::ReadOnly) || !saved.open(QIODevice::ReadOnly))
        return false;
    if (readable)
        *readable = true;
    if (autosave.size() != saved.size())
        return false;
    return autosave.readAll() == saved.readAll();
}
