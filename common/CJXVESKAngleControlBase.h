#pragma once

#include <QPixmap>
#include <QString>
#include <QWidget>

class QPainter;
class QPaintEvent;

// Angle display of the Vesk sensor screens: background, optional fixed and
// turned axes crosses, one line of text and a device picture turned by the
// angle, all painted off-screen first. Derived classes give the device
// picture and decide the draw mode, the axes and when the picture is clean.
class CJXVESKAngleControlBase : public QWidget {
public:
    explicit CJXVESKAngleControlBase(QWidget* parent);
    ~CJXVESKAngleControlBase() override = 0;

    bool Init();
    bool ResizePixmap();
    void SetControlSize(int width, int height);
    void SetAngle(const double& angle, const QString& text);

    virtual bool DrawBackground();
    virtual bool GetDevicePixmap(QPixmap& pixmap);

    bool ShiftPainterToCenter(QPainter* painter) const;
    bool PreparePaiterToDrawDevice(QPainter* painter, const QPixmap& device) const;
    bool DrawAxis(QPainter* painter, bool rotated);
    bool DrawTexts(QPainter* painter);
    bool DrawDevice(QPainter* painter);
    bool DrawBuffer();

protected:
    void paintEvent(QPaintEvent* event) override;

    QPixmap* m_pPixmap = nullptr;
    int m_nControlWidth = 500;
    int m_nControlHeight = 500;
    int m_nDrawMode = 0; // 0 fixed axes only, 1 full picture, else background only
    double m_dAngle = 0.0;
    bool m_bDirty = false;
    int m_nSpare = 0;
    QString m_strText;
    bool m_bSpare = false;
    bool m_bAxesOn = false;
};
