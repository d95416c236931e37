/*
 * Only the constructor and a path constant; a non-null name becomes the Qt object name.
 */
#include "frame/hardware/CJXHardwareUSBDevices.h"

#include <QString>

const char* const CJXHardwareUSBDevices::MOUNTING_INFO_FILE = "/tmp/KantroServer";

CJXHardwareUSBDevices::CJXHardwareUSBDevices(QObject* parent, const char* name)
    : QObject(parent)
{
    if (name)
        setObjectName(QString::fromLatin1(name));
}

CJXHardwareUSBDevices::~CJXHardwareUSBDevices() = default;
