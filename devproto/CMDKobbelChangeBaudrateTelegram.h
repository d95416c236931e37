#pragma once

#include "devproto/CMDKobbelTelegram.h"

// Changes the adapter box's baud rate ("BRATE" and a code digit).
class CMDKobbelChangeBaudrateTelegram : public CMDKobbelTelegram {
public:
    explicit CMDKobbelChangeBaudrateTelegram(int baudRate);
    ~CMDKobbelChangeBaudrateTelegram() override;

    QByteArray* CreateRequest() override;
    // Accepted when the box answers "ACK".
    int ParseAnswer(const QByteArray& answer) override;
    bool GetResult() const;

    // '1' 19200, '2' 38400, '3' 57600, '4' 115200; '0' for 9600 and any
    // other rate.
    static char GetBaudrateCode(int baudRate);

private:
    int m_iBaudRate;
};
