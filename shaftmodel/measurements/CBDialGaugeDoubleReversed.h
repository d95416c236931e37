#pragma once

#include "basemodel/CBObject.h"
#include "basemodel/CBValue.h"
#include "shaftmodel/measurements/CBDialGaugeBase.h"

// Reverse-indicator calculation: two rim gauges in planes a distance D
// apart, each on one shaft reading the other, give the coupling's angles
// and offsets at its centre; the inverse gives the readings a wanted angle
// and offset would show. Every input and result is a numbered parameter so
// that groups can be set and tested with one mask. Scratch space, never
// stored.
class CBDialGaugeDoubleReversed : public CBObject, public CBDialGaugeBase {
    Q_OBJECT
public:
    static const int CLASS_ID = 330000;

    enum EDoubleReversedParameters : int {
        PARAMETER_M0 = 0x1,
        PARAMETER_M1 = 0x2,
        PARAMETER_M2 = 0x4,
        PARAMETER_M3 = 0x8,
        PARAMETER_S0 = 0x10,
        PARAMETER_S1 = 0x20,
        PARAMETER_S2 = 0x40,
        PARAMETER_S3 = 0x80,
        PARAMETER_SAG_FIRST = 0x100,
        PARAMETER_SAG_SECOND = 0x200,
        PARAMETER_D2 = 0x400,
        PARAMETER_D = 0x800,
        PARAMETER_VERTICAL_OFFSET = 0x1000,
        PARAMETER_HORIZONTAL_OFFSET = 0x2000,
        PARAMETER_VERTICAL_ANGLE = 0x4000,
        PARAMETER_HORIZONTAL_ANGLE = 0x8000,
    };
    static constexpr int PARAMETERS_ALL = 0xFFFF;
    static constexpr int PARAMETERS_READINGS = 0xFF;
    static constexpr int PARAMETERS_RESULTS = 0xF000;

    explicit CBDialGaugeDoubleReversed(QObject* parent = nullptr, const char* name = nullptr);
    ~CBDialGaugeDoubleReversed() override;

    int GetClassID() const override { return CLASS_ID; }
    virtual void SetMeasurementParameters(
        double sagFirst, double sagSecond, double d2, double d, double length);
    // Readings to results; false, and nothing changed, without the inputs.
    virtual bool Calculate();
    // Results to readings; false, and nothing changed, without the inputs.
    virtual bool Recalculate();

    bool Calculate(double sagFirst, double sagSecond, double d2, double d, double length);
    bool Recalculate(double sagFirst, double sagSecond, double d2, double d, double length);

    // Exactly one parameter bit; anything else gives the undefined value.
    double GetParameter(EDoubleReversedParameters parameter) const;
    void SetParameters(int mask, double value);
    // Every parameter of the mask defined (an empty mask passes).
    bool CheckParameters(int mask) const;

    void SetMR(const CBValue (&readings)[4]);
    void SetSR(const CBValue (&readings)[4]);
    void GetMR(CBValue (&readings)[4]) const;
    void GetSR(CBValue (&readings)[4]) const;

    double GetCouplingLength() const { return m_dLength; }

private:
    // The parameter behind a single bit, null for a reading or a bad bit.
    double* ScalarParameter(int bit);
    const double* ScalarParameter(int bit) const;

    CBValue m_aMR[4];
    CBValue m_aSR[4];
    double m_dSagFirst;
    double m_dSagSecond;
    double m_dD2;
    double m_dD;
    double m_dVerticalAngle;
    double m_dVerticalOffset;
    double m_dHorizontalAngle;
    double m_dHorizontalOffset;
    double m_dLength;
};
