#pragma once

#include <QString>

namespace k4bench {

// The run's temporary sysroot: documents and settings of the benchmarks lie
// there, never in the machine's own folders.
QString Sysroot();

} // namespace k4bench
