#pragma once

#include "basemodel/CBValue.h"
#include "levelmodel/CBWPointAggregator.h"

// The row of a rectangular grid: its points share one width and run by length.
class CBWRow : public CBWPointAggregator {
    Q_OBJECT
public:
    explicit CBWRow(QObject* parent = nullptr, const char* name = nullptr);
    // Takes nothing from the source.
    CBWRow(const CBWRow* source, QObject* parent = nullptr, const char* name = nullptr);
    ~CBWRow() override;

    CBWRow& operator=(const CBWRow& other);

    void SetName(const QString& name) override;
    void LinkToPoint(CBWPoint* point) override;

    const CBValue& GetWidth() const { return m_Width; }
    // Moves every point of the line and announces the move.
    void SetWidth(const CBValue& width);
    // With a_bTakePosition the line moves to the point, otherwise the point
    // to the line.
    bool AddPoint(CBWPoint* point, bool a_bTakePosition);
    int FindPointByPosition(double value) const;

private:
    void Init();

    CBValue m_Width;
};
