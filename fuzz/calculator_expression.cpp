// Typed text through the calculator, as the number editors evaluate it, and
// its result stored into a value object as the value editor does. Input: a
// byte choosing representation and units, then the text in UTF-8.

#include "basemodel/CBValue.h"
#include "common/CJXUnit.h"
#include "frame/editors/CJXCalculator.h"
#include "frame/editors/CJXCalculatorExpression.h"
#include "frame/editors/CJXCalculatorParser.h"
#include "fuzz/support/FuzzSupport.h"
#include "fuzz/support/FuzzUnits.h"

#include <QString>

#include <cmath>
#include <cstring>
#include <memory>

namespace {

const char* const kCalcFuzzTexts[] = {
    "12.5",
    "3¼",
    "12¾+⅛",
    "2*π",
    "(1+2)*3/4-5",
    "2^3^2",
    "2^3#1",
    "--5+-2*+3",
    "5²+2³",
    "sqrt(2)^2",
    "sin(π/2)+cos(0)-tan(0)",
    "exp(1)*log(10)/ln(2)",
    "1/0",
    "1e3",
    "sin (0)",
    "5*-",
};

QByteArray CalcFuzzInput(uint8_t choice, const QString& text)
{
    return QByteArray(1, char(choice)) + text.toUtf8();
}

} // namespace

void K4FuzzSeeds(k4fuzz::Seeds& seeds)
{
    uint8_t choice = 0;
    for (const char* text : kCalcFuzzTexts) {
        const QString expression = QString::fromUtf8(text);
        seeds.Add(QString("text%1").arg(choice), CalcFuzzInput(choice, expression));
        // The result text is typed again when the editor shows it.
        CJXCalculator calculator;
        calculator.Evaluate(expression);
        seeds.Add(QString("result%1").arg(choice), CalcFuzzInput(choice + 1, calculator.GetStringResult()));
        choice += 7;
    }
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 1)
        return 0;
    const QString text = QString::fromUtf8(reinterpret_cast<const char*>(data + 1), int(size - 1));

    CJXCalculatorParser parser;
    std::unique_ptr<CJXCalculatorExpression> tree(parser.Parse(text));
    K4_FUZZ_CHECK(parser.ParsedSuccessfully() == bool(tree));

    CJXCalculator calculator;
    calculator.Evaluate(text);
    const bool ok = calculator.IsParsedOK();
    const double result = calculator.GetResult();
    K4_FUZZ_CHECK(!ok || parser.ParsedSuccessfully());
    K4_FUZZ_CHECK(ok ? std::isfinite(result) : result == CJXUnit::UNDEFINED_VALUE);
    K4_FUZZ_CHECK(!calculator.GetStringResult().isEmpty());
    K4_FUZZ_CHECK((result == CJXUnit::UNDEFINED_VALUE) == (calculator.GetStringResult() == "JXNAN"));

    // Evaluated again, the stored text gives the same outcome.
    calculator.Evaluate(QString());
    K4_FUZZ_CHECK(calculator.IsParsedOK() == ok);
    const double again = calculator.GetResult();
    K4_FUZZ_CHECK(std::memcmp(&again, &result, sizeof result) == 0);

    // The value editor stores the number with the typed text.
    if (ok) {
        k4fuzz::Units units(data[0] / 9);
        CBValue value;
        value.SetRepresenting(CBBaseValue::ERepresentation(data[0] % 9));
        QString message;
        if (value.Validate(message, result))
            value.SetValueAndString(result, text);
        (void)value.GetString(true);
        (void)value.GetString(false);
        (void)value.GetEnteredString();
        (void)value.GetUnitValue();
    }
    return 0;
}
