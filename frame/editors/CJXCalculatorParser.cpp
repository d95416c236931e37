#include "frame/editors/CJXCalculatorParser.h"

#include "frame/editors/CJXCalculatorExpression.h"

#include <QByteArray>
#include <QChar>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <memory>

namespace {

using CalcParserNode = std::unique_ptr<CJXCalculatorExpression>;

// π enters with the six significant digits of its text form, as the keypad's
// π key always gave it.
const double kCalcParserPi = 3.141592653589793;

const char* const kCalcParserSigns[][2] = {
    { "++", "+" },
    { "--", "+" },
    { "*+", "*" },
    { "/+", "/" },
    { "+-", "-" },
    { "-+", "-" },
    { "(+", "(" },
};

// U+220F (n-ary product), U+03A0 (capital pi), U+03C0 (small pi).
const ushort kCalcParserPiSymbols[] = { 0x220F, 0x03A0, 0x03C0 };

struct SCalcParserFraction {
    ushort symbol;
    double value;
};

const SCalcParserFraction kCalcParserFractions[] = {
    { 0x00BC, 0.25 },
    { 0x00BD, 0.5 },
    { 0x00BE, 0.75 },
    { 0x215B, 0.125 },
    { 0x215C, 0.375 },
    { 0x215D, 0.625 },
    { 0x215E, 0.875 },
};

struct SCalcParserFunction {
    const char* name;
    double (*function)(double);
};

// "log" is the natural logarithm, as "ln".
const SCalcParserFunction kCalcParserFunctions[] = {
    { "sin", [](double v) { return std::sin(v); } },
    { "cos", [](double v) { return std::cos(v); } },
    { "tan", [](double v) { return std::tan(v); } },
    { "exp", [](double v) { return std::exp(v); } },
    { "log", [](double v) { return std::log(v); } },
    { "ln", [](double v) { return std::log(v); } },
    { "sqrt", [](double v) { return std::sqrt(v); } },
};

// Replaces the first occurrence of a character; false when there is none.
bool CalcParserReplaceFirst(QString& text, QChar symbol, const QString& replacement)
{
    const int at = text.indexOf(symbol);
    if (at < 0)
        return false;
    text.replace(at, 1, replacement);
    return true;
}

CJXCalculatorExpression* CalcParserJoin(
    QChar op, CJXCalculatorExpression* left, CJXCalculatorExpression* right)
{
    switch (op.unicode()) {
    case '+':
        return new CJXCalculatorExpressionAdd(left, right);
    case '-':
        return new CJXCalculatorExpressionSub(left, right);
    case '*':
        return new CJXCalculatorExpressionMul(left, right);
    case '/':
        return new CJXCalculatorExpressionDiv(left, right);
    case '^':
        return new CJXCalculatorExpressionPower(left, right);
    default:
        return new CJXCalculatorExpressionInches(left, right);
    }
}

} // namespace

CJXCalculatorParser::CJXCalculatorParser()
    : m_bParsedSuccessfully(false)
    , m_iPosition(0)
    , m_iEnd(0)
    , m_bNoError(false)
{
}

CJXCalculatorParser::~CJXCalculatorParser() = default;

CJXCalculatorExpression* CJXCalculatorParser::Parse(QString text)
{
    m_bParsedSuccessfully = false;
    m_bNoError = false;
    m_iPosition = 0;
    m_iEnd = 0;
    if (text.size() > MAX_TEXT_LENGTH) {
        m_strText.clear();
        return nullptr;
    }
    m_strText = text + QChar(0);
    Substitute();
    if (m_strText.startsWith(QLatin1Char('+')))
        m_strText.remove(0, 1);
    if (std::none_of(m_strText.cbegin(), m_strText.cend(), [](QChar c) { return c.isDigit(); }))
        return nullptr;

    m_iEnd = m_strText.size() - 1;
    m_bNoError = true;
    CalcParserNode tree(GetExpression());
    if (m_iPosition != m_iEnd)
        m_bNoError = false; // unread text, as in 2(3)
    m_bParsedSuccessfully = m_bNoError;
    return m_bNoError ? tree.release() : nullptr;
}

// Each pattern replaces its first occurrence; passes repeat until one changes
// nothing. Every replacement either shortens the text or removes a symbol
// for good, so the passes end.
void CJXCalculatorParser::Substitute()
{
    const QString pi = QStringLiteral("(%1)").arg(kCalcParserPi);
    bool replaced;
    do {
        replaced = false;
        for (const auto& sign : kCalcParserSigns) {
            const int at = m_strText.indexOf(QLatin1String(sign[0]));
            if (at >= 0) {
                m_strText.replace(at, 2, QLatin1String(sign[1]));
                replaced = true;
            }
        }
        for (ushort symbol : kCalcParserPiSymbols)
            replaced |= CalcParserReplaceFirst(m_strText, QChar(symbol), pi);
        // A fraction right after a number is added to it: 3¼ is 3#(0.25).
        for (const SCalcParserFraction& fraction : kCalcParserFractions) {
            const int at = m_strText.indexOf(QChar(fraction.symbol));
            if (at < 0)
                continue;
            const bool afterNumber = at > 0 && m_strText.at(at - 1).isNumber();
            m_strText.replace(at, 1, QString(afterNumber ? "#(%1)" : "(%1)").arg(fraction.value));
            replaced = true;
        }
        replaced |= CalcParserReplaceFirst(m_strText, QChar(0x00B2), QStringLiteral("^2"));
        replaced |= CalcParserReplaceFirst(m_strText, QChar(0x00B3), QStringLiteral("^3"));
    } while (replaced);
}

CJXCalculatorExpression* CJXCalculatorParser::Fail()
{
    m_bNoError = false;
    return nullptr;
}

void CJXCalculatorParser::SkipWhitespaces()
{
    // The terminator is no white space, so this stops at the end.
    while (Current().isSpace())
        ++m_iPosition;
}

CJXCalculatorExpression* CJXCalculatorParser::GetExpression()
{
    CalcParserNode term(GetTerm());
    if (!m_bNoError)
        return Fail();
    return term.release();
}

CJXCalculatorExpression* CJXCalculatorParser::GetTerm()
{
    return Chain(&CJXCalculatorParser::GetFactor, "+-");
}

CJXCalculatorExpression* CJXCalculatorParser::GetFactor()
{
    return Chain(&CJXCalculatorParser::GetPower, "*/");
}

CJXCalculatorExpression* CJXCalculatorParser::GetPower()
{
    return Chain(&CJXCalculatorParser::GetInches, "^");
}

CJXCalculatorExpression* CJXCalculatorParser::GetInches()
{
    return Chain(&CJXCalculatorParser::GetAtom, "#");
}

// operand { op operand }, left-associative.
CJXCalculatorExpression* CJXCalculatorParser::Chain(Rule operand, const char* operators)
{
    CalcParserNode left((this->*operand)());
    if (!m_bNoError)
        return Fail();
    for (;;) {
        SkipWhitespaces();
        const QChar op = Current();
        if (op.isNull() || op.unicode() > 0x7F || !std::strchr(operators, op.toLatin1()))
            return left.release();
        ++m_iPosition;
        CalcParserNode right((this->*operand)());
        if (!m_bNoError)
            return Fail();
        left.reset(CalcParserJoin(op, left.release(), right.release()));
    }
}

CJXCalculatorExpression* CJXCalculatorParser::GetAtom()
{
    SkipWhitespaces();
    const QChar c = Current();
    if (c.isDigit() || c == QLatin1Char('.') || c == QLatin1Char('-'))
        return GetNumber();
    if (c.isLetter())
        return GetFunction();
    if (c != QLatin1Char('('))
        return Fail();
    ++m_iPosition;
    CalcParserNode inner(GetExpression());
    if (!m_bNoError)
        return Fail();
    SkipWhitespaces();
    if (Current() != QLatin1Char(')'))
        return Fail();
    ++m_iPosition;
    return inner.release();
}

// The name runs up to the first "(", white space and digits included.
CJXCalculatorExpression* CJXCalculatorParser::GetFunction()
{
    const int open = m_strText.indexOf(QLatin1Char('('), m_iPosition);
    if (open < 0)
        return Fail();
    const QString name = m_strText.mid(m_iPosition, open - m_iPosition);
    m_iPosition = open + 1;
    CalcParserNode argument(GetExpression());
    if (!m_bNoError)
        return Fail();
    SkipWhitespaces();
    if (Current() != QLatin1Char(')'))
        return Fail();
    ++m_iPosition;
    for (const SCalcParserFunction& function : kCalcParserFunctions) {
        if (name == QLatin1String(function.name))
            return new CJXCalculatorExpressionFunction(function.function, argument.release());
    }
    return Fail();
}

// An optional "-", then digits with at most one ".": no exponent, no blank.
// A lone "-" or "." is 0.
CJXCalculatorExpression* CJXCalculatorParser::GetNumber()
{
    QByteArray number;
    if (Current() == QLatin1Char('-')) {
        number += '-';
        ++m_iPosition;
    }
    bool point = false;
    bool digits = false;
    for (;; ++m_iPosition) {
        const QChar c = Current();
        if (c.isDigit()) {
            // Every decimal digit as its ASCII form, so the conversion reads
            // them all.
            number += char('0' + c.digitValue());
            digits = true;
        } else if (c == QLatin1Char('.') && !point) {
            number += '.';
            point = true;
        } else {
            break;
        }
    }
    // Qt's conversion ignores the C library's locale; one that overflows
    // gives infinity, which the calculator refuses.
    return new CJXCalculatorExpressionNumerical(digits ? number.toDouble() : 0.0);
}
