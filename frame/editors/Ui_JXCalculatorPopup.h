/*
 * Declares the calculator popup's generated form: pointers to three frames, the labels inside them
 * and fourteen keypad buttons, each null until filled in, together with the form's fixed size.
 * setupUi and retranslateUi take the widget that hosts the form.
 */
#pragma once

class CJXCalculatorButton;
class QFrame;
class QLabel;
class QWidget;

// The calculator's form, as the form compiler writes it: the log tape, the
// number display and the keypad of 14 keys, all at fixed places.
class Ui_JXCalculatorPopup {
public:
    QFrame* m_pFLogFrame = nullptr;
    QLabel* m_pLOperatorLog = nullptr;
    QLabel* m_pLNumberLog = nullptr;
    QFrame* m_pFInputFrame = nullptr;
    QLabel* m_pLOperator = nullptr;
    QLabel* m_pLNumber = nullptr;
    QLabel* m_pLMemory = nullptr;
    QFrame* m_pFKeyboardFrame = nullptr;
    CJXCalculatorButton* m_pPBLn = nullptr;
    CJXCalculatorButton* m_pPBLog = nullptr;
    CJXCalculatorButton* m_pPBPi = nullptr;
    CJXCalculatorButton* m_pPBCos = nullptr;
    CJXCalculatorButton* m_pPBSin = nullptr;
    CJXCalculatorButton* m_pPBTan = nullptr;
    CJXCalculatorButton* m_pPBSqrt = nullptr;
    CJXCalculatorButton* m_pPBPercent = nullptr;
    CJXCalculatorButton* m_pPBSubstract = nullptr;
    CJXCalculatorButton* m_pPBDivide = nullptr;
    CJXCalculatorButton* m_pPBAdd = nullptr;
    CJXCalculatorButton* m_pPBMultiply = nullptr;
    CJXCalculatorButton* m_pPBEqual = nullptr;
    CJXCalculatorButton* m_pPBAccumulatorClear = nullptr;

    // The form's fixed size in pixels.
    static constexpr int FORM_WIDTH = 218;
    static constexpr int FORM_HEIGHT = 194;

    void setupUi(QWidget* JXCalculatorPopup);
    void retranslateUi(QWidget* JXCalculatorPopup);
};

namespace Ui {
// Gives the form the name a widget class inherits from.
class JXCalculatorPopup : public Ui_JXCalculatorPopup { };
} // namespace Ui
