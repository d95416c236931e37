#pragma once

#include "common/CJXValueSet.h"

#include <QEvent>

// A device task's report to the GUI thread: which interface and task, which
// values the task delivered, and whether the task is done. The receiver reads
// the fields directly.
class CJXEventSensor : public QEvent {
public:
    enum : int { EVENT_TYPE = 34000 };

    enum ETaskStatus : int {
        // Posted while the task goes on (initialisation, communication delays).
        TASK_STATUS_INTERIM = 0,
        TASK_STATUS_DONE = 1
    };

    CJXEventSensor();
    CJXEventSensor(int interfaceId, int taskId, const CJXValueSet& values, ETaskStatus status);
    ~CJXEventSensor() override;

    int m_iInterfaceId;
    int m_iTaskId;
    CJXValueSet m_ValueSet;
    ETaskStatus m_eTaskStatus;
};
