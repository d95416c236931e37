/*
 * Builds the sensor report event with its fixed type; the default one names no interface or task
 * (both -1) and counts as done.
 */
#include "common/CJXEventSensor.h"

CJXEventSensor::CJXEventSensor()
    : QEvent(QEvent::Type(EVENT_TYPE))
    , m_iInterfaceId(-1)
    , m_iTaskId(-1)
    , m_eTaskStatus(TASK_STATUS_DONE)
{
}

CJXEventSensor::CJXEventSensor(int interfaceId, int taskId, const CJXValueSet& values, ETaskStatus status)
    : QEvent(QEvent::Type(EVENT_TYPE))
    , m_iInterfaceId(interfaceId)
    , m_iTaskId(taskId)
    , m_ValueSet(values)
    , m_eTaskStatus(status)
{
}

CJXEventSensor::~CJXEventSensor() = default;
