/*
 * Maps each of the 16 channels to an interface id, with -1 marking a free channel; out-of-range
 * channels are refused rather than indexed.
 */
#include "devcore/framework/CMDChannelManager.h"

CMDChannelManager::CMDChannelManager()
{
    // Every channel starts free.
    for (int& id : m_aiInterfaceId)
        id = -1;
}

CMDChannelManager::~CMDChannelManager() = default;

int CMDChannelManager::GetChannelInterfaceId(int channel) const
{
    if (channel < 0 || channel >= CHANNEL_COUNT)
        return -1;
    return m_aiInterfaceId[channel];
}

int CMDChannelManager::GetChannelFromInterfaceId(int id) const
{
    // Searches from channel 0 upward, so the lowest matching channel is returned.
    for (int channel = 0; channel < CHANNEL_COUNT; ++channel) {
        if (m_aiInterfaceId[channel] == id)
            return channel;
    }
    return -1;
}

bool CMDChannelManager::SetChannelInterfaceId(int channel, int id)
{
    if (channel < 0 || channel >= CHANNEL_COUNT)
        return false;
    m_aiInterfaceId[channel] = id;
    return true;
}
