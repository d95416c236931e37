#include "basemodel/CBHistoryLabel.h"

#include "basemodel/CBArchive.h"
#include "basemodel/CBLocalTime.h"
#include "translate/CITranslator.h"

CBHistoryLabel::CBHistoryLabel()
    : m_iLabelCounter(0)
    , m_iSelectedIndex(-1)
{
    Init();
}

CBHistoryLabel::CBHistoryLabel(const CBHistoryLabel& other) = default;

CBHistoryLabel& CBHistoryLabel::operator=(const CBHistoryLabel& other) = default;

CBHistoryLabel::~CBHistoryLabel() = default;

void CBHistoryLabel::Init()
{
    m_Labels.clear();
    m_iSelectedIndex = -1;
    m_iLabelCounter = 0;
    m_Labels.push_back(InitialLabel());
    m_iSelectedIndex = 0;
}

CBHistoryLabelItem CBHistoryLabel::InitialLabel()
{
    return CBHistoryLabelItem(
        CITranslator::Str(INITIAL_LABEL_TEXT), CBLocalTime::Now(), INITIAL_LABEL_ID);
}

void CBHistoryLabel::RepairLoadedList()
{
    // A selection outside the stored labels selects the initial label.
    if (m_iSelectedIndex < 0 || m_iSelectedIndex >= int(m_Labels.size()))
        m_iSelectedIndex = -1;
    if (m_Labels.empty() || m_Labels.front().GetID() != INITIAL_LABEL_ID) {
        m_Labels.push_front(InitialLabel());
        // A stored selection still means the label it named.
        if (m_iSelectedIndex >= 0)
            ++m_iSelectedIndex;
    }
    if (m_iSelectedIndex < 0)
        m_iSelectedIndex = 0;
}

std::list<CBHistoryLabelItem>::iterator CBHistoryLabel::Find(int index)
{
    if (index < 0 || index >= int(m_Labels.size()))
        return m_Labels.end();
    auto it = m_Labels.begin();
    std::advance(it, index);
    return it;
}

const CBHistoryLabelItem& CBHistoryLabel::At(int index) const
{
    auto it = m_Labels.cbegin();
    std::advance(it, index);
    return *it;
}

int CBHistoryLabel::GetLabelID(int index)
{
    const auto it = Find(index);
    return it == m_Labels.end() ? -1 : it->GetID();
}

QString CBHistoryLabel::GetLabelString(int index)
{
    return At(index).GetLabel();
}

void CBHistoryLabel::SetLabelString(int index, const QString& text)
{
    const auto it = Find(index);
    if (it != m_Labels.end())
        it->SetLabel(text);
}

int CBHistoryLabel::AddLabel(const QString& text)
{
    // The counter only grows, so a deleted label's ID never comes back.
    ++m_iLabelCounter;
    m_Labels.push_back(CBHistoryLabelItem(text, CBLocalTime::Now(), m_iLabelCounter));
    return m_iLabelCounter;
}

int CBHistoryLabel::DeleteLabel(int index)
{
    const auto it = Find(index);
    if (it == m_Labels.end() || it->GetID() == INITIAL_LABEL_ID)
        return -1;
    const int id = it->GetID();
    m_Labels.erase(it);
    m_iSelectedIndex = -1;
    return id;
}

bool CBHistoryLabel::Serialize(CBArchive& archive)
{
    if (archive.GetLastError(false) != 0)
        return false;
    if (archive.IsStoring()) {
        if (!archive.WriteObjectID(CLASS_ID))
            return false;
        archive << m_iLabelCounter << m_iSelectedIndex;
    } else {
        if (!archive.ReadObjectID(CLASS_ID))
            return false;
        archive >> m_iLabelCounter >> m_iSelectedIndex;
    }
    SerializeLabelItems(archive);
    // Whatever the file held, a loaded history starts with its initial label
    // and selects one of its labels, so At() and GetLabelString() of the
    // selection stay inside the list.
    if (archive.IsLoading())
        RepairLoadedList();
    archive.EndOfObject(CLASS_ID);
    return archive.GetLastError(false) == 0;
}

bool CBHistoryLabel::SerializeLabelItems(CBArchive& archive)
{
    if (archive.GetLastError(false) != 0)
        return false;
    if (archive.IsStoring()) {
        archive << int(m_Labels.size());
        for (auto it = m_Labels.begin(); it != m_Labels.end(); ++it)
            it->Serialize(archive);
    } else {
        int count = 0;
        archive >> count;
        m_Labels.clear();
        // A record that cannot be read leaves the previous label's values; a
        // damaged count stops at the end of our record.
        CBHistoryLabelItem item(QString(), CBLocalTime::Now(), -1);
        for (int i = 0; i < count; ++i) {
            if (archive.GetLastError(false) != 0 || archive.IsLastObjectEnd())
                break;
            item.Serialize(archive);
            m_Labels.push_back(item);
        }
    }
    return archive.GetLastError(false) == 0;
}
