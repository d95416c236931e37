/*
 * Edits a point's name in a text popup and writes back only an emptied or changed result.
 */
#include "apps/level/setup/CLVPointName.h"

#include "frame/editors/CJXEditorPopup.h"
#include "frame/widgets/CJXWidgetInterface.h"
#include "levelmodel/CBWPoint.h"
#include "translate/CITranslator.h"

#include <QString>

bool CLVPointName::Edit(CBWPoint& point, CJXEditorPopup& popup, int key)
{
    QString name = point.GetName();
    if (key != 0)
        CJXWidgetInterface::SendKeyEvent(&popup, key, 1);
    if (!popup.EditText(name, CITranslator::Str(5172)))
        return false;
    if (name.isEmpty())
        point.ClearName();
    else if (name != point.GetName())
        point.SetName(name);
    return true;
}
