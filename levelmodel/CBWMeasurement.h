#pragma once

#include "basemodel/CBObject.h"
#include "levelmodel/CBWResultXy.h"

#include <QDateTime>
#include <QString>

class CBArchive;

// One reading of a grid point. New readings are numbered from a counter
// that the levelling parameters keep in the document; copies keep the
// number of their source.
class CBWMeasurement : public CBObject {
    Q_OBJECT
public:
    enum EMeasurementType : int {
        MEASUREMENT_TYPE_SENSOR = 0,
        MEASUREMENT_TYPE_MANUAL = 1,
        MEASUREMENT_TYPE_MOVE = 2,
        MEASUREMENT_TYPE_BORE = 3,
        MEASUREMENT_TYPE_SPINDLE = 4,
    };

    static const int CLASS_ID = 912000;

    explicit CBWMeasurement(CBObject* parent = nullptr, const char* name = nullptr);
    // Takes the source's number; draws no new one.
    explicit CBWMeasurement(
        const CBWMeasurement* source, CBObject* parent = nullptr, const char* name = nullptr);
    ~CBWMeasurement() override;

    int GetClassID() const override;
    bool Serialize(CBArchive& archive) override;

    virtual EMeasurementType GetMeasurementType() const = 0;
    virtual int GetMeasurementID() const;
    // In millimetres.
    virtual CBWResultXy GetResult() const = 0;
    virtual double GetAngle() const;

    // Copies number, time and the averaging flag; the creator text stays.
    CBWMeasurement& operator=(const CBWMeasurement& other);

    const QDateTime& GetTime() const { return m_Time; }
    bool SetTime(const QDateTime& time);
    void SetCurrentTime();
    const QString& GetStrCreator() const { return m_strCreator; }
    void SetStrCreator(const QString& creator);
    bool IsUsedToAverage() const { return m_bUsedToAverage; }
    void SetUsedToAverage(bool used);

    // Sensor, bore and spindle readings; a move reading is not one here.
    bool IsSensorMeasurement() const;
    bool IsBoreMeasurement() const;
    bool IsSpindleMeasurement() const;

    static int GetNewMeasurementID();
    static void SetNewMeasurementID(int id);

private:
    void Init();

    static int s_iNewMeasurementID;

    int m_iID;
    QDateTime m_Time;
    QString m_strCreator;
    bool m_bUsedToAverage;
};
