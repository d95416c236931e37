#pragma once

#include "apps/straight/views/CSTResultWidget.h"

#include <QRect>
#include <QString>

// A result value with the point's name at its left.
class CSTResultNameWidget : public CSTResultWidget {
    Q_OBJECT
public:
    explicit CSTResultNameWidget(QWidget* parent = nullptr, Qt::WindowFlags flags = Qt::WindowFlags());
    ~CSTResultNameWidget() override;

    void PaintWidget(QPainter& painter, const QRect& rect) override;
    void SetName(const QString& name);

    QString m_strName;
    QRect m_rectName;

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void Init();
};
