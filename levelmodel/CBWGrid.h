#pragma once

#include "basemodel/CBObject.h"
#include "basemodel/CBValue.h"
#include "compat/Q3PtrList.h"
#include "levelmodel/CBWOrientation.h"
#include "levelmodel/CBWReferencePlane.h"
#include "levelmodel/CBWReferencePoint.h"
#include "levelmodel/CBWToleranceTable.h"

#include <QDateTime>
#include <QString>

class CBArchive;
class CBWFlamiroWork;
class CBWPoint;
class CBWPointAggregator;
class CBWResultsCalculator;
class CBWTolerance;

// A measuring grid of a levelling work. It owns its points, its tolerance
// table, reference plane and the results calculator made on first use, and
// keeps the count of its fixed points. The layout of the points is the
// grid kinds' business.
class CBWGrid : public CBObject {
    Q_OBJECT
public:
    enum EGridType : int {
        GRID_TYPE_NONE = 0, // no grid yet
        GRID_TYPE_RECTANGULAR = 1,
        GRID_TYPE_CIRCULAR = 2,
        GRID_TYPE_SINGLE_LINE = 3,
        GRID_TYPE_FREE = 4,
    };

    static const int CLASS_ID = 906000;
    static const unsigned int FIXED_POINTS_LIMIT = 3;

    explicit CBWGrid(CBObject* parent = nullptr, const char* name = nullptr);
    // Copies what the assignment copies; the kinds copy their points.
    explicit CBWGrid(const CBWGrid* source, CBObject* parent = nullptr, const char* name = nullptr);
    ~CBWGrid() override;

    int GetClassID() const override;
    void SetState(int bits, bool recursive) override;
    void ClearState(bool recursive) override;
    // The part of the record every grid kind shares.
    bool Serialize(CBArchive& archive) override;
    void ClearError(bool recursive) override;
    // The grid's own error, else its points'.
    long GetRecursiveError(bool clear) override;

    virtual EGridType GetGridType() const = 0;
    // Switching it on runs Update.
    virtual void EnableAutoUpdate(bool enable);
    virtual unsigned int GetFixedPointsLimit() const;
    // Null where there is no point.
    virtual CBWPoint* GetPointAt(unsigned int first, unsigned int second) const = 0;
    virtual const CBValue& GetTotalWidth() const = 0;
    virtual const CBValue& GetTotalLength() const = 0;
    // Null out of range.
    virtual CBWPointAggregator* GetFirstCoordAt(unsigned int index) = 0;
    virtual CBWPointAggregator* GetSecondCoordAt(unsigned int index) = 0;
    virtual unsigned int GetFirstCoordCount() const = 0;
    virtual unsigned int GetSecondCoordCount() const = 0;
    virtual void Update();

    // Name, tolerance table, spare value, tolerance index and fixed-point
    // count; announces nothing itself.
    CBWGrid& operator=(const CBWGrid& other);

    CBWFlamiroWork* GetWork() const { return m_pWork; }
    // Announces the change in every case.
    void SetWork(CBWFlamiroWork* work);

    const QString& GetName() const { return m_strName; }
    // Announces the change in every case.
    void SetName(const QString& name);
    bool IsAutoUpdateEnabled() const { return m_bAutoUpdate; }

    bool CanFixPoint() const;
    unsigned int GetFixedPointsCount() const { return m_uiFixedPointsCount; }
    // Only the points call these, keeping the count equal to their fixed
    // flags.
    void IncreaseFixPointCount();
    void DecreaseFixPointCount();

    CBWResultsCalculator* GetResultsCalculator();

    CBWToleranceTable& GetToleranceTable() { return m_ToleranceTable; }
    const CBWToleranceTable& GetToleranceTable() const { return m_ToleranceTable; }
    unsigned int GetCurrentToleranceIndex() const { return m_uiCurrentToleranceIndex; }
    // False, changing nothing, for the current index or one without a
    // tolerance.
    bool SetCurrentToleranceIndex(unsigned int index);
    // The tolerance at the current index; null when there is none.
    CBWTolerance* GetCurrentTolerance() const;

    CBWReferencePlane& GetReferencePlane() { return m_ReferencePlane; }
    const CBWReferencePlane& GetReferencePlane() const { return m_ReferencePlane; }
    const CBWReferencePoint& GetReferencePoint() const { return m_ReferencePoint; }
    const CBWOrientation& GetOrientation() const { return m_Orientation; }
    double GetSpareValue() const { return m_dSpareValue; }

    // Every point of the grid, in the order the kind added them.
    Q3PtrList<CBWPoint>& GetPoints() { return m_Points; }
    const Q3PtrList<CBWPoint>& GetPoints() const { return m_Points; }
    // The latest measured time of the points; null when none has one.
    QDateTime GetLastMeasurementDate() const;
    // Deletes every point; announces nothing.
    void RemoveAllPoints();

public slots:
    void slotWorkDestroyed();

protected:
    QString m_strName;
    Q3PtrList<CBWPoint> m_Points; // owned
    CBWToleranceTable m_ToleranceTable;
    unsigned int m_uiCurrentToleranceIndex;
    CBWReferencePoint m_ReferencePoint;
    CBWReferencePlane m_ReferencePlane;
    CBWOrientation m_Orientation;
    bool m_bAutoUpdate;
    CBWFlamiroWork* m_pWork;
    CBWResultsCalculator* m_pResultsCalculator; // owned, made on first use
    unsigned int m_uiFixedPointsCount;
    // Copied and stored with the grid; nothing reads it.
    double m_dSpareValue;

private:
    void Init();
    void DeletePoints();
};
