/*
 * Declares the coordinate pair behind the point types, with a class number and arithmetic that
 * changes the point in place.
 */
#pragma once

// A plain pair of coordinates, undefined (-999.666) until set.
class CBBasePoint {
public:
    static const int CLASS_ID = 348000;

    CBBasePoint();
    explicit CBBasePoint(const CBBasePoint* source);
    CBBasePoint(const CBBasePoint& other);
    CBBasePoint(double x, double y);
    virtual ~CBBasePoint();

    // Virtual, so derived point types can report their own class number.
    virtual int GetClassID() const { return CLASS_ID; }

    CBBasePoint& operator=(const CBBasePoint& other);
    void SetX(double x) { m_dX = x; }
    double GetX() const { return m_dX; }
    void SetY(double y) { m_dY = y; }
    double GetY() const { return m_dY; }
    // Sets both coordinates at once, as in p(1.0, 2.0).
    void operator()(double x, double y);

    bool operator==(const CBBasePoint& other) const;
    bool operator!=(const CBBasePoint& other) const;

    // These change the point itself. An undefined coordinate stays undefined.
    CBBasePoint& operator/(double divisor);
    CBBasePoint& operator*(double factor);
    CBBasePoint& operator+=(const CBBasePoint& other);
    CBBasePoint& operator-=(const CBBasePoint& other);

private:
    double m_dX;
    double m_dY;
};
