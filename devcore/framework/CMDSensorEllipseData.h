#pragma once

#include "devcore/framework/CMDSensorPointData.h"

#include <list>

// The result of a sweep: the complex coefficients A, B and K of the fitted
// ellipse, its constant, standard deviation, gaps and offsets, and the points
// stored with it. Doubles hold -999.666 when not measured.
class CMDSensorEllipseData {
public:
    // Other values select nothing: getters give -999.666, setters do nothing.
    enum ENumberPart : int { NUMBER_PART_REAL = 0, NUMBER_PART_IMAGINARY = 1 };

    CMDSensorEllipseData();
    CMDSensorEllipseData(const CMDSensorEllipseData& other) = default;
    CMDSensorEllipseData& operator=(const CMDSensorEllipseData& other) = default;
    virtual ~CMDSensorEllipseData();

    void Init();
    void Clear();

    double GetA(ENumberPart part) const;
    double GetB(ENumberPart part) const;
    double GetK(ENumberPart part) const;
    void SetA(ENumberPart part, double value);
    void SetB(ENumberPart part, double value);
    void SetK(ENumberPart part, double value);

    double GetStandardDeviation() const { return m_dStandardDeviation; }
    void SetStandardDeviation(double value) { m_dStandardDeviation = value; }
    double GetEllipseConst() const { return m_dEllipseConst; }
    void SetEllipseConst(double value) { m_dEllipseConst = value; }
    double GetGapV() const { return m_dGapV; }
    void SetGapV(double value) { m_dGapV = value; }
    double GetGapH() const { return m_dGapH; }
    void SetGapH(double value) { m_dGapH = value; }
    double GetOffsetV() const { return m_dOffsetV; }
    void SetOffsetV(double value) { m_dOffsetV = value; }
    double GetOffsetH() const { return m_dOffsetH; }
    void SetOffsetH(double value) { m_dOffsetH = value; }

    // The number of points the sensor used for the fit, as it reported it;
    // not the number of points stored here.
    long GetPointsCount() const { return m_lPointsCount; }
    void SetPointsCount(long count) { m_lPointsCount = count; }

    void AddPoint(const CMDSensorPointData& point);
    long GetAvailablePointsCount() const;
    // The index-th stored point, counted from the first added; false and the
    // point unchanged outside the stored points.
    bool GetPointAt(long index, CMDSensorPointData& point) const;
    // Empties the list; the points count stays.
    void RemoveAllPoints();

private:
    static bool IsPart(ENumberPart part) { return part == NUMBER_PART_REAL || part == NUMBER_PART_IMAGINARY; }

    // Not QLinkedList: optimised GCC builds warn -Wfree-nonheap-object on its
    // inlined release of the shared empty list in clear().
    std::list<CMDSensorPointData> m_Points;
    long m_lPointsCount;
    double m_adA[2];
    double m_adB[2];
    double m_adK[2];
    double m_dStandardDeviation;
    double m_dEllipseConst;
    double m_dGapV;
    double m_dGapH;
    double m_dOffsetV;
    double m_dOffsetH;
};
