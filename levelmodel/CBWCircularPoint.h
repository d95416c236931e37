#pragma once

#include "basemodel/CBValue.h"
#include "levelmodel/CBWPoint.h"

#include <QString>

class CBArchive;
class CBWRay;
class CBWRing;

// The point of a circular grid: it sits where its ring (diameter) and ray
// (angle) cross, keeps its Cartesian length and width from those, passes a
// move on to its ring or ray, and is named after them unless the user
// named it.
class CBWCircularPoint : public CBWPoint {
    Q_OBJECT
public:
    static const int CLASS_ID = 902000;

    explicit CBWCircularPoint(CBWGrid* grid, CBObject* parent = nullptr, const char* name = nullptr);
    // The copy starts unlinked; its new grid links it.
    CBWCircularPoint(const CBWCircularPoint* source, CBWGrid* grid, CBObject* parent = nullptr,
        const char* name = nullptr);
    ~CBWCircularPoint() override;

    int GetClassID() const override;
    void SetState(int bits, bool recursive) override;
    void ClearState(bool recursive) override;
    bool Serialize(CBArchive& archive) override;
    void ClearError(bool recursive) override;
    long GetRecursiveError(bool clear) override;

    const CBValue& GetLength() const override { return m_Length; }
    const CBValue& GetWidth() const override { return m_Width; }
    const CBValue& GetAngle() const override { return m_Angle; }
    const CBValue& GetDiameter() const override { return m_Diameter; }
    void ClearAggregatorLink(CBWPointAggregator* aggregator) override;
    void OnNameCleared() override;

    // Links are dropped; name parts kept.
    CBWCircularPoint& operator=(const CBWCircularPoint& other);

    // Move the point and, through its ring or ray, the line's other points.
    void SetDiameter(const CBValue& value);
    void SetAngle(const CBValue& value);

    const CBWRing* GetRing() const { return m_pRing; }
    const CBWRay* GetRay() const { return m_pRay; }
    void SetRing(const CBWRing* ring) { m_pRing = const_cast<CBWRing*>(ring); }
    void SetRay(const CBWRay* ray) { m_pRay = const_cast<CBWRay*>(ray); }
    // A line's new name, handed on by that line.
    void SetPartialAutoName(const QString& text, void* aggregator);

private:
    void Init();
    void UpdateCaches();
    void UpdateCartesian();

    CBValue m_Diameter;
    CBValue m_Angle;
    CBWRing* m_pRing;
    CBWRay* m_pRay;
    QString m_strRingNamePart;
    QString m_strRayNamePart;
    CBValue m_Length;
    CBValue m_Width;
    double m_dSinus;
    double m_dCosinus;
};
