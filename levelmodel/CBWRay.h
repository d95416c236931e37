#pragma once

#include "basemodel/CBValue.h"
#include "levelmodel/CBWPointAggregator.h"

// The ray of a circular grid: its points share one angle, kept within 0 to
// 360 degrees, and run from the largest diameter inwards.
class CBWRay : public CBWPointAggregator {
    Q_OBJECT
public:
    explicit CBWRay(QObject* parent = nullptr, const char* name = nullptr);
    // Takes nothing from the source.
    CBWRay(const CBWRay* source, QObject* parent = nullptr, const char* name = nullptr);
    ~CBWRay() override;

    CBWRay& operator=(const CBWRay& other);

    void SetName(const QString& name) override;
    void LinkToPoint(CBWPoint* point) override;

    const CBValue& GetAngle() const { return m_Angle; }
    // Moves every point of the line and announces the move.
    void SetAngle(const CBValue& angle);
    // With a_bTakePosition the line moves to the point, otherwise the point
    // to the line.
    bool AddPoint(CBWPoint* point, bool a_bTakePosition);
    int FindPointByPosition(double value) const;

private:
    void Init();

    CBValue m_Angle;
};
