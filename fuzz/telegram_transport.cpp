// What a serial peer sends back to a request, as the telegram transport
// reads it: in slices into its read buffer (byte-array answers) or into the
// growing answer buffer (buffer answers), each time offering everything
// received so far to the telegram's check. The peer is a pseudo-terminal at
// the cable port's device; the first byte chooses the form and the check's
// verdict on a complete frame, the rest is what the peer sends.

#include "common/CJXBTResetManager.h"
#include "devcore/framework/CMDActiveConnectionManager.h"
#include "devcore/framework/CMDBaseDeviceController.h"
#include "devcore/framework/CMDCommunicationParameters.h"
#include "devproto/CMDTelegram.h"
#include "fuzz/support/FuzzCableLine.h"
#include "fuzz/support/FuzzSupport.h"

#include <QByteArray>
#include <QFile>

#include <algorithm>

namespace {

// A frame: 0x02, a length byte n, n bytes, 0x03. The verdict byte decides
// what a complete frame is judged: accepted, a checksum error or a size
// error; bytes before 0x02 are noise.
class TransportFuzzTelegram : public CMDTelegram {
public:
    TransportFuzzTelegram(bool bufferForm, int verdict)
        : m_iVerdict(verdict)
    {
        m_iBufferForm = bufferForm ? 1 : 0;
        m_RequestArray = QByteArray("\x02\x01?\x03", 4);
        m_RequestBuffer.Resize(4);
        std::copy(m_RequestArray.constBegin(), m_RequestArray.constEnd(), m_RequestBuffer.GetData());
    }
    QByteArray* CreateRequest() override { return &m_RequestArray; }
    CMDBuffer* CreateReqMDB() override { return &m_RequestBuffer; }
    int ParseAnswer(const QByteArray& answer) override { return Judge(answer); }
    int ParseAnsMDB(const CMDBuffer& answer) override
    {
        return Judge(QByteArray(reinterpret_cast<const char*>(answer.GetData()), answer.Size()));
    }
    int GetAnswerTimeout() const override { return 1; }

    int Judge(const QByteArray& answer)
    {
        ++checks;
        largest = std::max(largest, answer.size());
        const int start = answer.indexOf('\x02');
        if (start < 0 || start + 1 >= answer.size())
            return ANSWER_INCOMPLETE;
        const int end = start + 2 + static_cast<unsigned char>(answer[start + 1]);
        if (end >= answer.size())
            return ANSWER_INCOMPLETE;
        if (answer[end] != '\x03')
            return ANSWER_INVALID_HEADER;
        switch (m_iVerdict) {
        case 0:
            return end + 1;
        case 1:
            return ANSWER_CRC_ERROR;
        default:
            return ANSWER_WRONG_SIZE;
        }
    }

    int checks = 0;
    int largest = 0;

private:
    int m_iVerdict;
};

} // namespace

void K4FuzzSeeds(k4fuzz::Seeds& seeds)
{
    seeds.Add("accepted", QByteArray("\x00" "ab\x02\x03xyz\x03trailing", 15));
    seeds.Add("checksum", QByteArray("\x01\x02\x01z\x03", 5));
    seeds.Add("size-buffer", QByteArray("\x06\x02\x00\x03", 4));
    seeds.Add("long", QByteArray("\x03", 1) + QByteArray(1500, 'n') + QByteArray("\x02\x02ok\x03", 5));
    seeds.Add("incomplete", QByteArray("\x04\x02\x10short", 8));
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 1)
        return 0;
    k4fuzz::CableLine& line = k4fuzz::CableLineSetUp();
    const bool bufferForm = (data[0] & 1) != 0;
    const int verdict = (data[0] >> 1) % 3;
    // What the line holds at once; a longer answer comes in later pieces.
    const QByteArray sent(reinterpret_cast<const char*>(data + 1), int(std::min<size_t>(size - 1, 3000)));

    CJXBTResetManager resetManager;
    CMDActiveConnectionManager connection(CJXPort::PORT_RS232_1, resetManager);
    const CMDCommunicationParameters parameters(
        9600, CMDCommunicationParameters::PARITY_NONE, 1, 8, false, false, false, false, false, 0, false);
    if (!connection.OpenPort(CJXPort::PORT_RS232_1, parameters, 0, QString(), 0))
        k4fuzz::CheckFailed("the cable port opens", __FILE__, __LINE__);
    k4fuzz::CableLineSend(line, sent);

    CMDBaseDeviceController controller;
    TransportFuzzTelegram telegram(bufferForm, verdict);
    const int result = controller.ReadTelegram(telegram, connection, 5);
    K4_FUZZ_CHECK(result == 0 || result == -16 || result == -5 || result == -7);
    K4_FUZZ_CHECK(telegram.largest <= sent.size());
    K4_FUZZ_CHECK(result != 0 || verdict == 0);
    connection.ClosePort();
    return 0;
}
