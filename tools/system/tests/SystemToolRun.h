#pragma once

// Runs a tool of this folder as a child process, with the test's environment
// (its own K4_SYSROOT) and additions, and collects what it printed.

#include <QByteArray>
#include <QList>
#include <QMap>

namespace k4systest {

struct ToolRun {
    bool exited = false; // false: it did not end in time or was killed by a signal
    int status = -1; // exit status
    QByteArray out;
    QByteArray err;
};

// `env` values are added to (or replace) the test's environment; an empty
// value removes the variable.
ToolRun RunTool(const char* program, const QList<QByteArray>& args,
    const QMap<QByteArray, QByteArray>& env = {}, int timeoutMs = 10000);

// The environment that puts the frame-buffer stand-in under a program.
QMap<QByteArray, QByteArray> FbShimEnv(const QMap<QByteArray, QByteArray>& extra = {});

} // namespace k4systest
