/*
 * Nodes of the calculator's expression tree: each ValueAt(x) evaluates its children recursively,
 * and leaves give a constant or x itself. Binary and function nodes own their children through raw
 * pointers and delete them in their destructors, so deleting the root frees the tree and a child
 * must belong to one node only. A missing child makes its node return UNDEFINED_VALUE instead of a
 * number.
 */
#include "frame/editors/CJXCalculatorExpression.h"

#include "common/CJXUnit.h"

#include <cmath>

CJXCalculatorExpression::~CJXCalculatorExpression() = default;

CJXCalculatorExpressionNumerical::CJXCalculatorExpressionNumerical(double value)
    : m_dValue(value)
{
}

CJXCalculatorExpressionNumerical::~CJXCalculatorExpressionNumerical() = default;

double CJXCalculatorExpressionNumerical::ValueAt(double) const
{
    return m_dValue;
}

CJXCalculatorExpressionVariable::~CJXCalculatorExpressionVariable() = default;

double CJXCalculatorExpressionVariable::ValueAt(double x) const
{
    return x;
}

CJXCalculatorExpressionTwoParameters::CJXCalculatorExpressionTwoParameters(
    CJXCalculatorExpression* left, CJXCalculatorExpression* right)
    : m_pLeft(left)
    , m_pRight(right)
{
}

CJXCalculatorExpressionTwoParameters::~CJXCalculatorExpressionTwoParameters()
{
    delete m_pLeft;
    delete m_pRight;
}

bool CJXCalculatorExpressionTwoParameters::Operands(double x, double& left, double& right) const
{
    // Both children must exist; neither is evaluated otherwise.
    if (!m_pLeft || !m_pRight)
        return false;
    left = m_pLeft->ValueAt(x);
    right = m_pRight->ValueAt(x);
    return true;
}

CJXCalculatorExpressionAdd::~CJXCalculatorExpressionAdd() = default;

double CJXCalculatorExpressionAdd::ValueAt(double x) const
{
    double left = 0.0, right = 0.0;
    return Operands(x, left, right) ? left + right : CJXUnit::UNDEFINED_VALUE;
}

CJXCalculatorExpressionSub::~CJXCalculatorExpressionSub() = default;

double CJXCalculatorExpressionSub::ValueAt(double x) const
{
    double left = 0.0, right = 0.0;
    return Operands(x, left, right) ? left - right : CJXUnit::UNDEFINED_VALUE;
}

CJXCalculatorExpressionMul::~CJXCalculatorExpressionMul() = default;

double CJXCalculatorExpressionMul::ValueAt(double x) const
{
    double left = 0.0, right = 0.0;
    return Operands(x, left, right) ? left * right : CJXUnit::UNDEFINED_VALUE;
}

CJXCalculatorExpressionDiv::~CJXCalculatorExpressionDiv() = default;

double CJXCalculatorExpressionDiv::ValueAt(double x) const
{
    double left = 0.0, right = 0.0;
    // Division by zero gives infinity or NaN here; CJXCalculator refuses such a result.
    return Operands(x, left, right) ? left / right : CJXUnit::UNDEFINED_VALUE;
}

CJXCalculatorExpressionPower::~CJXCalculatorExpressionPower() = default;

double CJXCalculatorExpressionPower::ValueAt(double x) const
{
    double left = 0.0, right = 0.0;
    // A negative base with a fractional exponent gives NaN, for example (-8) to the power 1/3.
    return Operands(x, left, right) ? std::pow(left, right) : CJXUnit::UNDEFINED_VALUE;
}

CJXCalculatorExpressionInches::~CJXCalculatorExpressionInches() = default;

double CJXCalculatorExpressionInches::ValueAt(double x) const
{
    double left = 0.0, right = 0.0;
    // Adds whole part and fraction: for a whole part 3 and a fraction 0.25 the value is 3.25.
    return Operands(x, left, right) ? left + right : CJXUnit::UNDEFINED_VALUE;
}

CJXCalculatorExpressionFunction::CJXCalculatorExpressionFunction(
    double (*function)(double), CJXCalculatorExpression* argument)
    : m_pFunction(function)
    , m_pArgument(argument)
{
}

CJXCalculatorExpressionFunction::~CJXCalculatorExpressionFunction()
{
    delete m_pArgument;
}

double CJXCalculatorExpressionFunction::ValueAt(double x) const
{
    if (!m_pArgument || !m_pFunction)
        return CJXUnit::UNDEFINED_VALUE;
    // The function is applied to the argument's value; std::sqrt of -1, for example, gives NaN,
    // which the calculator refuses.
    return m_pFunction(m_pArgument->ValueAt(x));
}
