#pragma once

#include "basemodel/CBObject.h"

class CBArchive;

// An x/y result in millimetres; each coordinate may be undefined
// (-999.666) on its own, and the arithmetic keeps it undefined.
class CBWResultXy : public CBObject {
    Q_OBJECT
public:
    static const int CLASS_ID = 800014;
    // Both coordinates undefined; points reset their results from it.
    static const CBWResultXy UNDEFINED;

    explicit CBWResultXy(QObject* parent = nullptr, const char* name = nullptr);
    explicit CBWResultXy(const CBWResultXy* other);
    CBWResultXy(const CBWResultXy& other);
    CBWResultXy(double x, double y);
    ~CBWResultXy() override;

    int GetClassID() const override;
    bool Serialize(CBArchive& archive) override;
    virtual CBWResultXy* Clone() const;

    void Init();

    double GetX() const { return m_dX; }
    double GetY() const { return m_dY; }
    void SetX(double x);
    void SetY(double y);

    // Announces the change even when the pair was equal.
    CBWResultXy& operator=(const CBWResultXy& other);
    // Exact comparison; two undefined coordinates are equal.
    bool operator==(const CBWResultXy& other) const;

    bool IsDefined() const;
    void SetUndefined();
    double GetVectorLength() const;

    CBWResultXy& operator+=(const CBWResultXy& other);
    CBWResultXy& operator-=(const CBWResultXy& other);
    CBWResultXy operator+(const CBWResultXy& other) const;
    CBWResultXy operator-(const CBWResultXy& other) const;
    const CBWResultXy& operator+() const;
    CBWResultXy operator-() const;
    // A divisor of 0 leaves both coordinates undefined.
    CBWResultXy& operator/=(double divisor);
    CBWResultXy operator/(double divisor) const;

    // Turns the pair by the angle in degrees; with yOnly only y is scaled by
    // the angle's cosine.
    void RotateByAngle(double angle, bool yOnly);

private:
    double m_dX;
    double m_dY;
};
