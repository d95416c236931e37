#pragma once

#include "basemodel/CBValue.h"
#include "levelmodel/CBWPointAggregator.h"

// The ring of a circular grid: its points share one diameter and run by angle.
class CBWRing : public CBWPointAggregator {
    Q_OBJECT
public:
    explicit CBWRing(QObject* parent = nullptr, const char* name = nullptr);
    // Takes nothing from the source.
    CBWRing(const CBWRing* source, QObject* parent = nullptr, const char* name = nullptr);
    ~CBWRing() override;

    CBWRing& operator=(const CBWRing& other);

    void SetName(const QString& name) override;
    void LinkToPoint(CBWPoint* point) override;

    const CBValue& GetDiameter() const { return m_Diameter; }
    // Moves every point of the line and announces the move.
    void SetDiameter(const CBValue& diameter);
    // With a_bTakePosition the line moves to the point, otherwise the point
    // to the line.
    bool AddPoint(CBWPoint* point, bool a_bTakePosition);
    int FindPointByPosition(double value) const;

private:
    void Init();

    CBValue m_Diameter;
};
