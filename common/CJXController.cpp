/*
 * Keeps the frozen flag, which the constructor clears through Init; the start, stop and freeze
 * actions are pure virtual.
 */
#include "common/CJXController.h"

CJXController::CJXController()
{
    Init();
}

CJXController::~CJXController() = default;

bool CJXController::IsFrozen() const
{
    return m_bFrozen;
}

void CJXController::SetFrozen(bool frozen)
{
    m_bFrozen = frozen;
}

void CJXController::Init()
{
    m_bFrozen = false;
}
