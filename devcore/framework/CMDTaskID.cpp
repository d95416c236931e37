#include "devcore/framework/CMDTaskID.h"

#include <QMutexLocker>

#include <climits>

int CMDTaskID::s_iTaskId = 0;
QMutex CMDTaskID::s_TaskIdMutex;

CMDTaskID::~CMDTaskID() = default;

int CMDTaskID::GetNewTaskId()
{
    QMutexLocker locker(&s_TaskIdMutex);
    // Wrap explicitly: a signed overflow would be undefined.
    s_iTaskId = (s_iTaskId == INT_MAX) ? 1 : s_iTaskId + 1;
    return s_iTaskId;
}
