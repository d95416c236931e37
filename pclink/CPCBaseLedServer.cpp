/*
 * Answers the PC's LED telegram with the "HDRLED" header and, for LEDs FIRST_LED to LAST_LED, each
 * number and a state judged from the daemon's on time and period.
 */
#include "pclink/CPCBaseLedServer.h"

#include "hwaccess/hwaccess.h"

#include <cstdint>

CPCBaseLedServer::CPCBaseLedServer()
{
    m_Header.Append("HDRLED", 6);
}

CPCBaseLedServer::~CPCBaseLedServer() = default;

CPCByteBuffer* CPCLedServer::HandleLedTelegram()
{
    m_Answer.Clear();
    m_Answer.Append(&m_Header);
    // On times of LEDs 0 to 6, then their periods, then their end times.
    uint32_t state[LED_STATE_WORDS] = {};
    // When the daemon cannot be read, the answer holds only the header.
    if (GetLeds(state) != 0)
        return &m_Answer;
    for (int led = FIRST_LED; led <= LAST_LED; ++led) {
        const uint32_t onTime = state[led];
        const uint32_t period = state[7 + led];
        // An on time equal to the period is lit throughout: 500 of 500 is on, 250 of 500 blinking.
        const short shown = onTime == 0 ? LED_OFF : onTime == period ? LED_ON : LED_BLINKING;
        m_Answer.Append(short(led));
        m_Answer.Append(shown);
    }
    return &m_Answer;
}
