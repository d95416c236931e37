/*
 * Labels are kept in a std::list and reached by position, so each lookup walks from the front. IDs
 * come from a counter that only grows, while positions shift when a label is deleted. Serialize
 * stores the counter, the selection and every item; on loading it puts back the initial label and
 * a selection inside the list.
 */
#pragma once

#include "basemodel/CBHistoryLabelItem.h"
#include "translate/TextNumbers.h"

#include <iterator>
#include <list>

// The ordered history of a document: a fixed initial label (ID -2) followed
// by the labels the user added, one of them selected.
class CBHistoryLabel {
public:
    static const int CLASS_ID = 345000;
    static const int INITIAL_LABEL_ID = -2;
    static const int INITIAL_LABEL_TEXT = K4_TEXT(58);

    CBHistoryLabel();
    CBHistoryLabel(const CBHistoryLabel& other);
    CBHistoryLabel& operator=(const CBHistoryLabel& other);
    virtual ~CBHistoryLabel();

    virtual int GetClassID() const { return CLASS_ID; }

    void Init();
    void ClearHistory() { Init(); }

    // index must lie inside the list.
    const CBHistoryLabelItem& At(int index) const;
    const CBHistoryLabelItem& operator[](int index) const { return At(index); }
    int GetNumberOfElements() const { return int(m_Labels.size()); }

    int GetLabelID(int index);
    QString GetLabelString(int index);
    void SetLabelString(int index, const QString& text);

    int AddLabel(const QString& text);
    // Returns the removed ID, or -1 for an index outside the list or for the initial label; the
    // selection is reset to -1.
    int DeleteLabel(int index);

    int GetSelectedLabelIndex() const { return m_iSelectedIndex; }
    // The index is taken unchecked; At() and GetLabelString need it to lie inside the list.
    void SetSelectedLabelIndex(int index) { m_iSelectedIndex = index; }
    int GetLabelCounter() const { return m_iLabelCounter; }

    bool Serialize(CBArchive& archive);
    bool SerializeLabelItems(CBArchive& archive);

private:
    std::list<CBHistoryLabelItem>::iterator Find(int index);
    static CBHistoryLabelItem InitialLabel();
    void RepairLoadedList();

    int m_iLabelCounter;
    int m_iSelectedIndex;
    std::list<CBHistoryLabelItem> m_Labels;
};
