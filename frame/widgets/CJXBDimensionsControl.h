#pragma once

#include "frame/widgets/CDSDisplayScheme.h"
#include "frame/widgets/CJXBDimensionsListItem.h"
#include "frame/widgets/CJXPixmapFrame.h"
#include "frame/widgets/CJXWidget.h"

#include <QList>
#include <QMap>
#include <QPixmap>
#include <QPoint>
#include <QRect>
#include <QString>

class CBValue;
class QFocusEvent;
class QPainter;
class QResizeEvent;

// A machine picture with the values of a set-up written at their places:
// dimensions (editable, walked by the joystick, edited in the dimensions
// editor popup) and labels (read-only). The texts are laid out so that they
// do not overlap, shrinking the font when needed.
class CJXBDimensionsControl : public CJXWidget {
    Q_OBJECT
public:
    static constexpr int EDITOR_OFFSET = 36;
    static constexpr int EDITOR_OFFSET_FAR = 49;
    // Above this y the offset editor opens above the element.
    static constexpr int EDITOR_OFFSET_LIMIT_Y = 120;
    static constexpr int EDIT_DELAY_MS = 100;

    explicit CJXBDimensionsControl(QWidget* parent = nullptr, Qt::WindowFlags flags = Qt::WindowFlags());
    ~CJXBDimensionsControl() override;

    void Init();

    void AddDimension(const QRect& a_focusRect, const QPoint& a_centerPoint, CBValue* a_pValue,
        const QString& a_strHintText = QString(), const QString& a_strEditorHintText = QString(),
        const QString& a_strPrefix = QString(), int a_iFlags = 0, const QPixmap& a_focusPixmap = QPixmap(),
        double a_dDefaultValue = CJXUnit::UNDEFINED_VALUE, const QPoint& a_editorCenterPoint = QPoint());
    void AddLabel(const QRect& a_focusRect, const QPoint& a_centerPoint, CBValue* a_pValue,
        const QString& a_strText, int a_iFlags = 0, const QPixmap& a_focusPixmap = QPixmap());
    void RemoveDimensions();
    void RemoveLabels();

    void SetBackgroundPixmap(const QPixmap& a_pixmap) { m_BackgroundPixmap = a_pixmap; }
    QPixmap& GetBackgroundPixmap() { return m_BackgroundPixmap; }

    // Fonts: the current one is reset to the default before every paint and
    // shrinks along 12, bold 10, 10, bold 9, 9 while the texts do not fit.
    void SetDefaultFont(CDSDisplayScheme::EFont a_eFont);
    void SetCurrentFont(CDSDisplayScheme::EFont a_eFont) { m_eCurrentFont = a_eFont; }
    CDSDisplayScheme::EFont GetCurrentFont() const { return m_eCurrentFont; }
    void UseDefaultFonts() { m_eCurrentFont = m_eDefaultFont; }
    bool UseSmallerFonts();

    void SetDimMode(bool a_bDimMode);
    void SetFocusInLoop(bool a_bFocusInLoop) { m_bFocusInLoop = a_bFocusInLoop; }
    void SetAutoAdvance(bool a_bAutoAdvance) { m_bAutoAdvance = a_bAutoAdvance; }
    void SetDrawingFocusEnabled(bool a_bEnabled) { m_bDrawingFocusEnabled = a_bEnabled; }
    void AllowTheNoTextChanging(bool a_bAllow) { m_bAllowTheNoTextChanging = a_bAllow; }
    void ShowUnitsLabel(bool a_bShow) { m_bShowUnitsLabel = a_bShow; }
    void UseOutlinedText(bool a_bOutlined) { m_bOutlinedText = a_bOutlined; }
    void SetCalculatorMenuItemName(const QString& a_strName) { m_strCalculatorMenuItemName = a_strName; }

    int GetNumberOfElements() const { return m_Dimensions.count(); }
    // -1 while the control neither keeps the focus in its loop nor has it.
    int GetFocusedElement() const;
    int GetLastFocusedElement() const { return m_iFocusedElement; }
    void SetFocusedElement(int a_iIndex);
    // A null point and an empty prefix while no dimension is focused.
    QPoint GetFocusedElementCenterPoint() const;
    QString GetFocusedElementPrefix() const;
    bool IsAnyDimensionUndefined() const;
    void InvalidateContents();
    void ShowFocusedLabelHint();

    // Frame and text rectangle of a dimension as painted; returns its value
    // object (null when it has none).
    CBValue* GetBoundingRects(
        int a_iIndex, QRect& a_rFrameRect, QRect& a_rTextRect, QString& a_rPrefix, int& a_rFlags);
    CBValue* GetBoundingRects(int a_iIndex, QRect& a_rFrameRect, QRect& a_rTextRect, QString& a_rPrefix);

    void EditDimension();
    void EditUndefinedDimension(bool a_bStart);

    static QString CreateInchString(const QString& a_strText);
    static void CreateLowPrecisionString(CBValue* a_pValue, QString& a_rText);
    void DrawCenteredPixmap(QPainter& painter, long a_lPictureId);
    void DrawSelectedPixmap(QPainter& painter, bool a_bSelected, long a_lFirstId, long a_lSecondId);

    bool CreateBoundingRects(QPainter& painter);
    void RecalculateBoundingRects(QPainter& painter);
    void DrawDimension(QPainter& painter, int a_iIndex);
    void DrawFocusedDimension(QPainter& painter, int a_iIndex);
    void DrawLabel(QPainter& painter, int a_iIndex);

    virtual void CreateBackgroundPixmap();
    virtual void DrawFocusFrame(QPainter& painter);
    virtual void DrawDimensions(QPainter& painter);
    virtual void DrawLabels(QPainter& painter);
    void PaintWidget(QPainter& painter, const QRect& rect) override;
    virtual void EditCurrentDimension(int a_iKey);
    virtual void OnDimensionEditing(int a_iIndex);
    virtual void OnDimensionBrokenEditing(int a_iIndex);
    virtual void OnEmptyDimensionClicked(int a_iIndex);
    virtual void ExternalEditor(double& a_rValue);

    bool OnJoystick(int key) override;
    bool OnJoystickLong(int key) override;
    bool OnHardKey(int key) override;
    bool OnNumericKey(int key) override;

signals:
    void signalDimensionModified(int a_iDimensionNumber);
    void signalDimensionEditingBroken(int a_iDimensionNumber);
    void signalAllDimensionsDefined();
    void signalEmptyDimensionClicked(int a_iDimensionNumber);

public slots:
    void slotSendKeyEnter();
    void slotEmitSignalAllDimensionsDefined();
    void slotExternalEditorRequested(double& a_rValue);

protected:
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

    bool IsValidIndex(int a_iIndex) const { return a_iIndex >= 0 && a_iIndex < m_Dimensions.count(); }
    // The control counts as focused while it keeps the focus in its loop.
    bool IsFocusShown() const { return m_bFocusInLoop || hasFocus(); }
    // Value text with prefix and unit; atDrawing applies the low-precision
    // and small-font inch rules.
    QString ComposeText(const CJXBDimensionsListItem& a_item, bool a_bLabel, bool a_bAtDrawing) const;
    static int TextAlignment(int a_iFlags, bool a_bLabel);

    QPixmap m_BackgroundPixmap;
    QList<CJXBDimensionsListItem> m_Dimensions;
    QList<CJXBDimensionsListItem> m_Labels;
    int m_iFocusedElement;
    CJXPixmapFrame m_FocusFrame;
    QMap<int, QRect> m_TextRects;
    CDSDisplayScheme::EFont m_eCurrentFont;
    CDSDisplayScheme::EFont m_eDefaultFont;
    bool m_bEditing;
    // Set by derived controls only.
    bool m_bNavigationLock;
    bool m_bEditUndefined;
    bool m_bFocusInLoop;
    bool m_bAutoAdvance;
    bool m_bDimMode;
    bool m_bDrawingFocusEnabled;
    // Stored only: the editor always accepts an unchanged entry.
    bool m_bAllowTheNoTextChanging;
    bool m_bShowUnitsLabel;
    bool m_bOutlinedText;
    // Set by derived controls only.
    bool m_bShowHints;
    bool m_bLowPrecision;
    QString m_strCalculatorMenuItemName;
};
