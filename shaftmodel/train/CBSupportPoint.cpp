/*
 * A shimmed point that adds an angle, validated through the bearing it points to, which it does
 * not own. Every constructor runs Init, which sets up the angle's representation and validator and
 * forwards the angle's changes as the point's own. Copying takes the angle value and the bearing
 * pointer, and Serialize records the base point before the angle.
 */
#include "shaftmodel/train/CBSupportPoint.h"

#include "basemodel/CBArchive.h"
#include "basemodel/CBTranslator.h"
#include "basemodel/CBValidator.h"
#include "shaftmodel/train/CBBearing.h"

CBSupportPoint::CBSupportPoint(CBObject* parent, const char* name)
    : CBShimmedPoint(parent, name)
{
    Init();
}

CBSupportPoint::CBSupportPoint(double angle, CBObject* parent, const char* name)
    : CBShimmedPoint(parent, name)
{
    Init();
    // Init has just set the angle to 0, so the given angle must be set after it.
    m_Angle.SetValueAndString(angle, QString());
}

CBSupportPoint::CBSupportPoint(const CBSupportPoint* source, CBObject* parent, const char* name)
    : CBShimmedPoint(source, parent, name)
{
    Init();
    if (source) {
        m_Angle = source->m_Angle.GetValue();
        // The bearing pointer is shared with the source, not duplicated.
        m_pBearing = source->m_pBearing;
    }
}

CBSupportPoint::~CBSupportPoint() = default;

void CBSupportPoint::Init()
{
    m_pBearing = nullptr;
    m_Angle.SetRepresenting(CBBaseValue::REPRESENTATION_ANGLE);
    m_Angle.SetValueAndString(0.0, QString());
    // The point itself is passed as the context, which the static ValidateAngle casts back to
    // reach the bearing.
    m_Angle.SetValidateMethod(&CBSupportPoint::ValidateAngle, this);
    connect(&m_Angle, &CBValue::signalModified, this, &CBObject::signalModified);
    ClearState(false);
}

CBSupportPoint& CBSupportPoint::operator=(const CBSupportPoint& other)
{
    if (this == &other)
        return *this;
    m_Angle = other.m_Angle.GetValue();
    m_pBearing = other.m_pBearing;
    CBShimmedPoint::operator=(other);
    return *this;
}

void CBSupportPoint::SetAngle(double value, const QString& text)
{
    m_Angle.SetValueAndString(value, text);
    emit signalModified();
}

// An angle must pass the 0 to 360 range check first and then the bearing's own check; a missing
// value, a null context or a point without a bearing is refused.
bool CBSupportPoint::ValidateAngle(void* value, void* context, QString& message)
{
    if (!value) {
        message = g_Translator.GetString(CBValidator::MSG_NO_VALUE);
        return false;
    }
    double angle = *static_cast<double*>(value);
    if (!CBValidator::IsInRange(angle, CBValidator::RANGE_ANGLE_0_360, message, true, true))
        return false;
    auto* point = static_cast<CBSupportPoint*>(context);
    if (!point || !point->m_pBearing)
        return false;
    return point->m_pBearing->ValidateAngle(angle, point, message);
}

bool CBSupportPoint::Serialize(CBArchive& archive)
{
    if (!Begin(archive, CLASS_ID))
        return false;
    if (!CBShimmedPoint::Serialize(archive))
        return false;
    // The same member order is used for storing and loading, so both directions stay aligned after
    // the base point's data.
    if (archive.IsStoring())
        archive << m_Angle;
    else
        archive >> m_Angle;
    End(archive, CLASS_ID);
    // Succeeds only when the archive has recorded no error.
    return archive.GetLastError(false) == 0;
}
