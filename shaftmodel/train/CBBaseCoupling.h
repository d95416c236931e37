#pragma once

#include "basemodel/CBValue.h"
#include "basemodel/SCouplingResult.h"

#include <QList>
#include <QString>

class CBArchive;
class CBBaseMeasurement;
class CBObject;

// Which coupling result is asked for.
enum EResultType : int {
    RESULT_MEASURED = 1,
    RESULT_TARGET = 2,
    RESULT_MEASURED_TO_TARGET = 3,
    RESULT_SIMULATION = 4,
    RESULT_MEASURED_WITH_SIMULATION = 5,
    RESULT_TARGET_WITH_SIMULATION = 6,
    RESULT_MEASURED_TO_TARGET_WITH_SIMULATION = 7,
};

// The values of one coupling result: type, format, dimensions and, per
// direction, the stored angle (radians) and offset (millimetres at the
// coupling centre). Converts that pair into the two values of a format and
// back, checks the dimensions a format needs, formats the values for display
// and validates entries. Not a QObject: couplings, targets and tolerances
// carry it as their second base and override its virtual operations.
class CBBaseCoupling {
public:
    static const int CLASS_ID = 301000;

    enum ECouplingType : int {
        CT_SHORT_FLEX = 0,
        CT_SINGLE_PLAIN = 1,
        CT_CARDAN = 2,
        CT_SPACER = 3,
    };

    enum ECouplingFormat : int {
        CF_ANGLE = 0,
        CF_GAP = 1,
        CF_ANGLE_OFFSET = 2,
        CF_GAP_OFFSET = 3,
        CF_OFFSET_LEFT_OFFSET_RIGHT = 4,
        CF_GAP_LEFT_GAP_RIGHT = 5,
        CF_ANGLE_LEFT_ANGLE_RIGHT = 6,
        CF_GAP_OFFSET_LEFT = 7,
        CF_GAP_OFFSET_RIGHT = 8,
        CF_ANGLE_OFFSET_LEFT = 9,
        CF_ANGLE_OFFSET_RIGHT = 10,
    };

    enum EResolution : int {
        RES_STANDARD = 0,
        RES_HIGH = 1,
    };

    CBBaseCoupling();
    explicit CBBaseCoupling(const CBBaseCoupling* source);
    CBBaseCoupling(const CBBaseCoupling&) = delete;
    virtual ~CBBaseCoupling();

    virtual CBBaseCoupling& operator=(const CBBaseCoupling& other);
    virtual int GetClassID() const;

    // Type and format
    virtual ECouplingType GetCouplingType() const;
    virtual void SetCouplingType(ECouplingType type);

    // Values of one direction in the current format (radians, millimetres).
    virtual bool GetFirstValue(double& value, EDirection direction, int selector);
    virtual bool GetSecondValue(double& value, EDirection direction, int selector);
    // The values of the current format for a given pair, without checks.
    virtual bool GetFirstValue(double& value, double angle, double offset);
    virtual bool GetSecondValue(double& value, double angle, double offset);
    // Lengths in the display unit (millimetres or mils), angles in
    // milliradians; SetValuesInCurrentUnits takes degrees while coupling
    // angles are shown in degrees.
    virtual bool SetValues(double first, double second, EDirection direction);
    virtual bool SetValuesInCurrentUnits(double first, double second, EDirection direction);

    virtual QString GetFirstValueName() const;
    virtual QString GetSecondValueName() const;
    virtual QString GetFirstValueUnitName() const;
    virtual QString GetSecondValueUnitName() const;

    virtual bool SetCouplingFormat(ECouplingFormat format);
    virtual ECouplingFormat GetCouplingFormat() const;
    virtual QString GetCouplingFormatName() const;
    virtual void PropagateError(long kind, long messageID, const QString& method, const QString& text);
    virtual double GetCouplingDiameter() const;
    virtual bool Check();
    virtual void SetDiameter(double value, const QString& text);
    virtual void SetAngleAndOffset(CBBaseMeasurement& measurement);
    virtual bool GetAngle(double& angle, EDirection direction, int selector);
    virtual bool GetOffset(double& offset, EDirection direction, int selector);
    virtual CBValue& GetCouplingLength();
    virtual void SetCouplingLength(double value, const QString& text);
    virtual CBValue& GetDiameter();
    virtual void ResetValues();

    // Result read-outs of one direction; the type is for the coupling's own.
    virtual bool GetResultInCurrentUnits(EDirection direction, QString& first, QString& second,
        bool& firstNotNegative, bool& secondNotNegative, EResultType type);
    virtual bool GetResultValues(EDirection direction, double& first, double& second, EResultType type);
    virtual bool GetResultInCurrentUnits(EDirection direction, QString& firstText, QString& secondText,
        double& first, double& second, EResultType type);
    virtual bool GetResultInCurrentUnits(
        EDirection direction, QString& first, QString& second, EResultType type);

    virtual EResolution GetResolution() const;
    virtual bool Serialize(CBArchive& archive);
    // The owner's stricter length check; the value set accepts every length.
    virtual bool ValidateLength(void* value, QString& message);
    virtual double GetCouplingLeftDiameter() const;
    virtual void SetLeftDiameter(double value, const QString& text);
    virtual CBValue& GetLeftDiameter();
    // Passes the dimension values' change signals to the owner's.
    virtual void ConnectBaseCouplingProperties(CBObject* owner);
    virtual void EmitChangedSignal();

    // The defaults of a new set again.
    void Init();

    const CBValue& GetDiameter() const { return m_Diameter; }
    const CBValue& GetLeftDiameter() const { return m_LeftDiameter; }
    const CBValue& GetCouplingLength() const { return m_Length; }

    void SetAngle(double radians, EDirection direction);
    void SetOffset(double millimetres, EDirection direction);

    long GetLastPropagatedError(bool clear);
    void SetLastPropagatedError(long messageID);
    void SetResolution(EResolution resolution);

    static const QList<ECouplingType>& GetAvailableTypes();
    static const QList<ECouplingFormat>& GetAvailableFormats(ECouplingType type);
    static QString GetCouplingTypeName(ECouplingType type);
    static QString GetCouplingFormatName(ECouplingFormat format);

    // The conversions of the format table; diameter is the one the value
    // uses (the left diameter for the first value of formats 5 and 7).
    static bool GetFirstValue(
        double& value, ECouplingFormat format, double angle, double diameter, double offset, double length);
    static bool GetSecondValue(
        double& value, ECouplingFormat format, double angle, double diameter, double offset, double length);

    // An offset measured at the sensor moved to the coupling centre.
    static double CalculateMeasuredOffsetToCoupling(
        double offset, double angle, double distance, double length, ECouplingType type);

    // Display units and texts
    bool IsFirstValueUnitAngle() const;
    bool IsSecondValueUniAngle() const;
    static bool IsDegreesUnitsForAngleFormatInUse();
    void FormatResultUnitValues(double first, double second, double& firstOut, double& secondOut) const;
    void FormatResultUnitPrecision(
        double first, double second, QString& firstText, QString& secondText) const;
    void FormatResultStrings(double first, double second, QString& firstText, QString& secondText) const;

    // Entry validators; value points at a double in the display unit, context
    // at the value set.
    static bool ValidateDiameter(void* value, void* context, QString& message);
    static bool ValidateLength(void* value, void* context, QString& message);
    static bool ValidateFirstValue(void* value, void* context, QString& message);
    static bool ValidateSecondValue(void* value, void* context, QString& message);

protected:
    // Takes the set's last propagated error and removes its history entry.
    void ConsumePropagatedError();
    // The stored value objects of a direction (0 or 1).
    CBValue& GetAngleValue(EDirection direction) { return m_aAngle[direction == DIRECTION_Y ? 1 : 0]; }
    CBValue& GetOffsetValue(EDirection direction) { return m_aOffset[direction == DIRECTION_Y ? 1 : 0]; }

private:
    bool StoreValues(double first, double second, EDirection direction, bool degreesInput);
    void CopyFrom(const CBBaseCoupling& source);

    CBValue m_Diameter;
    CBValue m_Length;
    CBValue m_aAngle[2];
    CBValue m_aOffset[2];
    CBValue m_LeftDiameter;
    ECouplingType m_eCouplingType;
    ECouplingFormat m_eCouplingFormat;
    long m_lLastPropagatedError;
    EResolution m_eResolution;
};
