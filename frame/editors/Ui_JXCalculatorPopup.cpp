/*
 * Builds the calculator popup from three frames placed absolutely: a log frame for the previous
 * operators and numbers, an input frame for the memory mark, the operator and the current number,
 * and a keyboard frame with fourteen buttons in two rows of seven. The helpers in the anonymous
 * namespace give each widget its object name, geometry and style in a single call. setupUi creates
 * every widget before retranslateUi sets its text, then sets the tab order and the final size and
 * connects slots by object name.
 */
#include "frame/editors/Ui_JXCalculatorPopup.h"

#include "frame/editors/CJXCalculatorButton.h"

#include <QColor>
#include <QCoreApplication>
#include <QFont>
#include <QFrame>
#include <QLabel>
#include <QMetaObject>
#include <QPalette>
#include <QRect>
#include <QSize>
#include <QWidget>
#include <QtGlobal>

namespace {

// Base black while usable, white when disabled.
QPalette CalculatorFormBasePalette(const QPalette& from)
{
    // Works on a copy, so the other roles of the source palette are kept.
    QPalette palette = from;
    palette.setColor(QPalette::Active, QPalette::Base, QColor(0, 0, 0));
    palette.setColor(QPalette::Inactive, QPalette::Base, QColor(0, 0, 0));
    palette.setColor(QPalette::Disabled, QPalette::Base, QColor(255, 255, 255));
    return palette;
}

QFrame* CalculatorFormFrame(QWidget* parent, const char* name, const QRect& geometry)
{
    // The frame only groups and positions its children; with NoFrame no border is drawn.
    auto* frame = new QFrame(parent);
    frame->setObjectName(QString::fromLatin1(name));
    frame->setGeometry(geometry);
    frame->setFrameShape(QFrame::NoFrame);
    frame->setFrameShadow(QFrame::Raised);
    return frame;
}

QLabel* CalculatorFormLabel(
    QWidget* parent, const char* name, const QRect& geometry, Qt::Alignment alignment)
{
    auto* label = new QLabel(parent);
    label->setObjectName(QString::fromLatin1(name));
    label->setGeometry(geometry);
    // Caps the label at its placed size, so the text cannot widen it past its slot.
    label->setMaximumSize(geometry.size());
    label->setAlignment(alignment);
    return label;
}

CJXCalculatorButton* CalculatorFormButton(
    QWidget* parent, const char* name, const QRect& geometry, bool iconSize)
{
    auto* button = new CJXCalculatorButton(parent);
    button->setObjectName(QString::fromLatin1(name));
    button->setGeometry(geometry);
    // Clears any size limits, so the geometry set above decides the size.
    button->setMinimumSize(QSize(0, 0));
    button->setMaximumSize(QSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX));
    QFont font = button->font();
    font.setPointSize(8);
    button->setFont(font);
    // Only the 22-pixel-wide buttons (ln, log, sin, tan) pass true here and get 21×22 icons.
    if (iconSize)
        button->setIconSize(QSize(21, 22));
    return button;
}

} // namespace

void Ui_JXCalculatorPopup::setupUi(QWidget* JXCalculatorPopup)
{
    if (JXCalculatorPopup->objectName().isEmpty())
        JXCalculatorPopup->setObjectName(QString::fromUtf8("JXCalculatorPopup"));
    // Black Base while active or inactive, white when disabled; the keyboard frame gets the same
    // palette again below.
    JXCalculatorPopup->setPalette(CalculatorFormBasePalette(JXCalculatorPopup->palette()));

    m_pFLogFrame = CalculatorFormFrame(JXCalculatorPopup, "m_pFLogFrame", QRect(20, 0, 184, 110));
    m_pLOperatorLog = CalculatorFormLabel(m_pFLogFrame, "m_pLOperatorLog", QRect(10, 10, 25, 85), Qt::AlignHCenter);
    m_pLNumberLog = CalculatorFormLabel(
        m_pFLogFrame, "m_pLNumberLog", QRect(35, 10, 138, 85), Qt::AlignRight | Qt::AlignVCenter);
    m_pLNumberLog->setFrameShape(QFrame::NoFrame);

    // The input frame spans y 92 to 145 and starts before the log frame ends at 110. Siblings
    // created later are drawn on top, so this frame covers the overlap.
    m_pFInputFrame = CalculatorFormFrame(JXCalculatorPopup, "m_pFInputFrame", QRect(0, 92, 218, 53));
    m_pLOperator = CalculatorFormLabel(m_pFInputFrame, "m_pLOperator", QRect(30, 20, 15, 20), Qt::AlignCenter);
    m_pLNumber = CalculatorFormLabel(
        m_pFInputFrame, "m_pLNumber", QRect(45, 20, 164, 20), Qt::AlignRight | Qt::AlignVCenter);
    m_pLNumber->setFrameShape(QFrame::NoFrame);
    m_pLNumber->setFrameShadow(QFrame::Plain);
    m_pLMemory = CalculatorFormLabel(m_pFInputFrame, "m_pLMemory", QRect(15, 20, 15, 20), Qt::AlignCenter);
    QPalette memory = m_pLMemory->palette();
    // The memory mark is red while usable and grey when disabled.
    memory.setColor(QPalette::Active, QPalette::WindowText, QColor(255, 0, 0));
    memory.setColor(QPalette::Inactive, QPalette::WindowText, QColor(255, 0, 0));
    memory.setColor(QPalette::Disabled, QPalette::WindowText, QColor(153, 152, 151));
    m_pLMemory->setPalette(memory);
    QFont bold = m_pLMemory->font();
    bold.setBold(true);
    bold.setWeight(75);
    m_pLMemory->setFont(bold);

    m_pFKeyboardFrame = CalculatorFormFrame(JXCalculatorPopup, "m_pFKeyboardFrame", QRect(20, 138, 184, 56));
    m_pFKeyboardFrame->setPalette(CalculatorFormBasePalette(m_pFKeyboardFrame->palette()));

    // The columns are at x 8, 30 and 52 for the function keys, 82 for sqrt and percent, 104 and
    // 126 for the arithmetic operators, and 156 for equal and AC. The rows are at y 8 and 30.
    QWidget* keys = m_pFKeyboardFrame;
    m_pPBLn = CalculatorFormButton(keys, "m_pPBLn", QRect(8, 8, 22, 22), true);
    m_pPBLog = CalculatorFormButton(keys, "m_pPBLog", QRect(8, 30, 22, 22), true);
    m_pPBPi = CalculatorFormButton(keys, "m_pPBPi", QRect(52, 30, 21, 22), false);
    m_pPBCos = CalculatorFormButton(keys, "m_pPBCos", QRect(52, 8, 21, 22), false);
    m_pPBSin = CalculatorFormButton(keys, "m_pPBSin", QRect(30, 8, 22, 22), true);
    m_pPBTan = CalculatorFormButton(keys, "m_pPBTan", QRect(30, 30, 22, 22), true);
    m_pPBSqrt = CalculatorFormButton(keys, "m_pPBSqrt", QRect(82, 8, 21, 22), false);
    m_pPBPercent = CalculatorFormButton(keys, "m_pPBPercent", QRect(82, 30, 21, 22), false);
    m_pPBSubstract = CalculatorFormButton(keys, "m_pPBSubstract", QRect(104, 8, 21, 22), false);
    m_pPBDivide = CalculatorFormButton(keys, "m_pPBDivide", QRect(104, 30, 21, 22), false);
    m_pPBAdd = CalculatorFormButton(keys, "m_pPBAdd", QRect(126, 8, 21, 22), false);
    m_pPBMultiply = CalculatorFormButton(keys, "m_pPBMultiply", QRect(126, 30, 21, 22), false);
    m_pPBEqual = CalculatorFormButton(keys, "m_pPBEqual", QRect(156, 8, 21, 22), false);
    m_pPBAccumulatorClear = CalculatorFormButton(keys, "m_pPBAccumulatorClear", QRect(156, 30, 21, 22), false);

    // Texts are set only now, when every widget they reach exists.
    retranslateUi(JXCalculatorPopup);

    // Each call puts the second button directly after the first. The chain gives ln, log, +, =,
    // AC, sin, cos, −, ×, ÷, tan, pi, % and sqrt, which is not the order on screen.
    QWidget::setTabOrder(m_pPBLn, m_pPBLog);
    QWidget::setTabOrder(m_pPBLog, m_pPBAdd);
    QWidget::setTabOrder(m_pPBAdd, m_pPBEqual);
    QWidget::setTabOrder(m_pPBEqual, m_pPBAccumulatorClear);
    QWidget::setTabOrder(m_pPBAccumulatorClear, m_pPBSin);
    QWidget::setTabOrder(m_pPBSin, m_pPBCos);
    QWidget::setTabOrder(m_pPBCos, m_pPBSubstract);
    QWidget::setTabOrder(m_pPBSubstract, m_pPBMultiply);
    QWidget::setTabOrder(m_pPBMultiply, m_pPBDivide);
    QWidget::setTabOrder(m_pPBDivide, m_pPBTan);
    QWidget::setTabOrder(m_pPBTan, m_pPBPi);
    QWidget::setTabOrder(m_pPBPi, m_pPBPercent);
    QWidget::setTabOrder(m_pPBPercent, m_pPBSqrt);

    // Starts from FORM_WIDTH × FORM_HEIGHT, but grows in either direction if the minimum size hint
    // is larger.
    JXCalculatorPopup->resize(QSize(FORM_WIDTH, FORM_HEIGHT).expandedTo(JXCalculatorPopup->minimumSizeHint()));

    // Slots named on_<objectName>_<signal> rely on the object names given by the helpers.
    QMetaObject::connectSlotsByName(JXCalculatorPopup);
}

void Ui_JXCalculatorPopup::retranslateUi(QWidget* JXCalculatorPopup)
{
    // Every string is looked up under this single translation context. Short keys such as "O" and
    // "s" are the source texts and are returned unchanged when no translation exists.
    const char* const context = "JXCalculatorPopup";
    // The popup's title is left empty.
    JXCalculatorPopup->setWindowTitle(QString());
    m_pLOperatorLog->setText(QCoreApplication::translate(context, "O"));
    m_pLNumberLog->setText(QCoreApplication::translate(context, "Number"));
    m_pLOperator->setText(QCoreApplication::translate(context, "Operator"));
    m_pLNumber->setText(QCoreApplication::translate(context, "Number"));
    m_pLMemory->setText(QCoreApplication::translate(context, "Memory"));
    m_pPBLn->setText(QCoreApplication::translate(context, "ln"));
    m_pPBLog->setText(QCoreApplication::translate(context, "log"));
    m_pPBPi->setText(QCoreApplication::translate(context, "pi"));
    m_pPBCos->setText(QCoreApplication::translate(context, "cos"));
    m_pPBSin->setText(QCoreApplication::translate(context, "sin"));
    m_pPBTan->setText(QCoreApplication::translate(context, "tan"));
    m_pPBSqrt->setText(QCoreApplication::translate(context, "s"));
    m_pPBPercent->setText(QCoreApplication::translate(context, "%"));
    m_pPBSubstract->setText(QCoreApplication::translate(context, "-"));
    m_pPBDivide->setText(QCoreApplication::translate(context, "/"));
    m_pPBAdd->setText(QCoreApplication::translate(context, "+"));
    m_pPBMultiply->setText(QCoreApplication::translate(context, "*"));
    m_pPBEqual->setText(QCoreApplication::translate(context, "="));
    m_pPBAccumulatorClear->setText(QCoreApplication::translate(context, "AC"));
}
