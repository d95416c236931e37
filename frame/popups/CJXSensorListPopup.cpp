/*
 * A list popup for choosing a sensor, with a frame that depends on the sensor kind given at
 * construction; Clear ends the choice with a removal code instead of a selection.
 */
#include "frame/popups/CJXSensorListPopup.h"

CJXSensorListPopup::CJXSensorListPopup(QWidget* parent, ESensorType type)
    : CJXListPopup(parent)
    , m_eSensorType(type)
{
}

CJXSensorListPopup::~CJXSensorListPopup() = default;

bool CJXSensorListPopup::SetupSkin()
{
    // Unknown kinds fall back to the general frame; the chosen frame's margins become the contents
    // margins.
    switch (int(m_eSensorType)) {
    case SENSOR_TYPE_DIAL_GAUGES:
        m_frame.LoadDialGaugeSelectionFrame();
        break;
    case SENSOR_TYPE_GYRENTA:
        m_frame.LoadGyrentaSensorSelectionFrame();
        break;
    case SENSOR_TYPE_NEW_GYRENTA:
        m_frame.LoadNewGyrentaSensorSelectionFrame();
        break;
    default:
        m_frame.LoadSensorSelectionFrame();
        break;
    }
    setContentsMargins(
        m_frame.GetLeftMargin(), m_frame.GetTopMargin(), m_frame.GetRightMargin(), m_frame.GetBottomMargin());
    return true;
}

bool CJXSensorListPopup::OnHardKey(int key)
{
    if (key == WIDGET_KEY_CLEAR) {
        // Example: index 0 answers -100, index 2 answers -102.
        ModalExit(REMOVE_BASE - GetSelectedItemIndex());
        return true;
    }
    return CJXListPopup::OnHardKey(key);
}
