#pragma once

#include "basemodel/tests/UnitSettings.h"

namespace k4test {

// Units as UnitSettingsModel, and setting 14: coupling angles in degrees.
class CouplingSettingsModel : public UnitSettingsModel {
public:
    bool degrees = false;

    using UnitSettingsModel::GetSetting;
    bool GetSetting(long id, bool& value) const override
    {
        if (id != 14)
            return UnitSettingsModel::GetSetting(id, value);
        value = degrees;
        return true;
    }
};

// Installs a fresh model for the lifetime of the object.
class CouplingSettings {
public:
    CouplingSettings()
    {
        CBBusinessSettings::GetInstance()->DeleteModel();
        m_pModel = new CouplingSettingsModel;
        CBBusinessSettings::s_pInstancePrivate->SetModel(m_pModel);
    }
    ~CouplingSettings() { CBBusinessSettings::s_pInstancePrivate->DeleteModel(); }

    CouplingSettingsModel* operator->() { return m_pModel; }

private:
    CouplingSettingsModel* m_pModel;
};

} // namespace k4test

#include "basemodel/tests/EnglishTexts.h"

namespace k4test {

// "T<n>" for every text the coupling value set shows; range and limit
// messages carry their two bounds.
inline void UseCouplingTexts()
{
    QMap<int, QString> texts;
    for (int n :
        { 5, 8, 9, 10, 11, 12, 13, 3486, 3485, 14, 15, 16, 17, 18, 19, 20, 21, 22, 23, 24, 25, 26, 27, 28,
            332, 334, 284, 285, 287, 288, 336, 389, 154, 155, 156, 257, 260, 261, 262, 264, 3487, 3488 })
        texts.insert(n, QString("T%1").arg(n));
    for (int n : { 282, 286, 291, 177, 178, 179, 180, 181 })
        texts.insert(n, QString("T%1 %2 %3").arg(n).arg("%1", "%2"));
    UseEnglishTexts(texts);
}

} // namespace k4test
