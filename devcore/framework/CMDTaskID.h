#pragma once

#include <QMutex>

// The process-wide source of task ids. Ids count on across dispatchers and
// sensor models for the life of the process.
class CMDTaskID {
public:
    virtual ~CMDTaskID();

    // The next id: positive, 1 first, back to 1 after the largest int.
    static int GetNewTaskId();

private:
    static int s_iTaskId;
    static QMutex s_TaskIdMutex;
};
