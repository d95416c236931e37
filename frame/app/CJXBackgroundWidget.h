#pragma once

#include <QBrush>
#include <QString>
#include <QWidget>

class QPaintEvent;

// The screen's background below a measuring program's windows: the splash
// picture, tiled, or plain grey when the picture is missing.
class CJXBackgroundWidget : public QWidget {
    Q_OBJECT
public:
    // Relative to the working directory, as the instrument starts the program.
    static const char* const SPLASH_PICTURE;

    explicit CJXBackgroundWidget(const QString& picture = QString::fromLatin1(SPLASH_PICTURE));
    ~CJXBackgroundWidget() override;

    const QBrush& GetBrush() const { return m_Brush; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QBrush m_Brush;
};
