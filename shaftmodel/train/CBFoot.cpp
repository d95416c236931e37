#include "shaftmodel/train/CBFoot.h"

CBFoot::CBFoot(CBObject* parent, const char* name)
    : CBFixation(parent, name)
    , m_Closer(this)
    , m_Farther(this)
{
    Init();
}

CBFoot::CBFoot(const CBFoot* source, CBObject* parent, const char* name)
    : CBFixation(source, parent, name)
    , m_Closer(this)
    , m_Farther(this)
{
    Init();
    if (source) {
        m_Closer = source->m_Closer;
        m_Farther = source->m_Farther;
    }
}

CBFoot::~CBFoot() = default;

void CBFoot::Init()
{
    ClearState(true);
}

CBFoot& CBFoot::operator=(const CBFoot& other)
{
    if (this == &other)
        return *this;
    m_Closer = other.m_Closer;
    m_Farther = other.m_Farther;
    CBFixation::operator=(other);
    emit signalModified();
    return *this;
}

void CBFoot::SetKeepShims(bool keep, ELocation location)
{
    switch (location) {
    case LOCATION_CLOSER:
        m_Closer.SetKeepShims(keep);
        break;
    case LOCATION_FARTHER:
        m_Farther.SetKeepShims(keep);
        break;
    case LOCATION_BOTH:
        m_Closer.SetKeepShims(keep);
        m_Farther.SetKeepShims(keep);
        break;
    }
    emit signalModified();
}

bool CBFoot::GetKeepShims(ELocation location) const
{
    return location == LOCATION_FARTHER ? m_Farther.GetKeepShims() : m_Closer.GetKeepShims();
}

void CBFoot::SetState(int bits, bool recursive)
{
    CBFixation::SetState(bits, recursive);
    if (recursive) {
        m_Closer.SetState(bits, true);
        m_Farther.SetState(bits, true);
    }
}

void CBFoot::ClearState(bool recursive)
{
    CBFixation::ClearState(recursive);
    if (recursive) {
        m_Closer.ClearState(true);
        m_Farther.ClearState(true);
    }
}

void CBFoot::ClearError(bool recursive)
{
    CBFixation::ClearError(recursive);
    if (recursive) {
        m_Closer.ClearError(true);
        m_Farther.ClearError(true);
    }
}

long CBFoot::GetRecursiveError(bool clear)
{
    if (const long own = GetLastError(clear))
        return own;
    if (const long closer = m_Closer.GetRecursiveError(clear))
        return closer;
    return m_Farther.GetRecursiveError(clear);
}
