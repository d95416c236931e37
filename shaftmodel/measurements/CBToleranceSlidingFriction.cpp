/*
 * Derives a permitted angle for a coupling from its diameter, its running speed and a sliding
 * velocity limit, using one of two equations. The offset is always zero, and entered limits are
 * refused. The chosen equation and the velocity are the only own state; they are copied, assigned
 * and serialized after the base tolerance part. Setters emit signalModified only on a real change,
 * and a static equation list is filled on first request.
 */
#include "shaftmodel/measurements/CBToleranceSlidingFriction.h"

#include "basemodel/CBArchive.h"
#include "basemodel/CBErrorHandler.h"
#include "basemodel/CBTranslator.h"
#include "basemodel/CBValidator.h"
#include "common/CJXUnit.h"

// Deprecation warnings stay off for the QLinkedList members; the pop at the file end restores
// them.
QT_WARNING_PUSH
QT_WARNING_DISABLE_DEPRECATED
QT_WARNING_DISABLE_GCC("-Wfree-nonheap-object")

namespace {

const double kFrictionU = CJXUnit::UNDEFINED_VALUE;
// Message numbers handed to the translator and the error handler.
const long kFrictionMsgEquation0 = 323000;
const long kFrictionMsgEquation1 = 323001;
const long kFrictionMsgOtherEquation = 323002;
const long kFrictionMsgNoEntry = 323003;
const long kFrictionMsgNoDiameter = 323004;
const long kFrictionMsgNoSpeed = 323005;
const long kFrictionMsgNoVelocity = 323006;

} // namespace

const double CBToleranceSlidingFriction::PI = 3.141592653589793;
// Shared by all instances and empty until GetAvailableEquationTypes fills it.
QLinkedList<CBToleranceSlidingFriction::EEquation> CBToleranceSlidingFriction::m_aEquationTypes;

CBToleranceSlidingFriction::CBToleranceSlidingFriction(CBObject* parent, const char* name)
    : CBTolerance(parent, name)
{
    Init();
}

CBToleranceSlidingFriction::CBToleranceSlidingFriction(CBCoupling* coupling, CBObject* parent, const char* name)
    : CBTolerance(coupling, parent, name)
{
    Init();
}

// Init runs first, so a null source leaves the defaults.
CBToleranceSlidingFriction::CBToleranceSlidingFriction(
    const CBToleranceSlidingFriction* source, CBObject* parent, const char* name)
    : CBTolerance(source, parent, name)
{
    Init();
    if (!source)
        return;
    m_eEquation = source->m_eEquation;
    m_dVelocity = source->m_dVelocity;
}

CBToleranceSlidingFriction::~CBToleranceSlidingFriction() = default;

void CBToleranceSlidingFriction::Init()
{
    m_eEquation = EQUATION_0;
    m_dVelocity = kFrictionU;
}

CBToleranceSlidingFriction& CBToleranceSlidingFriction::operator=(const CBToleranceSlidingFriction& other)
{
    if (this == &other)
        return *this;
    m_eEquation = other.m_eEquation;
    m_dVelocity = other.m_dVelocity;
    CBTolerance::operator=(other);
    return *this;
}

// Fills the list on the first call only, so later calls return the same two entries.
QLinkedList<CBToleranceSlidingFriction::EEquation>& CBToleranceSlidingFriction::GetAvailableEquationTypes()
{
    if (m_aEquationTypes.isEmpty()) {
        m_aEquationTypes.append(EQUATION_0);
        m_aEquationTypes.append(EQUATION_1);
    }
    return m_aEquationTypes;
}

// Any value outside the two known equations gets the generic text.
QString CBToleranceSlidingFriction::GetEquationTypeName(EEquation equation)
{
    switch (equation) {
    case EQUATION_0:
        return g_Translator.GetString(int(kFrictionMsgEquation0));
    case EQUATION_1:
        return g_Translator.GetString(int(kFrictionMsgEquation1));
    default:
        return g_Translator.GetString(int(kFrictionMsgOtherEquation));
    }
}

void CBToleranceSlidingFriction::SetEquationType(EEquation equation)
{
    if (equation == m_eEquation)
        return;
    m_eEquation = equation;
    emit signalModified();
}

void CBToleranceSlidingFriction::SetVelocity(double velocity)
{
    if (velocity == m_dVelocity)
        return;
    m_dVelocity = velocity;
    emit signalModified();
}

// Value starts as not set. A missing or zero diameter or speed, or a velocity not set, records a
// check error and returns false before any division.
bool CBToleranceSlidingFriction::GetAngle(double& value, EDirection, int)
{
    value = kFrictionU;
    const QString method = QStringLiteral("GetFirstValue");
    const double diameter = GetCouplingDiameter();
    if (diameter == kFrictionU || diameter == 0.0) {
        SetError(CBErrorHandler::KIND_CHECK, kFrictionMsgNoDiameter, method, QString());
        return false;
    }
    const double speed = GetRPM();
    if (speed == kFrictionU || speed == 0.0) {
        SetError(CBErrorHandler::KIND_CHECK, kFrictionMsgNoSpeed, method, QString());
        return false;
    }
    if (m_dVelocity == kFrictionU) {
        SetError(CBErrorHandler::KIND_CHECK, kFrictionMsgNoVelocity, method, QString());
        return false;
    }
    // Velocity times 60 over twice the speed times the diameter; the second equation also divides
    // by PI. Example: velocity 100, speed 1500, diameter 200 gives 6000 / 600000 = 0.01; the
    // second equation gives about 0.00318.
    switch (m_eEquation) {
    case EQUATION_0:
        value = (m_dVelocity * 60.0) / ((speed + speed) * diameter);
        return true;
    case EQUATION_1:
        value = (m_dVelocity * 60.0) / ((speed + speed) * diameter * PI);
        return true;
    default:
        SetError(CBErrorHandler::KIND_BAD_ARGUMENT, kFrictionMsgOtherEquation, method, QString());
        return false;
    }
}

// No offset is permitted in any direction or at any level.
bool CBToleranceSlidingFriction::GetOffset(double& value, EDirection, int)
{
    value = 0.0;
    return true;
}

// Both directions read the X pair; the level passes through.
bool CBToleranceSlidingFriction::GetFirstValue(double& value, EDirection, int level)
{
    return CBBaseCoupling::GetFirstValue(value, DIRECTION_X, level);
}

bool CBToleranceSlidingFriction::GetSecondValue(double& value, EDirection, int level)
{
    return CBBaseCoupling::GetSecondValue(value, DIRECTION_X, level);
}

bool CBToleranceSlidingFriction::SetValues(double, double, EDirection)
{
    // Limits of this kind are derived, never entered.
    SetError(CBErrorHandler::KIND_BAD_ARGUMENT, kFrictionMsgNoEntry, QStringLiteral("SetValues"), QString());
    return false;
}

// A null pointer gets the no-value message; otherwise the double it points to is checked against
// the positive dimension range.
bool CBToleranceSlidingFriction::ValidateVelocity(void* value, void*, QString& message)
{
    if (!value) {
        message = g_Translator.GetString(CBValidator::MSG_NO_VALUE);
        return false;
    }
    return CBValidator::IsInRange(
        *static_cast<double*>(value), CBValidator::RANGE_DIMENSION_POSITIVE, message, true, true);
}

// The equation is stored as an int and cast back on loading, after the base part.
bool CBToleranceSlidingFriction::Serialize(CBArchive& archive)
{
    if (Begin(archive, CLASS_ID)) {
        if (CBTolerance::Serialize(archive)) {
            if (archive.IsStoring()) {
                archive << int(m_eEquation) << m_dVelocity;
            } else {
                int equation = 0;
                archive >> equation >> m_dVelocity;
                m_eEquation = EEquation(equation);
            }
        }
        End(archive, CLASS_ID);
    }
    return archive.GetLastError(false) == 0;
}

QT_WARNING_POP
