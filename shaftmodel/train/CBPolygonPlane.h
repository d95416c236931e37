#pragma once

#include "basemodel/CBErrorHandler.h"
#include "basemodel/SCouplingResult.h"

// One plane of a machine line of the alignment polygon: the start plane, a
// plane per fixation or the end plane, with its position along the train
// (X) and the shaft's deviation from the reference line (Y) per direction.
class CBPolygonPlane : public CBErrorHandler {
public:
    enum EPlaneType : int {
        PLANE_TYPE_UNDEFINED = 0,
        PLANE_TYPE_FIRST = 1,
        PLANE_TYPE_LAST = 2,
        PLANE_TYPE_FOOT = 3,
        PLANE_TYPE_BEARING = 4,
        PLANE_TYPE_FLANGE = 5,
        PLANE_TYPE_START = 6,
        PLANE_TYPE_END = 7,
    };

    CBPolygonPlane();
    ~CBPolygonPlane() override;

    const char* ClassName() const override { return "CBPolygonPlane"; }

    void Init();

    EPlaneType GetPlaneType() const { return m_ePlaneType; }
    void SetPlaneType(EPlaneType type) { m_ePlaneType = type; }
    double GetX(EDirection direction) const { return m_aX[Index(direction)]; }
    void SetX(double x, EDirection direction) { m_aX[Index(direction)] = x; }
    double GetY(EDirection direction) const { return m_aY[Index(direction)]; }
    void SetY(double y, EDirection direction) { m_aY[Index(direction)] = y; }
    bool GetFixed() const { return m_bFixed; }
    void SetFixed(bool fixed) { m_bFixed = fixed; }
    double GetVSupportBack() const { return m_dVSupportBack; }
    void SetVSupportBack(double value) { m_dVSupportBack = value; }
    double GetVSupportFront() const { return m_dVSupportFront; }
    void SetVSupportFront(double value) { m_dVSupportFront = value; }

    // The values at the two faces of a V-support from the sines and cosines
    // of their angles.
    void FillInVSupport(double sineFront, double cosineFront, double sineBack, double cosineBack);
    void PlaneOutput() const;

private:
    static int Index(EDirection direction) { return direction == DIRECTION_X ? 0 : 1; }

    double m_aX[2];
    double m_aY[2];
    EPlaneType m_ePlaneType = PLANE_TYPE_UNDEFINED;
    bool m_bFixed = false;
    double m_dVSupportBack = 0.0;
    double m_dVSupportFront = 0.0;
};
