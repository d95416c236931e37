/*
 * Keeps how two dial gauges are mounted: a setup type, three distance values and two sag values.
 * Each value is a CBValue that checks its own input through the static validators and passes its
 * modification signal on as the setup's own. Setters and the type change emit a signal only when
 * something actually changes, while full copies and clearing always emit once. Serialize writes
 * and reads the type as an int, then the dimension table, then the sag table, so storing and
 * loading must keep that order.
 */
#include "shaftmodel/measurements/CBDialGaugeSetup.h"

#include "basemodel/CBArchive.h"
#include "basemodel/CBTranslator.h"
#include "basemodel/CBValidator.h"

CBDialGaugeSetup::CBDialGaugeSetup(CBObject* parent, const char* name)
    : CBObject(parent, name)
{
    Init();
}

CBDialGaugeSetup::CBDialGaugeSetup(const CBDialGaugeSetup* source, CBObject* parent, const char* name)
    : CBObject(parent, name)
{
    // Init runs before the copy so that the copied values already carry the validators and signal
    // connections made for this object.
    Init();
    if (source)
        CopyGaugeSetup(*source);
}

CBDialGaugeSetup::~CBDialGaugeSetup()
{
    // Every value was connected to this setup in Init, and those links are cut here before the
    // setup goes away.
    for (CBValue& value : m_aDimensions)
        disconnect(&value, nullptr, this, nullptr);
    for (CBValue& value : m_aSags)
        disconnect(&value, nullptr, this, nullptr);
}

void CBDialGaugeSetup::Init()
{
    m_eSetupType = DIAL_GAUGE_SETUP_RIM_FACE_1;
    for (CBValue& value : m_aDimensions) {
        value.SetRepresenting(CBBaseValue::REPRESENTATION_DISTANCE);
        value.SetValidateMethod(&CBDialGaugeSetup::ValidateDistance, this);
        // UniqueConnection stops a second Init call from connecting the same value twice, which
        // would emit signalModified twice for one change.
        connect(&value, &CBBaseValue::signalModified, this, &CBObject::signalModified, Qt::UniqueConnection);
    }
    for (CBValue& value : m_aSags) {
        value.SetRepresenting(CBBaseValue::REPRESENTATION_MILI_DISTANCE);
        value.SetValidateMethod(&CBDialGaugeSetup::ValidateSag, this);
        connect(&value, &CBBaseValue::signalModified, this, &CBObject::signalModified, Qt::UniqueConnection);
    }
}

void CBDialGaugeSetup::SetGaugeSetupType(EDialGaugeSetupType type)
{
    if (m_eSetupType == type)
        return;
    m_eSetupType = type;
    emit signalModified();
}

void CBDialGaugeSetup::SetValueIfChanged(
    CBDialGaugeSetup& setup, CBValue& target, double value, const QString& text)
{
    // The same value with the same text leaves the target untouched and emits nothing, so entering
    // an unchanged reading again does not mark the setup as modified.
    if (target.IsEqual(value, text))
        return;
    target.SetValueAndString(value, text);
    emit setup.signalModified();
}

void CBDialGaugeSetup::SetDimension(EDimensionMeaning meaning, double value, const QString& text)
{
    SetValueIfChanged(*this, m_aDimensions[meaning], value, text);
}

void CBDialGaugeSetup::SetSag(ESagType sag, double value, const QString& text)
{
    SetValueIfChanged(*this, m_aSags[sag], value, text);
}

void CBDialGaugeSetup::CopyGaugeSetup(const CBDialGaugeSetup& other)
{
    // Exactly one signal is emitted after all values are copied, even when every value already
    // matched.
    m_eSetupType = other.m_eSetupType;
    for (int i = 0; i < NUMBER_OF_DIMENSIONS; ++i)
        m_aDimensions[i] = other.m_aDimensions[i];
    for (int i = 0; i < NUMBER_OF_SAGS; ++i)
        m_aSags[i] = other.m_aSags[i];
    emit signalModified();
}

void CBDialGaugeSetup::CopyGaugeDimensions(const CBDialGaugeSetup& other)
{
    // Only the gaps are filled. If this setup has an offset distance but no face radius, the face
    // radius is taken from other and the offset distance stays.
    for (int i = 0; i < NUMBER_OF_DIMENSIONS; ++i)
        if (!m_aDimensions[i].IsDefined())
            m_aDimensions[i] = other.m_aDimensions[i];
}

bool CBDialGaugeSetup::IsDialGaugeSetupDefined() const
{
    // Example: a RIM_FACE_2 setup with an offset distance and a coupling distance but no face
    // radius yields false, because only the reverse-indicator type accepts the coupling distance.
    if (m_eSetupType == DIAL_GAUGE_SETUP_NONE || !m_aDimensions[DIMENSION_OFFSET_DISTANCE].IsDefined())
        return false;
    // The reverse-indicator set-up needs the coupling distance, the others the face radius.
    if (m_eSetupType == DIAL_GAUGE_SETUP_REVERSE_INDICATOR)
        return m_aDimensions[DIMENSION_COUPLING_DISTANCE].IsDefined();
    return m_aDimensions[DIMENSION_FACE_RADIUS].IsDefined();
}

bool CBDialGaugeSetup::IsDialGaugeSetupAnythingDefined(bool countType) const
{
    // Init and ClearSetup set RIM_FACE_1 rather than NONE, so a fresh or cleared setup already
    // counts as having something defined when countType is true.
    if (countType && m_eSetupType != DIAL_GAUGE_SETUP_NONE)
        return true;
    // Besides the offset distance, only the dimension used by the current type is checked. With
    // countType false, a reverse-indicator setup whose only value is a face radius yields false.
    const EDimensionMeaning second = m_eSetupType == DIAL_GAUGE_SETUP_REVERSE_INDICATOR
        ? DIMENSION_COUPLING_DISTANCE
        : DIMENSION_FACE_RADIUS;
    return m_aDimensions[DIMENSION_OFFSET_DISTANCE].IsDefined() || m_aDimensions[second].IsDefined()
        || m_aSags[SAG_AXIAL].IsDefined() || m_aSags[SAG_RADIAL].IsDefined();
}

void CBDialGaugeSetup::ClearSetup()
{
    for (CBValue& value : m_aDimensions)
        value.SetUndefined();
    for (CBValue& value : m_aSags)
        value.SetUndefined();
    // Clearing restores the default type, not NONE.
    m_eSetupType = DIAL_GAUGE_SETUP_RIM_FACE_1;
    emit signalModified();
}

CBDialGaugeSetup& CBDialGaugeSetup::operator=(const CBDialGaugeSetup& other)
{
    if (this != &other)
        CopyGaugeSetup(other);
    return *this;
}

bool CBDialGaugeSetup::ValidateDistance(void* value, void*, QString& message)
{
    // A null pointer gets the no-value message and is never dereferenced.
    if (!value) {
        message = g_Translator.GetString(CBValidator::MSG_NO_VALUE);
        return false;
    }
    return CBValidator::IsInRange(
        *static_cast<double*>(value), CBValidator::RANGE_BDOUBLE, message, true, true);
}

bool CBDialGaugeSetup::ValidateSag(void* value, void*, QString& message)
{
    if (!value) {
        message = g_Translator.GetString(CBValidator::MSG_NO_VALUE);
        return false;
    }
    // Sags are checked against the precise dimension range, and distances against RANGE_BDOUBLE.
    return CBValidator::IsInRange(
        *static_cast<double*>(value), CBValidator::RANGE_DIMENSION_PRECISE, message, true, true);
}

bool CBDialGaugeSetup::Serialize(CBArchive& archive)
{
    // When Begin refuses the block, the result only reports whether the archive holds an error.
    if (!Begin(archive, CLASS_ID))
        return archive.GetLastError(false) == 0;
    if (archive.IsStoring()) {
        archive << int(m_eSetupType);
        archive.WriteBValueTable(m_aDimensions, NUMBER_OF_DIMENSIONS);
        archive.WriteBValueTable(m_aSags, NUMBER_OF_SAGS);
    } else {
        int type = 0;
        archive >> type;
        m_eSetupType = EDialGaugeSetupType(type);
        archive.ReadBValueTable(m_aDimensions, NUMBER_OF_DIMENSIONS);
        archive.ReadBValueTable(m_aSags, NUMBER_OF_SAGS);
    }
    // End is reached both when storing and when loading, so the block closes after the sag table.
    End(archive, CLASS_ID);
    return archive.GetLastError(false) == 0;
}
