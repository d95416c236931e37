/*
 * Shows the battery reading as translated text instead of a picture, replacing the icon's
 * UpdateIcon while keeping its show and hide subscription.
 */
#include "frame/widgets/CJXBatteryLabel.h"

#include "hardware/CJXHardware.h"
#include "hardware/CJXHardwareUnit.h"
#include "frame/widgets/CDSDisplayScheme.h"
#include "translate/CITranslator.h"

#include <algorithm>

namespace {
const int BATTERY_LABEL_CHARGING = 0x08;
const int BATTERY_LABEL_EXTERNAL_SUPPLY = 0x10;
} // namespace

CJXBatteryLabel::CJXBatteryLabel(QWidget* parent)
    : CJXBatteryIcon(parent)
{
    setFont(CDSDisplayScheme::GetFont(0x109));
}

CJXBatteryLabel::~CJXBatteryLabel() = default;

QString CJXBatteryLabel::TextFor(int a_iStatus, int a_iCharge, int a_iCapacity)
{
    const int capacity = a_iCapacity <= 0 ? 100 : a_iCapacity;
    // 64 bits: a charge near INT_MAX times 100 must not wrap.
    const long long percent
        = std::clamp<long long>(static_cast<long long>(a_iCharge) * 100 / capacity, 0, 100);
    // Charging wins over supply when both bits are set, and shows at most 99, so a full charge
    // while charging reads 99.
    if (a_iStatus & BATTERY_LABEL_CHARGING)
        return CITranslator::Str(2354).arg(int(std::min<long long>(percent, 99)));
    if (a_iStatus & BATTERY_LABEL_EXTERNAL_SUPPLY)
        return CITranslator::Str(2651);
    return CITranslator::Str(1996).arg(int(percent));
}

void CJXBatteryLabel::UpdateIcon()
{
    CJXHardwareUnit* unit = CJXHardware::GetHardwareUnit();
    if (!unit)
        return;
    int status = 1;
    int charge = 0;
    int capacity = 100;
    QString text;
    // A failed read clears the text.
    if (unit->GetBatteryData(status, charge, capacity))
        text = TextFor(status, charge, capacity);
    setText(text);
}
