/*
 * Holds a history label's text, time stamp and ID, and writes or reads them as one archive object
 * framed by its class ID.
 */
#include "basemodel/CBHistoryLabelItem.h"

#include "basemodel/CBArchive.h"

CBHistoryLabelItem::CBHistoryLabelItem(const QString& label, const QDateTime& dateTime, int id)
    : m_strLabel(label)
    , m_DateTime(dateTime)
    , m_iID(id)
{
}

CBHistoryLabelItem::CBHistoryLabelItem(const CBHistoryLabelItem& other) = default;

CBHistoryLabelItem& CBHistoryLabelItem::operator=(const CBHistoryLabelItem& other) = default;

CBHistoryLabelItem::~CBHistoryLabelItem() = default;

bool CBHistoryLabelItem::Serialize(CBArchive& archive)
{
    // An archive already in error is left untouched, so the first failure stops the reads and
    // writes that follow.
    if (archive.GetLastError(false) != 0)
        return false;
    if (archive.IsStoring()) {
        if (!archive.WriteObjectID(CLASS_ID))
            return false;
        archive << m_iID << m_strLabel << m_DateTime;
    } else {
        if (!archive.ReadObjectID(CLASS_ID))
            return false;
        // Read in the order they were written: ID, text, then date and time.
        archive >> m_iID >> m_strLabel >> m_DateTime;
    }
    archive.EndOfObject(CLASS_ID);
    return archive.GetLastError(false) == 0;
}
