/*
 * Declares the measurement base class: its type, mode, quality, direction and reliability enums,
 * the virtual questions a coupling asks about results, and the averaging and history-link setters.
 * SetCoupling passes one object both as the coupling and as the QObject whose destruction is
 * watched. The class-wide number counter can be read and set.
 */
#pragma once

#include "basemodel/CBHistoryLink.h"
#include "basemodel/CBObject.h"
#include "basemodel/CBQuality.h"
#include "basemodel/SCouplingResult.h"

#include <QDateTime>
#include <QString>

#include <cstddef>

class CBCoupling;

// Base of every alignment measurement of a coupling: number, time stamp,
// mode, creator, averaging flag, history links and the owning coupling, and
// the questions a coupling asks about results without knowing the method.
class CBBaseMeasurement : public CBObject {
    Q_OBJECT
public:
    static const int CLASS_ID = 302000;

    // Each derived measurement reports its kind through GetMeasurementType; the base reports
    // MEASUREMENT_TYPE_NONE.
    enum EMeasurementType : int {
        MEASUREMENT_TYPE_NONE = 0,
        MEASUREMENT_TYPE_DIAL_GAUGE = 1,
        MEASUREMENT_TYPE_MANUAL = 2,
        MEASUREMENT_TYPE_MOVE = 3,
        MEASUREMENT_TYPE_GYRENTA = 4,
        MEASUREMENT_TYPE_KANTRO = 5,
        MEASUREMENT_TYPE_BRIXEL = 6,
        MEASUREMENT_TYPE_VESK = 7,
        MEASUREMENT_TYPE_CARDAN_180 = 8,
        MEASUREMENT_TYPE_CARDAN_ROTATING_PLANE = 9,
    };
    // Numbers chosen by the measurement classes; 0 for a new measurement.
    enum EMeasurementMode : int { MEASUREMENT_MODE_NONE = 0 };
    enum EReferenceType : int { REFERENCE_TYPE_NONE = 0 };
    // A class-local level; GetQuality itself returns CBQuality::EQuality.
    enum EQuality : int { QUALITY_INSUFFICIENT = 0, QUALITY_SUFFICIENT = 1, QUALITY_GOOD = 2 };
    enum EMeasurementDirection : int {
        MEASUREMENT_DIRECTION_UNDEFINED = 0,
        MEASUREMENT_DIRECTION_INCREASING = 1,
        MEASUREMENT_DIRECTION_DECREASING = 2,
    };
    enum EReliability : int { RELIABILITY_NONE = 0 };

    // Both are defined as 0 and returned by the base GetAngle and GetOffset.
    static const double INITIAL_ANGLE;
    static const double INITIAL_OFFSET;

    explicit CBBaseMeasurement(CBObject* parent = nullptr, const char* name = nullptr);
    CBBaseMeasurement(
        const CBBaseMeasurement* source, CBObject* parent = nullptr, const char* name = nullptr);
    ~CBBaseMeasurement() override;

    int GetClassID() const override { return CLASS_ID; }
    bool Serialize(CBArchive& archive) override;

    virtual CBBaseMeasurement& operator=(const CBBaseMeasurement& other);
    virtual int GetMeasurementID() const { return m_iMeasurementID; }
    virtual EMeasurementType GetMeasurementType() const { return MEASUREMENT_TYPE_NONE; }
    virtual EMeasurementMode GetMeasurementMode() const { return m_eMeasurementMode; }
    virtual void SetMeasurementMode(EMeasurementMode mode);
    virtual EReliability GetReliability() { return RELIABILITY_NONE; }
    virtual void ClearMeasurementData();
    // Pure, so every concrete measurement must supply it.
    virtual bool Check() = 0;
    virtual bool IsSensorBasedMeasurement() const { return false; }
    virtual bool IsEllipseMeasurement() const { return false; }
    // The base has no points and returns 0 for either flag value.
    virtual long GetNumberOfMeasuredPoints(bool) const { return 0; }
    virtual bool GetResult(SCouplingResult& first, SCouplingResult& second);
    virtual bool GetAngle(double& angle, EDirection direction);
    virtual bool GetOffset(double& offset, EDirection direction);
    // Insufficient for every aspect by default; GetQualityValue maps the level to a percentage.
    virtual CBQuality::EQuality GetQuality(long) const { return CBQuality::QUALITY_INSUFFICIENT; }
    virtual double GetQualityValue(long aspect) const;

    void Init();

    // The number the next new measurement will receive, not the last one given.
    static int GetNewMeasurementID() { return s_iNewMeasurementID; }
    // Nothing is checked against numbers already in use, so setting it lower lets IDs repeat.
    static void SetNewMeasurementID(int id) { s_iNewMeasurementID = id; }

    EReferenceType GetReferenceType() const { return m_eReferenceType; }
    void SetReferenceType(EReferenceType type);
    const QDateTime& GetTime() const { return m_Time; }
    bool SetTime(const QDateTime& time);
    bool SetTime();
    bool GetUsedToAverage() const { return m_bUsedToAverage; }
    void SetUsedToAverage(bool used);
    const QString& GetStrCreator() const { return m_strCreator; }
    void SetStrCreator(const QString& creator);

    void AddHistoryLinkID(int id, bool exclusive);
    void DeleteHistoryLinkID(int id);
    void AssignHistoryLinkID(int id);
    void SelectHistoryLinkID(int id);
    bool HasHistoryLinkID(int id) const { return m_HistoryLinks.HasLinkID(id); }
    bool HasUserHistoryLinkID() const { return m_HistoryLinks.HasUserLinkID(); }
    const CBHistoryLink& GetHistoryLinks() const { return m_HistoryLinks; }

    // Instantiated where the coupling's class is known.
    template <typename Coupling = CBCoupling> void SetCoupling(const Coupling* coupling)
    {
        // The same pointer serves as the coupling and as the QObject watched for destruction, so
        // Coupling must convert to both pointer types.
        AttachCoupling(coupling, coupling);
    }
    // Detaches the coupling and stops watching its object.
    void SetCoupling(std::nullptr_t) { AttachCoupling(nullptr, nullptr); }
    const CBCoupling* GetCoupling() const { return m_pCoupling; }

    QString GetQualityValueString(long aspect);

signals:
    void signalCouplingRecalculate();

public slots:
    void slotCouplingDestroyed();

private:
    void AttachCoupling(const CBCoupling* coupling, const QObject* object);
    void CopyFields(const CBBaseMeasurement& source);

    static int s_iNewMeasurementID;

    // Overwritten by every constructor.
    int m_iMeasurementID = 0;
    EMeasurementMode m_eMeasurementMode = MEASUREMENT_MODE_NONE;
    EReferenceType m_eReferenceType = REFERENCE_TYPE_NONE;
    QDateTime m_Time;
    QString m_strCreator;
    bool m_bUsedToAverage = false;
    CBHistoryLink m_HistoryLinks;
    // Not owned; cleared when the coupling's object is destroyed.
    const CBCoupling* m_pCoupling = nullptr;
    const QObject* m_pCouplingObject = nullptr; // the same object, for its signals
};
