#pragma once

#include "basemodel/CBObject.h"
#include "shaftmodel/measurements/CBPtrList.h"

#include <QDateTime>
#include <QString>

class CBArchive;

// One vibration velocity reading taken at a coupling or a machine, with when
// and by whom it was taken; a plain value object that computes nothing.
class CBVVibroMeasurement : public CBObject {
    Q_OBJECT
public:
    static const int CLASS_ID = 365000;
    // The measuring range of the velocity value.
    static constexpr double VELOCITY_RMS_RANGE = 1000.0;

    enum EType : int {
        TYPE_DEFAULT = 0,
    };
    enum EFrequencyBand : int {
        FREQUENCY_BAND_DEFAULT = 1,
    };

    explicit CBVVibroMeasurement(CBObject* parent = nullptr, const char* name = nullptr);
    // other must not be null.
    CBVVibroMeasurement(const CBVVibroMeasurement* other, CBObject* parent, const char* name);
    CBVVibroMeasurement(const CBVVibroMeasurement&) = delete;

    int GetClassID() const override { return CLASS_ID; }
    bool Serialize(CBArchive& archive) override;

    // Copies every field and always announces the change.
    virtual CBVVibroMeasurement& operator=(const CBVVibroMeasurement& other);
    virtual double GetValue() const { return m_dValue; }
    virtual void SetValue(double value);
    virtual const QDateTime& GetTime() const { return m_Time; }
    virtual void SetTime(const QDateTime& time);
    virtual const QString& GetCreator() const { return m_strCreator; }
    virtual void SetCreator(const QString& creator);
    virtual const QString& GetSensorSerial() const { return m_strSensorSerial; }
    virtual void SetSensorSerial(const QString& serial);
    virtual const QString& GetComment() const { return m_strComment; }
    virtual void SetComment(const QString& comment);
    virtual EType GetType() const { return m_eType; }
    virtual void SetType(EType type);
    virtual EFrequencyBand GetFrequencyBand() const { return m_eFrequencyBand; }
    virtual void SetFrequencyBand(EFrequencyBand band);
    virtual bool IsUsedToAverage() const { return m_bUsedToAverage; }
    virtual void SetUsedToAverage(bool used);
    virtual bool IsManual() const { return m_bManual; }
    virtual void SetManual(bool manual);
    virtual void SetMeasurementSetId(int id);
    virtual int GetMeasurementSetId() const { return m_iMeasurementSetId; }

    static double GetVelocityRmsRange() { return VELOCITY_RMS_RANGE; }

private:
    template <typename T> void Store(T& field, const T& value);

    double m_dValue;
    EType m_eType = TYPE_DEFAULT;
    EFrequencyBand m_eFrequencyBand = FREQUENCY_BAND_DEFAULT;
    QDateTime m_Time;
    QString m_strCreator;
    QString m_strSensorSerial;
    bool m_bUsedToAverage = true;
    bool m_bManual = false;
    int m_iMeasurementSetId = 0;
    QString m_strComment;
};

// The vibration readings of a coupling, owned by the list.
class CBVibrationMeasurementList : public CBPtrList<CBVVibroMeasurement> {
public:
    explicit CBVibrationMeasurementList(CBObject* owner)
        : CBPtrList<CBVVibroMeasurement>(owner)
    {
    }

    // Every record becomes a vibration reading, whatever its class.
    CBVVibroMeasurement* Add(int classID) override;
    using CBPtrList<CBVVibroMeasurement>::operator=;
};
