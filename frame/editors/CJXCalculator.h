#pragma once

#include <QString>

#include <memory>

class CJXCalculatorExpression;
class CJXCalculatorParser;

// Turns a typed line into a number: the editors evaluate every entered
// number through it, so arithmetic, π, inch fractions (3¼) and ² or ³ can be
// typed in place of a plain value. A result that is not a finite number
// (1/0, sqrt(-1), an overflow) counts as a failed evaluation, so that no
// editor stores it.
class CJXCalculator {
public:
    CJXCalculator();
    virtual ~CJXCalculator();

    // Stores the text; evaluates nothing.
    void SetExpression(const QString& text);
    // Stores a non-empty text, then evaluates; an empty one evaluates the
    // stored expression again.
    void Evaluate(const QString& text);
    void Evaluate();

    // True when the text parsed and gave a finite number.
    bool IsParsedOK() const;
    // The number, or -999.666 when the last evaluation failed.
    double GetResult() const;
    // Six significant digits, "." as separator; "JXNAN" for -999.666.
    QString GetStringResult() const;

    CJXCalculator(const CJXCalculator&) = delete;
    CJXCalculator& operator=(const CJXCalculator&) = delete;

private:
    std::unique_ptr<CJXCalculatorParser> m_pParser;
    std::unique_ptr<CJXCalculatorExpression> m_pExpression; // tree of the last evaluation
    QString m_strExpression;
    double m_dResult; // of the last successful evaluation
    bool m_bFiniteResult; // the last evaluation gave a finite number
};
