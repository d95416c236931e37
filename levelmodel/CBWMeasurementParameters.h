#pragma once

#include "basemodel/CBObject.h"
#include "basemodel/CBValue.h"
#include "levelmodel/CBWExtend.h"
#include "levelmodel/CBWGrid.h"
#include "levelmodel/CBWMeasurement.h"

class CBArchive;

// The measurement settings of a levelling work: automatic routing and its
// two directions, readings per point, automatic offset, extension tubes,
// averaging time and the kind of reading to take. The route directions are
// kept consistent with the grid type of the work's current grid.
class CBWMeasurementParameters : public CBObject {
    Q_OBJECT
public:
    // Route directions: 0 to 7 for rectangular grids, 8 to 13 for circular
    // grids, 0, 1 and 14 for single lines.
    enum ERouteMode : int {
        ROUTE_MODE_0 = 0,
        ROUTE_MODE_1 = 1,
        ROUTE_MODE_2 = 2,
        ROUTE_MODE_3 = 3,
        ROUTE_MODE_4 = 4,
        ROUTE_MODE_5 = 5,
        ROUTE_MODE_6 = 6,
        ROUTE_MODE_7 = 7,
        ROUTE_MODE_8 = 8,
        ROUTE_MODE_9 = 9,
        ROUTE_MODE_10 = 10,
        ROUTE_MODE_11 = 11,
        ROUTE_MODE_12 = 12,
        ROUTE_MODE_13 = 13,
        ROUTE_MODE_14 = 14,
    };

    static const int CLASS_ID = 903000;
    static const int MEASUREMENTS_PER_POINT_LIMIT_DEFAULT = 20;

    explicit CBWMeasurementParameters(CBObject* parent = nullptr, const char* name = nullptr);
    // The source must not be null.
    explicit CBWMeasurementParameters(
        const CBWMeasurementParameters* source, CBObject* parent = nullptr, const char* name = nullptr);
    ~CBWMeasurementParameters() override;

    int GetClassID() const override;
    void SetState(int bits, bool recursive) override;
    void ClearState(bool recursive) override;
    bool Serialize(CBArchive& archive) override;
    void ClearError(bool recursive) override;

    // Grid type and template flag stay the target's.
    CBWMeasurementParameters& operator=(const CBWMeasurementParameters& other);

    void RestoreDefaults();
    // Brings the route directions into the range of the grid type.
    void AdjustAutoRouting();

    bool IsAutoRoutingEnabled() const { return m_bAutoRoutingEnabled; }
    void SetAutoRoutingEnabled(bool enabled);
    ERouteMode GetPrimaryMove() const { return m_ePrimaryMove; }
    void SetPrimaryMove(ERouteMode move);
    ERouteMode GetSecondaryMove() const { return m_eSecondaryMove; }
    void SetSecondaryMove(ERouteMode move);
    int GetMeasurementsPerPoint() const { return m_iMeasurementsPerPoint; }
    // 1 up to the limit; above it an error is recorded.
    bool SetMeasurementsPerPoint(int count);
    int GetMeasurementSample() const { return m_iMeasurementSample; }
    void SetMeasurementSample(int sample);
    bool IsAutoOffsetEnabled() const { return m_bAutoOffsetEnabled; }
    void SetAutoOffsetEnabled(bool enabled);
    const CBValue& GetAutoOffset() const { return m_AutoOffset; }
    void SetAutoOffset(const CBValue& offset);
    bool IsExtendByTubeEnabled() const { return m_bExtendByTubeEnabled; }
    void SetExtendByTubeEnabled(bool enabled);
    const CBWExtend& GetExtendByTubeList() const { return m_ExtendByTubeList; }
    void SetExtendByTubeList(const CBWExtend& tubes);
    bool IsManualExtendEnabled() const { return m_bManualExtendEnabled; }
    void EnableManualExtend(bool enabled);
    double GetAveragingTime() const { return m_dAveragingTime; }
    void SetAveragingTime(double seconds);
    CBWGrid::EGridType GetGridType() const { return m_eGridType; }
    void SetGridType(CBWGrid::EGridType type);
    // Set while the work stores itself as a template, which then carries
    // neither tubes nor automatic offset.
    bool IsTemplate() const { return m_bTemplate; }
    void SetTemplate(bool isTemplate) { m_bTemplate = isTemplate; }
    bool IsMultipleZeroEnabled() const { return m_bMultipleZeroEnabled; }
    void SetMultipleZeroEnabled(bool enabled);
    CBWMeasurement::EMeasurementType GetMeasurementType() const { return m_eMeasurementType; }
    void SetMeasurementType(CBWMeasurement::EMeasurementType type);

    // Long business setting 11, 20 when it is not answered.
    static int GetMeasurementsPerPointLimit();
    static const CBWExtend& GetDefaultExtendByTubeList();
    static ERouteMode GetDefaultPrimaryMove(CBWGrid::EGridType type);
    static ERouteMode GetDefaultSecondaryMove(CBWGrid::EGridType type);

    static const double s_dOffsetInMM;
    static const double s_dOffsetInInches;

private:
    void Init();
    void CopyFields(const CBWMeasurementParameters& other);

    static int s_iInstances;
    static CBWExtend* s_pDefaultExtendList;

    bool m_bAutoRoutingEnabled;
    ERouteMode m_ePrimaryMove;
    ERouteMode m_eSecondaryMove;
    int m_iMeasurementsPerPoint;
    int m_iMeasurementSample;
    bool m_bAutoOffsetEnabled;
    CBValue m_AutoOffset;
    bool m_bExtendByTubeEnabled;
    CBWExtend m_ExtendByTubeList;
    bool m_bManualExtendEnabled;
    double m_dAveragingTime;
    CBWGrid::EGridType m_eGridType;
    bool m_bTemplate;
    bool m_bMultipleZeroEnabled;
    CBWMeasurement::EMeasurementType m_eMeasurementType;
};
