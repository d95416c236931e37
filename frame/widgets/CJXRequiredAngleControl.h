#pragma once

#include "frame/widgets/CJXWidget.h"

#include <QList>
#include <QPixmap>
#include <QPoint>
#include <QString>

class QPainter;
class QRect;

// A red disc with the permitted angular ranges as green sectors and the
// sensor on the rim at its current angle. Angles in degrees, 0 up,
// clockwise on the screen; a negative angle means none is known.
class CJXRequiredAngleControl : public CJXWidget {
    Q_OBJECT
public:
    struct SRange {
        double start;
        double end;
    };
    enum EViewModes : int { VIEW_PLAIN = 1, VIEW_GYRENTA = 2, VIEW_DORV = 3 };

    explicit CJXRequiredAngleControl(QWidget* parent = nullptr, Qt::WindowFlags flags = Qt::WindowFlags());
    ~CJXRequiredAngleControl() override;

    static double NormalizeAngle(double angle);
    static double AngleDifference(double a, double b);

    void AddRequiredRange(double start, double end);
    void ClearRequiredRanges();
    const QList<SRange>& GetRequiredRanges() const { return m_aRequiredRanges; }
    double GetCurrentAngle() const { return m_dCurrentAngle; }
    const QString& GetText() const { return m_strText; }
    void ShowAngleHints(bool show);
    bool AreAngleHintsShown() const { return m_bShowAngleHints; }
    void SetGyrentaMode(EViewModes mode);
    int GetViewMode() const { return m_iViewMode; }

    bool IsInRange() const;
    void SelectNextValidAngle();
    void SelectPreviousValidAngle();
    void SelectFirstValidAngle();

    void PaintWidget(QPainter& painter, const QRect& rect) override;

    static const QPoint CENTER_DEVIATION;

public slots:
    void slotSetAngle(double a_dAngle);
    void slotSetText(QString a_strText);

private:
    void Init();
    static double Middle(const SRange& range);
    // The range holding the current angle for the stepping, -1 for none.
    int FindStepRange() const;

    QList<SRange> m_aRequiredRanges;
    QPixmap m_SensorPixmap;
    double m_dCurrentAngle;
    QString m_strText;
    bool m_bShowAngleHints;
    int m_iViewMode;
};
