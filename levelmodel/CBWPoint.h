#pragma once

#include "basemodel/CBObject.h"
#include "basemodel/CBValue.h"
#include "compat/Q3PtrList.h"
#include "levelmodel/CBWMeasurement.h"
#include "levelmodel/CBWResultXy.h"
#include "levelmodel/CBWResultsParameters.h"

#include <QDateTime>
#include <QString>

#include <cmath>

class CBArchive;
class CBWGrid;
class CBWMeasurementParameters;
class CBWPointAggregator;

// A measuring point of a grid: its name, visible and fixed flags, a manual
// offset and its readings. The readings used to average give the point's
// result and time. The point decides which readings may be averaged
// together and keeps its grid's count of fixed points right.
class CBWPoint : public CBObject {
    Q_OBJECT
public:
    static const int CLASS_ID = 915000;
    // What grids, lines and controllers answer where there is no value.
    static const CBValue UNDEFINED_VALUE;

    // Whether a coordinate is unchanged; a value that is not a number equals
    // another such value, so a point and its line stop passing it on.
    static bool IsSameCoordinate(double first, double second)
    {
        return first == second || (std::isnan(first) && std::isnan(second));
    }

    explicit CBWPoint(CBWGrid* grid, CBObject* parent = nullptr, const char* name = nullptr);
    // The grid is always the given one.
    CBWPoint(const CBWPoint* source, CBWGrid* grid, CBObject* parent = nullptr, const char* name = nullptr);
    ~CBWPoint() override;

    int GetClassID() const override;
    void SetState(int bits, bool recursive) override;
    void ClearState(bool recursive) override;
    bool Serialize(CBArchive& archive) override;
    void ClearError(bool recursive) override;
    long GetRecursiveError(bool clear) override;

    // Coordinates a kind lacks are UNDEFINED_VALUE.
    virtual const CBValue& GetLength() const = 0;
    virtual const CBValue& GetWidth() const = 0;
    virtual const CBValue& GetAngle() const = 0;
    virtual const CBValue& GetDiameter() const = 0;
    virtual void ClearAggregatorLink(CBWPointAggregator* aggregator) = 0;
    // The kinds build their default name here.
    virtual void OnNameCleared();

    // Copies flags (without fixed-point bookkeeping), offset and readings.
    CBWPoint& operator=(const CBWPoint& other);

    CBWGrid* GetGrid() const { return m_pGrid; }

    const QString& GetName() const { return m_strName; }
    // A name of the user's; announces the change in every case.
    void SetName(const QString& name);
    void ClearName();
    bool IsUserNamed() const { return m_bUserNamed; }

    bool IsVisible() const { return m_bVisible; }
    // Hiding releases a fixed point first.
    void SetVisible(bool visible);
    bool IsFixed() const { return m_bFixed; }
    bool CanFix() const;
    // Refused, with an error recorded, beyond the grid's limit or for a
    // hidden point.
    bool SetFixed(bool a_bFixed);

    const CBValue& GetOffset() const { return m_Offset; }
    void SetOffset(const CBValue& offset);

    // Adds a copy; a new one is stamped with the time and used to average,
    // with a_bOnlyAveraged as the only one. Null when refused.
    CBWMeasurement* AddMeasurement(const CBWMeasurement* a_rMeasurement, bool a_bNew, bool a_bOnlyAveraged);
    bool DeleteMeasurementAt(unsigned long index);
    void RemoveAllMeasurements();
    int GetMeasurementCount() const { return int(m_Measurements.count()); }
    // Oldest first; null out of range.
    CBWMeasurement* GetMeasurementAt(int index) const;

    // Those of the work that holds the point's grid; null without one.
    CBWMeasurementParameters* GetMeasurementParameters() const;
    // False, with an error recorded, when the point holds the limit of
    // readings.
    bool CanAddMeasurement();
    int GetMeasurementFreeSlots() const;

    bool IsMeasured() const;
    bool IsMeasurementCurrentMove() const;
    // Excluding always succeeds; including follows which kinds of reading
    // may be averaged together.
    bool SetMeasurementUsedToAverage(int a_iIndex, bool a_bSetToAvg);
    bool SetMeasurementUsedToAverage(const CBWMeasurement* reading, bool a_bSetToAvg);

    void RecalculateMeasuredResult();
    void UpdateMeasureTime();
    const CBWResultXy& GetMeasuredResult() const { return m_MeasuredResult; }
    const QDateTime& GetMeasuredTime() const { return m_MeasuredTime; }
    // The measured result, or the offset alone, as the result type says;
    // the offset acts on y.
    CBWResultXy GetMeasuredResult(CBWResultsParameters::EResultType type, bool a_bWithOffset) const;

    // Validation callbacks of offset and manual reading entries.
    static bool ValidateOffset(void* value, void* context, QString& message);
    static bool ValidateManualMeasurement(void* value, void* context, QString& message);

public slots:
    void slotMeasurementChange();

protected:
    // The kinds' default name; leaves the user-named flag and announces
    // nothing.
    void SetDefaultName(const QString& name) { m_strName = name; }

private:
    void Init();
    void DeleteMeasurements();
    // The reading that keeps the one at index from being averaged, and the
    // text that says why; 0 when there is none.
    int FindAveragingConflict(int index, CBWMeasurement::EMeasurementType blockerA,
        CBWMeasurement::EMeasurementType blockerB, int textA, int textB) const;
    static CBWMeasurement* CopyMeasurement(const CBWMeasurement& reading);

    QString m_strName;
    bool m_bUserNamed;
    bool m_bVisible;
    bool m_bFixed;
    CBValue m_Offset;
    CBWResultXy m_MeasuredResult;
    QDateTime m_MeasuredTime;
    Q3PtrList<CBWMeasurement> m_Measurements; // owned
    CBWGrid* m_pGrid;
};
