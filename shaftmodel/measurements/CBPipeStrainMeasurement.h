#pragma once

#include "basemodel/CBObject.h"
#include "basemodel/SCouplingResult.h"
#include "shaftmodel/measurements/CBBrixelMeasurement.h"
#include "shaftmodel/measurements/CBPtrList.h"

#include <QDateTime>
#include <QString>

class CBArchive;
class CBCoupling;

// A pipe-strain check: the same coupling measured twice with the Brixel
// sensor, in two states of the machine's pipework, and how much the
// coupling's two result values changed between them in each direction. The
// two measurements are members, not children: their own changes do not reach
// the check, whose operations announce themselves.
class CBPipeStrainMeasurement : public CBObject {
    Q_OBJECT
public:
    static const int CLASS_ID = 373000;

    explicit CBPipeStrainMeasurement(CBObject* parent = nullptr, const char* name = nullptr);
    CBPipeStrainMeasurement(const CBPipeStrainMeasurement* other, CBObject* parent, const char* name);
    CBPipeStrainMeasurement(const CBPipeStrainMeasurement&) = delete;

    int GetClassID() const override { return CLASS_ID; }
    bool Serialize(CBArchive& archive) override;

    CBPipeStrainMeasurement& operator=(const CBPipeStrainMeasurement& other);

    void SetFirstMeasurement(CBBrixelMeasurement& measurement);
    void SetSecondMeasurement(CBBrixelMeasurement& measurement);
    void SetMeasurements(CBBrixelMeasurement& first, CBBrixelMeasurement& second);
    CBBrixelMeasurement& GetFirstMeasurement() { return m_FirstMeasurement; }
    const CBBrixelMeasurement& GetFirstMeasurement() const { return m_FirstMeasurement; }
    CBBrixelMeasurement& GetSecondMeasurement() { return m_SecondMeasurement; }
    const CBBrixelMeasurement& GetSecondMeasurement() const { return m_SecondMeasurement; }
    const QDateTime& GetFirstMeasurementTime() const { return m_FirstMeasurement.GetTime(); }
    const QDateTime& GetSecondMeasurementTime() const { return m_SecondMeasurement.GetTime(); }
    CBBaseMeasurement::EMeasurementMode GetFirstMeasurementMode() const;
    CBBaseMeasurement::EMeasurementMode GetSecondMeasurementMode() const;

    // Both measurements follow; nothing happens when the first already holds
    // the value.
    void SetCoupling(const CBCoupling* coupling);
    void SetDistanceFromSensorToCoupling(double value, const QString& text);
    void SetDistanceFromSensorToLaser(double value, const QString& text);
    void SetSpacerLength(double length);
    void ClearMeasurementsData();

    // The coupling's first and second result value of one measurement in the
    // current display units, at the precision of the display texts.
    bool GetFirstMeasurementResults(double& first, double& second, EDirection direction);
    bool GetSecondMeasurementResults(double& first, double& second, EDirection direction);
    // |second measurement - first measurement| of each result value.
    bool GetPipeStrainResults(double& first, double& second, EDirection direction);

private:
    static bool GetMeasurementResults(
        CBBrixelMeasurement& measurement, double& first, double& second, EDirection direction);

    CBBrixelMeasurement m_FirstMeasurement;
    CBBrixelMeasurement m_SecondMeasurement;
};

// The pipe-strain checks of a coupling, owned by the list.
class CBPipeStrainMeasurementList : public CBPtrList<CBPipeStrainMeasurement> {
public:
    explicit CBPipeStrainMeasurementList(CBObject* owner)
        : CBPtrList<CBPipeStrainMeasurement>(owner)
    {
    }

    // Every record becomes a pipe-strain check, whatever its class.
    CBPipeStrainMeasurement* Add(int classID) override;
    using CBPtrList<CBPipeStrainMeasurement>::operator=;
};
