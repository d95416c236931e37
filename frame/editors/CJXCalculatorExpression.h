#pragma once

// The tree of a parsed arithmetic expression. Every node is a heap object
// that owns its operands; the calculator owns the root. The small node types
// share these files with their base.
class CJXCalculatorExpression {
public:
    CJXCalculatorExpression() = default;
    virtual ~CJXCalculatorExpression();
    virtual double ValueAt(double x) const = 0;

    CJXCalculatorExpression(const CJXCalculatorExpression&) = delete;
    CJXCalculatorExpression& operator=(const CJXCalculatorExpression&) = delete;
};

class CJXCalculatorExpressionNumerical : public CJXCalculatorExpression {
public:
    explicit CJXCalculatorExpressionNumerical(double value);
    ~CJXCalculatorExpressionNumerical() override;
    double ValueAt(double x) const override;

private:
    double m_dValue;
};

// The argument of ValueAt itself; the parser has no syntax for it.
class CJXCalculatorExpressionVariable : public CJXCalculatorExpression {
public:
    ~CJXCalculatorExpressionVariable() override;
    double ValueAt(double x) const override;
};

// A node with two owned operands. A missing operand makes the node's value
// undefined (-999.666) without the other one being evaluated.
class CJXCalculatorExpressionTwoParameters : public CJXCalculatorExpression {
public:
    CJXCalculatorExpressionTwoParameters(CJXCalculatorExpression* left, CJXCalculatorExpression* right);
    ~CJXCalculatorExpressionTwoParameters() override;

protected:
    // False when an operand is missing; otherwise both values, left first.
    bool Operands(double x, double& left, double& right) const;

    CJXCalculatorExpression* m_pLeft;
    CJXCalculatorExpression* m_pRight;
};

class CJXCalculatorExpressionAdd : public CJXCalculatorExpressionTwoParameters {
public:
    using CJXCalculatorExpressionTwoParameters::CJXCalculatorExpressionTwoParameters;
    ~CJXCalculatorExpressionAdd() override;
    double ValueAt(double x) const override;
};

class CJXCalculatorExpressionSub : public CJXCalculatorExpressionTwoParameters {
public:
    using CJXCalculatorExpressionTwoParameters::CJXCalculatorExpressionTwoParameters;
    ~CJXCalculatorExpressionSub() override;
    double ValueAt(double x) const override;
};

class CJXCalculatorExpressionMul : public CJXCalculatorExpressionTwoParameters {
public:
    using CJXCalculatorExpressionTwoParameters::CJXCalculatorExpressionTwoParameters;
    ~CJXCalculatorExpressionMul() override;
    double ValueAt(double x) const override;
};

// A zero divisor is not caught here: the calculator refuses a result that is
// not a finite number.
class CJXCalculatorExpressionDiv : public CJXCalculatorExpressionTwoParameters {
public:
    using CJXCalculatorExpressionTwoParameters::CJXCalculatorExpressionTwoParameters;
    ~CJXCalculatorExpressionDiv() override;
    double ValueAt(double x) const override;
};

// Left raised to right.
class CJXCalculatorExpressionPower : public CJXCalculatorExpressionTwoParameters {
public:
    using CJXCalculatorExpressionTwoParameters::CJXCalculatorExpressionTwoParameters;
    ~CJXCalculatorExpressionPower() override;
    double ValueAt(double x) const override;
};

// Whole inches and their fraction (3¼): the sum, with no unit factor.
class CJXCalculatorExpressionInches : public CJXCalculatorExpressionTwoParameters {
public:
    using CJXCalculatorExpressionTwoParameters::CJXCalculatorExpressionTwoParameters;
    ~CJXCalculatorExpressionInches() override;
    double ValueAt(double x) const override;
};

// A function of one owned argument (sin, cos, tan, exp, log, sqrt).
class CJXCalculatorExpressionFunction : public CJXCalculatorExpression {
public:
    CJXCalculatorExpressionFunction(double (*function)(double), CJXCalculatorExpression* argument);
    ~CJXCalculatorExpressionFunction() override;
    double ValueAt(double x) const override;

private:
    double (*m_pFunction)(double);
    CJXCalculatorExpression* m_pArgument;
};
