#pragma once

#include "frame/widgets/CJXWidgetInterface.h"

#include <QLabel>

class QHideEvent;
class QShowEvent;

// The battery symbol: follows the battery signal while shown.
class CJXBatteryIcon : public QLabel, public CJXWidgetInterface {
    Q_OBJECT
    Q_INTERFACES(CJXWidgetInterface)
public:
    static constexpr long PICTURE_NORMAL = 0x4000032;
    static constexpr long PICTURE_CRITICAL = 0x4000033;
    static constexpr long PICTURE_WARNING = 0x4000034;
    static constexpr long PICTURE_EXTERNAL_SUPPLY = 0x4000035;

    explicit CJXBatteryIcon(QWidget* parent);
    ~CJXBatteryIcon() override;

    bool OnHardKey(int key) override;
    bool OnJoystick(int key) override;
    bool OnJoystickLong(int key) override;
    bool OnNumericKey(int key) override;
    void PaintWidget(QPainter& painter, const QRect& rect) override;

    // Shows the picture of the hardware unit's last battery status.
    virtual void UpdateIcon();

    // The picture id of a battery status word.
    static long PictureFor(int a_iStatus);

public slots:
    void slotBatteryChanged(int a_iLevel);

protected:
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;
};
