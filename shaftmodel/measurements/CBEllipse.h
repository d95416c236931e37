#pragma once

#include "basemodel/CBBaseEllipse.h"
#include "basemodel/SCouplingResult.h"

#include <complex>

// The least-squares ellipse through the points of one sensor sweep. A point
// at rotation angle t is z = (Y2 − Y1) + i·Y1; the fit
// z(t) = k + a·e^(i·t) + b·e^(−i·t) gives angle and offset per direction at
// the clock positions.
class CBEllipse : public CBBaseEllipse {
    Q_OBJECT
public:
    static const int CLASS_ID = 332000;

    // The running sums of the normal equations, over the enabled points.
    struct tagCalcElli {
        std::complex<double> count; // n
        std::complex<double> expPlus; // Σ e^(i·t)
        std::complex<double> expMinus; // Σ e^(−i·t)
        std::complex<double> exp2Plus; // Σ e^(2i·t)
        std::complex<double> exp2Minus; // Σ e^(−2i·t)
        std::complex<double> z; // Σ z
        std::complex<double> zExpPlus; // Σ z·e^(i·t)
        std::complex<double> zExpMinus; // Σ z·e^(−i·t)
    };

    explicit CBEllipse(CBObject* parent = nullptr, const char* name = nullptr);
    ~CBEllipse() override;

    int GetClassID() const override { return CLASS_ID; }
    // Stored under the base's class ID.
    bool Serialize(CBArchive& archive) override;
    void Restart() override;
    bool CalculateEllipse() override;
    double GetPointAbscissaValue(const CBMeasuredPoint& point) const override;
    double GetPointOrdinateValue(const CBMeasuredPoint& point) const override;
    double GetPointDistanceFromEllipse(const CBMeasuredPoint& point) const override;

    using CBBaseEllipse::operator=;
    virtual CBEllipse& operator=(const CBEllipse& other);

    void Init();

    double GetSensorConstant() const { return m_dSensorConstant; }
    // 0 is refused in favour of 1.0.
    bool SetSensorConstant(double constant);

    bool CalculateDeviation();
    bool SumUpMeasuredValues(tagCalcElli& sums) const;

    // Radians; undefined without a fit.
    double GetAngle(EDirection direction) const;
    // Millimetres; undefined without a fit.
    double GetOffset(EDirection direction) const;
    double GetPointDeltaFromEllipse(long index) const;

private:
    double m_dSensorConstant;
};
