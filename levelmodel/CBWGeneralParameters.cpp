/*
 * Keeps a zoom factor and a list of named numbers for a levelling job. Assignment and the copy
 * constructor replace both, while RestoreDefaults resets only the zoom. Storage writes the zoom
 * and each number as doubles and narrows them back to float on reading, so a value beyond float's
 * range loads as an infinity.
 */
#include "levelmodel/CBWGeneralParameters.h"

#include "basemodel/CBArchive.h"
#include "levelmodel/CBWStoredCount.h"

#include <limits>

namespace {

const float kGeneralZoomDefault = 1.0f;

// A stored double narrowed to float; beyond float's range it becomes an
// infinity of its sign.
float GeneralNarrow(double number)
{
    const double largest = std::numeric_limits<float>::max();
    // For example, 1e39 is above float's largest value, about 3.4e38, and gives plus infinity; NaN
    // passes both tests and stays NaN.
    if (number > largest)
        return std::numeric_limits<float>::infinity();
    if (number < -largest)
        return -std::numeric_limits<float>::infinity();
    return float(number);
}

} // namespace

CBWGeneralParameters::CBWGeneralParameters(CBObject* parent, const char* name)
    : CBObject(parent, name)
    , m_fCurrentZoomFactor(kGeneralZoomDefault)
{
    Init();
}

CBWGeneralParameters::CBWGeneralParameters(
    const CBWGeneralParameters* source, CBObject* parent, const char* name)
    : CBObject(parent, name)
    , m_fCurrentZoomFactor(kGeneralZoomDefault)
{
    Init();
    // A null source leaves the defaults set by Init.
    if (source) {
        m_fCurrentZoomFactor = source->m_fCurrentZoomFactor;
        m_NamedNumbers.append(source->m_NamedNumbers);
    }
}

CBWGeneralParameters::~CBWGeneralParameters() = default;

void CBWGeneralParameters::Init()
{
    // Both constructors and operator= rely on this start: no numbers and the default zoom.
    m_NamedNumbers.clear();
    RestoreDefaults();
}

void CBWGeneralParameters::RestoreDefaults()
{
    m_fCurrentZoomFactor = kGeneralZoomDefault;
}

int CBWGeneralParameters::GetClassID() const
{
    return CLASS_ID;
}

void CBWGeneralParameters::SetState(int bits, bool recursive)
{
    CBObject::SetState(bits, recursive);
}

void CBWGeneralParameters::ClearState(bool recursive)
{
    CBObject::ClearState(recursive);
}

void CBWGeneralParameters::ClearError(bool recursive)
{
    CBErrorHandler::ClearError(recursive);
}

long CBWGeneralParameters::GetRecursiveError(bool clear)
{
    return CBErrorHandler::GetRecursiveError(clear);
}

CBWGeneralParameters& CBWGeneralParameters::operator=(const CBWGeneralParameters& other)
{
    if (&other == this)
        return *this;
    // Init empties the numbers first, so the append below replaces the list instead of growing it.
    Init();
    m_fCurrentZoomFactor = other.m_fCurrentZoomFactor;
    m_NamedNumbers.append(other.m_NamedNumbers);
    emit signalModified();
    return *this;
}

void CBWGeneralParameters::SetCurrentZoomFactor(float factor)
{
    // The float comparison is exact; the same value makes no announcement.
    if (factor == m_fCurrentZoomFactor)
        return;
    m_fCurrentZoomFactor = factor;
    emit signalModified();
}

bool CBWGeneralParameters::Serialize(CBArchive& archive)
{
    if (!Begin(archive, CLASS_ID) || !CBObject::Serialize(archive))
        return archive.GetLastError(false) == 0;
    if (archive.IsStoring()) {
        // The layout is the zoom as a double, the count, then text and number pairs; loading reads
        // in the same order.
        archive << double(m_fCurrentZoomFactor) << int(m_NamedNumbers.size());
        for (const SNamedNumber& number : m_NamedNumbers)
            archive << number.first << double(number.second);
    } else {
        // The list is emptied first, so a zero or refused count loads as an empty list.
        m_NamedNumbers.clear();
        double zoom = 0.0;
        int count = 0;
        archive >> zoom >> count;
        m_fCurrentZoomFactor
            = zoom > 0.0 ? GeneralNarrow(zoom) : kGeneralZoomDefault; // NaN fails the test too
        if (count > 0
            && CBWStoredCount::IsPossible(
                archive, unsigned(count), QStringLiteral("CBWGeneralParameters::Serialize( CBArchive& )"))) {
            for (int i = 0; i < count && archive.GetLastError(false) == 0; ++i) {
                QString text;
                double number = 0.0;
                archive >> text >> number;
                // Pairs read before an archive error are kept; reading stops at the first error.
                m_NamedNumbers.append(SNamedNumber(text, GeneralNarrow(number)));
            }
        }
    }
    End(archive, CLASS_ID);
    return archive.GetLastError(false) == 0;
}
