#pragma once

#include "basemodel/CBMeasuredPoint.h"
#include "basemodel/CBObject.h"
#include "compat/Q3PtrList.h"

#include <complex>

// The measured points of one rotation of a sensor, sorted by rotation angle,
// and the ellipse z(t) = k + a·e^(i·t) + b·e^(−i·t) fitted through them. The
// fit and the two coordinates of a point in the ellipse plane belong to the
// derived measurement classes.
class CBBaseEllipse : public CBObject {
    Q_OBJECT
public:
    static const int CLASS_ID = 347000;

    enum ETestPoints {
        TEST_POINTS_CIRCLE = 0,
        TEST_POINTS_SENSOR = 1,
        TEST_POINTS_VERTICAL = 2,
        TEST_POINTS_HORIZONTAL = 3,
        TEST_POINTS_SAMPLE_DATA = 4,
    };

    static const double ANGLE_0_O_CLOCK;
    static const double ANGLE_3_O_CLOCK;
    static const double ANGLE_6_O_CLOCK;
    static const double ANGLE_9_O_CLOCK;
    static const double ANGLE360;
    static double ELLI_MINRESOLUTION;

    explicit CBBaseEllipse(CBObject* parent = nullptr, const char* name = nullptr);
    CBBaseEllipse(const CBBaseEllipse* source, CBObject* parent = nullptr, const char* name = nullptr);
    ~CBBaseEllipse() override;

    int GetClassID() const override { return CLASS_ID; }
    bool Serialize(CBArchive& archive) override;

    virtual CBBaseEllipse& operator=(const CBBaseEllipse& other);
    virtual void Restart();
    virtual void InvalidateCalculated();
    virtual bool CalculateEllipse() = 0;
    virtual bool SerializeComplex(CBArchive& archive, std::complex<double>& value);
    virtual double GetPointAbscissaValue(const CBMeasuredPoint& point) const = 0;
    virtual double GetPointOrdinateValue(const CBMeasuredPoint& point) const = 0;
    virtual double GetPointDistanceFromEllipse(const CBMeasuredPoint& point) const;
    virtual double GetYFromEllipse(double x) const;
    virtual bool SerializeEllipsePoint(CBArchive& archive);

    void Init();

    CBMeasuredPoint* AddMeasuredPoint(double x1, double y1, double x2, double y2, double angle);
    bool DeleteMeasuredPoint(const CBMeasuredPoint* point);
    bool DeleteMeasuredPoint(long index);
    void ToggleMeasuredPoint(long index);
    CBMeasuredPoint* GetMeasuredPointAt(long index) const;
    const Q3PtrList<CBMeasuredPoint>& GetMeasuredPoints() const { return m_MeasuredPoints; }
    long GetNumberOfMeasuredPoints(bool all) const;
    void RemoveAllMeasuredPoints();
    bool CopyListOfMeasuredPoints(const CBBaseEllipse& other);

    // Degrees of the circle the points cover.
    double GetRotateAngle(bool all) const;
    double GetPieceOfCake(bool all) const;

    bool IsCalculated() const { return m_bCalculated; }
    void InitABK(const std::complex<double>& a, const std::complex<double>& b, const std::complex<double>& k);
    void GetABK(std::complex<double>& a, std::complex<double>& b, std::complex<double>& k) const;
    // Relative to the centre k; t in radians.
    std::complex<double> GetEllipsePoint(double t) const;

    double GetStandardDeviation() const { return m_dStandardDeviation; }
    void SetStandardDeviation(double deviation);

    void GenerateTestPoints(ETestPoints set);

signals:
    void signalCalculateInvalidated();

protected:
    // The points counted by the coverage questions, in list order.
    QList<const CBMeasuredPoint*> CountedPoints(bool all) const;
    void CopyFrom(const CBBaseEllipse& source);

    bool m_bCalculated;
    std::complex<double> m_a;
    std::complex<double> m_b;
    std::complex<double> m_k;
    Q3PtrList<CBMeasuredPoint> m_MeasuredPoints;
    double m_dStandardDeviation;
};

// Eight sample rows (X and Y at the first plane, rotation angle in degrees).
extern const double SAMPLE_DATA[8][3];
