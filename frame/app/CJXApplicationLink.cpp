/*
 * Keeps the one process-wide link in a file-local pointer: Install overwrites it, GetInstalled
 * reads it, and nothing here deletes it.
 */
#include "frame/app/CJXApplicationLink.h"

namespace {

CJXApplicationLink* s_pInstalledApplicationLink = nullptr;

} // namespace

CJXApplicationLink::~CJXApplicationLink() = default;

CJXApplicationLink* CJXApplicationLink::GetInstalled()
{
    return s_pInstalledApplicationLink;
}

void CJXApplicationLink::Install(CJXApplicationLink* link)
{
    s_pInstalledApplicationLink = link;
}
