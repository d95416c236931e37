#pragma once

#include "frame/popups/CJXListPopup.h"

// The list popup of the sensor choice: a skin per kind of sensor, and
// Clear asks to remove the selected entry.
class CJXSensorListPopup : public CJXListPopup {
    Q_OBJECT
public:
    enum ESensorType : int {
        SENSOR_TYPE_GENERAL = 0,
        SENSOR_TYPE_DIAL_GAUGES = 1,
        SENSOR_TYPE_GYRENTA = 2,
        SENSOR_TYPE_NEW_GYRENTA = 3
    };
    // Clear answers REMOVE_BASE - selected index.
    static constexpr int REMOVE_BASE = -100;

    CJXSensorListPopup(QWidget* parent, ESensorType type);
    ~CJXSensorListPopup() override;

    bool SetupSkin() override;
    bool OnHardKey(int key) override;

private:
    ESensorType m_eSensorType;
};
