/*
 * Keeps the last expression text and parses it afresh with its own parser on each Evaluate; the
 * tree is evaluated once at x = 0, and only a finite value replaces the stored result. IsParsedOK
 * and GetResult read the flag set by the last evaluation, so a failure hides the earlier number
 * behind UNDEFINED_VALUE.
 */
#include "frame/editors/CJXCalculator.h"

#include "common/CJXUnit.h"
#include "frame/editors/CJXCalculatorExpression.h"
#include "frame/editors/CJXCalculatorParser.h"

#include <cmath>

CJXCalculator::CJXCalculator()
    : m_pParser(new CJXCalculatorParser)
    , m_dResult(CJXUnit::UNDEFINED_VALUE)
    , m_bFiniteResult(false)
{
}

CJXCalculator::~CJXCalculator() = default;

void CJXCalculator::SetExpression(const QString& text)
{
    m_strExpression = text;
}

void CJXCalculator::Evaluate(const QString& text)
{
    if (!text.isEmpty())
        SetExpression(text);
    Evaluate();
}

void CJXCalculator::Evaluate()
{
    m_bFiniteResult = false;
    if (!m_pParser) {
        m_dResult = CJXUnit::UNDEFINED_VALUE;
        return;
    }
    // The old tree is freed before parsing, so a failed parse leaves no tree from an earlier text.
    m_pExpression.reset();
    m_pExpression.reset(m_pParser->Parse(m_strExpression));
    if (!m_pParser->ParsedSuccessfully() || !m_pExpression)
        return;
    // Infinity or NaN would reach the value objects as a number; refused
    // like text that does not parse, and the last result stays.
    const double value = m_pExpression->ValueAt(0.0);
    if (!std::isfinite(value))
        return;
    // Variable nodes evaluate at 0 here.
    m_dResult = value;
    m_bFiniteResult = true;
}

bool CJXCalculator::IsParsedOK() const
{
    return m_pParser && m_pParser->ParsedSuccessfully() && m_bFiniteResult;
}

double CJXCalculator::GetResult() const
{
    return IsParsedOK() ? m_dResult : CJXUnit::UNDEFINED_VALUE;
}

QString CJXCalculator::GetStringResult() const
{
    const double result = GetResult();
    // A result exactly equal to UNDEFINED_VALUE also prints "JXNAN".
    if (result == CJXUnit::UNDEFINED_VALUE)
        return QStringLiteral("JXNAN");
    QString text;
    // Example: 1/3 gives "0.333333", 1234567 gives "1.23457e+06".
    text.setNum(result, 'g', 6);
    return text;
}
