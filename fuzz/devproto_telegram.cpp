// The telegram helpers that read a sensor's answer (searches, fixed fields,
// copies, separator-delimited tokens, hexadecimal fields) and the check
// values over byte arrays. The first eight bytes are the positions, widths,
// offsets and lengths a telegram class would pass; the rest is the answer.

#include "devproto/CMDBuffer.h"
#include "devproto/CMDCrcChecksum.h"
#include "devproto/CMDTelegram.h"
#include "fuzz/support/FuzzSupport.h"

#include <cstring>

namespace {

constexpr int kTelegramHeader = 8;

// Signed small numbers from single bytes, so that negative and past-the-end
// positions come up as often as good ones.
int TelegramSmall(uint8_t byte)
{
    return int(int8_t(byte));
}

QByteArray TelegramSeed(std::initializer_list<int> header, const QByteArray& answer)
{
    QByteArray bytes;
    for (int value : header)
        bytes.append(char(value));
    bytes.resize(kTelegramHeader);
    return bytes + answer;
}

// An answer field as a sensor sends it: hexadecimal value and its CRC.
QByteArray TelegramHexField(CMDTelegram& telegram, unsigned short value)
{
    char digits[4];
    telegram.Short2Ascii(value, digits);
    QByteArray field(digits, 4);
    char crc[4];
    telegram.Short2Ascii(
        CMDCrcChecksum::ComputeCrc(reinterpret_cast<const unsigned char*>(field.constData()), 4), crc);
    return field + QByteArray(crc, 4);
}

void TelegramChecks(const QByteArray& answer, int offset, int length)
{
    const auto* raw = reinterpret_cast<const unsigned char*>(answer.constData());
    const unsigned short crc = CMDCrcChecksum::ComputeCrc(answer, offset, length);
    const unsigned short brixel = CMDCrcChecksum::ComputeCrcBrixel(answer, offset, length);
    const unsigned short sum = CMDCrcChecksum::ComputeChecksum(answer, offset, length);
    const unsigned short sum7 = CMDCrcChecksum::Compute7BitChecksum(answer, offset, length);
    K4_FUZZ_CHECK(crc == brixel);
    const bool inside = offset >= 0 && length >= 0 && qint64(offset) + length <= answer.size();
    if (!inside) {
        K4_FUZZ_CHECK(crc == CMDCrcChecksum::ERROR_VALUE && sum == CMDCrcChecksum::ERROR_VALUE
            && sum7 == CMDCrcChecksum::ERROR_VALUE);
        return;
    }
    // The array forms are the pointer forms over the range.
    K4_FUZZ_CHECK(crc == CMDCrcChecksum::ComputeCrc(raw + offset, length));
    K4_FUZZ_CHECK(brixel == CMDCrcChecksum::ComputeCrcBrixel(raw + offset, length));
    K4_FUZZ_CHECK(sum == CMDCrcChecksum::ComputeChecksum(raw + offset, length));
    K4_FUZZ_CHECK(sum7 == CMDCrcChecksum::Compute7BitChecksum(raw + offset, length));
    K4_FUZZ_CHECK(sum != CMDCrcChecksum::ERROR_VALUE && sum7 != CMDCrcChecksum::ERROR_VALUE);
}

void TelegramFields(CMDTelegram& telegram, const QByteArray& answer, const uint8_t* header)
{
    const int start = TelegramSmall(header[0]);
    const int width = TelegramSmall(header[1]);
    const char text[] = { char(header[2]), char(header[3]), 0 };

    const int found = telegram.FindString(answer, start, text);
    // An empty text is found where the search starts, as QByteArray finds it.
    K4_FUZZ_CHECK(found == -1 || (found >= start && qint64(found) + qstrlen(text) <= answer.size()));
    if (found >= 0 && text[0] != 0)
        K4_FUZZ_CHECK(std::strncmp(answer.constData() + found, text, std::strlen(text)) == 0);
    const int sign = telegram.FindChar(&answer, start, '+');
    K4_FUZZ_CHECK(sign == -1 || (sign >= 0 && sign < answer.size() && answer.at(sign) == '+'));
    const int separator = telegram.FindSeparator(&answer, start);
    K4_FUZZ_CHECK(separator == -1 || (separator >= 0 && separator < answer.size()));

    int integer = -12345;
    QString string = "unset";
    const bool inside = start >= 0 && width >= 0 && qint64(start) + width <= answer.size();
    if (!telegram.SetInteger(integer, answer, start, width))
        K4_FUZZ_CHECK(!inside || integer == 0);
    if (telegram.SetString(string, answer, start, width))
        K4_FUZZ_CHECK(inside && string.size() == width);
    else
        K4_FUZZ_CHECK(!inside && string == "unset");

    unsigned char copy[128];
    const int count = width < 0 ? width : width % int(sizeof(copy) + 1);
    // A count of none copies nothing, wherever it points.
    if (telegram.CopyFromByteArray(&answer, start, copy, count) && count > 0) {
        K4_FUZZ_CHECK(start >= 0 && qint64(start) + count <= answer.size());
        QByteArray back(answer);
        K4_FUZZ_CHECK(telegram.CopyToByteArray(&back, start, copy, count));
        K4_FUZZ_CHECK(back == answer);
    }

    // Hexadecimal fields are read only where four characters lie in the
    // answer, as the telegram classes check before they convert.
    if (start >= 0 && qint64(start) + 4 <= answer.size()) {
        const unsigned short value = telegram.Ascii2Short(answer.constData() + start);
        char digits[5] = {};
        telegram.Short2Ascii(value, digits);
        K4_FUZZ_CHECK(telegram.Ascii2Short(digits) == value);
        (void)telegram.Ascii2Byte(answer.constData() + start);
    }
}

void TelegramTokens(CMDTelegram& telegram, const QByteArray& answer, int start, int kind)
{
    int position = start;
    // Each token read moves on; a token without separator ends the answer.
    for (int tokens = 0; tokens <= answer.size(); ++tokens) {
        const int before = position;
        bool read = false;
        QString text;
        int integer = 0;
        double number = 0.0;
        switch ((kind + tokens) % 3) {
        case 0:
            read = telegram.ParseStringValue(text, &answer, position);
            break;
        case 1:
            read = telegram.ParseIntegerValue(integer, &answer, position);
            break;
        default:
            read = telegram.ParseDoubleValue(number, &answer, position);
            break;
        }
        if (position == before)
            break;
        K4_FUZZ_CHECK(position > before && position <= answer.size());
        (void)read;
    }
}

} // namespace

void K4FuzzSeeds(k4fuzz::Seeds& seeds)
{
    CMDTelegram telegram;
    seeds.Add("tokens", TelegramSeed({ 0, 5, '+', 0, 0, 0, 0, 16 }, "+0012 -0034 +1.5 -2.25e-3 OK "));
    seeds.Add("hex-fields",
        TelegramSeed({ 4, 4, 'S', 'N', 4, 4, 0, 8 },
            "SN01" + TelegramHexField(telegram, 0x1A2B) + TelegramHexField(telegram, 0xFFFE) + "\r\n"));
    QByteArray binary;
    for (int i = 0; i < 64; ++i)
        binary.append(char(i * 37));
    seeds.Add("binary", TelegramSeed({ 10, 20, 0, 0, 3, 40, 1, 2 }, binary));
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < size_t(kTelegramHeader))
        return 0;
    const QByteArray answer(
        reinterpret_cast<const char*>(data) + kTelegramHeader, int(size) - kTelegramHeader);
    CMDTelegram telegram;
    TelegramFields(telegram, answer, data);
    TelegramTokens(telegram, answer, TelegramSmall(data[0]), data[6]);
    TelegramChecks(answer, TelegramSmall(data[4]), TelegramSmall(data[5]));
    TelegramChecks(answer, 0, answer.size());
    TelegramChecks(answer, TelegramSmall(data[7]), answer.size() - TelegramSmall(data[7]));

    // The buffer form holds the same answer.
    CMDBuffer buffer(answer.size());
    if (answer.size() > 0)
        std::memcpy(buffer.GetData(), answer.constData(), size_t(answer.size()));
    K4_FUZZ_CHECK(buffer.GetData(answer.size()) == nullptr && buffer.GetData(-1) == nullptr);
    const int status = telegram.ParseAnsMDB(buffer);
    (void)telegram.GetAnswerStatusDescription(CMDTelegram::EAnswerStatus(status));
    (void)telegram.ParseAnswer(answer);
    return 0;
}
