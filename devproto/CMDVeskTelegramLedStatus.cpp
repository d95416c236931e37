/*
 * Expands a stored LED byte into a CMDStatusSet with LED_STATUS_COUNT entries.
 */
#include "devproto/CMDVeskTelegramLedStatus.h"

#include "devproto/CMDCommon.h"

CMDVeskTelegramLedStatus::CMDVeskTelegramLedStatus(unsigned char status)
    : m_ucStatus(status)
{
}

CMDVeskTelegramLedStatus::~CMDVeskTelegramLedStatus() = default;

CMDStatusSet CMDVeskTelegramLedStatus::GetLedStatus() const
{
    CMDStatusSet status(CMDCommon::LED_STATUS_COUNT);
    // Bit n sets entry n, so a byte of 0x05 sets entries 0 and 2; bits at or above
    // LED_STATUS_COUNT are ignored.
    for (unsigned int bit = 0; bit < CMDCommon::LED_STATUS_COUNT; ++bit)
        if (m_ucStatus & (1u << bit))
            status.Set(bit);
    return status;
}
