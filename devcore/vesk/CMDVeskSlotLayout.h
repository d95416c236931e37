#pragma once

#include "common/JXCommonValues.h"

#include <array>
#include <cstddef>
#include <vector>

// Where each single value of a Vesk measurement lives: the first of its slots
// in the store of its kind, one slot per axis from axis 1 on. Built once from
// a family's table of rows; the order of the rows is the order of the slots.
class CMDVeskSlotLayout {
public:
    using EMDValue = JXCommonValues::EMDValue;

    enum EKind { SLOT_NONE, SLOT_DOUBLE, SLOT_INT, SLOT_TEXT, SLOT_STATUS };

    // A single value kept on axes 1 to axes; status sets start with statusBits.
    struct sRow {
        EMDValue id;
        EKind kind;
        int axes;
        int statusBits;
    };

    // Identifiers 0 to 197.
    static const int VALUE_COUNT = 198;

    template <std::size_t N>
    explicit CMDVeskSlotLayout(const sRow (&rows)[N])
        : CMDVeskSlotLayout(rows, N)
    {
    }
    CMDVeskSlotLayout(const sRow* rows, std::size_t count);

    static bool InTable(int id) { return id >= 0 && id < VALUE_COUNT; }

    // The slot index of a single value of the kind on the axis, or -1.
    int SlotIndex(EKind kind, EMDValue id, int axis) const;
    // Whether a single value of the identifier is kept on the axis.
    bool Keeps(EMDValue id, int axis) const;
    // The number of slots of the kind.
    int Count(EKind kind) const { return m_aCount[kind]; }
    // The bit count of each status slot, in slot order.
    const std::vector<unsigned>& StatusBits() const { return m_aStatusBits; }

private:
    std::array<EKind, VALUE_COUNT> m_aKind {};
    std::array<int, VALUE_COUNT> m_aAxes {};
    std::array<int, VALUE_COUNT> m_aFirst {};
    std::array<int, SLOT_STATUS + 1> m_aCount {};
    std::vector<unsigned> m_aStatusBits;
};
