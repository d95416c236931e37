#pragma once

#include "basemodel/CBValue.h"
#include "levelmodel/CBWPoint.h"

#include <QString>

class CBArchive;
class CBWColumn;
class CBWRow;

// The point of a rectangular grid and of a single line: it sits where its
// column (length) and row (width) cross, passes a move on to the line of
// that axis, and is named after its lines unless the user named it.
class CBWRectangularPoint : public CBWPoint {
    Q_OBJECT
public:
    static const int CLASS_ID = 917000;

    explicit CBWRectangularPoint(CBWGrid* grid, CBObject* parent = nullptr, const char* name = nullptr);
    // The copy starts unlinked; its new grid links it.
    CBWRectangularPoint(const CBWRectangularPoint* source, CBWGrid* grid, CBObject* parent = nullptr,
        const char* name = nullptr);
    ~CBWRectangularPoint() override;

    int GetClassID() const override;
    void SetState(int bits, bool recursive) override;
    void ClearState(bool recursive) override;
    bool Serialize(CBArchive& archive) override;
    void ClearError(bool recursive) override;
    long GetRecursiveError(bool clear) override;

    const CBValue& GetLength() const override { return m_Length; }
    const CBValue& GetWidth() const override { return m_Width; }
    const CBValue& GetAngle() const override { return UNDEFINED_VALUE; }
    const CBValue& GetDiameter() const override { return UNDEFINED_VALUE; }
    void ClearAggregatorLink(CBWPointAggregator* aggregator) override;
    void OnNameCleared() override;

    // Moves the point and, through its line, the line's other points.
    virtual void SetLength(const CBValue& value);
    virtual void SetWidth(const CBValue& value);

    // Links are dropped; name parts kept.
    CBWRectangularPoint& operator=(const CBWRectangularPoint& other);

    CBWColumn* GetColumn() const { return m_pColumn; }
    CBWRow* GetRow() const { return m_pRow; }
    void SetColumn(CBWColumn* column) { m_pColumn = column; }
    void SetRow(CBWRow* row) { m_pRow = row; }
    // A line's new name, handed on by that line.
    void SetPartialAutoName(const QString& text, void* aggregator);

private:
    void Init();
    void RebuildDefaultName();

    CBValue m_Length;
    CBValue m_Width;
    CBWColumn* m_pColumn;
    CBWRow* m_pRow;
    QString m_strColumnNamePart;
    QString m_strRowNamePart;
};
