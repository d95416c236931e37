#pragma once

#include "basemodel/CBKorvathenZorIrir.h"
#include "basemodel/CBObject.h"
#include "shaftmodel/train/CBBaseCoupling.h"

#include <QList>
#include <QMetaObject>
#include <QString>
#include <QtGlobal>

// QLinkedList is deprecated in Qt 5.15 but is the type these lists have
// always had.
QT_WARNING_PUSH
QT_WARNING_DISABLE_DEPRECATED
QT_WARNING_DISABLE_GCC("-Wfree-nonheap-object")
#include <QLinkedList>

class CBArchive;
class CBCoupling;
class QFile;

// Base of the alignment tolerances a coupling is judged against. Its value
// set answers the limit queries (angle, offset, first and second value of a
// format) with the permitted limits; dimensions and format follow the
// coupling unless the user set them on the tolerance by hand.
class CBTolerance : public CBObject, public CBBaseCoupling {
    Q_OBJECT
public:
    static const int CLASS_ID = 321000;
    static const double DEFAULT_COUPLING_DIAMETER_VALUE_MM;
    static const double DEFAULT_COUPLING_DIAMETER_VALUE_INCH;

    enum EToleranceType : int {
        TOLERANCE_TABLE = 0,
        TOLERANCE_MAX_VALUE = 1,
        TOLERANCE_SLIDING_FRICTION = 2,
    };

    // Passed through to the kinds; the coupling asks with levels 1 and 2.
    enum EToleranceLevel : int {
        TOLERANCE_LEVEL_1 = 1,
        TOLERANCE_LEVEL_2 = 2,
    };

    CBTolerance(CBObject* parent, const char* name);
    CBTolerance(CBCoupling* coupling, CBObject* parent, const char* name);
    CBTolerance(const CBTolerance* source, CBObject* parent, const char* name);
    ~CBTolerance() override;

    int GetClassID() const override;
    bool SerializeHeader(QFile& file, bool loading) override;
    bool Serialize(CBArchive& archive) override;

    virtual CBTolerance& operator=(const CBTolerance& other);
    virtual EToleranceType GetToleranceType() const = 0;
    virtual bool GetToleranceInCurrentUnitsValues(double& first, double& second, int level);
    virtual bool GetToleranceInCurrentUnits(QString& first, QString& second, int level);
    void PropagateError(long kind, long messageID, const QString& method, const QString& text) override;
    ECouplingFormat GetCouplingFormat() const override;
    ECouplingType GetCouplingType() const override;
    virtual void Flip();
    void EmitChangedSignal() override;

    static QLinkedList<EToleranceType>& GetAvailableToleranceTypes();
    static QString GetToleranceTypeName(EToleranceType type);
    bool IsVector() const { return m_bVector; }
    void SetVector(bool vector);

    // The coupling
    CBCoupling* GetCoupling() const { return m_pCoupling; }
    // Follows the coupling without taking anything over from it.
    void SetCouplingSilent(CBCoupling* coupling);
    void SetCoupling(CBCoupling* coupling);
    // Revolutions per minute; undefined without a coupling.
    double GetRPM() const;

    // Dimensions and format; values in the display unit.
    void SetManualCouplingDiameter(double value, const QString& text);
    void SetManualCouplingLeftDiameter(double value, const QString& text);
    void SetManualCouplingLength(double value, const QString& text);
    void SetManualCouplingFormat(CBBaseCoupling::ECouplingFormat format);
    void ResetCouplingDiameter();
    void ResetCouplingLeftDiameter();
    void ResetCouplingLength();
    double GetDefaultCouplingDiameterInCurrentUnits() const;
    double GetDefaultCouplingLengthInCurrentUnits() const;
    void ClearManualFlags();
    bool IsAnyManualFlagSet() const;
    bool CheckIfDiameterAndLengthValuesAreDefault() const;

    CBKorvathenZorIrir& GetZorIrerur() { return m_ZorIrir; }
    const CBKorvathenZorIrir& GetZorIrerur() const { return m_ZorIrir; }

protected slots:
    virtual void slotCouplingDiameterModified();
    virtual void slotCouplingLeftDiameterModified();
    virtual void slotCouplingLengthModified();
    virtual void slotCouplingFormatModified();

private slots:
    void slotCouplingDestroyed();

private:
    void Init();
    void DisconnectCoupling();
    void WatchCouplingEnd();

    static QLinkedList<EToleranceType> m_aToleranceType;

    CBCoupling* m_pCoupling;
    bool m_bVector;
    CBKorvathenZorIrir m_ZorIrir;
    bool m_bManualDiameter;
    bool m_bManualLength;
    bool m_bManualFormat;
    QList<QMetaObject::Connection> m_aCouplingConnections;
};

QT_WARNING_POP
