#include "frame/widgets/CJXBDimensionsEditorPopup.h"

#include "common/CJXUnit.h"
#include "frame/widgets/CJXWidgetInterface.h"

#include <QWidget>

CJXBDimensionsEditorPopup::CJXBDimensionsEditorPopup(QWidget* parent, bool externalEditor)
    : CJXBValueEditorPopup(parent)
    , m_bExternalEditor(externalEditor)
{
}

CJXBDimensionsEditorPopup::~CJXBDimensionsEditorPopup() = default;

bool CJXBDimensionsEditorPopup::OnHardKey(int key)
{
    switch (key) {
    case WIDGET_KEY_BACK:
        SetExitHardKey(key);
        ModalExit(RESULT_EXIT_KEY);
        return true;
    case CJXWidgetInterface::WIDGET_KEY_FIRST_SCREEN:
    case CJXWidgetInterface::WIDGET_KEY_SECOND_SCREEN:
    case CJXWidgetInterface::WIDGET_KEY_THIRD_SCREEN:
    case WIDGET_KEY_UNUSED_FIRST:
    case WIDGET_KEY_UNUSED_SECOND:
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
    case WIDGET_KEY_LONG_UP:
    case WIDGET_KEY_LONG_DOWN:
        // The run's end drops the editor's own status message; dropping one
        // here as well would take the message of the screen below with it.
        SetExitHardKey(key);
        ModalExit(RESULT_EXIT_KEY);
        return false;
    case WIDGET_KEY_LONG_LEFT:
    case WIDGET_KEY_LONG_RIGHT:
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
