/*
 * Requests a point averaged at a given angle: CreateRequest writes m_dStaticAngle into the fixed
 * text "spoint 0000 " before framing it, and ParseAnswer decodes the answer from the same fixed
 * columns as the multipoint answer.
 */
#include "devproto/CMDBrixelStaticPointTelegram.h"

#include "common/JXCommonValues.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

const CJXValueSet CMDBrixelStaticPointTelegram::m_ValueTypeMask = CJXValueSet()
    << JXCommonValues::MD_VALUE_AVERAGED_POINT_X << JXCommonValues::MD_VALUE_AVERAGED_POINT_Y
    << JXCommonValues::MD_VALUE_ANGLE << JXCommonValues::MD_VALUE_LASER_POSITION_STATUS
    << JXCommonValues::MD_VALUE_LASER_STATUS << JXCommonValues::MD_VALUE_DEVICE_STATUS
    << JXCommonValues::MD_VALUE_ADDRESS;

CMDBrixelStaticPointTelegram::CMDBrixelStaticPointTelegram()
    : m_dX(0)
    , m_dY(0)
    , m_dAngle(0)
    , m_dStaticAngle(0.0)
{
    Init();
}

CMDBrixelStaticPointTelegram::~CMDBrixelStaticPointTelegram() = default;

void CMDBrixelStaticPointTelegram::Init()
{
    m_CommandText = "spoint 0000 ";
}

CJXValueSet CMDBrixelStaticPointTelegram::GetSupportedValuesSet()
{
    return m_ValueTypeMask;
}

int CMDBrixelStaticPointTelegram::GetAnswerTimeout() const
{
    return 730;
}

QByteArray* CMDBrixelStaticPointTelegram::CreateRequest()
{
    // Reset on every call so digits of an earlier angle never remain in the text.
    m_CommandText = "spoint 0000 ";
    // Tenths of a degree, truncated; out-of-range angles are clamped first so
    // the conversion stays defined (they are cut to five characters anyway).
    const double tenths = std::trunc(std::max(-1e9, std::min(1e9, m_dStaticAngle * 10.0)));
    char angle[16];
    // Zero padding behind a blank or minus sign, width five: 12.3 degrees gives 123 and " 0123",
    // so the text becomes "spoint 0123 "; a NaN angle is sent as zero.
    const int written = std::snprintf(angle, sizeof angle, "%0 5d", tenths == tenths ? int(tenths) : 0);
    for (int i = 0; i < std::min(written, 5); ++i)
        m_CommandText[6 + i] = angle[i];
    return BuildRequest();
}

int CMDBrixelStaticPointTelegram::ParseAnswer(const QByteArray& answer)
{
    int start = 0;
    int length = 0;
    const int result = CheckApplicationTelegram(&answer, start, length);
    if (result < 0)
        return result;
    const int decoded = DecodeColumnPoint("spoint ", m_dX, m_dY, m_dAngle);
    if (decoded < 0)
        return decoded;
    return start + length + 14;
}
