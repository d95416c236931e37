/*
 * Holds one shim's thickness as a distance value with PRECISION_IN_MM decimals, plus a text. The
 * value's modify signal is forwarded to the shim. Every constructor goes through Init.
 */
#include "basemodel/CBShim.h"

#include "basemodel/CBArchive.h"
#include "basemodel/CBTranslator.h"
#include "basemodel/CBValidator.h"

CBShim::CBShim(CBObject* parent, const char* name)
    : CBObject(parent, name)
{
    Init(0.0, nullptr);
}

CBShim::CBShim(const CBShim* source, CBObject* parent, const char* name)
    : CBObject(parent, name)
{
    Init(0.0, source);
}

CBShim::CBShim(double thickness, CBObject* parent, const char* name)
    : CBObject(parent, name)
{
    Init(thickness, nullptr);
}

// Announces the removal once before the value is cut off.
CBShim::~CBShim()
{
    emit signalModified();
    // The value outlives this body; its last signal must not reach a shim
    // that is half gone.
    disconnect(&m_Thickness, nullptr, this, nullptr);
}

void CBShim::Init(double thickness, const CBShim* source)
{
    m_Thickness.SetRepresenting(CBBaseValue::REPRESENTATION_DISTANCE);
    m_Thickness = thickness;
    m_Thickness.SetValidateMethod(&CBShim::ValidateThickness, this);
    m_Thickness.SetPrecision(PRECISION_IN_MM);
    if (source) {
        // The source overrides the thickness set above, so the thickness argument only matters
        // without a source.
        m_Thickness = source->m_Thickness;
        m_strText = source->m_strText;
    }
    ClearState(false);
    // Connected last, so the setup assignments above are not reported as modifications.
    connect(&m_Thickness, &CBBaseValue::signalModified, this, &CBObject::slotModified);
}

CBShim& CBShim::operator=(const CBShim& other)
{
    if (this != &other) {
        m_Thickness = other.m_Thickness;
        m_strText = other.m_strText;
    }
    return *this;
}

void CBShim::SetThickness(double thickness, const QString& text)
{
    if (m_Thickness.IsEqual(thickness, text))
        return;
    m_Thickness.SetValueAndString(thickness, text);
    emit signalModified();
}

bool CBShim::ValidateThickness(void* value, void*, QString& message)
{
    if (!value) {
        message = g_Translator.GetString(CBValidator::MSG_NO_VALUE);
        return false;
    }
    // Rejects negative thicknesses; a null value fails with the no-value message.
    return CBValidator::IsInRange(
        *static_cast<double*>(value), CBValidator::RANGE_BDOUBLE_NOT_NEGATIVE, message, true, true);
}

bool CBShim::Serialize(CBArchive& archive)
{
    // A failed Begin skips the fields, and the result still reflects the archive's error state.
    if (!Begin(archive, CLASS_ID))
        return archive.GetLastError(false) == 0;
    if (archive.IsStoring())
        archive << m_Thickness << m_strText;
    else
        archive >> m_Thickness >> m_strText;
    End(archive, CLASS_ID);
    return archive.GetLastError(false) == 0;
}
