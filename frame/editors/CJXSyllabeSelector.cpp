/*
 * Builds the strip for phonetic input: a read-only line edit on the left lists candidate symbols,
 * and a CJXLineEdit on the right holds the typed syllable. Every change to the syllable text runs
 * the dictionary search, and ShowSymbols refills the symbols edit and selects its first character.
 * That one-character selection is the chosen symbol: the joystick moves it and Enter emits it. Key
 * releases reach the syllable edit only through keyReleaseEvent, which stops a blocked syllable
 * from growing.
 */
#include "frame/editors/CJXSyllabeSelector.h"

#include "frame/editors/CJXLineEdit.h"
#include "frame/widgets/CDSDisplayScheme.h"

#include <QColor>
#include <QFontMetrics>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPainter>
#include <QPalette>
#include <QPixmap>
#include <QRect>
#include <QString>

CJXSyllabeSelector::CJXSyllabeSelector(QWidget* parent)
    : CJXWidget(parent, Qt::WindowFlags())
{
    Init();
}

// Editors that still have this widget as parent are deleted by Qt with their parent, so only those
// without a parent are deleted here; deleting both kinds would free the parented ones twice.
CJXSyllabeSelector::~CJXSyllabeSelector()
{
    if (m_pSymbolsEdit && !m_pSymbolsEdit->parent())
        delete m_pSymbolsEdit;
    if (m_pPhoneticEdit && !m_pPhoneticEdit->parent())
        delete m_pPhoneticEdit;
}

void CJXSyllabeSelector::Init()
{
    // With no dictionary, editing the syllable runs no search until SetDictionary is called.
    m_pDictionary = nullptr;
    setFixedSize(WIDGET_WIDTH, WIDGET_HEIGHT);

    m_pSymbolsEdit = new QLineEdit(this);
    m_pSymbolsEdit->setGeometry(EDITOR_X_SYMBOLS, EDITOR_Y, EDITOR_WIDTH_SYMBOLS, EDITOR_HEIGHT);
    // Read-only, so the selection is the only thing that changes in the symbols edit.
    m_pSymbolsEdit->setReadOnly(true);
    m_pSymbolsEdit->setFrame(false);

    m_pPhoneticEdit = new CJXLineEdit(this);
    // The line edit fixes its own height; the strip is narrower.
    m_pPhoneticEdit->setFixedHeight(EDITOR_HEIGHT);
    m_pPhoneticEdit->setGeometry(EDITOR_X_PHONETIC, EDITOR_Y, EDITOR_WIDTH_PHONETIC, EDITOR_HEIGHT);
    m_pPhoneticEdit->setFrame(false);
    // Insert, backspace and clear all emit textChanged, so each of them reruns the search.
    connect(
        m_pPhoneticEdit, &QLineEdit::textChanged, this, &CJXSyllabeSelector::slotPhoneticEditorTextChanged);

    // Base is made transparent in all three colour groups, so the background painted by
    // PaintWidget stays visible behind the frameless editors whether the widget is active,
    // inactive or disabled.
    QPalette transparent = palette();
    for (QPalette::ColorGroup group : { QPalette::Active, QPalette::Inactive, QPalette::Disabled })
        transparent.setColor(group, QPalette::Base, QColor(0, 0, 0, 0));
    setPalette(transparent);
}

bool CJXSyllabeSelector::IsBlocked() const
{
    // Example: a syllable of "ab" with no drawable match leaves the symbols edit empty, so it is
    // blocked. An empty syllable is never blocked, and neither is a one-character one, because
    // ShowSymbols lists that character itself.
    return !m_pPhoneticEdit->text().isEmpty() && m_pSymbolsEdit->text().isEmpty();
}

void CJXSyllabeSelector::slotAddCharacter(QChar character)
{
    if (IsBlocked())
        return;
    m_pPhoneticEdit->insert(QString(character));
}

void CJXSyllabeSelector::slotPhoneticEditorTextChanged()
{
    if (!m_pDictionary)
        return;
    // Without a dictionary the symbols edit keeps whatever it showed before.
    ShowSymbols(m_pDictionary->Search(m_pPhoneticEdit->text()));
}

void CJXSyllabeSelector::ShowSymbols(const Q3ValueList<CJXPhoneticDictionary::SDictionaryEntry>& entries)
{
    QString symbols;
    const QFontMetrics metrics(m_pSymbolsEdit->font());
    const QString syllable = m_pPhoneticEdit->text();
    // A one-character syllable is offered as its own first candidate, before the dictionary
    // matches.
    if (syllable.length() == 1)
        symbols = syllable;
    for (const CJXPhoneticDictionary::SDictionaryEntry& entry : entries) {
        // Skips symbols the edit's font cannot draw and symbols already listed. Example: matches
        // x, y, x give "xy" (or "axy" after a syllable "a").
        if (metrics.inFont(entry.symbol) && !symbols.contains(entry.symbol))
            symbols.append(entry.symbol);
    }
    m_pSymbolsEdit->setText(symbols);
    // Each new search moves the selection back to the first symbol.
    SelectFirstSymbol();
}

void CJXSyllabeSelector::SelectFirstSymbol()
{
    if (m_pSymbolsEdit->text().isEmpty())
        m_pSymbolsEdit->deselect();
    else
        m_pSymbolsEdit->setSelection(0, 1);
}

void CJXSyllabeSelector::SelectNextSymbol()
{
    if (!m_pSymbolsEdit->hasSelectedText())
        return;
    const int at = m_pSymbolsEdit->selectionStart();
    // Stops at the last symbol; it does not wrap around.
    if (at + 1 < m_pSymbolsEdit->text().length())
        m_pSymbolsEdit->setSelection(at + 1, 1);
}

void CJXSyllabeSelector::SelectPrevSymbol()
{
    if (!m_pSymbolsEdit->hasSelectedText())
        return;
    const int at = m_pSymbolsEdit->selectionStart();
    // Stops at the first symbol.
    if (at > 0)
        m_pSymbolsEdit->setSelection(at - 1, 1);
}

void CJXSyllabeSelector::UnselectSymbols()
{
    m_pSymbolsEdit->deselect();
}

QChar CJXSyllabeSelector::GetSelectedSymbol() const
{
    // A null QChar tells OnHardKey that there is nothing to emit.
    if (!m_pSymbolsEdit->hasSelectedText())
        return QChar(ushort(0));
    return m_pSymbolsEdit->selectedText().at(0);
}

void CJXSyllabeSelector::Backspace()
{
    m_pPhoneticEdit->backspace();
}

void CJXSyllabeSelector::Clear()
{
    m_pPhoneticEdit->clear();
}

bool CJXSyllabeSelector::OnJoystick(int key)
{
    if (key == WIDGET_KEY_LEFT) {
        SelectPrevSymbol();
        return true;
    }
    if (key == WIDGET_KEY_RIGHT) {
        SelectNextSymbol();
        return true;
    }
    return false;
}

bool CJXSyllabeSelector::OnHardKey(int key)
{
    if (key == WIDGET_KEY_ENTER) {
        const QChar symbol = GetSelectedSymbol();
        if (!symbol.isNull())
            emit signalSymbolSelected(symbol);
        // Enter is consumed even when no symbol is selected.
        return true;
    }
    if (key == WIDGET_KEY_CLEAR) {
        // Removes the character before the syllable's cursor, and the resulting textChanged reruns
        // the search.
        Backspace();
        return true;
    }
    return false;
}

void CJXSyllabeSelector::keyReleaseEvent(QKeyEvent* event)
{
    if (!event)
        return;
    // Keys that the shared handler takes stop here.
    if (KeyReleaseEventHandler(event))
        return;
    const int key = event->key();
    if (key < WIDGET_KEY_NUMERIC_FIRST || key > WIDGET_KEY_NUMERIC_LAST) {
        // Ignored, so Qt passes the event on to the parent widget.
        event->ignore();
        return;
    }
    // A blocked syllable may still cycle or lose its last character, but a
    // new tap may not lengthen it.
    if (!IsBlocked() || event->count() > 1) {
        m_pPhoneticEdit->OnKeyEvent(event);
        return;
    }
    // A first tap on a blocked syllable is accepted and dropped, so nothing is added.
    event->accept();
}

void CJXSyllabeSelector::PaintWidget(QPainter& painter, const QRect& rect)
{
    const QPixmap& background = CDSDisplayScheme::GetPixmap(PICTURE_BACKGROUND);
    // Only the damaged part of the background is copied, at the same position it has in the
    // pixmap.
    if (!background.isNull())
        painter.drawPixmap(rect, background, rect);
    long left = PICTURE_LEFT;
    long right = PICTURE_RIGHT;
    // The disabled state is checked before focus, so a disabled widget never shows the focused
    // arrows.
    if (!isEnabled()) {
        left = PICTURE_LEFT_DISABLED;
        right = PICTURE_RIGHT_DISABLED;
    } else if (hasFocus()) {
        left = PICTURE_LEFT_FOCUSED;
        right = PICTURE_RIGHT_FOCUSED;
    }
    painter.drawPixmap(ARROW_LEFT_X, ARROW_Y, CDSDisplayScheme::GetPixmap(left));
    painter.drawPixmap(ARROW_RIGHT_X, ARROW_Y, CDSDisplayScheme::GetPixmap(right));
}
