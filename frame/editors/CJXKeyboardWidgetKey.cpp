/*
 * Holds one key's function, character and optional label, and draws the key: the focused or plain
 * key picture centred in its cell, then the label, or the character when the label is null.
 */
#include "frame/editors/CJXKeyboardWidgetKey.h"

#include "frame/widgets/CDSDisplayScheme.h"

#include <QPainter>
#include <QPixmap>
#include <QRect>

CJXKeyboardWidgetKey::CJXKeyboardWidgetKey(EFunction function, const QChar& character, const QString& label)
    : m_cUnicode(character)
    , m_eFunction(function)
    , m_strLabel(label)
{
}

CJXKeyboardWidgetKey::~CJXKeyboardWidgetKey() = default;

void CJXKeyboardWidgetKey::PaintKey(QPainter& painter, const QRect& cell, bool highlighted) const
{
    const QPixmap& background = CDSDisplayScheme::GetPixmap(highlighted ? PICTURE_KEY_FOCUSED : PICTURE_KEY);
    if (!background.isNull()) {
        painter.drawPixmap(cell.x() + (cell.width() - background.width()) / 2,
            cell.y() + (cell.height() - background.height()) / 2, background);
    }
    // An empty but non-null label draws no text.
    const QString text = m_strLabel.isNull() ? QString(m_cUnicode) : m_strLabel;
    painter.drawText(cell, Qt::AlignHCenter | Qt::AlignVCenter, text);
}
