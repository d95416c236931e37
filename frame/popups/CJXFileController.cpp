#include "frame/popups/CJXFileController.h"

#include "frame/app/CSAApplicationProfile.h"

#include <QDir>
#include <QFile>

#include <unistd.h>

CJXFileController* CJXFileController::s_pInstance = nullptr;
const char* const CJXFileController::AUTOSAVE_FILE_BASENAME = "autosave";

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
    QFile out(target);
    if (!out.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return false;
    // A short write means a truncated copy, which must not pass for a backup.
    bool ok = true;
    char buffer[4096];
    while (ok && !in.atEnd()) {
        const qint64 got = in.read(buffer, sizeof buffer);
        if (got < 0)
            ok = false;
        else if (got == 0)
            break;
        else if (out.write(buffer, got) != got)
            ok = false;
    }
    if (!out.flush())
        ok = false;
    out.close();
    if (out.error() != QFileDevice::NoError)
        ok = false;
    in.close();
    return ok;
}

bool CJXFileController::Load(const QString& name)
{
    m_strCurrentFile = name;
    if (!LoadBusinessObject(name))
        return false;
    AutosaveCopyOfExistingFile();
    emit signalLoadedBusinessObject();
    return true;
}

bool CJXFileController::Save(const QString& name)
{
    if (!QFile::exists(name)) {
        SetCretionDateToNow();
        // Only a new file counts against the limit; overwriting never does.
        if (GetFiles().size() >= GetMaxFiles())
            return false;
    }
    m_strCurrentFile = name;
    if (!SaveBusinessObject(name))
        return false;
    AutosaveCopyOfExistingFile();
    return true;
}

bool CJXFileController::New()
{
    m_bJustInitialised = true;
    if (IsModified() || !CompareAutosaveFileWithSavedOne())
        Autosave();
    if (!LoadSampleBusinessObject())
        return false;
    m_strCurrentFile = QString();
    return true;
}

void CJXFileController::Autosave()
{
    SaveBusinessObject(GetAutosaveFileName());
    SetLastFileName(m_strCurrentFile);
    sync();
}

bool CJXFileController::RestoreAutosave()
{
    const QString autosave = GetAutosaveFileName();
    const QString last = GetLastFileName();
    if (!LoadBusinessObject(autosave))
        return false;
    m_bJustInitialised = false;
    m_strCurrentFile = last;
    emit signalLoadedBusinessObject();
    return true;
}

QList<QFileInfo> CJXFileController::GetFiles()
{
    QDir dir(GetFilesDirectory());
    return dir.entryInfoList(QStringList() << QStringLiteral("*.") + GetDataFileExtension(), QDir::Files,
        QDir::Name | QDir::IgnoreCase);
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
    QFile autosave(GetAutosaveFileName());
    QFile saved(last);
    if (!autosave.open(QIODevice::ReadOnly) || !saved.open(QIODevice::ReadOnly))
        return true;
    if (autosave.size() != saved.size())
        return false;
    return autosave.readAll() == saved.readAll();
}
