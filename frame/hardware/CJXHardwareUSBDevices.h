#pragma once

#include "frame/hardware/CJXHardwarePendrive.h"

#include <QObject>

// The USB hot-plug listener; its second base is the memory stick.
class CJXHardwareUSBDevices : public QObject, public CJXHardwarePendrive {
    Q_OBJECT
public:
    static const char* const MOUNTING_INFO_FILE;

    CJXHardwareUSBDevices(QObject* parent = nullptr, const char* name = nullptr);
    ~CJXHardwareUSBDevices() override;
};
