#pragma once

#include <QString>

class CJXCalculatorExpression;

// Recursive-descent parser of the calculator's expressions, with a pass in
// front that folds doubled signs and turns the symbols the keypad and the
// editors produce (π, the inch fractions, ² and ³) into plain syntax.
//
//   Expression := Term
//   Term       := Factor { ("+" | "-") Factor }
//   Factor     := Power { ("*" | "/") Power }
//   Power      := Inches { "^" Inches }
//   Inches     := Atom { "#" Atom }
//   Atom       := Number | Function | "(" Expression ")"
//
// All binary operators are left-associative; a number may carry a leading
// "-", which binds tighter than "^".
class CJXCalculatorParser {
public:
    // Longer texts are refused before any work: no typed entry comes near
    // it, and it bounds the parse's time and the depth of its recursion and
    // of the tree.
    static const int MAX_TEXT_LENGTH = 256;

    CJXCalculatorParser();
    virtual ~CJXCalculatorParser();

    // The tree of the text, owned by the caller; null when it does not parse.
    CJXCalculatorExpression* Parse(QString text);
    bool ParsedSuccessfully() const { return m_bParsedSuccessfully; }

    CJXCalculatorParser(const CJXCalculatorParser&) = delete;
    CJXCalculatorParser& operator=(const CJXCalculatorParser&) = delete;

protected:
    // The grammar's rules: each returns an owned sub-tree, or null after
    // clearing m_bNoError.
    CJXCalculatorExpression* GetExpression();
    CJXCalculatorExpression* GetTerm();
    CJXCalculatorExpression* GetFactor();
    CJXCalculatorExpression* GetPower();
    CJXCalculatorExpression* GetInches();
    CJXCalculatorExpression* GetAtom();
    CJXCalculatorExpression* GetFunction();
    CJXCalculatorExpression* GetNumber();
    void SkipWhitespaces();

private:
    using Rule = CJXCalculatorExpression* (CJXCalculatorParser::*)();

    void Substitute();
    CJXCalculatorExpression* Chain(Rule operand, const char* operators);
    QChar Current() const { return m_strText.at(m_iPosition); }
    CJXCalculatorExpression* Fail();

    bool m_bParsedSuccessfully;
    QString m_strText; // substituted, with U+0000 appended
    int m_iPosition;
    int m_iEnd; // index of the terminator
    bool m_bNoError;
};
