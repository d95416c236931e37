#pragma once

// The environment that puts the frame-buffer stand-in under a program.

#include <QByteArray>
#include <QMap>

namespace k4systest {

inline QMap<QByteArray, QByteArray> FbShimEnv(const QMap<QByteArray, QByteArray>& extra = {})
{
    QMap<QByteArray, QByteArray> env = extra;
    env["LD_PRELOAD"] = K4_FBSHIM;
    // A sanitizer build wants its runtime first; the stand-in comes before it.
    const QByteArray asan = qgetenv("ASAN_OPTIONS");
    if (!env.contains("ASAN_OPTIONS"))
        env["ASAN_OPTIONS"] = asan + (asan.isEmpty() ? "" : ":") + "verify_asan_link_order=0";
    return env;
}

} // namespace k4systest
