#pragma once

#include "basemodel/CBValue.h"
#include "common/CJXSingleton.h"
#include "levelmodel/CBWResultsParameters.h"
#include "levelmodel/CBWTolerance.h"

#include <QDateTime>
#include <QMutex>
#include <QObject>
#include <QPair>
#include <QString>

#include <initializer_list>

class CBWFlamiroWork;
class CBWGrid;
class CBWPoint;
class CBWResultsCalculator;
class CBWToleranceTable;

// The one entry of the levelling screens to the model: it owns the work of
// the program, loads and saves it under a try-lock, creates evenly spaced
// grids and forwards every grid operation to the current grid when it has
// the kind the operation needs; otherwise it answers a neutral value.
class CWEGridController : public QObject, public CJXSingleton<CWEGridController> {
    Q_OBJECT
public:
    explicit CWEGridController(QObject* parent = nullptr, const char* name = nullptr);
    ~CWEGridController() override;

    virtual bool Initialize();
    virtual bool Deinitialize();

    // A new work replaces the old one only when it loaded.
    bool Load(const QString& path);
    bool LoadTemplate(const QString& path);
    bool Save(const QString& path);
    bool SaveTemplate(const QString& path);

    bool CreateRectangularGrid(
        unsigned int columns, unsigned int rows, const CBValue& length, const CBValue& width);
    bool CreateSingleLineGrid(unsigned int points, const CBValue& length, const CBValue& start);
    bool CreateCircularGrid(unsigned int rings, unsigned int rays, const CBValue& outerDiameter,
        const CBValue& innerDiameter, const CBValue& angle);

    CBWFlamiroWork* GetWork() const { return m_pWork; }
    bool IsLaserWizardAccessed() const { return m_bLaserWizardAccessed; }
    void SetLaserWizardAccessed(bool accessed) { m_bLaserWizardAccessed = accessed; }

    int GetGridCount() const;
    bool SetCurrentGrid(int index);
    bool RemoveCurrentGrid();
    bool IsModified(bool sinceLoaded);
    void SetModified();
    void ClearModified();
    // The axis whose tolerance bands a screen shows: a view choice that
    // leaves an unchanged document unchanged.
    void ShowToleranceAxis(CBWTolerance::EToleranceAxis axis);
    bool IsEmpty();
    const QDateTime& GetModificationDate() const;
    const QString& GetModifier() const;
    QDateTime GetLastMeasurementDate() const;
    const QString& GetLastMeasurementModifier() const;
    QString GetFileCreator();
    CBWResultsParameters::EResultReference GetResultReference();
    CBWResultsParameters::EResultType GetResultType();
    CBWResultsParameters::EResultValueMode GetResultValueMode();
    void SetResultReference(CBWResultsParameters::EResultReference reference);
    void SetResultType(CBWResultsParameters::EResultType type);
    void SetResultValueMode(CBWResultsParameters::EResultValueMode mode);
    void SetSystemPrecisionHigh(bool high);
    void GetReferencePoint(double& x, double& y);

    int GetCurrentGridType() const;
    const CBValue& GetTotalWidth();
    const CBValue& GetTotalLength();
    CBWPoint* GetPoint(QPair<int, int> index) const;
    CBWPoint* GetPoint(int first, int second) const;
    unsigned int GetPointCount() const;
    unsigned int GetMeasuredPointCount() const;
    unsigned int GetHiddenCount();
    unsigned int GetFixedCount();
    unsigned int GetInTolerancePointCount();
    unsigned int GetFirstCoordCount() const;
    unsigned int GetSecondCoordCount() const;
    CBWResultsCalculator* GetResultsCalculator();
    CBWToleranceTable* GetToleranceTable();
    unsigned int GetCurrentToleranceIndex() const;
    bool SetCurrentToleranceIndex(unsigned int index);
    const CBValue& GetCurrentToleranceValue(CBWTolerance::EToleranceAxis axis) const;
    bool SetCurrentToleranceValue(CBValue& value);
    void SetCurrentToleranceAuto(bool automatic);
    bool IsCurrentToleranceAuto() const;

    // Rectangular grid.
    unsigned int GetGridColumnsCount() const;
    unsigned int GetGridRowsCount() const;
    bool AddColumn(const CBValue& position);
    bool InsertColumn(int index);
    bool RemoveColumn(int index);
    bool AddRow(const CBValue& position);
    bool InsertRow(int index);
    bool RemoveRow(int index);
    const CBValue& GetColumnPosition(int index);
    const CBValue& GetRowPosition(int index);
    int SetColumnPosition(unsigned int index, const CBValue& position);
    int SetRowPosition(unsigned int index, const CBValue& position);
    int FindColumnByPosition(double position);
    int FindRowByPosition(double position);
    const QString& GetRowName(unsigned int index) const;
    // Rectangular grid or single line.
    const QString& GetColumnName(unsigned int index) const;

    // Single line.
    const QString& GetPointName(unsigned int index) const;
    const CBValue& GetPointPosition(int index);
    bool AddPoint(const CBValue& position);
    bool InsertPoint(int index);
    bool RemovePoint(int index);
    int SetPointPosition(unsigned int index, const CBValue& position);
    int FindPointByPosition(double position);

    // Circular grid.
    unsigned int GetGridRingsCount() const;
    unsigned int GetGridRaysCount() const;
    const CBValue& GetInnerDiameter();
    const CBValue& GetOuterDiameter();
    bool AddRing(const CBValue& diameter);
    bool AddRay(const CBValue& angle);
    bool InsertRing(int index);
    bool RemoveRing(int index);
    bool InsertRay(int index);
    bool RemoveRay(int index);
    const CBValue& GetRingPosition(int index);
    const CBValue& GetRayPosition(int index);
    int SetRingPosition(unsigned int index, const CBValue& position);
    int SetRayPosition(unsigned int index, const CBValue& position);
    int FindRingByPosition(double position);
    int FindRayByPosition(double position);
    const QString& GetRingName(unsigned int index) const;
    const QString& GetRayName(unsigned int index) const;

protected:
    // Only ever tried: an overlapping load or save answers false.
    QMutex m_Lock;

private:
    CBWGrid* CurrentGrid() const;
    // The current grid when it is of the kind; null otherwise.
    template <class Kind> Kind* GridOf(int type) const;
    bool LoadWith(const QString& path, bool asTemplate);
    bool SaveWith(const QString& path, bool asTemplate);
    // Checks shared by the creations; the new grid of the kind or null.
    CBWGrid* StartGrid(
        int kind, std::initializer_list<unsigned int> counts, std::initializer_list<const CBValue*> values);
    bool FinishGrid(CBWGrid* grid, bool made);
    const QString& Name(const QString& name) const;

    CBWFlamiroWork* m_pWork;
    const QDateTime m_EmptyDate;
    const QString m_strEmpty;
    bool m_bLaserWizardAccessed;
    // Lines give their names by value; handed out from here.
    mutable QString m_strName;
};
