#pragma once

#include <QByteArray>
#include <QImage>
#include <QVector>

// A minimal MNG stream: signature, MHDR, TERM (endless loop), one embedded
// PNG datastream per frame, MEND. Every frame shows for one tick.
QByteArray MngStream(const QVector<QImage>& frames, int ticksPerSecond);
