/*
 * Holds the data shared by all train elements and ties each element to its train through Qt
 * connections. Init draws a fresh ID from a static counter, and copying then overwrites it with
 * the source's ID. SetTrain and slotTrainDestoyed both drop old connections through
 * DisconnectFromTrain before linking or clearing. Serialize writes the name, mirror option and
 * naming flag but not the ID, so a loaded element keeps the one Init gave it.
 */
#include "shaftmodel/train/CBTrainElement.h"

#include "basemodel/CBArchive.h"
#include "shaftmodel/train/CBTrain.h"

namespace {

const long kTrainElementChangeName = 3;
const long kTrainElementChangeAssigned = 4;

} // namespace

long CBTrainElement::s_lNextElementID = 0;

CBTrainElement::CBTrainElement(CBObject* parent, const char* name)
    : CBObject(parent, name)
{
    Init();
}

CBTrainElement::CBTrainElement(CBTrain* train, CBObject* parent, const char* name)
    : CBObject(parent, name)
{
    SetTrain(train);
    Init();
}

CBTrainElement::CBTrainElement(const CBTrainElement* source, CBObject* parent, const char* name)
    : CBObject(parent, name)
{
    Init();
    if (!source)
        return;
    // Init already used up a counter value; the copy now reports the same ID as its source.
    m_lElementID = source->m_lElementID;
    m_lMirrorViewOption = source->m_lMirrorViewOption;
    m_bNamedByUser = source->m_bNamedByUser;
    m_strName = source->m_strName;
    SetTrain(source->m_pTrain);
}

// Only the cache-flag connection is dropped here; the link from this element's destroyed signal to
// the train's slot stays and still fires.
CBTrainElement::~CBTrainElement()
{
    if (m_pTrain)
        disconnect(this, &CBTrainElement::signalClearMovePointsCacheFlag, m_pTrain,
            &CBTrain::slotClearMovePointsCacheFlag);
}

void CBTrainElement::Init()
{
    // Every element ever constructed takes a new ID, copies included.
    m_lElementID = s_lNextElementID++;
    m_strName = QString();
    m_lMirrorViewOption = 0;
    m_bNamedByUser = false;
}

void CBTrainElement::SetName(const QString& name, bool byUser)
{
    // An equal name returns before the by-user flag is touched, so renaming to the current name
    // with byUser true leaves the flag as it was.
    if (name == m_strName)
        return;
    if (byUser)
        m_bNamedByUser = true;
    m_strName = name;
    emit signalModified();
    emit signalChangeHappen(0, kTrainElementChangeName);
}

void CBTrainElement::SetMirrorViewOption(long option)
{
    if (option == m_lMirrorViewOption)
        return;
    m_lMirrorViewOption = option;
    emit signalModified();
}

void CBTrainElement::DisconnectFromTrain(bool keepOwnerLink)
{
    if (!m_pTrain)
        return;
    // Dropping every connection in both directions also removes the destroyed link, so a former
    // train's deletion no longer reaches this element.
    disconnect(m_pTrain, nullptr, this, nullptr);
    disconnect(this, nullptr, m_pTrain, nullptr);
    // Changes still rise to a train that is the element's owner.
    if (keepOwnerLink && parent() == m_pTrain)
        connect(this, &CBObject::signalChildModified, m_pTrain, &CBObject::slotChildModified);
}

void CBTrainElement::SetTrain(CBTrain* train)
{
    // Because it disconnects first, calling SetTrain twice with the same train leaves one set of
    // connections, not two.
    DisconnectFromTrain(true);
    m_pTrain = train;
    if (m_pTrain) {
        connect(m_pTrain, &QObject::destroyed, this, &CBTrainElement::slotTrainDestoyed);
        connect(this, &CBTrainElement::signalClearMovePointsCacheFlag, m_pTrain,
            &CBTrain::slotClearMovePointsCacheFlag);
        connect(this, &QObject::destroyed, m_pTrain, &CBTrain::slotClearMovePointsCacheFlag);
    }
    emit signalModified();
}

void CBTrainElement::slotTrainDestoyed()
{
    DisconnectFromTrain(false);
    m_pTrain = nullptr;
}

CBTrainElement& CBTrainElement::operator=(const CBTrainElement& other)
{
    // Assignment also copies the ID. It emits both signals even when nothing differs, and adopts
    // the other's train only if none is set yet.
    if (this == &other)
        return *this;
    m_bNamedByUser = other.m_bNamedByUser;
    m_lMirrorViewOption = other.m_lMirrorViewOption;
    m_lElementID = other.m_lElementID;
    m_strName = other.m_strName;
    if (!m_pTrain)
        SetTrain(other.m_pTrain);
    emit signalChangeHappen(0, kTrainElementChangeAssigned);
    emit signalModified();
    return *this;
}

bool CBTrainElement::Serialize(CBArchive& archive)
{
    if (!Begin(archive, CLASS_ID))
        return false;
    if (archive.IsStoring())
        archive << m_strName << m_lMirrorViewOption << m_bNamedByUser;
    else
        archive >> m_strName >> m_lMirrorViewOption >> m_bNamedByUser;
    End(archive, CLASS_ID);
    return archive.GetLastError(false) == 0;
}
