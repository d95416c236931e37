#include "frame/widgets/CDSDisplayScheme.h"

#include <QByteArray>

CDSDisplayScheme::~CDSDisplayScheme() { }

QString CDSDisplayScheme::ConvertPath(const char* path)
{
    if (!path || !*path)
        return QString("");

    QString copy = QString::fromLocal8Bit(path);
    bool trailingSlash = false;
    while (copy.endsWith('/')) {
        copy.chop(1);
        trailingSlash = true;
    }

    QString result;
    if (copy.startsWith('$')) {
        const int slash = copy.indexOf('/');
        const QString name = copy.mid(1, slash < 0 ? -1 : slash - 1);
        result = QString::fromLocal8Bit(qgetenv(name.toLocal8Bit().constData()));
        if (slash >= 0)
            result += copy.mid(slash);
    } else {
        result = copy;
    }

    if (trailingSlash)
        result += '/';
    return result;
}
