#pragma once

#include "basemodel/CBValue.h"
#include "levelmodel/CBWPointAggregator.h"

// The column of a rectangular grid or single line: its points share one length and run by width.
class CBWColumn : public CBWPointAggregator {
    Q_OBJECT
public:
    explicit CBWColumn(QObject* parent = nullptr, const char* name = nullptr);
    // Takes nothing from the source.
    CBWColumn(const CBWColumn* source, QObject* parent = nullptr, const char* name = nullptr);
    ~CBWColumn() override;

    CBWColumn& operator=(const CBWColumn& other);

    void SetName(const QString& name) override;
    void LinkToPoint(CBWPoint* point) override;

    const CBValue& GetLength() const { return m_Length; }
    // Moves every point of the line and announces the move.
    void SetLength(const CBValue& length);
    // With a_bTakePosition the line moves to the point, otherwise the point
    // to the line.
    bool AddPoint(CBWPoint* point, bool a_bTakePosition);
    int FindPointByPosition(double value) const;

private:
    void Init();

    CBValue m_Length;
};
