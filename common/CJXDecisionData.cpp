/*
 * Implements a decision record whose copy, assignment and comparisons all go through the number;
 * the name is carried along but never compared, so two decisions with equal numbers and different
 * names count as equal.
 */
#include "common/CJXDecisionData.h"

CJXDecisionData::CJXDecisionData(int id, QString name)
    : m_iDecisionID(id)
    , m_strName(name)
{
}

// Starts from zero and an empty name, and then Copy overwrites both; a derived Copy is not reached
// from a constructor.
CJXDecisionData::CJXDecisionData(const CJXDecisionData& other)
    : m_iDecisionID(0)
    , m_strName("")
{
    Copy(other);
}

CJXDecisionData& CJXDecisionData::operator=(const CJXDecisionData& other)
{
    if (this != &other)
        Copy(other);
    return *this;
}

CJXDecisionData::~CJXDecisionData() = default;

void CJXDecisionData::Copy(const CJXDecisionData& other)
{
    m_iDecisionID = other.m_iDecisionID;
    m_strName = other.m_strName;
}

bool CJXDecisionData::operator==(const CJXDecisionData& other) const
{
    return m_iDecisionID == other.m_iDecisionID;
}

bool CJXDecisionData::operator<(const CJXDecisionData& other) const
{
    return m_iDecisionID < other.m_iDecisionID;
}

void CJXDecisionData::SetDecisionID(int id)
{
    if (m_iDecisionID != id)
        m_iDecisionID = id;
}

void CJXDecisionData::SetName(QString name)
{
    if (m_strName != name)
        m_strName = name;
}
