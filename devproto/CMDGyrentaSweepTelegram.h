#pragma once

#include "devproto/CMDGyrentaTelegram.h"

#include <QLinkedList>

// The shared part of the sweep packet, resend and stop requests: a packet of
// binary records, each value a 2x7-bit word, one list per field of the mask.
class CMDGyrentaSweepTelegram : public CMDGyrentaTelegram {
public:
    CMDGyrentaSweepTelegram();
    ~CMDGyrentaSweepTelegram() override;

    // Empties the lists, decodes the records of the data and returns the
    // number of complete ones (also stored as the record count).
    int ParseDataBuffer(const char* data, int count, unsigned long mask);

    unsigned long m_ulFieldMask;
    QLinkedList<double> m_List17;
    QLinkedList<double> m_X1;
    QLinkedList<double> m_Y1;
    QLinkedList<double> m_X2;
    QLinkedList<double> m_Y2;
    QLinkedList<double> m_InclinometerX;
    QLinkedList<double> m_InclinometerY;
    QLinkedList<double> m_List16;
    QLinkedList<double> m_List10;
    QLinkedList<double> m_List13;
    QLinkedList<unsigned short> m_FirstStatusWords;
    QLinkedList<unsigned short> m_SecondStatusWords;
    QLinkedList<int> m_List4;
    QLinkedList<double> m_List3;
    QLinkedList<double> m_List2;
    QLinkedList<double> m_List1;
    QLinkedList<double> m_List0;
    int m_iRecordCount;

    static const unsigned long DEFAULT_FIELD_MASK = 0xDBC0;

protected:
    // Frames a request of this family: CRC over the bytes behind the first.
    QByteArray* BuildSweepRequest();
    // The packet answer shared by packet, resend and stop: refusal and (when
    // allowed) acknowledge runs, else a framed packet of records.
    int ParsePacketAnswer(const QByteArray& answer, bool acceptAcknowledge, bool& accepted);

private:
    void AppendValue(int bit, int value);
};
