#pragma once

// Comparing a document saved now with the same document saved by an earlier
// build (kept as test data beside the test).

#include <QByteArray>
#include <QFileInfo>
#include <QString>
#include <QtGlobal>

namespace k4test {

// The test data folder beside a test source: SourceData(__FILE__, "x.shf").
// The build names sources relative to the checkout (so that the compiled
// text is the same in every folder); the test program knows the checkout.
inline QString SourceData(const char* sourceFile, const QString& name)
{
    QString source = QString::fromUtf8(sourceFile);
    if (QFileInfo(source).isRelative())
        source = QString::fromUtf8(K4_SOURCE_DIR) + "/" + source;
    return QFileInfo(source).absolutePath() + "/data/" + name;
}

// Offset of the first byte in which the two differ; -1 when they are equal.
inline qint64 FirstDifference(const QByteArray& a, const QByteArray& b)
{
    const int common = qMin(a.size(), b.size());
    for (int i = 0; i < common; ++i)
        if (a[i] != b[i])
            return i;
    return a.size() == b.size() ? -1 : common;
}

// A save stamps the document with the clock. Where `saved` holds an archived
// date-time (big-endian Julian day and milliseconds) taken between fromMs
// and toMs (UTC) and `reference` holds some date-time too, the reference gets
// the saved bytes; returns how many were taken over.
inline int TakeSaveStamps(QByteArray& reference, const QByteArray& saved, qint64 fromMs, qint64 toMs)
{
    const auto word = [](const QByteArray& bytes, int at) {
        return (quint32(quint8(bytes[at])) << 24) | (quint32(quint8(bytes[at + 1])) << 16)
            | (quint32(quint8(bytes[at + 2])) << 8) | quint32(quint8(bytes[at + 3]));
    };
    const qint64 epochDay = 2440588; // Julian day of 1970-01-01
    const auto stamp = [&](const QByteArray& bytes, int at) -> qint64 {
        const quint32 day = word(bytes, at);
        const quint32 ms = word(bytes, at + 4);
        if (day < epochDay || ms >= 86400000u)
            return -1;
        return (qint64(day) - epochDay) * 86400000 + ms;
    };
    int taken = 0;
    const int last = qMin(reference.size(), saved.size()) - 8;
    for (int at = 0; at <= last; ++at) {
        const qint64 now = stamp(saved, at);
        if (now < fromMs || now > toMs || stamp(reference, at) < 0)
            continue;
        reference.replace(at, 8, saved.mid(at, 8));
        ++taken;
        at += 7;
    }
    return taken;
}

} // namespace k4test
