/*
 * Declares a value record for one element of the dimensions control, holding geometry, texts, a
 * focus picture, a fall-back value and a flag word. The setters store their argument as given and
 * the getters return it, with no checks. Init resets all of these but the flag word. The value is
 * held through a QPointer, so the item never owns it and reads null after the value object is
 * destroyed.
 */
#pragma once

#include "basemodel/CBValue.h"

#include <QPixmap>
#include <QPoint>
#include <QPointer>
#include <QRect>
#include <QString>

// One element of the dimensions control: the value it shows and edits, where
// it sits on the machine picture, its texts, focus picture, fall-back value
// and behaviour flags. A plain record; the control gives it its meaning.
class CJXBDimensionsListItem {
public:
    // Each member is a single bit, so flags combine with bitwise OR: DIMENSION_REQUIRED |
    // DIMENSION_SHOW_UNIT gives 0x18. SetDimensionFlags replaces the whole word, so adding one
    // flag means reading the word first with GetDimensionFlags.
    enum EDimensionFlags : int {
        DIMENSION_TEXT_LEFT = 0x1,
        DIMENSION_TEXT_RIGHT = 0x2,
        DIMENSION_TIGHT_TEXT_FRAME = 0x4,
        DIMENSION_REQUIRED = 0x8,
        DIMENSION_SHOW_UNIT = 0x10,
        DIMENSION_ALIGN_RIGHT = 0x20,
        DIMENSION_EDITOR_OFFSET = 0x40,
        DIMENSION_EDITOR_FAR = 0x80,
        DIMENSION_EDITOR_ABOVE = 0x100,
        DIMENSION_EDITOR_BELOW = 0x200,
        DIMENSION_USE_FOCUS_RECT = 0x400,
        DIMENSION_EDITOR_AT_FOCUS_RECT = 0x800,
        DIMENSION_NO_UNITS_LABEL = 0x1000,
        DIMENSION_MARKED = 0x4000,
        DIMENSION_HIGHLIGHT = 0x8000,
        DIMENSION_HIDE_WHEN_FOCUSED = 0x10000,
        DIMENSION_EXTERNAL_EDITOR = 0x20000,
        DIMENSION_COUPLING_ANGLE_UNIT = 0x40000
    };

    CJXBDimensionsListItem();
    CJXBDimensionsListItem(const CJXBDimensionsListItem& other);
    CJXBDimensionsListItem& operator=(const CJXBDimensionsListItem& other);
    // Virtual, so an item deleted through a pointer to this class runs the destructor of a derived
    // type.
    virtual ~CJXBDimensionsListItem();

    // Every field but the flags back to its default.
    void Init();

    void SetFocusRect(const QRect& a_rect) { m_FocusRect = a_rect; }
    const QRect& GetFocusRect() const { return m_FocusRect; }
    void SetCenterPoint(const QPoint& a_point) { m_CenterPoint = a_point; }
    QPoint GetCenterPoint() const { return m_CenterPoint; }
    void SetEditorCenterPoint(const QPoint& a_point) { m_EditorCenterPoint = a_point; }
    QPoint GetEditorCenterPoint() const { return m_EditorCenterPoint; }
    void SetBValue(CBValue* a_pValue);
    // Null once the value object has been destroyed.
    CBValue* GetBValue() const { return m_pValue.data(); }
    void SetHintText(const QString& a_strText) { m_strHintText = a_strText; }
    QString GetHintText() const { return m_strHintText; }
    void SetEditorHintText(const QString& a_strText) { m_strEditorHintText = a_strText; }
    QString GetEditorHintText() const { return m_strEditorHintText; }
    void SetPrefix(const QString& a_strPrefix) { m_strPrefix = a_strPrefix; }
    QString GetPrefix() const { return m_strPrefix; }
    void SetDimensionFlags(int a_iFlags) { m_iDimensionFlags = a_iFlags; }
    int GetDimensionFlags() const { return m_iDimensionFlags; }
    void SetFocusPixmap(const QPixmap& a_pixmap) { m_FocusPixmap = a_pixmap; }
    QPixmap GetFocusPixmap() const { return m_FocusPixmap; }
    void SetDefaultValue(double a_dValue) { m_dDefaultValue = a_dValue; }
    double GetDefaultValue() const { return m_dDefaultValue; }

private:
    QRect m_FocusRect;
    QPoint m_CenterPoint;
    QPoint m_EditorCenterPoint;
    QPointer<CBValue> m_pValue;
    QString m_strHintText;
    QString m_strEditorHintText;
    QString m_strPrefix;
    // Set to 0 only in the constructor; Init does not touch it, so flags survive a reset.
    int m_iDimensionFlags;
    QPixmap m_FocusPixmap;
    // UNDEFINED_VALUE until SetDefaultValue is called, and again after Init.
    double m_dDefaultValue;
};
