#pragma once

// The environment that puts the frame-buffer stand-in under a program.

#include <QByteArray>
#include <QMap>

namespace k4systest {

inline QMap<QByteArray, QByteArray> FbShimEnv(const QMap<QByteArray, QByteArray>& extra = {})
{
    QMap<QByteArray, QByteArray> env = extra;
    // LD_PRELOAD splits its list at blanks, and a checkout's folder may hold
    // some: the stand-in is preloaded by name from its own folder, which
    // LD_LIBRARY_PATH (split at colons only) names.
    const QByteArray shim = K4_FBSHIM;
    const int slash = shim.lastIndexOf('/');
    env["LD_PRELOAD"] = shim.mid(slash + 1);
    const QByteArray libraries = qgetenv("LD_LIBRARY_PATH");
    env["LD_LIBRARY_PATH"] = shim.left(slash) + (libraries.isEmpty() ? "" : ":" + libraries);
    // A sanitizer build wants its runtime first; the stand-in comes before it.
    const QByteArray asan = qgetenv("ASAN_OPTIONS");
    if (!env.contains("ASAN_OPTIONS"))
        env["ASAN_OPTIONS"] = asan + (asan.isEmpty() ? "" : ":") + "verify_asan_link_order=0";
    return env;
}

} // namespace k4systest
