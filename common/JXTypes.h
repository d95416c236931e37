#pragma once

#include <QtGlobal>

// Aliases used in signal signatures; connections name the signals with them.
typedef double DOUBLE;
typedef qint64 Q_INT64;
