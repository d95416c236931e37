#pragma once

#include "devproto/CMDBuffer.h"

#include <QByteArray>

#include <cstring>

namespace vesktest {

// The bytes a buffer holds (the line side of a telegram).
inline QByteArray Bytes(const CMDBuffer& buffer)
{
    return buffer.Size() > 0 ? QByteArray(reinterpret_cast<const char*>(buffer.GetData()), buffer.Size())
                             : QByteArray();
}

// A buffer holding the bytes, as the transport hands received bytes over.
inline CMDBuffer Buffer(const QByteArray& bytes)
{
    CMDBuffer buffer(bytes.size());
    if (!bytes.isEmpty())
        std::memcpy(buffer.GetData(), bytes.constData(), static_cast<size_t>(bytes.size()));
    return buffer;
}

} // namespace vesktest
