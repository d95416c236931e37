/*
 * Runs the keypad editor on a value object and turns the typed text into a stored number.
 * EditValue fills the editor with the value's entered text and unit and runs it;
 * ValidateEditorResult then evaluates the text with the calculator, asks the value's validator and
 * stores number and text together. CheckNotation folds typed fractions into single characters and
 * may switch once to a fallback font.
 */
#include "frame/widgets/CJXBValueEditorPopup.h"

#include "basemodel/CBBaseValue.h"
#include "basemodel/CBValue.h"
#include "common/CJXUnit.h"
#include "frame/editors/CJXCalculator.h"
#include "frame/popups/CJXMessageBox.h"
#include "frame/widgets/CDSDisplayScheme.h"
#include "translate/CITranslator.h"

#include <QApplication>
#include <QChar>
#include <QFont>
#include <QFontMetrics>
#include <QLabel>
#include <QLineEdit>
#include <QVector>
#include <QWidget>

namespace {

// Text ids for CITranslator::Str and timeouts for CJXMessageBox::Info; the longer timeout goes
// with the refusal that also carries the validator's own message.
constexpr int VALUE_EDITOR_TEXT_EMPTY = 2650;
constexpr int VALUE_EDITOR_TEXT_NOT_PARSED = 1596;
constexpr int VALUE_EDITOR_TEXT_REFUSED = 1595;
constexpr int VALUE_EDITOR_SHORT_TIMEOUT = 10;
constexpr int VALUE_EDITOR_LONG_TIMEOUT = 30;
constexpr int VALUE_EDITOR_FALLBACK_FONT = 14;
constexpr int VALUE_EDITOR_COUPLING_UNIT = 6;

// The keypad has a point key but no fraction key: a fraction is typed as
// point, numerator, point, denominator. Only halves, quarters and eighths.
struct SValueEditorFraction {
    const char* typed;
    ushort character;
};
// Applied in this order by CheckNotation; .1.4 and .2.8 give the same character, as do the other
// pairs with equal values. Example: typed 3.1.2 becomes 3 followed by the character of .1.2.
const SValueEditorFraction VALUE_EDITOR_FRACTIONS[] = {
    { ".1.4", 0x00BC },
    { ".1.2", 0x00BD },
    { ".3.4", 0x00BE },
    { ".2.8", 0x00BC },
    { ".4.8", 0x00BD },
    { ".6.8", 0x00BE },
    { ".1.8", 0x215B },
    { ".3.8", 0x215C },
    { ".5.8", 0x215D },
    { ".7.8", 0x215E },
};

} // namespace

CJXBValueEditorPopup::CJXBValueEditorPopup(QWidget* parent)
    : CJXEditorPopup(parent)
{
    // Init clears the pending flag, so the font check only runs when a line editor exists to
    // receive the numerical font.
    Init();
    if (QLineEdit* line = GetLineEditor()) {
        line->setFont(CDSDisplayScheme::GetNumericalFont());
        m_bFontCheckPending = true;
    }
}

CJXBValueEditorPopup::~CJXBValueEditorPopup() = default;

void CJXBValueEditorPopup::Init()
{
    m_bShowUnitsLabel = true;
    m_bShowAngleUnitsLabel = false;
    m_bAllowTheNoTextChanging = false;
    m_bFontCheckPending = false;
}

QWidget* CJXBValueEditorPopup::MessageParent() const
{
    if (QWidget* active = QApplication::activeWindow())
        return active;
    // No window is active (yet): the screen behind the editor.
    return parentWidget() ? parentWidget()->window() : nullptr;
}

bool CJXBValueEditorPopup::EditValue(CBValue& value, const QString& hint, bool allowClearing)
{
    QString text = value.GetEnteredString();
    if (m_bShowUnitsLabel) {
        if (QLabel* label = GetUnitsLabel()) {
            const int unit = value.SelectUnit();
            // Angle values in mrad show the coupling unit text when ShowAngleUnitsLabel was set;
            // every other unit shows its plain unit text.
            label->setText(m_bShowAngleUnitsLabel && unit == CJXUnit::ANGLE_MRAD
                    ? CJXUnit::GetCouplingEnglishUnit(VALUE_EDITOR_COUPLING_UNIT)
                    : CJXUnit::GetEnglishUnit(unit));
            label->setVisible(true);
        }
    }
    const char* layout
        = value.GetRepresenting() != CBBaseValue::REPRESENTATION_NONE ? "digits_calc" : "digits_short";
    if (!StartTextEditor(text, hint, layout, false))
        return false;
    // A remembered exit key went to the parent when the run was accepted;
    // it is not sent a second time.
    return ValidateEditorResult(value, allowClearing);
}

bool CJXBValueEditorPopup::ValidateEditorResult(CBValue& value, bool allowClearing)
{
    QLineEdit* line = GetLineEditor();
    if (!line)
        return false;
    const QString text = line->text();
    // An empty entry: an undefined value stays as it is; with allowClearing a defined value
    // becomes undefined; otherwise a message refuses the empty entry. All three paths return
    // false.
    if (text.isEmpty()) {
        if (!value.IsDefined())
            return false;
        if (allowClearing) {
            value.SetUndefined();
            return false;
        }
        CJXMessageBox::Info(
            MessageParent(), CITranslator::Str(VALUE_EDITOR_TEXT_EMPTY), VALUE_EDITOR_SHORT_TIMEOUT, false);
        return false;
    }

    // Compared with the entered text, or with the displayed string when none was entered, so
    // confirming the unchanged entry skips evaluation and returns whatever AllowTheNoTextChanging
    // set.
    QString previous = value.GetEnteredString();
    if (previous.isEmpty())
        previous = value.GetString(true);
    if (text == previous)
        return m_bAllowTheNoTextChanging;

    CJXCalculator calculator;
    calculator.Evaluate(text);
    if (!calculator.IsParsedOK()) {
        CJXMessageBox::Info(MessageParent(), CITranslator::Str(VALUE_EDITOR_TEXT_NOT_PARSED),
            VALUE_EDITOR_SHORT_TIMEOUT, false);
        return false;
    }
    const double number = calculator.GetResult();
    if (number != CJXUnit::UNDEFINED_VALUE) {
        QString message;
        if (!value.Validate(message, number)) {
            CJXMessageBox::Info(MessageParent(),
                CITranslator::Str(VALUE_EDITOR_TEXT_REFUSED) + "\n\n" + message, VALUE_EDITOR_LONG_TIMEOUT,
                false);
            return false;
        }
    }
    value.SetValueAndString(number, text);
    return true;
}

void CJXBValueEditorPopup::ClearEditor()
{
    if (QLineEdit* line = GetLineEditor()) {
        line->setText(CBBaseValue::EMPTY_STRING);
        line->selectAll();
    }
}

void CJXBValueEditorPopup::CheckNotation()
{
    QLineEdit* line = GetLineEditor();
    if (!line)
        return;
    QString text = line->text();
    const QString original = text;
    // Each table entry is replaced everywhere in the text; setText runs only on a change, so an
    // unchanged entry keeps its cursor and selection.
    for (const SValueEditorFraction& fraction : VALUE_EDITOR_FRACTIONS)
        text.replace(QLatin1String(fraction.typed), QString(QChar(fraction.character)));
    if (text != original)
        line->setText(text);

    // Stays pending until a missing character is found, so each call checks the whole text again
    // until the fallback font is set.
    if (m_bFontCheckPending) {
        // Asked of the font itself: fallback fonts differ between machines.
        QFont own = line->font();
        // NoFontMerging keeps inFontUcs4 from counting characters Qt would borrow from another
        // font.
        own.setStyleStrategy(QFont::NoFontMerging);
        const QFontMetrics metrics(own);
        const QVector<uint> characters = text.toUcs4();
        for (const uint c : characters) {
            if (!metrics.inFontUcs4(c)) {
                line->setFont(CDSDisplayScheme::GetFont(VALUE_EDITOR_FALLBACK_FONT));
                m_bFontCheckPending = false;
                break;
            }
        }
    }
}
