/*
 * Maps each value identifier to its kind, axis count and first slot, numbering the slots of each
 * kind in row order.
 */
#include "devcore/vesk/CMDVeskSlotLayout.h"

CMDVeskSlotLayout::CMDVeskSlotLayout(const sRow* rows, std::size_t count)
{
    for (std::size_t i = 0; i < count; ++i) {
        const sRow& row = rows[i];
        m_aKind[row.id] = row.kind;
        m_aAxes[row.id] = row.axes;
        // For example, a double row with 2 axes followed by one with 3 gives first slots 0 and 2
        // and a double count of 5.
        m_aFirst[row.id] = m_aCount[row.kind];
        m_aCount[row.kind] += row.axes;
        if (row.kind == SLOT_STATUS)
            m_aStatusBits.insert(m_aStatusBits.end(), std::size_t(row.axes), unsigned(row.statusBits));
    }
}

int CMDVeskSlotLayout::SlotIndex(EKind kind, EMDValue id, int axis) const
{
    if (!InTable(id) || axis < 1)
        return -1;
    if (m_aKind[id] != kind || axis > m_aAxes[id])
        return -1;
    return m_aFirst[id] + axis - 1;
}

bool CMDVeskSlotLayout::Keeps(EMDValue id, int axis) const
{
    return InTable(id) && axis >= 1 && m_aKind[id] != SLOT_NONE && axis <= m_aAxes[id];
}
