/*
 * Each packet starts with its flag cleared and all eight values undefined; UNDEFINED is one shared
 * such packet.
 */
#include "levelmodel/CBWSensorDataPacket.h"

#include "common/CJXUnit.h"

const CBWSensorDataPacket CBWSensorDataPacket::UNDEFINED;

CBWSensorDataPacket::CBWSensorDataPacket()
    : m_bFlag(false)
{
    for (double& value : m_adValues)
        value = CJXUnit::UNDEFINED_VALUE;
}
