#pragma once

#include "basemodel/CBValue.h"
#include "compat/Q3PtrList.h"
#include "levelmodel/CBWGrid.h"

#include <QString>

class CBArchive;
class CBWColumn;
class CBWPoint;
class CBWPointAggregator;
class CBWRectangularPoint;

// The straightness line: points along the length axis, each in a column of
// its own. The columns stay sorted by position, the first point is moved to
// 0, and the points are numbered upwards or downwards from an offset.
class CBWSingleLineGrid : public CBWGrid {
    Q_OBJECT
public:
    static const int CLASS_ID = 928000;
    // Points of a line, on creation and afterwards.
    static const int MAXIMUM_POINTS = 100;

    enum ENumberingOrder : int {
        NUMBERING_UP = 0,
        NUMBERING_DOWN = 1,
    };
    // Stored for the programs; the line gives it no meaning.
    enum ELaserPos : int {
        LASER_POS_0 = 0,
        LASER_POS_1 = 1,
    };

    explicit CBWSingleLineGrid(CBObject* parent = nullptr, const char* name = nullptr);
    // Copies the totals, offset and spare value, no points.
    CBWSingleLineGrid(
        const CBWSingleLineGrid* source, CBObject* parent = nullptr, const char* name = nullptr);
    ~CBWSingleLineGrid() override;

    // Copies the points, not the grid part or the laser position.
    CBWSingleLineGrid& operator=(const CBWSingleLineGrid& other);

    int GetClassID() const override;
    void SetState(int bits, bool recursive) override;
    void ClearState(bool recursive) override;
    bool Serialize(CBArchive& archive) override;
    void ClearError(bool recursive) override;
    long GetRecursiveError(bool clear) override;

    EGridType GetGridType() const override;
    // Business setting 10; the grid base's limit when no model answers it.
    unsigned int GetFixedPointsLimit() const override;
    // The point of column first; second is not used.
    CBWPoint* GetPointAt(unsigned int first, unsigned int second) const override;
    const CBValue& GetTotalWidth() const override;
    const CBValue& GetTotalLength() const override { return m_TotalLength; }
    CBWPointAggregator* GetFirstCoordAt(unsigned int index) override;
    CBWPointAggregator* GetSecondCoordAt(unsigned int index) override;
    unsigned int GetFirstCoordCount() const override;
    unsigned int GetSecondCoordCount() const override;
    void Update() override;

    void UpdateColumnNames(unsigned int first, unsigned int last);
    void NormalizeDimensions();
    void UpdateDimensions();

    void RemoveAllColumns();
    ELaserPos GetLaserPosition() const { return m_eLaserPos; }
    void SetLaserPosition(ELaserPos position);
    ENumberingOrder GetNumberingOrder() const { return m_eNumberingOrder; }
    void SetNumberingOrder(ENumberingOrder order);
    int GetNumberingOffset() const { return m_iNumberingOffset; }
    const CBValue& GetSpareValue() const { return m_SpareValue; }
    void Dump() const;

    bool AddNewPoint(const CBValue& position);
    // Files a point of this line at its sorted place.
    bool AddPoint(CBWPoint* point);
    // A new point after point index.
    bool InsertNewPoint(unsigned int index);
    bool RemovePoint(unsigned int index);
    // The first point not below the position; the count past the end; -1
    // without points.
    int FindPointByPosition(double position) const;
    const CBValue& GetPointLength(unsigned int index) const;
    // The point's index after the move; -1 without a point there.
    int SetPointLength(unsigned int index, const CBValue& position);

    static bool ValidateLength(void* value, void* context, QString& message);
    static bool ValidatePointsOnCreation(void* value, void* context, QString& message);
    static bool ValidatePointPosition(void* value, void* context, QString& message);
    static bool ValidatePointsCount(void* value, void* context, QString& message);

protected slots:
    void slotColumnMoved(CBWPointAggregator* column);

private:
    void Init();
    CBWRectangularPoint* MakePoint();

protected:
    CBValue m_TotalLength;
    Q3PtrList<CBWColumn> m_Columns; // children of the line
    int m_iNumberingOffset;
    CBValue m_SpareValue;
    ELaserPos m_eLaserPos;
    ENumberingOrder m_eNumberingOrder;
};
