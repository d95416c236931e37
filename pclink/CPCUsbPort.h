#pragma once

#include "pclink/CPCBaseUsbPort.h"

// The serial device of the USB gadget, through which the PC sees the
// instrument.
class CPCUsbPort : public CPCBaseUsbPort {
public:
    static const char* const DEVICE_NAME;

    CPCUsbPort();
    ~CPCUsbPort() override;

    bool RestorePort() override;
    QString GetDeviceName() const override;
    bool InitializeDriver() override;
    bool InitializeDevice() override;
    bool Deinitialize() override;
};
