/*
 * Sends "CHARGE" as a six-byte body. ParseAnswer checks the frame and keeps the body, which
 * GetChargeState reads later and GetKobbelBattStatus sorts into quarters.
 */
#include "devproto/CMDKobbelChargeStateTelegram.h"

#include "common/JXCommonValues.h"

#include <QString>

const CJXValueSet CMDKobbelChargeStateTelegram::m_ValueTypeMask = CJXValueSet()
    << JXCommonValues::MD_VALUE_KOBBEL_BATTERY_LEVEL;

CMDKobbelChargeStateTelegram::CMDKobbelChargeStateTelegram()
{
    m_RequestBody = "CHARGE";
}

CMDKobbelChargeStateTelegram::~CMDKobbelChargeStateTelegram() = default;

CJXValueSet CMDKobbelChargeStateTelegram::GetSupportedValuesSet()
{
    return m_ValueTypeMask;
}

QByteArray* CMDKobbelChargeStateTelegram::CreateRequest()
{
    return &CMDKobbelTelegram::CreateRequest(6);
}

int CMDKobbelChargeStateTelegram::ParseAnswer(const QByteArray& answer)
{
    int begin = 0;
    int length = 0;
    const int status = CheckTelegram(answer, begin, length);
    if (status != ANSWER_OK)
        return status;
    // A body of at least three bytes that holds a '%' is taken, so "85%" passes and "%%" does not.
    if (length <= 2 || !m_AnswerBody.contains('%'))
        return ANSWER_UNKNOWN;
    // Begin plus body plus the ten header and tail bytes: the index just past the frame.
    return begin + length + 10;
}

int CMDKobbelChargeStateTelegram::GetChargeState() const
{
    if (m_AnswerBody.isEmpty())
        return -1;
    const int zero = m_AnswerBody.indexOf('\0');
    QString text = QString::fromLatin1(zero < 0 ? m_AnswerBody : m_AnswerBody.left(zero));
    if (text.startsWith(QLatin1String("CRITIICAL")))
        return -2;
    // The sign is removed before parsing: "85%" gives 85, while "8x%" fails and gives -1.
    text.remove(QLatin1Char('%'));
    bool ok = false;
    const int charge = text.toInt(&ok);
    return ok ? charge : -1;
}

int CMDKobbelChargeStateTelegram::GetKobbelBattStatus() const
{
    const int charge = GetChargeState();
    // Example: 80 gives 75, 49 gives 25 and 10 gives 0; a charge above 100 still gives 75.
    if (charge > 74)
        return 75;
    if (charge > 49)
        return 50;
    if (charge > 24)
        return 25;
    if (charge >= 0)
        return 0;
    if (charge == -2)
        return -2;
    return -1;
}
