#pragma once

#include "basemodel/CBBasePoint.h"
#include "basemodel/CBErrorHandler.h"
#include "basemodel/SCouplingResult.h"
#include "compat/Q3PtrList.h"
#include "shaftmodel/train/CBPolygonPlane.h"

#include <QObject>

class CBMachine;

// One line of the alignment polygon: the line of a machine, with its planes,
// or of a coupling, with its result; per direction an offset and an angle
// (a slope) and a length in millimetres.
class CBPolygonLine : public QObject, public CBErrorHandler {
    Q_OBJECT
public:
    static const int MSG_NO_PLANE = 338000;
    static const int MSG_MISSING = 338001;
    static const double MACHINE_LENGTH;
    static const double FIRST_LAST_PLANE_DISTANCE;

    enum ELineType : int {
        LINE_TYPE_MACHINE = 0,
        LINE_TYPE_COUPLING = 1,
    };

    // The extent of planes: largest and smallest X and Y per direction.
    struct SMaxMinValues {
        double dMaxX0;
        double dMinX0;
        double dMaxY0;
        double dMinY0;
        double dMaxX1;
        double dMinX1;
        double dMaxY1;
        double dMinY1;
    };

    CBPolygonLine();
    ~CBPolygonLine() override;

    const char* ClassName() const override { return "CBPolygonLine"; }

    // Leaves the V-support angles as they are.
    void Init();

    double GetLineLength() const { return m_dLength; }
    void SetLineLength(double length) { m_dLength = length; }
    double GetAngle(EDirection direction) const { return m_aAngle[Index(direction)]; }
    void SetAngle(double angle, EDirection direction) { m_aAngle[Index(direction)] = angle; }
    double GetOffset(EDirection direction) const { return m_aOffset[Index(direction)]; }
    void SetOffset(double offset, EDirection direction) { m_aOffset[Index(direction)] = offset; }
    void SetResult(EDirection direction, const SCouplingResult& result);
    void SetResult(const SCouplingResult& side, const SCouplingResult& top);
    ELineType GetLineType() const { return m_eLineType; }
    void SetLineType(ELineType type) { m_eLineType = type; }

    CBPolygonPlane* AddPolygonPlane(bool atEnd);
    long GetNumberOfPlanes() const { return long(m_Planes.count()); }
    // Null outside the list.
    CBPolygonPlane* GetPlaneAt(long index) const;
    void ClearAllPlanes();
    // Deletes the planes from first to the end.
    void ClearAllPlanes(long first);

    // Places the machine's planes along the line from the start points and
    // writes the line's end points; length and angles are set before.
    bool GeneratePlanes(CBMachine& machine, const CBBasePoint& sideStart, const CBBasePoint& topStart,
        bool first, bool last, CBBasePoint& sideEnd, CBBasePoint& topEnd, bool vSupport, double frontAngle,
        double backAngle, bool onlyFixed);
    // The point at a distance along a line of the angle, from its start.
    static CBBasePoint CalculatePlane(double distance, double angle, double factor);
    void GetMaxMinXYValues(SMaxMinValues& values) const;

    bool GetVSupport() const { return m_bVSupport; }
    double GetVSupportAngleFront() const { return m_dVSupportAngleFront; }
    double GetVSupportAngleBack() const { return m_dVSupportAngleBack; }

    void PolygonLineOutput() const;

private:
    static int Index(EDirection direction) { return direction == DIRECTION_X ? 0 : 1; }
    bool FailPlanes(bool withError);

    double m_aOffset[2];
    double m_aAngle[2];
    double m_dLength = 0.0;
    Q3PtrList<CBPolygonPlane> m_Planes;
    ELineType m_eLineType = LINE_TYPE_MACHINE;
    bool m_bVSupport = false;
    double m_dVSupportAngleFront = 0.0;
    double m_dVSupportAngleBack = 0.0;
};
