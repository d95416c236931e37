#include "frame/widgets/CDSDisplayScheme.h"

#include <QByteArray>
#include <QFont>
#include <QPixmap>

const char* const CDSDisplayScheme::FONT_FAMILY = "unicode";
bool CDSDisplayScheme::s_bInitialized = false;

CDSDisplayScheme::~CDSDisplayScheme() { }

bool CDSDisplayScheme::InitScheme()
{
    s_bInitialized = true;
    return true;
}

void CDSDisplayScheme::RemoveScheme()
{
    s_bInitialized = false;
}

bool CDSDisplayScheme::GetPixmap(long id, QPixmap& out)
{
    out = GetPixmap(id);
    return !out.isNull();
}

const QPixmap& CDSDisplayScheme::GetPixmap(long)
{
    // The picture dictionary is not part of the data yet: no id has a picture.
    static const QPixmap empty;
    return empty;
}

QFont CDSDisplayScheme::GetFont(int code)
{
    const int size = code & 0xFF;
    QFont font(QString::fromLatin1(FONT_FAMILY), size ? size : 10);
    font.setBold((code & 0x100) != 0);
    font.setItalic((code & 0x200) != 0);
    return font;
}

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
