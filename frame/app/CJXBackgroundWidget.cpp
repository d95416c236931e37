#include "frame/app/CJXBackgroundWidget.h"

#include <QColor>
#include <QFile>
#include <QGuiApplication>
#include <QImage>
#include <QPaintEvent>
#include <QPainter>
#include <QScreen>

const char* const CJXBackgroundWidget::SPLASH_PICTURE = "data/splash.png";

CJXBackgroundWidget::CJXBackgroundWidget(const QString& picture)
    : QWidget(nullptr, Qt::FramelessWindowHint | Qt::WindowStaysOnBottomHint)
{
    // A picture that cannot be opened would make Qt load every image
    // plugin to try other suffixes, only to give the grey.
    const QImage splash = QFile::exists(picture) ? QImage(picture) : QImage();
    m_Brush = splash.isNull() ? QBrush(QColor(128, 128, 128, 255)) : QBrush(splash);
    setAttribute(Qt::WA_OpaquePaintEvent);
    if (QScreen* screen = QGuiApplication::primaryScreen())
        setGeometry(screen->geometry());
}

CJXBackgroundWidget::~CJXBackgroundWidget() = default;

void CJXBackgroundWidget::paintEvent(QPaintEvent* event)
{
    QPainter painter(this);
    painter.fillRect(event->rect(), m_Brush);
}
