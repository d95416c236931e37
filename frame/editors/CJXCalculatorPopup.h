#pragma once

#include "frame/editors/Ui_JXCalculatorPopup.h"
#include "frame/popups/CJXAdjustedPopUp.h"
#include "frame/widgets/CJXPixmapFrame.h"

#include <QChar>
#include <QList>
#include <QPixmap>
#include <QString>
#include <QStringList>

class CJXCalculatorButton;
class QFocusEvent;
class QPainter;
class QRect;
class QResizeEvent;
class QWidget;

// The pocket calculator offered by the number entry: an immediate-execution
// calculator (no precedence) worked with the device keys. The keypad types
// the number, the joystick moves over the 14 keys, Enter presses the focused
// one, Menu opens memory, angle unit, accept and cancel. A log tape above
// the number shows the calculation, with a rule above every result.
class CJXCalculatorPopup : public CJXAdjustedPopUp, public Ui::JXCalculatorPopup {
    Q_OBJECT
public:
    enum EOperator : int { OPERATOR_ADD = 1, OPERATOR_SUBTRACT = 2, OPERATOR_MULTIPLY = 3,
        OPERATOR_DIVIDE = 4, OPERATOR_NONE = 5 };
    enum ESimpleOperator : int { OPERATOR_SQRT = 0xFF, OPERATOR_SQUARE = 0x100, OPERATOR_LN = 0x101,
        OPERATOR_LOG = 0x102, OPERATOR_SIN = 0x103, OPERATOR_COS = 0x104, OPERATOR_TAN = 0x105 };
    enum EConstant : int { CONSTANT_PI = 0xFFFF };
    enum EAngleUnit : int { ANGLE_RADIANS = 1, ANGLE_DEGREES = 2 };

    static constexpr int GRID_ROWS = 2;
    static constexpr int GRID_COLUMNS = 7;
    // Typing stops at this many characters.
    static constexpr int NUMBER_LENGTH = 12;
    // Warnings close by themselves after this many seconds.
    static constexpr int WARNING_TIMEOUT = 3;

    explicit CJXCalculatorPopup(QWidget* parent);
    ~CJXCalculatorPopup() override;

    // Runs the calculator; true with the result when the user accepted.
    bool GetNumber(double& value);
    // "2.500" -> "2.5", "3.000" -> "3"; a text without a point stays.
    static void RemoveTrailingZeros(QString& text);

    bool OnJoystick(int key) override;
    bool OnHardKey(int key) override;
    bool OnNumericKey(int key) override;
    void PaintWidget(QPainter& painter, const QRect& rect) override;

    // What the display and the tape show; for the screens' tests.
    double GetAccumulator() const { return m_dAccumulator; }
    const QString& GetNumberText() const { return m_strNumber; }
    const QStringList& GetNumberLog() const { return m_lstNumberLog; }
    const QStringList& GetOperatorLog() const { return m_lstOperatorLog; }
    const QList<int>& GetResultLines() const { return m_lstResultLines; }
    EAngleUnit GetAngleUnit() const { return m_eAngleUnit; }
    bool IsMemoryUsed() const { return m_bMemoryUsed; }
    double GetMemory() const { return m_dMemory; }
    int GetLogLines() const { return m_iLogLines; }
    CJXCalculatorButton* GetGridButton(int row, int column) const;

    static QChar OperatorToChar(EOperator op);

public slots:
    void slotEqual();
    void slotPercent();
    void slotAdd();
    void slotSubstract();
    void slotMultiply();
    void slotDivide();
    void slotSqrt();
    void slotSquare();
    void slotLn();
    void slotLog();
    void slotSin();
    void slotCos();
    void slotTan();
    void slotPi();
    void slotMemoryAdd();
    void slotMemoryClear();
    void slotMemoryRecall();
    void slotAccumulatorClear();

protected:
    void focusInEvent(QFocusEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void Initialize();
    void Deinitialize();
    void BuildGrid();
    void LoadSkins();
    void MeasureLog();

    void ProcessOperator(EOperator op);
    void ProcessSimpleOperator(ESimpleOperator op);
    void ProcessConstant(EConstant constant);
    void ProcessEqual();
    void ProcessPercent();
    bool Calculate(EOperator op);
    // The typed number becomes the accumulator; false when it is no number.
    bool TakeTypedNumber();
    double Tangens(double value, EAngleUnit unit);
    double ConvertToRads(double value, EAngleUnit unit);
    double ValidateValue(double value);
    void UpdateNumberLabel();
    void UpdateLog();
    void ShowWarning(const QString& text);
    void ShowCalculatorMenu();
    // The number text as a value; false when it is none.
    bool NumberValue(double& value);
    void AppendLog(const QString& op, const QString& number);
    static QString FormatResult(double value);
    static QString FormatSixDecimals(double value);
    void ConnectButtons(bool connect);

    CJXCalculatorButton* m_ppButtonGrid[GRID_ROWS][GRID_COLUMNS] = {};
    int m_iGridRow = 0;
    int m_iGridColumn = 5;
    double m_dAccumulator = 0.0;
    QString m_strNumber;
    double m_dMemory = 0.0;
    bool m_bMemoryUsed = false;
    EOperator m_eOperator = OPERATOR_NONE;
    EOperator m_eLastOperator = OPERATOR_NONE;
    EAngleUnit m_eAngleUnit = ANGLE_RADIANS;
    QStringList m_lstNumberLog;
    QStringList m_lstOperatorLog;
    QList<int> m_lstResultLines;
    int m_iLogLines = 0;
    bool m_bNumberEntry = false;
    bool m_bNewCalculation = true;
    int m_iLogLineHeight = 0;
    int m_iLogTop = 0;
    int m_iLogLeft = 0;
    int m_iLogRight = 0;
    CJXPixmapFrame m_LogSkin;
    CJXPixmapFrame m_InputSkin;
    CJXPixmapFrame m_KeypadSkin;
    QPixmap m_pxInputIcon;
};
