#include "levelmodel/CBWValue.h"

#include "basemodel/CBBusinessSettings.h"
#include "basemodel/CBMath.h"
#include "common/CJXDouble.h"
#include "common/CJXUnit.h"

namespace {

const long kSettingOneMoreResultDecimal = 12;

} // namespace

CBWValue::CBWValue(QObject* parent, const char* name)
    : CBValue(parent, name)
{
}

CBWValue::~CBWValue() = default;

QString CBWValue::GetString(bool fixed) const
{
    const double number = CBMath::RoundToZero(GetUnitValue());
    if (number == CJXUnit::UNDEFINED_VALUE)
        return GetUndefinedString();
    if (!fixed)
        return CJXDouble::FormatC("%g", -1, number);
    // Formatted per call: a huge value from a document needs hundreds of
    // characters, more than any fixed buffer of ours would hold.
    int decimals = 0;
    if (CBBusinessSettings* settings = CBBusinessSettings::GetInstance()) {
        decimals = CJXUnit::GetResultsPrecision(settings->GetCurrentDistanceUnit());
        bool oneMore = false;
        if (settings->GetSetting(kSettingOneMoreResultDecimal, oneMore) && oneMore
            && SelectUnit() == CJXUnit::DISTANCE_MM)
            ++decimals;
    }
    return CJXDouble::FormatC("%.*f", decimals, number);
}
