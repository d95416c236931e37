/*
 * Gives every model object a change state and passes change notices up to its owner. It also reads
 * a whole document from a file or writes one to a file. A signalModified marks the object itself
 * and emits signalChildModified once. Each owner connected through the constructor or ConnectChild
 * marks itself child-modified and passes the notice up once, until ClearState resets the bits
 * after a load or save. Load and Save wrap the virtual SerializeHeader and Serialize of the
 * derived document.
 */
#include "basemodel/CBObject.h"

#include "basemodel/CBArchive.h"
#include "basemodel/CBTranslator.h"
#include "common/CJXFile.h"

#include <QFile>
#include <QFileInfo>
#include <QTemporaryFile>

#include <unistd.h>

namespace {

const long kMessageCannotLoad = 300000;
const long kMessageCannotSave = 300001;

} // namespace

bool CBObject::s_bAlwaysNotifyOnChange = false;

CBObject::CBObject(QObject* parent, const char* name)
    : QObject(parent)
    , m_iState(0)
{
    if (name)
        setObjectName(QString::fromLatin1(name));
    if (parent) {
        // qt_metacast yields null for a parent that is not a CBObject, so a plain QObject parent
        // receives no change notices.
        if (CBObject* owner = static_cast<CBObject*>(parent->qt_metacast("CBObject")))
            connect(this, &CBObject::signalChildModified, owner, &CBObject::slotChildModified);
    }
    // Connected first, so the object marks itself before any view hears of it.
    connect(this, &CBObject::signalModified, this, &CBObject::slotModified);
}

CBObject::~CBObject() = default;

int CBObject::GetClassID() const
{
    return 300000;
}

bool CBObject::ConnectChild(CBObject* child)
{
    if (!child)
        return false;
    // Disconnecting first keeps a single connection when the same child is connected twice.
    DisconnectChild(child);
    return bool(connect(child, &CBObject::signalChildModified, this, &CBObject::slotChildModified));
}

void CBObject::DisconnectChild(CBObject* child)
{
    if (child)
        disconnect(child, &CBObject::signalChildModified, this, &CBObject::slotChildModified);
}

void CBObject::SetState(int bits, bool recursive)
{
    if (bits == 0)
        ClearState(recursive);
    else
        m_iState |= bits;
}

void CBObject::ClearState(bool)
{
    m_iState = 0;
}

const char* CBObject::ClassName() const
{
    return metaObject()->className();
}

void CBObject::slotModified()
{
    // Once the object is marked, later changes stay silent until the state is cleared, unless
    // s_bAlwaysNotifyOnChange is set.
    if (IsModified() && !s_bAlwaysNotifyOnChange)
        return;
    SetState(STATE_MODIFIED, false);
    emit signalChildModified();
}

void CBObject::slotChildModified()
{
    // The child-modified bit is set on every notice. Only the forwarding upward is limited to
    // once, by STATE_PARENT_NOTIFIED.
    SetState(STATE_CHILD_MODIFIED, false);
    if (IsParentNotified() && !s_bAlwaysNotifyOnChange)
        return;
    emit signalChildModified();
    SetState(STATE_PARENT_NOTIFIED, false);
}

bool CBObject::Begin(CBArchive& archive, int classID)
{
    if (archive.GetLastError(false) != 0)
        return false;
    // When storing, the class ID is written; when loading, it is read. An error already in the
    // archive stops before either.
    const bool opened = archive.IsStoring() ? archive.WriteObjectID(classID) : archive.ReadObjectID(classID);
    if (!opened)
        return false;
    return archive.GetLastError(false) == 0;
}

bool CBObject::End(CBArchive& archive, int classID)
{
    return archive.EndOfObject(classID);
}

bool CBObject::SerializeHeader(QFile&, bool)
{
    return true;
}

bool CBObject::Serialize(CBArchive& archive)
{
    return archive.GetLastError(false) == 0;
}

void CBObject::LoadFinished(CBArchive&) { }

namespace {

// The message's text names the file and its folder.
QString FileMessage(long messageID, const QString& fileName)
{
    const QFileInfo info(fileName);
    return g_Translator.GetString(int(messageID)).arg(info.fileName(), info.path());
}

} // namespace

bool CBObject::Load(const QString& fileName)
{
    QFile file(fileName);
    if (!file.open(QIODevice::ReadOnly)) {
        SetError(
            KIND_FILE, kMessageCannotLoad, "CBObject::Load()", FileMessage(kMessageCannotLoad, fileName));
        return false;
    }
    // A failing header ends the load before any archive is built. Any error message is left to
    // SerializeHeader.
    if (!SerializeHeader(file, true)) {
        file.close();
        return false;
    }

    CBArchive archive(file, CBArchive::LOAD);
    if (!Serialize(archive)) {
        // The archive's history entry stays; the object only takes its ID.
        // A failure of the object's own (no archive error) keeps its error.
        if (const long error = archive.GetLastError(true))
            SetLastError(error);
        LoadFinished(archive);
        return false;
    }
    // Only a complete load resets the state of the whole tree, so the freshly read document counts
    // as unmodified.
    ClearState(true);
    LoadFinished(archive);
    return true;
}

bool CBObject::Save(const QString& fileName)
{
    // The document goes to a temporary file beside the old one and replaces
    // it only when it was written completely, so a failure never costs the
    // user the document already on disk.
    QFileInfo info(fileName);
    // A symbolic link is followed, so the document replaces the file the link points to and the
    // link itself stays.
    const QString target = info.isSymLink() ? info.symLinkTarget() : info.absoluteFilePath();
    const QFileInfo targetInfo(target);
    const bool replacing = targetInfo.exists();

    // The temporary file sits hidden in the target's own folder. For example, /data/plan.mes is
    // first written as /data/.plan.mes.XXXXXX, with the X's filled in by QTemporaryFile.
    QTemporaryFile file(targetInfo.absolutePath() + "/." + targetInfo.fileName() + ".XXXXXX");
    if ((replacing && (!targetInfo.isFile() || !targetInfo.isWritable())) || !file.open()) {
        SetError(
            KIND_FILE, kMessageCannotSave, "CBObject::Save()", FileMessage(kMessageCannotSave, fileName));
        return false;
    }

    // Returning here or below lets QTemporaryFile remove the partial file when it goes out of
    // scope.
    if (!SerializeHeader(file, false))
        return false;

    {
        // The archive lives in its own block, so it is destroyed and done with the file before the
        // flush.
        CBArchive archive(file, CBArchive::STORE);
        if (!Serialize(archive)) {
            if (const long error = archive.GetLastError(true))
                SetLastError(error);
            return false;
        }
    }

    // fsync pushes the bytes to the disk before PutInPlace, so the existing document is not
    // exchanged for data still only in the cache.
    bool written = file.flush() && ::fsync(file.handle()) == 0;
    file.close();
    written = written && file.error() == QFileDevice::NoError;
    // A document that replaces another takes its permissions on the way.
    if (!replacing)
        file.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ReadUser | QFile::WriteUser
            | QFile::ReadGroup | QFile::ReadOther);
    if (written)
        written = CJXFile::PutInPlace(file.fileName(), target);
    if (!written) {
        SetError(
            KIND_FILE, kMessageCannotSave, "CBObject::Save()", FileMessage(kMessageCannotSave, fileName));
        return false;
    }
    // Keeps QTemporaryFile from removing the file under its temporary name once the file has been
    // put in place.
    file.setAutoRemove(false);
    ClearState(true);
    return true;
}
