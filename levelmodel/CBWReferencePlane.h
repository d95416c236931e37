#pragma once

#include "basemodel/CBObject.h"
#include "basemodel/SCouplingResult.h"
#include "compat/Q3PtrList.h"
#include "levelmodel/CBWResultsParameters.h"

class CBArchive;
class CBWGrid;
class CBWPoint;

// The reference of a grid's results: the plane z = a·L + b·W + c over the
// point positions (length L, width W, millimetres), fitted by least squares
// through the measured points and through up to three fixed points. Points
// whose positions lie on one line get a line along it, kept as a plane
// without slope across it. Single lines are fitted in x and in y, every
// other grid in y. Nothing of the fit is stored; it is made anew when the
// grid has changed.
class CBWReferencePlane : public CBObject {
    Q_OBJECT
public:
    enum EFixations : int {
        FIXATIONS_FIXED_ONLY = 0,
        FIXATIONS_ALL = 1,
    };

    // The kind of a two-point line.
    enum EOrientation : int {
        ORIENTATION_WIDTH_OVER_LENGTH = 0, // positions: W = s·L + i
        ORIENTATION_VALUE_OVER_LENGTH = 1, // h = s·L + i
        ORIENTATION_VALUE_OVER_WIDTH = 2, // h = s·W + i
        ORIENTATION_LENGTH_OVER_WIDTH = 3, // positions: L = s·W + i
    };

    static const int CLASS_ID = 918000;
    // Points and values this close (millimetres) count as on a line, and
    // coordinates this close as equal.
    static const double dLimesUp;
    // Whether y values include the points' offsets.
    static bool s_bIncludeOffset;

    explicit CBWReferencePlane(CBObject* parent = nullptr, const char* name = nullptr);
    // The grid is taken without listening to it.
    explicit CBWReferencePlane(
        const CBWReferencePlane* source, CBObject* parent = nullptr, const char* name = nullptr);
    ~CBWReferencePlane() override;

    int GetClassID() const override;
    void SetState(int bits, bool recursive) override;
    void ClearState(bool recursive) override;
    // The record's head only.
    bool Serialize(CBArchive& archive) override;
    void ClearError(bool recursive) override;
    long GetRecursiveError(bool clear) override;

    CBWReferencePlane& operator=(const CBWReferencePlane& other);

    CBWGrid* GetGrid() const { return m_pGrid; }
    void SetGrid(CBWGrid* grid);
    static void SetIncludeOffsetFlag(bool include);

    // The reference value at the point's position, fitted first when the
    // grid or the result type changed; -999.666 without a grid.
    double GetResultAt(const CBWPoint& point, CBWResultsParameters::EResultType type, EDirection direction);

    void CalculatePlane();
    void FillWithPoints(EFixations fixations);
    // -1 without a grid, else the fixed points with a value, 4 for more
    // than three.
    int CheckCase() const;
    int GetFixedMeasuredPointsCount() const;
    unsigned int FindFixedMeasuredPointIndex(unsigned int start);
    unsigned int FindMeasuredNotFixedPointIndex(unsigned int start);
    EOrientation CheckOrientation();
    void CalculateLine(const CBWPoint* p1, const CBWPoint* p2, EOrientation orientation);
    bool CheckCollinearity(const double& s, const double& i, EOrientation orientation);

    void ZeroFixedPoints(EFixations fixations);
    void OneFixedPoint();
    void TwoFixedPoints(const CBWPoint* p1, const CBWPoint* p2);
    void ThreeFixedPoints();
    void SolveForZeroFixed();
    void SolveForOneFixed();
    void SolveForTwoFixed(double L1, double W1, double h1, double L2, double W2, double h2);
    void SolveForThreeFixed(const CBWPoint* p1, const CBWPoint* p2, const CBWPoint* p3);
    void LineZeroFixedPoints(EOrientation orientation);
    void LineOneFixedPoint();

    // Plane a, b, c and line s, i of a direction.
    double GetPlaneCoefficient(EDirection direction, int index) const { return m_adPlane[direction][index]; }
    double GetLineCoefficient(EDirection direction, int index) const { return m_adLine[direction][index]; }
    // The points of the last fit.
    const Q3PtrList<CBWPoint>& GetFitList() const { return m_FitList; }

public slots:
    void slotOnGridModified();
    void slotOnGridDestroyed();

private:
    void Init();
    // The point's value in the current direction, -999.666 when undefined.
    double GetValue(const CBWPoint& point) const;
    double GetValue(const CBWPoint& point, EDirection direction) const;
    void SetPlane(double a, double b, double c);
    void ZeroPlanes();
    // The current direction's line as a plane along length or width.
    void PlaneFromLine(bool alongWidth);
    // The n-th fixed point of the fit list; null when there are fewer.
    CBWPoint* FixedPointOfFit(int n);
    // True, with an error recorded and both planes zero, when the fit list
    // holds fewer points than needed.
    bool TooFewPoints(unsigned int needed, const char* where);

    CBWGrid* m_pGrid;
    // Indexed by direction: 0 x, 1 y.
    double m_adPlane[2][3];
    double m_adLine[2][2];
    EDirection m_eDirection;
    bool m_abValid[2];
    Q3PtrList<CBWPoint> m_FitList; // not owned
    bool m_bStale;
    CBWResultsParameters::EResultType m_eResultType;
};
