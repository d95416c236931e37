#include "frame/editors/CJXCalculator.h"
#include "frame/editors/CJXCalculatorExpression.h"
#include "frame/editors/CJXCalculatorParser.h"

#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QLocale>
#include <QProcess>
#include <QString>
#include <QStringList>

#include <clocale>
#include <cmath>
#include <cstdio>
#include <memory>
#include <string>

namespace {

using k4test::kUndefined;

struct CalcTestCase {
    const char* text; // UTF-8
    double value;
};

// Counts what happens to one operand node.
class CalcTestProbe : public CJXCalculatorExpression {
public:
    CalcTestProbe(int& evaluations, int& deletions)
        : m_evaluations(evaluations)
        , m_deletions(deletions)
    {
    }
    ~CalcTestProbe() override { ++m_deletions; }
    double ValueAt(double) const override
    {
        ++m_evaluations;
        return 2.0;
    }

private:
    int& m_evaluations;
    int& m_deletions;
};

} // namespace

TEST(CJXCalculator, EvaluatesOperatorsSymbolsAndFunctions)
{
    const double pi6 = 3.14159; // π enters with six significant digits
    const CalcTestCase cases[] = {
        // precedence and left associativity
        { "1+2*3", 7 },
        { "(1+2)*3", 9 },
        { "10-4-3", 3 },
        { "24/4/2", 3 },
        { "2^3^2", 64 },
        { "2*3^2", 18 },
        { "(((1)))", 1 },
        // "#" joins whole and fraction tighter than "^"
        { "2^3#1", 16 },
        // a number's sign binds tighter than "^"
        { "-2^2", 4 },
        { "2^-1", 0.5 },
        { "2*-3", -6 },
        // doubled signs folded before parsing
        { "--5", 5 },
        { "3+-2", 1 },
        { "3-+2", 1 },
        { "2*+3", 6 },
        { "8/+2", 4 },
        { "(+4)", 4 },
        { "+7", 7 },
        { "1+++2", 3 },
        { "5*-", 0 }, // a lone "-" reads as 0
        // number forms
        { "5.", 5 },
        { ".5", 0.5 },
        { "007", 7 },
        { "-999.666+1", -998.666 }, // the undefined value is an ordinary operand
        { "99999999999999999999", 1e20 },
        { " 1 +\t2 ", 3 },
        { "\xd9\xa3+1", 4 }, // Arabic-Indic three
        // inch fractions: added after a number, their own value alone
        { "3¼", 3.25 },
        { "¼", 0.25 },
        { "12¾", 12.75 },
        { "½*4", 2 },
        { "1⅛+⅞", 2 },
        { "2⅜", 2.375 },
        { "⅝", 0.625 },
        { "5²½", std::pow(5, 2.5) }, // a superscript counts as the number before a fraction
        // superscripts
        { "5²", 25 },
        { "2³", 8 },
        { "(1+2)²", 9 },
        // π in its three spellings, with six digits
        { "2*π", 2 * pi6 },
        { "π", pi6 },
        { "Π/2", pi6 / 2 },
        { "∏", pi6 },
        // functions, radians; log is the natural logarithm
        { "sin(0)", 0 },
        { "cos(0)", 1 },
        { "tan(π/4)", std::tan(pi6 / 4) },
        { "exp(1)", std::exp(1.0) },
        { "log(10)", std::log(10.0) },
        { "ln(1)", 0 },
        { "log(1)", 0 },
        { "sqrt(16)+sqrt( 9 )", 7 },
        { "sqrt(sqrt(16))", 2 },
    };
    for (const CalcTestCase& c : cases) {
        SCOPED_TRACE(c.text);
        CJXCalculator calculator;
        calculator.Evaluate(QString::fromUtf8(c.text));
        EXPECT_TRUE(calculator.IsParsedOK());
        EXPECT_DOUBLE_EQ(calculator.GetResult(), c.value);
    }
}

TEST(CJXCalculator, RefusesTextThatDoesNotParse)
{
    // clang-format off
    const char* const texts[] = {
        "", "()", "sin", "abc", "²", // no digit
        "+-*/^#",                   // only operators
        "2+", "2*",                 // missing operand
        "2^+3",                     // "^+" is not folded
        "2π", "2(3)",               // implicit products
        "3 ¼",                      // the blank makes the fraction a term of its own
        "-(2)", "-sin(1)",          // "-" negates only a number
        "(1+2", "1+2)", "sqrt(4",   // parentheses
        "LOG(1)", "sin (0)",        // names are case-sensitive and end at "("
        "foo(1)",
        "1e3",                      // no exponent
        "1.5.2",                    // one point per number
        "1,5", "2**3", "2 3", "$5", "5%",
    };
    // clang-format on
    QStringList inputs;
    for (const char* text : texts)
        inputs << QString::fromUtf8(text);
    inputs << QString::fromUtf8("1\0+1", 4); // an embedded terminator is no end
    for (const QString& input : inputs) {
        SCOPED_TRACE(input.toStdString());
        CJXCalculator calculator;
        calculator.Evaluate(input);
        EXPECT_FALSE(calculator.IsParsedOK());
        EXPECT_EQ(calculator.GetResult(), kUndefined);
        EXPECT_EQ(calculator.GetStringResult(), QString("JXNAN"));
    }
}

// A zero divisor, a negative root, an overflow: no number an editor could
// store, so the evaluation fails and hides the previous result.
TEST(CJXCalculator, NonFiniteResultIsRefused)
{
    const QString texts[] = { "1/0", "-1/0", "0/0", "sqrt(-1)", "log(0)", "ln(-1)", "10^400", "exp(1000)",
        "(-8)^(1/3)", QString(400, '9'), QString(400, '9') + "-" + QString(400, '9') };
    for (const QString& text : texts) {
        SCOPED_TRACE(text.left(40).toStdString());
        CJXCalculator calculator;
        calculator.Evaluate("12.5");
        ASSERT_DOUBLE_EQ(calculator.GetResult(), 12.5);
        calculator.Evaluate(text);
        EXPECT_FALSE(calculator.IsParsedOK());
        EXPECT_EQ(calculator.GetResult(), kUndefined);
        EXPECT_EQ(calculator.GetStringResult(), QString("JXNAN"));
        calculator.Evaluate("1/4");
        EXPECT_TRUE(calculator.IsParsedOK());
        EXPECT_DOUBLE_EQ(calculator.GetResult(), 0.25);
    }
    // An underflow is zero, a finite number.
    CJXCalculator tiny;
    tiny.Evaluate("0." + QString(200, '0') + "1/10^200");
    EXPECT_TRUE(tiny.IsParsedOK());
    EXPECT_EQ(tiny.GetResult(), 0.0);
}

// The text's length bounds the recursion of the parse, the depth of the tree
// and the substitution passes; a longer text is refused before any work.
TEST(CJXCalculator, LongAndDeepTextUpToTheLimit)
{
    const int limit = CJXCalculatorParser::MAX_TEXT_LENGTH;
    const int depth = (limit - 1) / 2;
    CJXCalculator calculator;
    calculator.Evaluate(QString(depth, '(') + "1" + QString(depth, ')'));
    EXPECT_TRUE(calculator.IsParsedOK());
    EXPECT_EQ(calculator.GetResult(), 1.0);

    QString chain = "1";
    while (chain.size() + 2 <= limit)
        chain += "+1";
    calculator.Evaluate(chain);
    EXPECT_TRUE(calculator.IsParsedOK());
    EXPECT_EQ(calculator.GetResult(), (chain.size() + 1) / 2);

    // Every symbol grows into several characters; the passes still end.
    QString symbols = "π";
    while (symbols.size() + 2 <= limit)
        symbols += "+π";
    calculator.Evaluate(symbols);
    EXPECT_TRUE(calculator.IsParsedOK());
    EXPECT_NEAR(calculator.GetResult(), (symbols.size() + 1) / 2 * 3.14159, 1e-9);

    calculator.Evaluate(QString(100, '9')); // a hundred digits are one finite number
    EXPECT_TRUE(calculator.IsParsedOK());
    EXPECT_DOUBLE_EQ(calculator.GetResult(), 1e100);

    calculator.Evaluate(QString(limit - 1, ' ') + "1");
    EXPECT_TRUE(calculator.IsParsedOK());
    calculator.Evaluate(QString(limit, ' ') + "1");
    EXPECT_FALSE(calculator.IsParsedOK());
    EXPECT_EQ(calculator.GetResult(), kUndefined);

    for (int length : { 100000, 1000000 }) {
        calculator.Evaluate(QString(length, '(') + "1" + QString(length, ')'));
        EXPECT_FALSE(calculator.IsParsedOK());
        calculator.Evaluate(QString(length, '-') + "1");
        EXPECT_FALSE(calculator.IsParsedOK());
    }
}

TEST(CJXCalculator, EmptyTextEvaluatesTheStoredExpressionAgain)
{
    CJXCalculator calculator;
    calculator.Evaluate(QString());
    EXPECT_FALSE(calculator.IsParsedOK());
    EXPECT_EQ(calculator.GetResult(), kUndefined);

    calculator.SetExpression("2+2"); // stored, not evaluated
    EXPECT_FALSE(calculator.IsParsedOK());
    calculator.Evaluate(QString());
    EXPECT_TRUE(calculator.IsParsedOK());
    EXPECT_EQ(calculator.GetResult(), 4.0);

    calculator.Evaluate("2+");
    EXPECT_FALSE(calculator.IsParsedOK());
    EXPECT_EQ(calculator.GetResult(), kUndefined); // the old 4 is not shown
    calculator.Evaluate();
    EXPECT_FALSE(calculator.IsParsedOK());

    calculator.Evaluate("3");
    calculator.Evaluate(QString());
    EXPECT_EQ(calculator.GetResult(), 3.0);
}

TEST(CJXCalculator, StringResultHasSixSignificantDigits)
{
    const struct {
        const char* text;
        const char* result;
    } cases[] = {
        { "1/3", "0.333333" },
        { "1234567", "1.23457e+06" },
        { "0.0000001", "1e-07" },
        { "2*π", "6.28318" },
        { "-2.5", "-2.5" },
        { "x", "JXNAN" },
    };
    for (const auto& c : cases) {
        CJXCalculator calculator;
        calculator.Evaluate(QString::fromUtf8(c.text));
        EXPECT_EQ(calculator.GetStringResult(), QString(c.result)) << c.text;
    }
    // A result that is the undefined value itself reads as a failure.
    CJXCalculator calculator;
    calculator.Evaluate("-999.666");
    EXPECT_TRUE(calculator.IsParsedOK());
    EXPECT_EQ(calculator.GetResult(), kUndefined);
    EXPECT_EQ(calculator.GetStringResult(), QString("JXNAN"));
}

// Qt takes the C library's locale from the environment; the decimal point
// must stay a point under a locale with a decimal comma.
TEST(CJXCalculator, DecimalPointUnderACommaLocale)
{
    // scripts/test installs the locale sources ("locales") this needs.
    QString error;
    const QString dir = k4test::CommaLocaleDir(&error);
    ASSERT_FALSE(dir.isEmpty()) << qPrintable(error);
    const QByteArray savedPath = qgetenv("LOCPATH");
    qputenv("LOCPATH", dir.toLocal8Bit());
    const std::string saved = std::setlocale(LC_NUMERIC, nullptr);
    ASSERT_NE(std::setlocale(LC_NUMERIC, "de_DE.UTF-8"), nullptr);
    const QLocale savedQt;
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    char probe[16];
    std::snprintf(probe, sizeof probe, "%.1f", 1.5);
    EXPECT_STREQ(probe, "1,5"); // the locale is really in force

    CJXCalculator calculator;
    calculator.Evaluate("1.5+1");
    EXPECT_EQ(calculator.GetResult(), 2.5);
    calculator.Evaluate("2¼*π");
    EXPECT_DOUBLE_EQ(calculator.GetResult(), 2.25 * 3.14159);
    EXPECT_EQ(calculator.GetStringResult(), QString("7.06858"));

    QLocale::setDefault(savedQt);
    std::setlocale(LC_NUMERIC, saved.c_str());
    if (savedPath.isNull())
        qunsetenv("LOCPATH");
    else
        qputenv("LOCPATH", savedPath);
}

TEST(CJXCalculatorParser, CallerOwnsTheTreeOfASuccessfulParseOnly)
{
    CJXCalculatorParser parser;
    EXPECT_FALSE(parser.ParsedSuccessfully());
    std::unique_ptr<CJXCalculatorExpression> tree(parser.Parse("(1+2)*3"));
    ASSERT_TRUE(tree);
    EXPECT_TRUE(parser.ParsedSuccessfully());
    EXPECT_EQ(tree->ValueAt(0.0), 9.0);
    EXPECT_EQ(tree->ValueAt(5.0), 9.0); // no variable in parsed text

    for (const char* text : { "(1+2)*", "sqrt(2", "2+3)" }) {
        EXPECT_EQ(parser.Parse(text), nullptr) << text;
        EXPECT_FALSE(parser.ParsedSuccessfully()) << text;
    }
}

TEST(CJXCalculatorExpression, MissingOperandGivesUndefinedWithoutEvaluatingTheOther)
{
    using Make = CJXCalculatorExpression* (*)(CJXCalculatorExpression*, CJXCalculatorExpression*);
    const Make makes[] = {
        [](CJXCalculatorExpression* l, CJXCalculatorExpression* r) -> CJXCalculatorExpression* {
            return new CJXCalculatorExpressionAdd(l, r);
        },
        [](CJXCalculatorExpression* l, CJXCalculatorExpression* r) -> CJXCalculatorExpression* {
            return new CJXCalculatorExpressionSub(l, r);
        },
        [](CJXCalculatorExpression* l, CJXCalculatorExpression* r) -> CJXCalculatorExpression* {
            return new CJXCalculatorExpressionMul(l, r);
        },
        [](CJXCalculatorExpression* l, CJXCalculatorExpression* r) -> CJXCalculatorExpression* {
            return new CJXCalculatorExpressionDiv(l, r);
        },
        [](CJXCalculatorExpression* l, CJXCalculatorExpression* r) -> CJXCalculatorExpression* {
            return new CJXCalculatorExpressionPower(l, r);
        },
        [](CJXCalculatorExpression* l, CJXCalculatorExpression* r) -> CJXCalculatorExpression* {
            return new CJXCalculatorExpressionInches(l, r);
        },
    };
    for (Make make : makes) {
        int evaluations = 0, deletions = 0;
        std::unique_ptr<CJXCalculatorExpression> leftOnly(
            make(new CalcTestProbe(evaluations, deletions), nullptr));
        std::unique_ptr<CJXCalculatorExpression> rightOnly(
            make(nullptr, new CalcTestProbe(evaluations, deletions)));
        EXPECT_EQ(leftOnly->ValueAt(0.0), kUndefined);
        EXPECT_EQ(rightOnly->ValueAt(0.0), kUndefined);
        EXPECT_EQ(evaluations, 0);
        leftOnly.reset();
        rightOnly.reset();
        EXPECT_EQ(deletions, 2); // the operands belong to the node

        std::unique_ptr<CJXCalculatorExpression> both(
            make(new CalcTestProbe(evaluations, deletions), new CalcTestProbe(evaluations, deletions)));
        EXPECT_NE(both->ValueAt(0.0), kUndefined);
        EXPECT_EQ(evaluations, 2);
        both.reset();
        EXPECT_EQ(deletions, 4);
    }

    int evaluations = 0, deletions = 0;
    CJXCalculatorExpressionFunction noArgument([](double v) { return v; }, nullptr);
    EXPECT_EQ(noArgument.ValueAt(1.0), kUndefined);
    {
        CJXCalculatorExpressionFunction root([](double v) { return std::sqrt(v); },
            new CJXCalculatorExpressionMul(
                new CalcTestProbe(evaluations, deletions), new CalcTestProbe(evaluations, deletions)));
        EXPECT_EQ(root.ValueAt(0.0), 2.0);
    }
    EXPECT_EQ(evaluations, 2);
    EXPECT_EQ(deletions, 2);
}

TEST(CJXCalculatorExpression, VariableIsTheArgument)
{
    CJXCalculatorExpressionAdd sum(
        new CJXCalculatorExpressionVariable, new CJXCalculatorExpressionNumerical(1.5));
    EXPECT_EQ(sum.ValueAt(0.0), 1.5);
    EXPECT_EQ(sum.ValueAt(2.0), 3.5);
}
