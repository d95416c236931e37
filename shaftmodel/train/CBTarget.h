#pragma once

#include "basemodel/CBObject.h"
#include "basemodel/CBValue.h"
#include "shaftmodel/train/CBBaseCoupling.h"

#include <QList>
#include <QString>

class CBArchive;
class CBBaseMeasurement;
class CBCoupling;

// The desired alignment of one coupling once the machines run. Its value set
// holds the target of the coupling as a whole; on a short flexible coupling
// the target may be entered for each of the two sides, and the whole then
// follows from both. Dimensions and format follow the coupling until the
// user enters them for the target alone.
class CBTarget : public CBObject, public CBBaseCoupling {
    Q_OBJECT
public:
    static const int CLASS_ID = 320000;
    static const double DEFAULT_DIAMETER_VALUE_MM;
    static const double DEFAULT_DIAMETER_VALUE_INCH;

    enum ECouplingSide : int {
        SIDE_0 = 0,
        SIDE_1 = 1,
        SIDE_WHOLE = 2, // the coupling as a whole; every type but short flex
    };

    explicit CBTarget(CBObject* parent = nullptr, const char* name = nullptr);
    CBTarget(CBCoupling* coupling, CBObject* parent, const char* name);
    // Refers to the source's coupling without following it.
    CBTarget(const CBTarget* source, CBObject* parent, const char* name);
    ~CBTarget() override;

    int GetClassID() const override;
    bool Serialize(CBArchive& archive) override;

    virtual CBTarget& operator=(const CBTarget& other);
    void PropagateError(long kind, long messageID, const QString& method, const QString& text) override;
    // side takes ECouplingSide values; read only on short flex couplings.
    bool GetAngle(double& angle, EDirection direction, int side) override;
    bool GetOffset(double& offset, EDirection direction, int side) override;
    void SetAngleAndOffset(CBBaseMeasurement& measurement) override;
    bool GetFirstValue(double& value, EDirection direction, int side) override;
    bool GetSecondValue(double& value, EDirection direction, int side) override;
    void EmitChangedSignal() override;

    using CBBaseCoupling::GetFirstValue;
    using CBBaseCoupling::GetSecondValue;
    using CBBaseCoupling::SetValues;

    // Dimensions and format
    double GetDefaultDiameterInCurrentUnits() const;
    double GetDefaultLengthInCurrentUnits() const;
    void ResetDiameter();
    void ResetLeftDiameter();
    void ResetLength();
    void SetManualDiameter(double value, const QString& text);
    void SetManualLeftDiameter(double value, const QString& text);
    void SetManualLength(double value, const QString& text);
    void SetManualFormat(CBBaseCoupling::ECouplingFormat format);
    void ClearManualFlags();
    bool IsAnyManualFlagSet() const;
    bool CheckIfDiameterAndLengthValuesAreDefault() const;

    // Coupling and side
    CBCoupling* GetCoupling() const { return m_pCoupling; }
    void SetCoupling(CBCoupling* coupling);
    ECouplingSide GetSide() const;
    void SetSide(ECouplingSide side);
    static const QList<ECouplingSide>& GetAvailableSides();
    QString GetSideName(ECouplingSide side) const;

    // Values; first and second as the value set's SetValues takes them.
    bool SetValues(double first, double second, EDirection direction, ECouplingSide side);
    bool GetTargetInCurrentUnitsValues(EDirection direction, double& first, double& second, int side);
    bool GetTargetInCurrentUnits(EDirection direction, QString& first, QString& second,
        bool& firstNotNegative, bool& secondNotNegative, int side);
    void ClearAnglesAndOffsets();
    // The target as seen from the other side of the train.
    void FlipTarget(CBBaseCoupling::ECouplingFormat format, bool force);

protected slots:
    virtual void slotCouplingDiameterModified();
    virtual void slotCouplingLengthModified();
    virtual void slotCouplingLeftDiameterModified();
    virtual void slotCouplingFormatModified();
    void slotCouplingDestroyed();

private:
    void Init();
    void ConnectCoupling(bool connecting);
    CBValue* SideAngles(int side);
    CBValue* SideOffsets(int side);

    static QList<ECouplingSide> m_aSide;

    ECouplingSide m_eSide;
    CBCoupling* m_pCoupling;
    bool m_bManualDiameter;
    bool m_bManualLength;
    bool m_bManualFormat;
    CBValue m_aAngleSide0[2];
    CBValue m_aOffsetSide0[2];
    CBValue m_aAngleSide1[2];
    CBValue m_aOffsetSide1[2];
};
