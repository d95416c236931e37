#pragma once

#include "basemodel/CBMeasurementWork.h"
#include "compat/Q3PtrList.h"
#include "levelmodel/CBWFlamiroParameters.h"
#include "levelmodel/CBWGrid.h"

#include <QDateTime>
#include <QString>

class CBArchive;
class QFile;

// The levelling document: the identity of a measurement document, the
// parameters of the job and its grid. The list may hold several grids; the
// first one is the current grid, and a new grid replaces it.
class CBWFlamiroWork : public CBMeasurementWork {
    Q_OBJECT
public:
    static const int CLASS_ID = 910000;

    explicit CBWFlamiroWork(CBObject* parent = nullptr, const char* name = nullptr);
    // The source must not be null; the copied grids have no parent.
    CBWFlamiroWork(const CBWFlamiroWork* source, CBObject* parent = nullptr, const char* name = nullptr);
    ~CBWFlamiroWork() override;

    // Parameters and grids; the identity stays.
    CBWFlamiroWork& operator=(const CBWFlamiroWork& other);
    using CBMeasurementWork::operator=;

    int GetClassID() const override;
    void SetState(int bits, bool recursive) override;
    void ClearState(bool recursive) override;
    void RestoreSaveStamp(const SSaveStamp& stamp) override;
    bool Load(const QString& path) override;
    bool Save(const QString& path) override;
    bool SerializeHeader(QFile& file, bool reading) override;
    bool Serialize(CBArchive& archive) override;
    void ClearError(bool recursive) override;
    long GetRecursiveError(bool clear) override;

    CBWFlamiroParameters& GetParameters() { return m_Parameters; }
    const CBWFlamiroParameters& GetParameters() const { return m_Parameters; }
    // Set only while the work stores itself as a template, which then
    // carries no readings.
    bool IsTemplate() const { return m_bTemplate; }

    // A new empty grid of the kind in place of the current one, with the
    // parameters back at their defaults; null for any other kind.
    CBWGrid* AddNewGrid(CBWGrid::EGridType type);
    // Null without a grid.
    CBWGrid* GetCurrentGrid() const;
    unsigned int GetGridCount() const { return m_Grids.count(); }
    bool RemoveGrid(const CBWGrid* grid);
    bool RemoveGridAt(unsigned int index);
    void RemoveAllGrids();

    void SetModified();
    using CBObject::IsModified;
    // With true: changed since the last load, save or new identity; with
    // false: the modified bits. A work without a grid is never modified.
    bool IsModified(bool sinceLoaded) const;
    QDateTime GetLastMeasurementDate() const;

    // A template: the work gets a new identity after loading it.
    bool LoadTemplate(const QString& path);
    // The work without readings, tubes and automatic offset.
    bool SaveTemplate(const QString& path);

public slots:
    void slotChildModified();

private:
    void Init();
    // A copy of the grid's own kind; null for a kind the work cannot hold.
    static CBWGrid* CopyGrid(const CBWGrid& grid, CBObject* parent);
    // Binds a grid the work holds: its changes reach the work's slot.
    void Adopt(CBWGrid* grid);
    void DeleteGrids();
    void SetTemplateFlags(bool isTemplate);

    CBWFlamiroParameters m_Parameters;
    Q3PtrList<CBWGrid> m_Grids; // owned
    bool m_bTemplate;
    bool m_bChangedOrLoaded;
};
