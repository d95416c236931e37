#pragma once

#include "basemodel/CBValue.h"
#include "compat/Q3PtrList.h"
#include "levelmodel/CBWGrid.h"

#include <QString>

class CBArchive;
class CBWPoint;
class CBWPointAggregator;
class CBWRay;
class CBWRing;

// A grid of concentric rings (outermost first) crossed by rays (by
// ascending angle), one circular point at every crossing. Rings are named
// A, B, ... and rays 1, 2, ...; the rings give the grid's dimensions.
class CBWCircularGrid : public CBWGrid {
    Q_OBJECT
public:
    static const int CLASS_ID = 901000;
    // Ring spacing in the display unit when there is no ring interval.
    static const double DEFAULT_INTERVAL_VALUE_MM;
    static const double DEFAULT_INTERVAL_VALUE_INCH;

    explicit CBWCircularGrid(CBObject* parent = nullptr, const char* name = nullptr);
    CBWCircularGrid(const CBWCircularGrid* source, CBObject* parent = nullptr, const char* name = nullptr);
    ~CBWCircularGrid() override;

    // Rebuilds the lines from the other grid without naming them.
    CBWCircularGrid& operator=(const CBWCircularGrid& source);

    int GetClassID() const override;
    void SetState(int bits, bool recursive) override;
    void ClearState(bool recursive) override;
    bool Serialize(CBArchive& archive) override;
    void ClearError(bool recursive) override;
    long GetRecursiveError(bool clear) override;

    EGridType GetGridType() const override;
    // The crossing of ring first and ray second.
    CBWPoint* GetPointAt(unsigned int first, unsigned int second) const override;
    // Both are the outer diameter.
    const CBValue& GetTotalWidth() const override { return m_OuterDiameter; }
    const CBValue& GetTotalLength() const override { return m_OuterDiameter; }
    CBWPointAggregator* GetFirstCoordAt(unsigned int index) override;
    CBWPointAggregator* GetSecondCoordAt(unsigned int index) override;
    unsigned int GetFirstCoordCount() const override;
    unsigned int GetSecondCoordCount() const override;
    void Update() override;

    bool AddNewRing(const CBValue& diameter, unsigned int count);
    bool AddNewRay(const CBValue& angle, unsigned int count);
    // The points must be this grid's; the list is only read.
    bool AddRing(Q3PtrList<CBWPoint>& points, bool makeRays);
    bool AddRay(Q3PtrList<CBWPoint>& points, bool makeRings);
    bool InsertNewRing(unsigned int index);
    bool InsertNewRay(unsigned int index);
    bool RemoveRing(unsigned int index);
    bool RemoveRay(unsigned int index);
    // The line's index after the change; -1 without a line there.
    int SetRingDiameter(unsigned int index, const CBValue& diameter);
    int SetRayAngle(unsigned int index, const CBValue& angle);
    const CBValue& GetRingDiameter(unsigned int index) const;
    const CBValue& GetRayAngle(unsigned int index) const;
    // Insertion index; -1 without lines.
    int FindRingByPosition(double diameter) const;
    int FindRayByPosition(double angle) const;

    const CBValue& GetInnerDiameter() const { return m_InnerDiameter; }
    const CBValue& GetOuterDiameter() const { return m_OuterDiameter; }
    const CBValue& GetRingInterval() const { return m_RingInterval; }
    int GetStartingRing() const { return m_iStartingRing; }
    int GetStartingRay() const { return m_iStartingRay; }

    void UpdateDimensions();
    // Moves the innermost ring up to 0 when it went below.
    void NormalizeDimensions();
    void UpdateRingNames(unsigned int from, unsigned int to);
    void UpdateRayNames(unsigned int from, unsigned int to);
    void Dump() const;

    static bool ValidateDiameter(void* value, void* context, QString& message);
    static bool ValidateAngle(void* value, void* context, QString& message);
    static bool ValidateRingPosition(void* value, void* context, QString& message);
    static bool ValidateRingsOnCreation(void* value, void* context, QString& message);
    static bool ValidateRaysOnCreation(void* value, void* context, QString& message);
    static bool ValidateRings(void* value, void* context, QString& message);
    static bool ValidateRays(void* value, void* context, QString& message);
    static bool ValidatePointsCount(void* value, void* context, QString& message);

public slots:
    void slotRayMoved(CBWPointAggregator* ray);
    void slotRingMoved(CBWPointAggregator* ring);

private:
    void Init();
    void DeleteLines();
    void CopyRaysOf(const CBWCircularGrid& source);
    void DeletePoint(CBWPoint* point);
    // Default ring spacing in the display unit.
    double RingStep() const;

    Q3PtrList<CBWRay> m_Rays; // owned
    Q3PtrList<CBWRing> m_Rings; // owned
    CBValue m_InnerDiameter;
    CBValue m_OuterDiameter;
    CBValue m_RingInterval;
    int m_iStartingRing;
    int m_iStartingRay;
};
