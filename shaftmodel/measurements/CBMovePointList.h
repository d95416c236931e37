#pragma once

#include "shaftmodel/measurements/CBMovePoint.h"
#include "shaftmodel/measurements/CBPtrList.h"

class CBArchive;
class CBObject;

// The move points of a move measurement. Every list gets a number from a
// process-wide counter; the autosave form of the record writes only the
// points added since the last autosave (the last one again).
class CBMovePointList : public CBPtrList<CBMovePoint> {
public:
    static const int CLASS_ID = 366000;

    explicit CBMovePointList(CBObject* owner);
    ~CBMovePointList() override;

    bool Serialize(CBArchive& archive) override;
    CBMovePoint* Add(int classID) override;

    CBMovePointList& operator=(const CBMovePointList& other);

    int GetGlobalListIndex() const { return m_iGlobalListIndex; }
    int GetAutosaveStartIndex() const { return m_iAutosaveStartIndex; }
    bool AreAllPointsToBeDeleted() const;

    static void ResetGlobalListsIndex() { s_iLastIndex = 0; }
    static int GetLastGlobalListIndex() { return s_iLastIndex; }
    static void SetAutosaveSerialization(bool autosave) { s_bAutosave = autosave; }
    static bool IsAutosaveSerialization() { return s_bAutosave; }

private:
    static int s_iLastIndex;
    static bool s_bAutosave;

    int m_iGlobalListIndex;
    int m_iAutosaveStartIndex;
};
