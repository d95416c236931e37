#pragma once

// The sensor model's table of the 16 measurement channels: which device
// interface serves which channel, -1 for none. No lock of its own.
class CMDChannelManager {
public:
    static const int CHANNEL_COUNT = 16;

    CMDChannelManager();
    virtual ~CMDChannelManager();

    // -1 for a channel outside 0..15.
    int GetChannelInterfaceId(int channel) const;
    // The lowest channel holding the id, -1 when none; asking for -1 gives
    // the lowest free channel.
    int GetChannelFromInterfaceId(int id) const;
    // False, nothing stored, for a channel outside 0..15.
    bool SetChannelInterfaceId(int channel, int id);

private:
    int m_aiInterfaceId[CHANNEL_COUNT];
};
