#pragma once

#include "basemodel/CBValue.h"
#include "compat/Q3PtrList.h"
#include "levelmodel/CBWGrid.h"

#include <QString>

class CBArchive;
class CBWColumn;
class CBWPoint;
class CBWPointAggregator;
class CBWRow;

// The flatness grid: columns along the length and rows along the width,
// one rectangular point at every crossing. It keeps both kinds of line
// sorted, moves the first of each to 0, derives the totals and names the
// columns A, B, ... and the rows 1, 2, ...
class CBWRectangularGrid : public CBWGrid {
    Q_OBJECT
public:
    static const int CLASS_ID = 916000;
    // Default spacing of new lines in the display unit.
    static const double DEFAULT_INTERVAL_VALUE_MM;
    static const double DEFAULT_INTERVAL_VALUE_INCH;

    explicit CBWRectangularGrid(CBObject* parent = nullptr, const char* name = nullptr);
    CBWRectangularGrid(
        const CBWRectangularGrid* source, CBObject* parent = nullptr, const char* name = nullptr);
    ~CBWRectangularGrid() override;

    // Copies the lines without naming or normalising them.
    CBWRectangularGrid& operator=(const CBWRectangularGrid& other);

    int GetClassID() const override;
    void SetState(int bits, bool recursive) override;
    void ClearState(bool recursive) override;
    bool Serialize(CBArchive& archive) override;
    void ClearError(bool recursive) override;
    long GetRecursiveError(bool clear) override;

    EGridType GetGridType() const override;
    // The point of column first in row second.
    CBWPoint* GetPointAt(unsigned int first, unsigned int second) const override;
    const CBValue& GetTotalWidth() const override { return m_TotalWidth; }
    const CBValue& GetTotalLength() const override { return m_TotalLength; }
    CBWPointAggregator* GetFirstCoordAt(unsigned int index) override;
    CBWPointAggregator* GetSecondCoordAt(unsigned int index) override;
    unsigned int GetFirstCoordCount() const override;
    unsigned int GetSecondCoordCount() const override;
    void Update() override;

    const CBValue& GetRowWidth(unsigned int index) const;
    const CBValue& GetColumnLength(unsigned int index) const;
    // -1 without lines; else the first line not below the position.
    int FindRowByPosition(double position) const;
    int FindColumnByPosition(double position) const;
    static double GetDefaultIntervalInCurrentUnits();
    void Dump() const;

    bool AddNewRow(const CBValue& width, unsigned int count);
    bool AddNewColumn(const CBValue& length, unsigned int count);
    // The points must be this grid's; the list is only read.
    bool AddRow(Q3PtrList<CBWPoint>& points, bool spacing);
    bool AddColumn(Q3PtrList<CBWPoint>& points, bool spacing);
    // A new line after the one at the index, halfway to the next.
    bool InsertNewRow(unsigned int index);
    bool InsertNewColumn(unsigned int index);
    bool RemoveRow(unsigned int index);
    bool RemoveColumn(unsigned int index);
    // The line's index after the move; -1 without a line there.
    int SetRowWidth(unsigned int index, const CBValue& width);
    int SetColumnLength(unsigned int index, const CBValue& length);

    int GetStartingRow() const { return m_iStartingRow; }
    void SetStartingRow(int start);
    int GetStartingColumn() const { return m_iStartingColumn; }
    const CBValue& GetFirstSpareDistance() const { return m_FirstSpareDistance; }
    const CBValue& GetSecondSpareDistance() const { return m_SecondSpareDistance; }

    void NormalizeDimensions();
    void UpdateDimensions();
    void UpdateRowNames(unsigned int first, unsigned int last);
    void UpdateColumnNames(unsigned int first, unsigned int last);

    static bool ValidatePointsCount(void* value, void* context, QString& message);
    static bool ValidateColumns(void* value, void* context, QString& message);
    static bool ValidateRows(void* value, void* context, QString& message);
    static bool ValidateColumnsOnCreation(void* value, void* context, QString& message);
    static bool ValidateRowsOnCreation(void* value, void* context, QString& message);
    static bool ValidateColumnPosition(void* value, void* context, QString& message);
    static bool ValidateRowPosition(void* value, void* context, QString& message);
    static bool ValidateLength(void* value, void* context, QString& message);
    static bool ValidateWidth(void* value, void* context, QString& message);

    // The name of the column with this number, counted from 1.
    static QString ColumnName(int number);

public slots:
    void slotRowMoved(CBWPointAggregator* row);
    void slotColumnMoved(CBWPointAggregator* column);

private:
    void Init();
    void DeleteLines();
    void CopyRowsOf(const CBWRectangularGrid& other);
    // Deletes the point through the grid's list.
    void DeletePoint(CBWPoint* point);

    Q3PtrList<CBWRow> m_Rows; // owned
    Q3PtrList<CBWColumn> m_Columns; // owned
    CBValue m_TotalWidth;
    CBValue m_TotalLength;
    int m_iStartingColumn;
    int m_iStartingRow;
    // Copied and stored with the grid; nothing reads them.
    CBValue m_FirstSpareDistance;
    CBValue m_SecondSpareDistance;
};
