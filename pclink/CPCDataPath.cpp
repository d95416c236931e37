#include "pclink/CPCDataPath.h"

#include "pclink/CPCNewPcCommunicationServer.h"

#include <QDir>
#include <QFileInfo>
#include <QStringList>

QString CPCDataPath::Canonical(const QString& path)
{
    if (path.isEmpty())
        return QString();
    const QString absolute = QDir::cleanPath(QDir::current().absoluteFilePath(path));
    const QStringList parts = absolute.split(QLatin1Char('/'), Qt::SkipEmptyParts);
    QString current = QStringLiteral("/");
    for (int i = 0; i < parts.size(); ++i) {
        const QString next = current == QLatin1String("/") ? current + parts[i] : current + QLatin1Char('/') + parts[i];
        const QFileInfo info(next);
        if (info.isSymLink()) {
            // A link that leads nowhere would create its target wherever it points.
            const QString target = info.canonicalFilePath();
            if (target.isEmpty())
                return QString();
            current = target;
        } else if (info.exists()) {
            current = next;
        } else {
            // The rest does not exist yet and so holds no link.
            QStringList rest = parts.mid(i);
            return current == QLatin1String("/") ? current + rest.join(QLatin1Char('/'))
                                                 : current + QLatin1Char('/') + rest.join(QLatin1Char('/'));
        }
    }
    return current;
}

bool CPCDataPath::Resolve(const QString& path, QString& resolved)
{
    resolved.clear();
    const QString root = Canonical(CPCNewPcCommunicationServer::GetDBDIRDirectoryPath());
    if (root.isEmpty())
        return false;
    const QString candidate = Canonical(path);
    if (candidate.isEmpty())
        return false;
    const bool inside = candidate == root || root == QLatin1String("/")
        || candidate.startsWith(root + QLatin1Char('/'));
    if (!inside)
        return false;
    resolved = candidate;
    return true;
}

bool CPCDataPath::IsInside(const QString& path)
{
    QString resolved;
    return Resolve(path, resolved);
}
