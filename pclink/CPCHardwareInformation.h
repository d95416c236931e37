#pragma once

// The device id that every answer of the PC link carries: the serial number
// in KTROSERIALNUMBER, in two 16-bit halves; 0 when it is not set.
class CPCHardwareInformation {
public:
    CPCHardwareInformation();
    virtual ~CPCHardwareInformation();

    virtual void Init();
    void SetDeviceId(long id);
    unsigned short GetDeviceHighId() const { return m_usHigh; }
    unsigned short GetDeviceLowId() const { return m_usLow; }

private:
    unsigned short m_usHigh = 0;
    unsigned short m_usLow = 0;
};
