#pragma once

#include <QMutex>
#include <QMutexLocker>
#include <QString>
#include <QStringList>
#include <QtGlobal>

namespace k4test {

// Collects the Qt messages (debug, warning, ...) written while it lives, or
// only the warnings; the previous handler comes back at its end. One at a
// time per process.
class MessageLog {
public:
    explicit MessageLog(bool warningsOnly = false)
    {
        QMutexLocker lock(&s_Lock);
        s_Lines.clear();
        s_bWarningsOnly = warningsOnly;
        m_Previous = qInstallMessageHandler(&Handler);
    }
    ~MessageLog() { qInstallMessageHandler(m_Previous); }
    MessageLog(const MessageLog&) = delete;
    MessageLog& operator=(const MessageLog&) = delete;

    QStringList Lines() const
    {
        QMutexLocker lock(&s_Lock);
        return s_Lines;
    }
    bool Contains(const QString& line) const { return Lines().contains(line); }

private:
    static void Handler(QtMsgType type, const QMessageLogContext&, const QString& message)
    {
        QMutexLocker lock(&s_Lock);
        if (!s_bWarningsOnly || type == QtWarningMsg)
            s_Lines << message;
    }

    static inline QMutex s_Lock;
    static inline QStringList s_Lines;
    static inline bool s_bWarningsOnly = false;
    QtMessageHandler m_Previous;
};

} // namespace k4test
