#pragma once

#include "basemodel/CBBasePoint.h"
#include "basemodel/CBErrorHandler.h"
#include "basemodel/SCouplingResult.h"
#include "compat/Q3PtrList.h"
#include "compat/Q3ValueVector.h"
#include "shaftmodel/train/CBBaseCoupling.h"
#include "shaftmodel/train/CBPolygonLine.h"

#include <QMap>
#include <QObject>

class CBMachine;
class CBTrain;

// The alignment polygon of a train: a chain of lines, one per element, built
// from the coupling results in both directions and then expressed relative
// to a reference line (the static machine, the fixed fixations or a fit
// through all fixations). The planes of the machine lines give the feet
// corrections: minus their Y. A generation keeps its lines until the next.
class CBPolygon : public QObject, public CBErrorHandler {
    Q_OBJECT
public:
    static const long ALL_LINES = -1;
    static const int MSG_NO_ELEMENT = 336001;
    static const int MSG_NO_LINE = 336002;

    // The working record of one generation.
    struct SRecalculateData {
        CBBasePoint sideEnd;
        CBBasePoint topEnd;
        SCouplingResult sideResult;
        SCouplingResult topResult;
        double dSideAngle;
        double dTopAngle;
        long lCouplingType;
        double dCouplingLength;
        long lStaticMachineIndex;
        long lCardanCount;
        bool bCardanPass;
        double dSideCardanOffset;
        double dTopCardanOffset;
        long lFixedCount;
        long lMachinesWithFixed;
        long lMachinesWithSeveralFixed;
        long lLastMachineWithSeveralFixed;
        long lSinglePlaneCount;
        long lSinglePlaneAfterStatic;
        EResultType eResultType;
    };

    explicit CBPolygon(CBTrain& train);
    ~CBPolygon() override;

    const char* ClassName() const override { return "CBPolygon"; }

    void Init() { }

    bool GeneratePolygon(EResultType type);
    long GetNumberOfLines() const { return long(m_Lines.count()); }
    // Null outside the list.
    CBPolygonLine* GetLineAt(long index) const;
    CBPolygonLine* AddPolygonLine(bool atEnd);
    void ClearAllLines();
    // Deletes the lines from first to the end.
    void ClearLines(long first);
    bool InitRecalculateData(SRecalculateData& data, EResultType type);
    bool CheckLine(long index, SRecalculateData& data);
    bool RecalculateLine(EResultType type, long index, SRecalculateData& data);
    // The start point of the next machine line in one direction.
    CBBasePoint CalculatePlane(SRecalculateData& data, EDirection direction);
    double GetMachineLineLength(CBMachine& machine, bool first, bool last, long index);
    // ALL_LINES for both bounds covers every line.
    CBPolygonLine::SMaxMinValues GetMaxMinXYValues(long first, long last) const;
    bool GetLastPlainCoordinates(CBPolygonLine* line, CBBasePoint& side, CBBasePoint& top);
    void PolygonOutput() const;

    bool IsCardanOffsetInUse() const { return m_bCardanOffsetInUse; }
    long GetStaticMachineIndex() const { return m_lStaticMachineIndex; }
    long GetNumberOfFixedFeet() const { return m_lNumberOfFixedFeet; }
    bool AreSinglePlaneCouplingsOnOneSideOfStationaryMachine() const { return m_bSinglePlaneOnOneSide; }

    // The reference line, V-supports, line angles and cardan offsets.
    void AdjustToFixedFixations(long staticIndex);
    void TransformResults(
        long pointIndex, const Q3ValueVector<double>& side, const Q3ValueVector<double>& top);
    void RecalculateToReferenceLine(
        double sideSlope, double sideIntercept, double topSlope, double topIntercept);
    void UpdateLineAngles();
    void UpdateVSupport();
    void CalculateSinglePlanePositions(int staticIndex, SRecalculateData& data);
    void CalculateCardanOffsets(int staticIndex);
    void CalculateCardanOffsetsIncreasing(int first, int last);
    void CalculateCardanOffsetsDecreasing(int first, int last);
    bool IsCardanOffsetApplied(int index) const;

private:
    bool RecalculateAllLines(EResultType type, SRecalculateData& data);
    void CountFixedFixations(CBMachine& machine, long position, SRecalculateData& data);
    void CardanOffsetAt(int cardan, int machine, bool increasing, double& previousSide, double& previousTop);

    Q3PtrList<CBPolygonLine> m_Lines;
    CBTrain& m_Train;
    QMap<int, double> m_SideCardanOffsets;
    QMap<int, double> m_TopCardanOffsets;
    QMap<int, int> m_CardanOffsetApplied;
    bool m_bCardanOffsetInUse = false;
    long m_lStaticMachineIndex = -1;
    long m_lNumberOfFixedFeet = 0;
    bool m_bSinglePlaneOnOneSide = false;
};
