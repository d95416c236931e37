#pragma once

#include "apps/flat/views/CFLResultWidget.h"

#include <QRect>
#include <QString>

class QPainter;
class QResizeEvent;

// The value line with the point's name in front.
class CFLResultNameWidget : public CFLResultWidget {
    Q_OBJECT
public:
    static constexpr int LABEL_BOTTOM_POSITION = 24;

    explicit CFLResultNameWidget(QWidget* parent = nullptr, Qt::WindowFlags flags = Qt::WindowFlags());
    ~CFLResultNameWidget() override;

    void PaintWidget(QPainter& painter, const QRect& rect) override;
    void SetName(const QString& name);

    QString m_sName;
    QRect m_rName;

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void Init();
};
