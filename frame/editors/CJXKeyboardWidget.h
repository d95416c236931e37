#pragma once

#include "frame/editors/CJXKeyboardWidgetKey.h"
#include "frame/widgets/CJXWidget.h"

#include <QChar>
#include <QList>
#include <QString>
#include <QVector>

class QPainter;
class QRect;
class QWidget;

// The on-screen keyboard of the editor popup: a grid of keys from
// keyboard.ini, over which the joystick moves a highlight; Enter types the
// highlighted key. A phonetic layout feeds the syllable selector instead of
// the text.
class CJXKeyboardWidget : public CJXWidget {
    Q_OBJECT
public:
    static constexpr int KEY_WIDTH = 20;
    static constexpr int KEY_HEIGHT = 21;
    static constexpr int KEY_MARGIN = 0;
    // The largest grid that fits the screen; a file asking for more is
    // refused as unreadable.
    static constexpr int MAXIMUM_COLUMNS = 16;
    static constexpr int MAXIMUM_LINES = 11;
    static constexpr int MAXIMUM_LAYOUTS = 64;

    explicit CJXKeyboardWidget(QWidget* parent);
    ~CJXKeyboardWidget() override;

    // False when the file cannot be read or describes an impossible grid;
    // then nothing changes. A missing file reads as an empty one.
    bool LoadFromFile(const QString& path);
    void SelectFirstRow();
    void SelectLastRow();
    // Null outside the grid or without a current layout.
    CJXKeyboardWidgetKey* GetKey(int line, int column);
    bool IsCurrentLayoutPhonetic() const;

    virtual void KeyPressed();

    void PaintWidget(QPainter& painter, const QRect& rect) override;
    bool OnJoystick(int key) override;
    bool OnJoystickLong(int key) override;
    bool OnHardKey(int key) override;
    bool OnNumericKey(int key) override;

    int GetCurrentLayout() const { return m_iCurrentLayout; }
    int GetLayoutCount() const { return m_Layouts.size(); }
    int GetLines() const { return m_iLines; }
    int GetColumns() const { return m_iColumns; }
    int GetRow() const { return m_iRow; }
    int GetColumn() const { return m_iColumn; }

signals:
    void signalKeyPressed(QChar character);
    void signalPhoneticPressed(QChar character);
    void signalLayoutChanged();

private:
    void Init();
    void ScheduleRepaint();

    QList<QList<CJXKeyboardWidgetKey>> m_Layouts;
    QVector<bool> m_Phonetic;
    int m_iCurrentLayout = -1;
    int m_iLines = 0;
    int m_iColumns = 0;
    int m_iRow = -1;
    int m_iColumn = -1;
};
