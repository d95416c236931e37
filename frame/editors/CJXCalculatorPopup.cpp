/*
 * Runs a modal keypad calculator that keeps a running accumulator and one pending operator. Button
 * clicks and hard keys feed the Process* methods, which combine the typed text in m_strNumber with
 * m_dAccumulator. m_bNumberEntry marks that m_strNumber was typed since the last operator.
 * m_bNewCalculation marks that the next operator starts a fresh chain. Each step appends one line
 * to two parallel lists, one for operators and one for numbers; UpdateLog trims them to the lines
 * that fit and hands them to the two tape labels, and PaintWidget draws a rule above each result
 * line. GetNumber shows the popup and returns the accumulator when the user accepts.
 */
#include "frame/editors/CJXCalculatorPopup.h"

#include "frame/app/CJXStatusBarWidget.h"
#include "frame/editors/CJXCalculatorButton.h"
#include "frame/editors/CJXEditorPopupMenu.h"
#include "frame/popups/CJXMessageBox.h"
#include "frame/popups/CJXOptionList.h"
#include "frame/widgets/CDSDisplayScheme.h"
#include "translate/CITranslator.h"

#include <QFocusEvent>
#include <QFont>
#include <QFontMetrics>
#include <QFrame>
#include <QIcon>
#include <QLabel>
#include <QPainter>
#include <QPoint>
#include <QRect>
#include <QResizeEvent>

#include <cmath>

namespace {

constexpr double CALCULATOR_PI = 3.141592653589793;
// Results closer to zero than this become exactly 0 in ValidateValue, so rounding noise such as
// sin(π) ≈ 1.2e-16 is shown as 0.
constexpr double CALCULATOR_ZERO_LIMIT = 0.000001;

constexpr int CALCULATOR_TEXT_ACCEPT = 1649;
constexpr int CALCULATOR_TEXT_ACCEPT_HINT = 1650;
constexpr int CALCULATOR_TEXT_CANCEL = 1653;
constexpr int CALCULATOR_TEXT_CANCEL_HINT = 1654;
constexpr int CALCULATOR_TEXT_RADIANS = 3164;
constexpr int CALCULATOR_TEXT_DEGREES = 3165;
constexpr int CALCULATOR_TEXT_MEMORY_ADD = 3166;
constexpr int CALCULATOR_TEXT_MEMORY_ADD_HINT = 3167;
constexpr int CALCULATOR_TEXT_MEMORY_RECALL = 3168;
constexpr int CALCULATOR_TEXT_MEMORY_RECALL_HINT = 3169;
constexpr int CALCULATOR_TEXT_MEMORY_CLEAR = 3170;
constexpr int CALCULATOR_TEXT_MEMORY_CLEAR_HINT = 3171;
constexpr int CALCULATOR_TEXT_ANGLE_UNIT = 3172;
constexpr int CALCULATOR_TEXT_ANGLE_UNIT_HINT = 3173;
constexpr int CALCULATOR_TEXT_HINT = 3192;
constexpr int CALCULATOR_TEXT_DIVISION_BY_ZERO = 3193;
constexpr int CALCULATOR_TEXT_INVALID = 3199;

constexpr long CALCULATOR_PICTURE_INPUT_ICON = 0x4004002;
constexpr long CALCULATOR_PICTURE_ACCEPT = 0x4003004;
constexpr long CALCULATOR_PICTURE_CANCEL = 0x4003006;
constexpr long CALCULATOR_PICTURE_DEGREES = 0x7002001;
constexpr long CALCULATOR_PICTURE_RADIANS = 0x7002002;
constexpr long CALCULATOR_PICTURE_MEMORY_ADD = 0x7002003;
constexpr long CALCULATOR_PICTURE_MEMORY_RECALL = 0x7002005;

constexpr int CALCULATOR_FONT_NUMBER = 14;
constexpr int CALCULATOR_FONT_MEMORY = 265;
constexpr int CALCULATOR_FONT_LOG = 10;
// The unit name is small print beside the number.
constexpr int CALCULATOR_FONT_UNIT = 9;

// Ids given to the option list and returned by SelectOption; ShowCalculatorMenu dispatches on
// them.
enum ECalculatorMenuItem : int {
    CALCULATOR_MENU_ACCEPT = 1,
    CALCULATOR_MENU_MEMORY_ADD = 2,
    CALCULATOR_MENU_MEMORY_RECALL = 3,
    CALCULATOR_MENU_MEMORY_CLEAR = 4,
    CALCULATOR_MENU_ANGLE_UNIT = 5,
    CALCULATOR_MENU_CANCEL = 6
};

} // namespace

CJXCalculatorPopup::CJXCalculatorPopup(QWidget* parent)
    : CJXAdjustedPopUp(parent)
{
    Initialize();
}

CJXCalculatorPopup::~CJXCalculatorPopup()
{
    Deinitialize();
}

void CJXCalculatorPopup::Initialize()
{
    // The widgets created here are used by LoadSkins, BuildGrid and the font setup below, so this
    // call has to come first.
    setupUi(this);
    LoadSkins();
    BuildGrid();
    m_pLNumber->setFont(CDSDisplayScheme::GetFont(CALCULATOR_FONT_NUMBER));
    m_pLOperator->setFont(CDSDisplayScheme::GetFont(CALCULATOR_FONT_NUMBER));
    m_pLMemory->setFont(CDSDisplayScheme::GetFont(CALCULATOR_FONT_MEMORY));
    m_pLNumberLog->setFont(CDSDisplayScheme::GetFont(CALCULATOR_FONT_LOG));
    m_pLOperatorLog->setFont(CDSDisplayScheme::GetFont(CALCULATOR_FONT_LOG));
    // The rules are drawn from the top of the tape: its lines start there.
    m_pLNumberLog->setAlignment(Qt::AlignRight | Qt::AlignTop);
    m_pLOperatorLog->setAlignment(Qt::AlignHCenter | Qt::AlignTop);

    m_dAccumulator = 0.0;
    m_strNumber = QString("0");
    m_dMemory = 0.0;
    m_bMemoryUsed = false;
    m_eOperator = OPERATOR_NONE;
    m_eLastOperator = OPERATOR_NONE;
    m_eAngleUnit = ANGLE_RADIANS;
    m_bNumberEntry = false;
    m_bNewCalculation = true;
    m_iGridRow = 0;
    m_iGridColumn = 5;

    m_pLOperatorLog->clear();
    m_pLNumberLog->clear();
    m_pLOperator->clear();
    m_pLMemory->clear();
    m_pLNumber->setText("0");
    // Measured again at every resize; here already so that the tape works
    // before the first one.
    MeasureLog();
    // Connecting comes last, so no slot can run on members that are not yet set.
    ConnectButtons(true);
}

void CJXCalculatorPopup::Deinitialize()
{
    ConnectButtons(false);
}

void CJXCalculatorPopup::ConnectButtons(bool connecting)
{
    // Connecting and disconnecting walk this one table, so every connection made here is also
    // undone in Deinitialize.
    const struct {
        CJXCalculatorButton* button;
        void (CJXCalculatorPopup::*slot)();
    } connections[] = {
        { m_pPBEqual, &CJXCalculatorPopup::slotEqual },
        { m_pPBPercent, &CJXCalculatorPopup::slotPercent },
        { m_pPBAdd, &CJXCalculatorPopup::slotAdd },
        { m_pPBSubstract, &CJXCalculatorPopup::slotSubstract },
        { m_pPBMultiply, &CJXCalculatorPopup::slotMultiply },
        { m_pPBDivide, &CJXCalculatorPopup::slotDivide },
        { m_pPBSqrt, &CJXCalculatorPopup::slotSqrt },
        { m_pPBLn, &CJXCalculatorPopup::slotLn },
        { m_pPBLog, &CJXCalculatorPopup::slotLog },
        { m_pPBSin, &CJXCalculatorPopup::slotSin },
        { m_pPBCos, &CJXCalculatorPopup::slotCos },
        { m_pPBTan, &CJXCalculatorPopup::slotTan },
        { m_pPBPi, &CJXCalculatorPopup::slotPi },
        { m_pPBAccumulatorClear, &CJXCalculatorPopup::slotAccumulatorClear },
    };
    for (const auto& c : connections) {
        if (connecting)
            connect(c.button, &QPushButton::clicked, this, c.slot);
        else
            disconnect(c.button, &QPushButton::clicked, this, c.slot);
    }
}

void CJXCalculatorPopup::BuildGrid()
{
    // Mirrors the keypad's two rows; OnJoystick moves over this grid and the Enter key clicks the
    // button at the current cell.
    CJXCalculatorButton* const grid[GRID_ROWS][GRID_COLUMNS] = {
        { m_pPBLn, m_pPBSin, m_pPBCos, m_pPBSqrt, m_pPBSubstract, m_pPBAdd, m_pPBEqual },
        { m_pPBLog, m_pPBTan, m_pPBPi, m_pPBPercent, m_pPBDivide, m_pPBMultiply, m_pPBAccumulatorClear },
    };
    for (int row = 0; row < GRID_ROWS; ++row)
        for (int column = 0; column < GRID_COLUMNS; ++column)
            m_ppButtonGrid[row][column] = grid[row][column];
}

CJXCalculatorButton* CJXCalculatorPopup::GetGridButton(int row, int column) const
{
    // Any cell outside the grid gives null instead of reading past the array.
    if (row < 0 || row >= GRID_ROWS || column < 0 || column >= GRID_COLUMNS)
        return nullptr;
    return m_ppButtonGrid[row][column];
}

void CJXCalculatorPopup::LoadSkins()
{
    m_InputSkin.LoadEditboxFrame();
    m_pxInputIcon = CDSDisplayScheme::GetPixmap(CALCULATOR_PICTURE_INPUT_ICON);
    m_KeypadSkin.LoadPixmaps(
        0x4004013, 0x4004013, 0x4004010, 0x4004015, 0x4004012, 0x4004014, 0x4004014, 0x4004011, 0x4004015);
    m_LogSkin.LoadPixmaps(
        0x7000004, 0x7000002, 0x7000002, 0x7000008, 0x7000001, 0x7000007, 0x7000005, 0x7000005, 0x7000001);
    const struct {
        CJXCalculatorButton* button;
        long normal;
        long focused;
    } pictures[] = {
        { m_pPBLn, 0x7001007, 0x7001006 },
        { m_pPBLog, 0x7001009, 0x7001008 },
        { m_pPBSin, 0x700101f, 0x700101e },
        { m_pPBTan, 0x7001021, 0x7001020 },
        { m_pPBCos, 0x7001003, 0x7001002 },
        { m_pPBPi, 0x7001017, 0x7001016 },
        { m_pPBSqrt, 0x700101d, 0x700101c },
        { m_pPBPercent, 0x700101b, 0x700101a },
        { m_pPBSubstract, 0x700100f, 0x700100e },
        { m_pPBDivide, 0x700100b, 0x700100a },
        { m_pPBAdd, 0x7001019, 0x7001018 },
        { m_pPBMultiply, 0x7001015, 0x7001014 },
        { m_pPBEqual, 0x7001005, 0x7001004 },
        { m_pPBAccumulatorClear, 0x7001001, 0x7001000 },
    };
    // Each button gets a plain picture and a focused picture from the display scheme.
    for (const auto& p : pictures) {
        p.button->m_pxNormal = CDSDisplayScheme::GetPixmap(p.normal);
        p.button->m_pxFocused = CDSDisplayScheme::GetPixmap(p.focused);
    }
}

void CJXCalculatorPopup::MeasureLog()
{
    // lineSpacing is clamped to at least 1, so the division below and the tape's line positions
    // never divide by zero.
    m_iLogLineHeight = qMax(1, QFontMetrics(m_pLNumberLog->font()).lineSpacing());
    // Only whole lines count: UpdateLog keeps at most this many entries, so the oldest lines
    // scroll off the top of the tape.
    m_iLogLines = m_pLNumberLog->height() / m_iLogLineHeight;
    m_iLogTop = m_pLNumberLog->y();
    m_iLogLeft = m_pFLogFrame->x() + m_pLOperatorLog->x();
    // The result rules span both tape columns, from the operator column's left edge to the end of
    // the number column.
    m_iLogRight = m_iLogLeft + m_pLOperatorLog->width() + m_pLNumberLog->width();
}

bool CJXCalculatorPopup::GetNumber(double& value)
{
    // The calculator's hint stands over the editor's while it runs; the
    // editor behind it gets its own back, whatever ended the calculator.
    CJXStatusBarWidget::AddMessage(CITranslator::Str(CALCULATOR_TEXT_HINT));
    // The popup ends with 0 on Accept and on Back, -1 on Cancel, and 1 on a screen key; only 0
    // returns a value.
    const int result = ModalExec();
    CJXStatusBarWidget::RestoreMessage();
    if (result != 0)
        return false;
    // A number typed without an operator is the user's result too.
    if (m_bNumberEntry && m_eOperator == OPERATOR_NONE)
        TakeTypedNumber();
    // If an operator is still pending, the accumulator is returned as it stands, without the
    // operand typed after that operator.
    value = m_dAccumulator;
    return true;
}

void CJXCalculatorPopup::RemoveTrailingZeros(QString& text)
{
    // Text without a point is left alone, so "100" keeps its zeros; "2.500000" becomes "2.5" and
    // "3.000000" becomes "3".
    if (!text.contains('.'))
        return;
    while (text.endsWith('0'))
        text.chop(1);
    if (text.endsWith('.'))
        text.remove('.');
}

QChar CJXCalculatorPopup::OperatorToChar(EOperator op)
{
    switch (op) {
    case OPERATOR_ADD:
        return QChar('+');
    case OPERATOR_SUBTRACT:
        return QChar('-');
    case OPERATOR_MULTIPLY:
        return QChar(0x00D7);
    case OPERATOR_DIVIDE:
        return QChar(0x00F7);
    default:
        return QChar(' ');
    }
}

QString CJXCalculatorPopup::FormatSixDecimals(double value)
{
    // "%f" always writes six decimals, which RemoveTrailingZeros then trims.
    QString text = QString::asprintf("%f", value);
    RemoveTrailingZeros(text);
    return text;
}

QString CJXCalculatorPopup::FormatResult(double value)
{
    const QString text = FormatSixDecimals(value);
    if (text.size() <= NUMBER_LENGTH)
        return text;
    // "%g" uses six significant digits and pads to a width of 12; for example, 1e20 gives "
    // 1e+20" in place of its 21-digit "%f" form.
    return QString::asprintf("%12g", value);
}

bool CJXCalculatorPopup::NumberValue(double& value)
{
    // An entry that was cleared or erased by backspace counts as 0. Text that does not convert,
    // such as a lone "-", makes callers drop the operation.
    if (m_strNumber.isEmpty())
        m_strNumber = QString("0");
    bool ok = false;
    value = m_strNumber.toDouble(&ok);
    return ok;
}

void CJXCalculatorPopup::AppendLog(const QString& op, const QString& number)
{
    m_lstOperatorLog << op;
    m_lstNumberLog << number;
}

bool CJXCalculatorPopup::TakeTypedNumber()
{
    double x = 0.0;
    if (!NumberValue(x))
        return false;
    // The typed number replaces the accumulator rather than being combined with it.
    m_dAccumulator = x;
    return true;
}

bool CJXCalculatorPopup::Calculate(EOperator op)
{
    double x = 0.0;
    if (!NumberValue(x))
        return false;
    switch (op) {
    case OPERATOR_ADD:
        m_dAccumulator += x;
        break;
    case OPERATOR_SUBTRACT:
        m_dAccumulator -= x;
        break;
    case OPERATOR_MULTIPLY:
        m_dAccumulator *= x;
        break;
    case OPERATOR_DIVIDE:
        // The warning is shown and false makes callers stop before logging, so the accumulator
        // keeps its old value.
        if (x == 0.0) {
            ShowWarning(CITranslator::Str(CALCULATOR_TEXT_DIVISION_BY_ZERO));
            return false;
        }
        m_dAccumulator /= x;
        break;
    default:
        break;
    }
    return true;
}

void CJXCalculatorPopup::ProcessOperator(EOperator op)
{
    // A fresh chain begins: a blank line separates it from the earlier tape, and a typed number
    // becomes the first operand (0 + number). Without one, the last result carries on as the first
    // operand.
    if (m_bNewCalculation) {
        m_bNewCalculation = false;
        // U+0000 marks the separator; UpdateLog strips it when building the tape, so the line
        // shows blank.
        if (!m_lstOperatorLog.isEmpty())
            AppendLog(QString(QChar(ushort(0))), QString(""));
        if (m_bNumberEntry) {
            m_dAccumulator = 0.0;
            m_bNumberEntry = false;
            if (!Calculate(OPERATOR_ADD))
                return;
        }
        m_eLastOperator = OPERATOR_NONE;
        m_eOperator = op;
        m_strNumber = FormatResult(m_dAccumulator);
        // The opening operand is logged with a blank operator, as in the line " 2" when "2 +"
        // starts a chain.
        AppendLog(QString(OperatorToChar(OPERATOR_NONE)), m_strNumber);
        UpdateLog();
        UpdateNumberLabel();
    } else if (!m_bNumberEntry) {
        m_eOperator = op;
        UpdateNumberLabel();
    } else {
        m_bNumberEntry = false;
        m_eLastOperator = m_eOperator;
        m_eOperator = op;
        if (!Calculate(m_eLastOperator))
            return;
        AppendLog(QString(OperatorToChar(m_eLastOperator)), m_strNumber);
        UpdateLog();
        m_strNumber = FormatResult(m_dAccumulator);
        UpdateNumberLabel();
    }
}

void CJXCalculatorPopup::ProcessEqual()
{
    // This block closes a chain with its last operand. With neither flag set, as after "2 +", the
    // pending operator is dropped and only the "=" line is added.
    if (m_bNumberEntry || m_bNewCalculation) {
        const bool typed = m_bNumberEntry;
        m_bNumberEntry = false;
        m_bNewCalculation = false;
        // Without a pending operator the typed number is the result.
        const bool ok = typed && m_eOperator == OPERATOR_NONE ? TakeTypedNumber() : Calculate(m_eOperator);
        if (!ok)
            return;
        m_eLastOperator = m_eOperator;
        m_eOperator = OPERATOR_NONE;
        AppendLog(QString(OperatorToChar(m_eLastOperator)), m_strNumber);
        UpdateLog();
    }
    m_strNumber = FormatResult(m_dAccumulator);
    AppendLog(QString("="), m_strNumber);
    UpdateLog();
    UpdateNumberLabel();
    m_pLOperator->setText("=");
    // The next operator now starts a new chain, with this result as its first operand.
    m_bNewCalculation = true;
    m_eOperator = OPERATOR_NONE;
}

void CJXCalculatorPopup::ProcessPercent()
{
    // A percentage needs a pending operator from a running chain; after a result or a clear it
    // does nothing.
    if (m_bNewCalculation)
        return;
    double x = 0.0;
    if (!NumberValue(x))
        return;
    const double a = m_dAccumulator;
    switch (m_eOperator) {
    case OPERATOR_ADD:
        // For example, with the accumulator at 200 and x = 10: "+" gives 220, "-" gives 180, "×"
        // gives 20 and "÷" gives 2000.
        m_dAccumulator = a + a * x / 100.0;
        break;
    case OPERATOR_SUBTRACT:
        m_dAccumulator = a - a * x / 100.0;
        break;
    case OPERATOR_MULTIPLY:
        m_dAccumulator = x * a / 100.0;
        break;
    case OPERATOR_DIVIDE:
        // A zero percentage with "÷" returns quietly, with no warning and no change.
        if (x == 0.0)
            return;
        m_dAccumulator = a * 100.0 / x;
        break;
    default:
        return;
    }
    // With both flags false, ProcessEqual only logs the "=" line; the operator line is appended
    // just before it.
    m_bNumberEntry = false;
    AppendLog(QString(OperatorToChar(m_eOperator)), m_strNumber + "%");
    ProcessEqual();
}

double CJXCalculatorPopup::ConvertToRads(double value, EAngleUnit unit)
{
    switch (unit) {
    case ANGLE_RADIANS:
        return value;
    case ANGLE_DEGREES:
        return value * CALCULATOR_PI / 180.0;
    default:
        // Any other unit gives 0, so sin, cos and tan then work on 0.
        return 0.0;
    }
}

double CJXCalculatorPopup::Tangens(double value, EAngleUnit unit)
{
    switch (unit) {
    case ANGLE_RADIANS:
        return std::tan(value);
    case ANGLE_DEGREES:
        // Only the poles themselves have no tangent; 89.5 degrees has one.
        if (std::fmod(value - 90.0, 180.0) == 0.0)
            return std::nan("");
        return std::tan(value * CALCULATOR_PI / 180.0);
    default:
        return 0.0;
    }
}

double CJXCalculatorPopup::ValidateValue(double value)
{
    // Only values strictly inside ±CALCULATOR_ZERO_LIMIT are zeroed; 0.000001 itself is kept.
    if (value > -CALCULATOR_ZERO_LIMIT && value < CALCULATOR_ZERO_LIMIT)
        return 0.0;
    return value;
}

void CJXCalculatorPopup::ProcessSimpleOperator(ESimpleOperator op)
{
    double x = 0.0;
    if (!NumberValue(x))
        return;
    double r = 0.0;
    QString prefix;
    QString suffix;
    switch (op) {
    case OPERATOR_SQRT:
        r = std::sqrt(x);
        prefix = QString(QChar(0x221A));
        break;
    case OPERATOR_SQUARE:
        r = x * x;
        suffix = QString("^2");
        break;
    case OPERATOR_LN:
        r = std::log(x);
        prefix = QString("ln ");
        break;
    case OPERATOR_LOG:
        r = std::log10(x);
        prefix = QString("log ");
        break;
    case OPERATOR_SIN:
        r = std::sin(ConvertToRads(x, m_eAngleUnit));
        prefix = QString("sin ");
        break;
    case OPERATOR_COS:
        r = std::cos(ConvertToRads(x, m_eAngleUnit));
        prefix = QString("cos ");
        break;
    case OPERATOR_TAN:
        r = Tangens(x, m_eAngleUnit);
        prefix = QString("tan ");
        break;
    default:
        return;
    }
    // An infinite value (ln 0) is refused like a value that is none.
    if (!std::isfinite(r)) {
        ShowWarning(CITranslator::Str(CALCULATOR_TEXT_INVALID));
        return;
    }
    r = ValidateValue(r);
    // Outside a chain, the result stands alone. ProcessEqual logs the operand with a blank
    // operator and then "= r". The operand line's operator is then replaced by the function's
    // mark, giving lines such as "√ 9" and "= 3".
    if (m_bNewCalculation) {
        m_dAccumulator = r;
        // The operand is consumed: "=" must not take it as the result.
        m_bNumberEntry = false;
        ProcessEqual();
        // UpdateLog may have trimmed the tape to a single line; the check keeps the index valid.
        if (m_lstOperatorLog.size() > 1) {
            m_lstOperatorLog[m_lstOperatorLog.size() - 2] = prefix + suffix;
            UpdateLog();
        }
    } else {
        // Within a chain, the function's result becomes the operand of the pending operator. For
        // example, 10 + √9 logs "+ √9" and gives 13.
        QString operand = m_strNumber;
        m_strNumber = QString::asprintf("%g", r);
        if (!Calculate(m_eOperator))
            return;
        m_eLastOperator = m_eOperator;
        RemoveTrailingZeros(operand);
        AppendLog(QString(OperatorToChar(m_eLastOperator)), prefix + operand + suffix);
        UpdateLog();
        UpdateNumberLabel();
    }
    // Clearing the flag makes the next operator key only replace the pending operator, so r is not
    // applied a second time.
    m_bNumberEntry = false;
}

void CJXCalculatorPopup::ProcessConstant(EConstant constant)
{
    if (constant != CONSTANT_PI)
        return;
    // The value is entered as typed text, so calculations use the six-decimal 3.141593 and not the
    // full constant.
    m_strNumber = FormatSixDecimals(CALCULATOR_PI);
    UpdateNumberLabel();
    m_bNumberEntry = true;
}

void CJXCalculatorPopup::slotEqual()
{
    ProcessEqual();
}

void CJXCalculatorPopup::slotPercent()
{
    ProcessPercent();
}

void CJXCalculatorPopup::slotAdd()
{
    ProcessOperator(OPERATOR_ADD);
}

void CJXCalculatorPopup::slotSubstract()
{
    ProcessOperator(OPERATOR_SUBTRACT);
}

void CJXCalculatorPopup::slotMultiply()
{
    ProcessOperator(OPERATOR_MULTIPLY);
}

void CJXCalculatorPopup::slotDivide()
{
    ProcessOperator(OPERATOR_DIVIDE);
}

void CJXCalculatorPopup::slotSqrt()
{
    ProcessSimpleOperator(OPERATOR_SQRT);
}

void CJXCalculatorPopup::slotSquare()
{
    ProcessSimpleOperator(OPERATOR_SQUARE);
}

void CJXCalculatorPopup::slotLn()
{
    ProcessSimpleOperator(OPERATOR_LN);
}

void CJXCalculatorPopup::slotLog()
{
    ProcessSimpleOperator(OPERATOR_LOG);
}

void CJXCalculatorPopup::slotSin()
{
    ProcessSimpleOperator(OPERATOR_SIN);
}

void CJXCalculatorPopup::slotCos()
{
    ProcessSimpleOperator(OPERATOR_COS);
}

void CJXCalculatorPopup::slotTan()
{
    ProcessSimpleOperator(OPERATOR_TAN);
}

void CJXCalculatorPopup::slotPi()
{
    ProcessConstant(CONSTANT_PI);
}

void CJXCalculatorPopup::slotMemoryAdd()
{
    double x = 0.0;
    if (!NumberValue(x))
        return;
    // The number added is the current text: a typed entry, or the last result shown.
    m_dMemory += x;
    if (!m_bMemoryUsed) {
        m_bMemoryUsed = true;
        // The "M" marker goes on with the first addition only; later additions leave it as it is.
        m_pLMemory->setText("M");
    }
}

void CJXCalculatorPopup::slotMemoryRecall()
{
    if (!m_bMemoryUsed)
        return;
    // Recall acts like typing the number, so the next operator uses it as its operand.
    m_strNumber = FormatSixDecimals(m_dMemory);
    UpdateNumberLabel();
    m_bNumberEntry = true;
}

void CJXCalculatorPopup::slotMemoryClear()
{
    if (!m_bMemoryUsed)
        return;
    m_bMemoryUsed = false;
    m_dMemory = 0.0;
    m_pLMemory->clear();
}

void CJXCalculatorPopup::slotAccumulatorClear()
{
    m_dAccumulator = 0.0;
    // The display falls back to "0" through UpdateNumberLabel, and NumberValue reads the empty
    // text as 0. The tape itself is kept and only redrawn.
    m_strNumber = QString("");
    m_bNumberEntry = false;
    m_bNewCalculation = true;
    m_eOperator = OPERATOR_NONE;
    m_eLastOperator = OPERATOR_NONE;
    UpdateLog();
    UpdateNumberLabel();
}

void CJXCalculatorPopup::UpdateNumberLabel()
{
    m_pLOperator->setText(QString(OperatorToChar(m_eOperator)));
    m_pLNumber->setText(m_strNumber.isEmpty() ? QString("0") : m_strNumber);
}

void CJXCalculatorPopup::UpdateLog()
{
    // The oldest lines go first, so the tape shows the most recent steps.
    while (m_lstOperatorLog.size() > m_iLogLines)
        m_lstOperatorLog.removeFirst();
    while (m_lstNumberLog.size() > m_iLogLines)
        m_lstNumberLog.removeFirst();
    m_lstResultLines.clear();
    QString operators;
    QString numbers;
    const int lines = qMin(m_lstOperatorLog.size(), m_lstNumberLog.size());
    for (int i = 0; i < lines; ++i) {
        // The separator's U+0000 would show as a box: the line stays blank.
        QString op = m_lstOperatorLog.at(i);
        op.remove(QChar(ushort(0)));
        operators += op + "\n";
        numbers += m_lstNumberLog.at(i) + "\n";
        // The index of the unstripped entry is stored, and PaintWidget draws the rule at the top
        // of that line.
        if (m_lstOperatorLog.at(i) == QLatin1String("="))
            m_lstResultLines << i;
    }
    m_pLOperatorLog->setText(operators);
    m_pLNumberLog->setText(numbers);
    update();
}

void CJXCalculatorPopup::ShowWarning(const QString& text)
{
    CJXMessageBox box(this);
    box.SetIcon(CJXMessageBox::IconByType(CJXMessageBox::ICON_WARNING));
    box.SetText(text);
    box.AddOption(CJXMessageBox::BUTTON_OK, CJXMessageBox::IconByButton(CJXMessageBox::BUTTON_OK),
        CJXMessageBox::TextByButton(CJXMessageBox::BUTTON_OK), QString(""));
    box.SetDefaultOption(CJXMessageBox::BUTTON_OK);
    // The warning closes by itself after WARNING_TIMEOUT if it is not confirmed.
    box.SetTimeout(WARNING_TIMEOUT);
    box.SetCenterToParentEnabled(true);
    box.Execute();
}

void CJXCalculatorPopup::ShowCalculatorMenu()
{
    CJXEditorPopupMenu menu(this);
    menu.SetNeighbourRect(frameGeometry());
    const bool degrees = m_eAngleUnit == ANGLE_DEGREES;
    QString unitText = CITranslator::Str(CALCULATOR_TEXT_ANGLE_UNIT);
    // The entry names the unit it switches to: in degrees it offers radians, with the radians
    // picture.
    unitText.replace("%1", CITranslator::Str(degrees ? CALCULATOR_TEXT_RADIANS : CALCULATOR_TEXT_DEGREES));
    const struct {
        int id;
        QString text;
        int hint;
        long picture;
    } items[] = {
        { CALCULATOR_MENU_ACCEPT, CITranslator::Str(CALCULATOR_TEXT_ACCEPT), CALCULATOR_TEXT_ACCEPT_HINT,
            CALCULATOR_PICTURE_ACCEPT },
        { CALCULATOR_MENU_MEMORY_ADD, CITranslator::Str(CALCULATOR_TEXT_MEMORY_ADD),
            CALCULATOR_TEXT_MEMORY_ADD_HINT, CALCULATOR_PICTURE_MEMORY_ADD },
        { CALCULATOR_MENU_MEMORY_RECALL, CITranslator::Str(CALCULATOR_TEXT_MEMORY_RECALL),
            CALCULATOR_TEXT_MEMORY_RECALL_HINT, CALCULATOR_PICTURE_MEMORY_RECALL },
        // Recall's picture: the set has no fitting one for clearing.
        { CALCULATOR_MENU_MEMORY_CLEAR, CITranslator::Str(CALCULATOR_TEXT_MEMORY_CLEAR),
            CALCULATOR_TEXT_MEMORY_CLEAR_HINT, CALCULATOR_PICTURE_MEMORY_RECALL },
        { CALCULATOR_MENU_ANGLE_UNIT, unitText, CALCULATOR_TEXT_ANGLE_UNIT_HINT,
            degrees ? CALCULATOR_PICTURE_RADIANS : CALCULATOR_PICTURE_DEGREES },
        { CALCULATOR_MENU_CANCEL, CITranslator::Str(CALCULATOR_TEXT_CANCEL), CALCULATOR_TEXT_CANCEL_HINT,
            CALCULATOR_PICTURE_CANCEL },
    };
    CJXOptionList list;
    for (const auto& item : items) {
        CJXOptionListItem& added = list.AddItem(
            item.id, item.text, QIcon(CDSDisplayScheme::GetPixmap(item.picture)), nullptr, item.picture, item.id);
        added.m_strHint = CITranslator::Str(item.hint);
    }
    // Any other result, such as a dismissed menu, falls through to the default case and changes
    // nothing.
    const int chosen = menu.SelectOption(list, 0);
    switch (chosen) {
    case CALCULATOR_MENU_ACCEPT:
        ModalExit(0);
        break;
    case CALCULATOR_MENU_MEMORY_ADD:
        slotMemoryAdd();
        break;
    case CALCULATOR_MENU_MEMORY_RECALL:
        slotMemoryRecall();
        break;
    case CALCULATOR_MENU_MEMORY_CLEAR:
        slotMemoryClear();
        break;
    case CALCULATOR_MENU_ANGLE_UNIT:
        // Only later sin, cos and tan results use the new unit; update() repaints the unit name in
        // the input frame.
        m_eAngleUnit = degrees ? ANGLE_RADIANS : ANGLE_DEGREES;
        update();
        break;
    case CALCULATOR_MENU_CANCEL:
        ModalExit(-1);
        break;
    default:
        break;
    }
    // The calculator's hint is put back in the status bar, because the menu's items carry hints of
    // their own.
    CJXStatusBarWidget::ShowMessage(CITranslator::Str(CALCULATOR_TEXT_HINT));
}

bool CJXCalculatorPopup::OnNumericKey(int key)
{
    // The first key after an operator or a result starts a new number instead of extending the
    // shown one.
    if (!m_bNumberEntry) {
        m_strNumber.clear();
        m_bNumberEntry = true;
    }
    // Once the entry reaches NUMBER_LENGTH, every numeric key is consumed without effect, the sign
    // toggle included.
    if (m_strNumber.size() >= NUMBER_LENGTH)
        return true;
    if (key >= WIDGET_KEY_NUMERIC_ONE && key <= WIDGET_KEY_NUMERIC_NINE) {
        // This relies on the key codes one to nine being consecutive.
        m_strNumber += QChar('1' + (key - WIDGET_KEY_NUMERIC_ONE));
    } else if (key == WIDGET_KEY_NUMERIC_ZERO) {
        m_strNumber += QChar('0');
    } else if (key == WIDGET_KEY_NUMERIC_MINUS) {
        // The minus key toggles the sign: "12" becomes "-12", then "12" again.
        if (m_strNumber.startsWith('-'))
            m_strNumber.remove('-');
        else
            m_strNumber.prepend('-');
    } else if (key == WIDGET_KEY_NUMERIC_POINT) {
        if (m_strNumber.contains('.'))
            return true;
        // A point typed first gives "0.", so the text still converts.
        if (m_strNumber.isEmpty())
            m_strNumber = QString("0");
        m_strNumber += QChar('.');
    } else {
        // Returning false leaves any other key to the caller.
        return false;
    }
    UpdateNumberLabel();
    return true;
}

bool CJXCalculatorPopup::OnJoystick(int key)
{
    switch (key) {
    case WIDGET_KEY_LEFT:
        // Moving wraps around: left from the first column goes to the last, and right from the
        // last goes to the first.
        m_iGridColumn = (m_iGridColumn + GRID_COLUMNS - 1) % GRID_COLUMNS;
        break;
    case WIDGET_KEY_RIGHT:
        m_iGridColumn = (m_iGridColumn + GRID_COLUMNS + 1) % GRID_COLUMNS;
        break;
    case WIDGET_KEY_UP:
        m_iGridRow = (m_iGridRow + 1) % GRID_ROWS;
        break;
    case WIDGET_KEY_DOWN:
        m_iGridRow = (m_iGridRow + GRID_ROWS + 1) % GRID_ROWS;
        break;
    default:
        return false;
    }
    m_ppButtonGrid[m_iGridRow][m_iGridColumn]->setFocus(Qt::OtherFocusReason);
    return true;
}

bool CJXCalculatorPopup::OnHardKey(int key)
{
    switch (key) {
    case WIDGET_KEY_ENTER:
        // Clicking emits clicked, so Enter runs the same slot as a tap on that button.
        m_ppButtonGrid[m_iGridRow][m_iGridColumn]->click();
        return true;
    case WIDGET_KEY_BACK:
        // Back ends the popup with 0, the same as Accept, so GetNumber returns the value.
        ModalExit(0);
        return true;
    case WIDGET_KEY_FIRST_SCREEN:
    case WIDGET_KEY_SECOND_SCREEN:
    case WIDGET_KEY_THIRD_SCREEN:
    case WIDGET_KEY_HARD_LONG_MENU:
        // Not consumed: the key goes on to the screen beneath.
        ModalExit(1);
        return false;
    case WIDGET_KEY_MENU:
        ShowCalculatorMenu();
        return true;
    case WIDGET_KEY_CLEAR:
        if (m_bNumberEntry) {
            // Only a number being typed loses its last character; a result shown on screen is left
            // as it is.
            m_strNumber.chop(1);
            UpdateNumberLabel();
        }
        return true;
    default:
        return CJXAdjustedPopUp::OnHardKey(key);
    }
}

void CJXCalculatorPopup::focusInEvent(QFocusEvent* event)
{
    CJXAdjustedPopUp::focusInEvent(event);
    // Row 0, column 5 is the Add button in BuildGrid's grid, so the grid position matches the
    // focus set below.
    m_iGridRow = 0;
    m_iGridColumn = 5;
    m_pPBAdd->setFocus(Qt::OtherFocusReason);
    CJXStatusBarWidget::ShowMessage(CITranslator::Str(CALCULATOR_TEXT_HINT));
}

void CJXCalculatorPopup::resizeEvent(QResizeEvent* event)
{
    CJXAdjustedPopUp::resizeEvent(event);
    // The number of tape lines depends on the label height, so the tape is measured again after
    // every resize.
    MeasureLog();
}

void CJXCalculatorPopup::PaintWidget(QPainter& painter, const QRect& rect)
{
    // The tape's frame is drawn one pixel down and to the right of the frame widget's position.
    m_LogSkin.Paint(painter, QRect(m_pFLogFrame->pos() + QPoint(1, 1), m_pFLogFrame->size()));
    m_KeypadSkin.Paint(painter, m_pFKeyboardFrame->geometry());
    m_InputSkin.Paint(painter, m_pFInputFrame->geometry());
    painter.drawPixmap(m_pFInputFrame->pos() + QPoint(13, 9), m_pxInputIcon);

    // save and restore keep the small unit font from applying to the drawing that follows.
    painter.save();
    painter.setFont(CDSDisplayScheme::GetFont(CALCULATOR_FONT_UNIT));
    painter.drawText(m_pFInputFrame->pos() + QPoint(50, 25),
        CITranslator::Str(m_eAngleUnit == ANGLE_DEGREES ? CALCULATOR_TEXT_DEGREES : CALCULATOR_TEXT_RADIANS));
    painter.restore();

    if (!m_lstResultLines.isEmpty()) {
        // Rules are drawn only inside the area being repainted.
        painter.setClipRect(rect);
        for (int line : m_lstResultLines) {
            // For example, with the tape top at 10, a line height of 15 and "=" at index 2, the
            // rule runs at y = 40, the top of the third line.
            const int y = m_iLogTop + line * m_iLogLineHeight;
            painter.drawLine(m_iLogLeft, y, m_iLogRight, y);
        }
    }
}
