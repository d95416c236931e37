/*
 * Declares the sliding friction tolerance with its equation selector, velocity limit and
 * validator, plus the static equation list shared by all instances.
 */
#pragma once

#include "shaftmodel/measurements/CBTolerance.h"

#include <QString>
#include <QtGlobal>

// Deprecation warnings are off from the QLinkedList include through the class, and the pop at the
// end restores them.
QT_WARNING_PUSH
QT_WARNING_DISABLE_DEPRECATED
QT_WARNING_DISABLE_GCC("-Wfree-nonheap-object")
#include <QLinkedList>

class CBCoupling;

// The tolerance that permits the angle at which the coupling's sliding
// velocity stays below a limit, from the coupling's speed and diameter; it
// permits no offset and takes no entered limits.
class CBToleranceSlidingFriction : public CBTolerance {
    Q_OBJECT
public:
    static const int CLASS_ID = 323000;
    // Defined in the source file as a double literal and used by the second equation.
    static const double PI;

    // Stored as an int in archives, so these numeric values must stay as they are.
    enum EEquation : int {
        EQUATION_0 = 0,
        EQUATION_1 = 1,
    };

    explicit CBToleranceSlidingFriction(CBObject* parent = nullptr, const char* name = nullptr);
    CBToleranceSlidingFriction(CBCoupling* coupling, CBObject* parent, const char* name);
    CBToleranceSlidingFriction(const CBToleranceSlidingFriction* source, CBObject* parent, const char* name);
    ~CBToleranceSlidingFriction() override;

    int GetClassID() const override { return CLASS_ID; }
    bool Serialize(CBArchive& archive) override;
    EToleranceType GetToleranceType() const override { return TOLERANCE_SLIDING_FRICTION; }

    using CBTolerance::operator=;
    virtual CBToleranceSlidingFriction& operator=(const CBToleranceSlidingFriction& other);
    bool GetAngle(double& value, EDirection direction, int level) override;
    bool GetOffset(double& value, EDirection direction, int level) override;
    bool GetFirstValue(double& value, EDirection direction, int level) override;
    bool GetSecondValue(double& value, EDirection direction, int level) override;
    using CBBaseCoupling::GetFirstValue;
    using CBBaseCoupling::GetSecondValue;
    bool SetValues(double first, double second, EDirection direction) override;

    void Init();
    // Returns a reference to the one shared list, filled lazily.
    static QLinkedList<EEquation>& GetAvailableEquationTypes();
    static QString GetEquationTypeName(EEquation equation);
    EEquation GetEquationType() const { return m_eEquation; }
    void SetEquationType(EEquation equation);
    // Millimetres per second.
    double GetVelocity() const { return m_dVelocity; }
    void SetVelocity(double velocity);

    // Matches a generic validator signature; only the first pointer is read, as a double.
    static bool ValidateVelocity(void* value, void* context, QString& message);

private:
    static QLinkedList<EEquation> m_aEquationTypes;

    EEquation m_eEquation;
    // Not set until SetVelocity or loading gives it a value.
    double m_dVelocity;
};

QT_WARNING_POP
