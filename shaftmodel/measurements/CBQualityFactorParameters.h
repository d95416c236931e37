/*
 * Declares three nested holders for quality-factor parameters: a set of seven doubles, a group of
 * twelve such sets, and the full parameter object with seven [method][aspect] tables, 39 scalar
 * doubles and 8 integers. The tables are indexed by EQFGroup and EQFSubGroup and shaped by
 * SetGroupsAndSubGroupsNumber. The value set and group classes serve as record units inside the
 * parameter object's Serialize. All three pair a class id with a Serialize that both reads and
 * writes.
 */
#pragma once

#include <QString>

#include <vector>

class CBArchive;

// The seven values that score one aspect of one measuring method.
class CBQualityFactorParameterValues {
public:
    // Serialize fails when ReadObjectID does not find this id at the current position.
    static const int CLASS_ID = 370000;

    CBQualityFactorParameterValues();
    CBQualityFactorParameterValues(const CBQualityFactorParameterValues& other);
    explicit CBQualityFactorParameterValues(const CBQualityFactorParameterValues* other);
    virtual ~CBQualityFactorParameterValues();

    virtual int GetClassID() const { return CLASS_ID; }
    virtual bool Serialize(CBArchive& archive);

    CBQualityFactorParameterValues& operator=(const CBQualityFactorParameterValues& other);
    void Init();

    // These fields are written and read by Serialize in the order declared here.
    double m_dNormValue;
    double m_dImpact;
    double m_dExponent;
    double m_dLowerLimit;
    double m_dUpperLimit;
    double m_dDontExeedMe;
    double m_dThreshold;
};

// The aspects of one measuring method, as one record.
class CBQualityFactorParameterGroup {
public:
    static const int CLASS_ID = 371000;
    // Equal to QF_SUBGROUP_COUNT, so one group record holds one set per aspect.
    static const int NUMBER_OF_VALUES = 12;

    CBQualityFactorParameterGroup();
    CBQualityFactorParameterGroup(const CBQualityFactorParameterGroup& other);
    explicit CBQualityFactorParameterGroup(const CBQualityFactorParameterGroup* other);
    virtual ~CBQualityFactorParameterGroup();

    virtual int GetClassID() const { return CLASS_ID; }
    virtual bool Serialize(CBArchive& archive);

    CBQualityFactorParameterGroup& operator=(const CBQualityFactorParameterGroup& other);
    void Init();

    // Any index outside the record gives the spare set of initial values.
    CBQualityFactorParameterValues& GetValues(int aspect);

private:
    CBQualityFactorParameterValues m_aValues[NUMBER_OF_VALUES];
    // Target for out-of-range indices; Init resets it, while operator= and Serialize leave it
    // untouched.
    CBQualityFactorParameterValues m_Spare;
};

// The parameters of the quality factor of sensor sweeps: per method and
// aspect the scoring tables, the overall limits and level thresholds, the
// limits of the low-quality filter, the hint settings and the values of the
// automatic point taking. Built-in defaults, a parameter file, a record.
class CBQualityFactorParameters {
public:
    static const int CLASS_ID = 369000;

    // Rows of every table and indices into the group names; Init creates QF_GROUP_COUNT rows.
    enum EQFGroup : int {
        QF_GROUP_SWEEP = 0,
        QF_GROUP_MULTIPOINT = 1,
        QF_GROUP_STATIC = 2,
        QF_GROUP_COUNT = 3,
    };
    // Columns of every table; the order must match the sub-group name list used for file sections.
    enum EQFSubGroup : int {
        QF_ANGLE = 0,
        QF_TURNING_INVERSION = 1,
        QF_RMS_ACC = 2,
        QF_TURNING_VELOCITY = 3,
        QF_JERK = 4,
        QF_SD_POINT = 5,
        QF_DISTRUST_W = 6,
        QF_NUMBER_OF_POINTS = 7,
        QF_AVERAGING = 8,
        QF_SD_ELLIPSE = 9,
        QF_EQUAL_DISTRIBUTION = 10,
        QF_FILTER_EFFICIENCY = 11,
        QF_SUBGROUP_COUNT = 12,
    };
    // The [method][aspect] tables.
    enum ETable : int {
        // Every table except TABLE_THRESHOLD is read from the per-aspect file sections.
        TABLE_NORM_VALUE = 0,
        TABLE_IMPACT,
        TABLE_EXPONENT,
        TABLE_LOWER_LIMIT,
        TABLE_UPPER_LIMIT,
        TABLE_DONT_EXEED_ME,
        TABLE_THRESHOLD,
        TABLE_COUNT,
    };
    // The scalar numbers; the first 17 open the record in this order.
    enum EValue : int {
        VALUE_GREEN = 0,
        VALUE_BLUE,
        VALUE_YELLOW,
        VALUE_QF_LOWER_LIMIT,
        VALUE_QF_UPPER_LIMIT,
        VALUE_THRES_MP,
        VALUE_THRES_BACKTURN,
        VALUE_SWEEP_AVERAGING,
        VALUE_SWEEP_ANGLE,
        VALUE_ROTATION_SPEED,
        VALUE_DELTA_X1,
        VALUE_DELTA_X2,
        VALUE_ACCELERATION_X,
        VALUE_ACCELERATION_Y,
        VALUE_ACCELERATION_Z,
        VALUE_DELTA_ANGLE,
        VALUE_DISTRUST,
        // From this slot on, the numbers travel in the record's tail instead of its opening.
        VALUE_MP_AUTO_POINT_DELTA_X,
        VALUE_MP_AUTO_POINT_DELTA_X_GAIN,
        VALUE_MP_AUTO_POINT_DELTA_ANGLE,
        VALUE_MP_AUTO_POINT_ANGLE_TRIGGER,
        VALUE_PASS_DELTA_ANGLE,
        VALUE_PASS_STABILIZATION_ANGLE,
        VALUE_PASS_STABILIZATION_X,
        VALUE_PASS_AVERAGING,
        VALUE_PASS_ANGLE_CHANGE,
        VALUE_PASS_X_CHANGE,
        VALUE_PASS_STOP_NEEDLE_ANGLE,
        VALUE_PASS_STOP_AUTO_POINT_NEEDLE_ANGLE,
        VALUE_PASS_STOP_AUTO_POINT_DELTA_X,
        VALUE_PASS_STOP_AUTO_POINT_DELTA_X_GAIN,
        VALUE_PASS_STOP_AUTO_POINT_DELTA_ANGLE,
        VALUE_PASS_STOP_AUTO_POINT_ANGLE_TRIGGER,
        VALUE_CARDAN_DELTA_X,
        VALUE_CARDAN_DELTA_X_GAIN,
        VALUE_CARDAN_DELTA_ANGLE,
        VALUE_CARDAN_ANGLE_TRIGGER,
        VALUE_CARDAN180_ROTATION_ANGLE_MARGIN,
        VALUE_CARDAN180_INITIAL_ANGLE_MARGIN,
        VALUE_COUNT,
    };
    // Integer slots; all 8 travel in the record tail, where INT_POINTS_COUPLING_PLAY precedes
    // INT_POINTS_DISTRUST.
    enum EIntValue : int {
        INT_POINTS_DISTRUST = 0,
        INT_POINTS_COUPLING_PLAY,
        INT_POINTS_JERK,
        INT_MP_AUTO_POINT_STABILIZATION_TIME,
        INT_PASS_STABILIZATION_TIME,
        INT_PASS_MAX_NUMBER_OF_STABLE_POINTS,
        INT_PASS_STOP_AUTO_POINT_STABILIZATION_TIME,
        INT_CARDAN_STABILIZATION_TIME,
        INT_COUNT,
    };

    // Counts a record may carry: aspects past the twelve carry no values.
    static const int MAXIMUM_NUMBER_OF_SUBGROUPS = 64;

    CBQualityFactorParameters();
    CBQualityFactorParameters(const CBQualityFactorParameters& other);
    explicit CBQualityFactorParameters(const CBQualityFactorParameters* other);
    virtual ~CBQualityFactorParameters();

    virtual int GetClassID() const { return CLASS_ID; }
    virtual bool Serialize(CBArchive& archive);

    CBQualityFactorParameters& operator=(const CBQualityFactorParameters& other);

    void Init();
    void SetGroupsAndSubGroupsNumber(int groups, int subgroups);
    void FreeAllAllocatedTables();
    bool LoadIniFile(const QString& path);

    // The counts are set together with the table shapes by SetGroupsAndSubGroupsNumber and
    // CopyFrom.
    int GetNumberOfGroups() const { return m_iGroups; }
    int GetNumberOfSubGroups() const { return m_iSubGroups; }

    // Outside the tables: the initial value of the aspect's value set.
    double GetTableValue(ETable table, int group, int subgroup) const;
    void SetTableValue(ETable table, int group, int subgroup, double value);
    double GetNormValue(int g, int s) const { return GetTableValue(TABLE_NORM_VALUE, g, s); }
    double GetImpact(int g, int s) const { return GetTableValue(TABLE_IMPACT, g, s); }
    double GetExponent(int g, int s) const { return GetTableValue(TABLE_EXPONENT, g, s); }
    double GetLowerLimit(int g, int s) const { return GetTableValue(TABLE_LOWER_LIMIT, g, s); }
    double GetUpperLimit(int g, int s) const { return GetTableValue(TABLE_UPPER_LIMIT, g, s); }
    double GetDontExeedMe(int g, int s) const { return GetTableValue(TABLE_DONT_EXEED_ME, g, s); }
    double GetThreshold(int g, int s) const { return GetTableValue(TABLE_THRESHOLD, g, s); }

    // These accessors index the arrays directly, so which must lie below VALUE_COUNT or INT_COUNT.
    double GetValue(EValue which) const { return m_aValues[which]; }
    void SetValue(EValue which, double value) { m_aValues[which] = value; }
    int GetIntValue(EIntValue which) const { return m_aIntValues[which]; }
    void SetIntValue(EIntValue which, int value) { m_aIntValues[which] = value; }

    const QString& GetDate() const { return m_strDate; }
    void SetDate(const QString& date) { m_strDate = date; }
    const QString& GetVersion() const { return m_strVersion; }
    void SetVersion(const QString& version) { m_strVersion = version; }

    bool operator==(const CBQualityFactorParameters& other) const;
    bool operator!=(const CBQualityFactorParameters& other) const { return !(*this == other); }

    // Static, bounds-checked names from which LoadIniFile builds its section and key names.
    static QString GetGroupName(int group);
    static QString GetSubGroupName(int subgroup);

private:
    void CopyFrom(const CBQualityFactorParameters& other);
    void TransferTail(CBArchive& archive);

    // Row count and row length of the tables, updated with the table shapes.
    int m_iGroups;
    int m_iSubGroups;
    double m_aValues[VALUE_COUNT];
    int m_aIntValues[INT_COUNT];
    QString m_strDate;
    QString m_strVersion;
    // Indexed [ETable][group][subgroup]; every table is given the same shape.
    std::vector<std::vector<double>> m_aTables[TABLE_COUNT];
};
