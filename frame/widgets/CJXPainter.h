#pragma once

#include <QImage>
#include <QPainter>
#include <QSize>
#include <QTransform>

#include <vector>

class QColor;
class QPaintDevice;
class QPixmap;
class QPoint;
class QRect;
class QString;
class QWidget;

// A painter with a stack of world matrices, plus the shared drawing helpers:
// outlined text, tiny bitmap numbers and fading of pictures.
class CJXPainter : public QPainter {
public:
    CJXPainter();
    CJXPainter(QPaintDevice* device, bool unclipped);
    CJXPainter(QPaintDevice* device, const QWidget* copyAttributes, bool unclipped);
    virtual ~CJXPainter();

    // Rotation with the sine and cosine tables of the common classes.
    void rotate(double degrees);
    void SaveWorldMatrix();
    // Replaces the world matrix by the last saved one; nothing when none is saved.
    void RestoreWorldMatrix();

    // Four copies shifted by one pixel, none at (x, y) itself.
    static void DrawBoldText(QPainter& painter, int x, int y, const QString& text);
    static void DrawOutlineText(QPainter& painter, const QRect& rect, int flags, const QString& text,
        const QColor& outlineColor, const QColor& textColor);

    // A tiny number is the leading run of characters '-' to '9' of a text.
    static QSize GetTinyNumberSize(const QString& text);
    static int GetTinyNumberHeight();
    static QRect GetTinyNumberRect(const QRect& rect, int flags, const QString& text);
    static bool DrawTinyNumber(QPainter& painter, int x, int y, const QString& text);
    static bool DrawTinyNumber(QPainter& painter, const QPoint& pos, const QString& text);
    static bool DrawTinyNumber(QPainter& painter, const QRect& rect, int flags, const QString& text);
    static bool DrawTinyOutlineNumber(QPainter& painter, int x, int y, const QString& text,
        const QColor& textColor, const QColor& outlineColor);

    // Scales the alpha channel: value x opacity / 255.
    static void ApplyOpacityToPixmap(QPixmap& pixmap, int opacity);

    static bool LoadPixmaps();

    // The glyphs '0'-'9', the point and the minus sign as 1-bit images.
    static std::vector<QImage> s_aBitmap;

private:
    std::vector<QTransform> m_aMatrixStack;
};
