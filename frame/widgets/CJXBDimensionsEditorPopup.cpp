#include "frame/widgets/CJXBDimensionsEditorPopup.h"

#include "common/CJXUnit.h"
#include "frame/widgets/CJXWidgetInterface.h"

#include <QWidget>

namespace {

constexpr int DIMENSIONS_EDITOR_KEY_BACK = 0x3009;
constexpr int DIMENSIONS_EDITOR_KEY_LONG_LEFT = 0x3004;
constexpr int DIMENSIONS_EDITOR_KEY_LONG_RIGHT = 0x3005;
constexpr int DIMENSIONS_EDITOR_KEY_LONG_UP = 0x3006;
constexpr int DIMENSIONS_EDITOR_KEY_LONG_DOWN = 0x3007;
// Codes that no key table produces; treated as the function keys.
constexpr int DIMENSIONS_EDITOR_KEY_SPARE_FIRST = 0x3028;
constexpr int DIMENSIONS_EDITOR_KEY_SPARE_SECOND = 0x3029;

} // namespace

CJXBDimensionsEditorPopup::CJXBDimensionsEditorPopup(QWidget* parent, bool externalEditor)
    : CJXBValueEditorPopup(parent)
    , m_bExternalEditor(externalEditor)
{
}

CJXBDimensionsEditorPopup::~CJXBDimensionsEditorPopup() = default;

bool CJXBDimensionsEditorPopup::OnHardKey(int key)
{
    switch (key) {
    case DIMENSIONS_EDITOR_KEY_BACK:
        SetExitHardKey(key);
        ModalExit(RESULT_EXIT_KEY);
        return true;
    case CJXWidgetInterface::WIDGET_KEY_FIRST_SCREEN:
    case CJXWidgetInterface::WIDGET_KEY_SECOND_SCREEN:
    case CJXWidgetInterface::WIDGET_KEY_THIRD_SCREEN:
    case DIMENSIONS_EDITOR_KEY_SPARE_FIRST:
    case DIMENSIONS_EDITOR_KEY_SPARE_SECOND:
        // The entry is kept and judged when the editor has returned; the
        // key goes on to the screen at once.
        ModalExit(RESULT_ACCEPTED);
        return false;
    case CJXWidgetInterface::WIDGET_KEY_HARD_LONG_CLEAR:
        return true;
    default:
        return CJXBValueEditorPopup::OnHardKey(key);
    }
}

bool CJXBDimensionsEditorPopup::OnJoystickLong(int key)
{
    switch (key) {
    case DIMENSIONS_EDITOR_KEY_LONG_UP:
    case DIMENSIONS_EDITOR_KEY_LONG_DOWN:
        // The run's end drops the editor's own status message; dropping one
        // here as well would take the message of the screen below with it.
        SetExitHardKey(key);
        ModalExit(RESULT_EXIT_KEY);
        return false;
    case DIMENSIONS_EDITOR_KEY_LONG_LEFT:
    case DIMENSIONS_EDITOR_KEY_LONG_RIGHT:
        return true;
    default:
        return CJXBValueEditorPopup::OnJoystickLong(key);
    }
}

void CJXBDimensionsEditorPopup::GetNumberFromCalculator()
{
    if (!m_bExternalEditor) {
        CJXBValueEditorPopup::GetNumberFromCalculator();
        return;
    }
    double number = CJXUnit::UNDEFINED_VALUE;
    emit signalExternalEditorRequested(number);
    if (number != CJXUnit::UNDEFINED_VALUE)
        SetDoubleValueFromEditor(number);
    setFocus(Qt::OtherFocusReason);
}
