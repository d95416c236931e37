#pragma once

#include "basemodel/CBObject.h"
#include "compat/Q3PtrList.h"
#include "levelmodel/CBWTolerance.h"

#include <QString>

class CBArchive;
class CBWGrid;

// The tolerances of one grid, in order; a new table holds the one
// tolerance "Default". Every tolerance of the table is bound to the
// table's grid.
class CBWToleranceTable : public CBObject {
    Q_OBJECT
public:
    static const int CLASS_ID = 926000;

    explicit CBWToleranceTable(CBObject* parent = nullptr, const char* name = nullptr);
    // Copies the source's tolerances only; the source must not be null.
    explicit CBWToleranceTable(
        const CBWToleranceTable* source, CBObject* parent = nullptr, const char* name = nullptr);
    ~CBWToleranceTable() override;

    int GetClassID() const override;
    void SetState(int bits, bool recursive) override;
    void ClearState(bool recursive) override;
    bool Serialize(CBArchive& archive) override;
    void ClearError(bool recursive) override;
    long GetRecursiveError(bool clear) override;

    // Replaces the tolerances by copies of the other's; the grid stays.
    CBWToleranceTable& operator=(const CBWToleranceTable& other);

    // Appends a copy bound to the table's grid.
    CBWTolerance* AddTolerance(const CBWTolerance& tolerance);
    // Index 0 is not protected: callers keep "Default".
    bool RemoveToleranceAt(unsigned int index);
    void RemoveAll();
    void RemoveAllUserTolerances();
    // -1 when no tolerance has the name.
    int GetIndexByName(const QString& name) const;

    unsigned int GetCount() const { return m_Tolerances.count(); }
    // Null beyond the end.
    CBWTolerance* GetToleranceAt(unsigned int index) const { return m_Tolerances[index]; }

    CBWGrid* GetGrid() const { return m_pGrid; }
    void SetGrid(CBWGrid* grid);

private:
    void Init();
    void DeleteAll();
    // Connects, appends and binds a tolerance the table now owns.
    void TakeTolerance(CBWTolerance* tolerance);

    CBWGrid* m_pGrid;
    Q3PtrList<CBWTolerance> m_Tolerances;
};
