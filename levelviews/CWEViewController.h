#pragma once

#include <QObject>
#include <QPair>

class CJXEvent;
class CWEGridController;

// The viewport of a grid screen: the focused point, the part of the grid in
// view (millimetres) and the scale (pixels per millimetre), moved by the
// cursor, page, numeric and zoom keys. One controller exists per process;
// the scale is shared by whichever one exists.
class CWEViewController : public QObject {
    Q_OBJECT
public:
    static CWEViewController* s_pInstance;
    static float s_fPixelPerMm; // 0 until calculated
    static float s_fMinimumPixelPerMm;
    static float s_fMaximumPixelPerMm;
    static const float s_fZoomStep;
    static const int s_iZoomStepsCount;
    static const float s_fError;

    static const int DEFAULT_PIXEL_WIDTH = 260;
    static const int DEFAULT_PIXEL_HEIGHT = 182;
    // The base scale is this zoom above the smallest scale.
    static const float BASE_ZOOM;

    explicit CWEViewController(QObject* parent = nullptr, const char* name = nullptr);
    ~CWEViewController() override;

    // Null when none exists.
    static CWEViewController* GetInstance();
    // Forgets the controller and the current scale.
    static void DeleteInstance();

    virtual bool Initialize();
    virtual bool Deinitialize();
    virtual void Left() = 0;
    virtual void Right() = 0;
    virtual void Up() = 0;
    virtual void Down() = 0;
    virtual bool Center(bool force) = 0;
    virtual void PageLeft() = 0;
    virtual void PageRight() = 0;
    virtual void PageUp() = 0;
    virtual void PageDown() = 0;
    virtual void SelectPoint();
    // False, focusing (0, 0), where the grid has no point.
    virtual bool SetFocusedPosition(const QPair<int, int>& position);
    virtual void SetViewportPosition(float x, float y);
    virtual bool ZoomIn();
    virtual bool ZoomOut();
    virtual bool ZoomViewAll();
    virtual bool IsZoomedIn() const;
    virtual bool IsZoomedOut() const;
    virtual float GetZoomFactor() const;
    virtual void SetZoom(float zoom);
    virtual float GetZoom() const;
    // The smallest distance of neighbouring points on screen, in pixels.
    virtual int GetMinimumPixelDistance() const = 0;
    virtual int FindFirstRowInViewport() const;
    virtual int FindFirstColumnInViewport() const;
    virtual int FindLastRowInViewport() const;
    virtual int FindLastColumnInViewport() const;
    virtual bool OnNumericalKeyReleased(CJXEvent* event);
    virtual bool OnNumericalCursors(CJXEvent* event);
    virtual void CalculateBaseZoomDistance() = 0;

    void Refresh();
    void SetViewportPixelSize(int width, int height, bool recalculate);
    void ResetViewport(bool defaultSize);
    void Save();
    void Restore();

    const QPair<int, int>& GetFocusedPosition() const { return m_FocusedPosition; }
    float GetViewportX() const { return m_fViewportX; }
    float GetViewportY() const { return m_fViewportY; }
    int GetViewportPixelWidth() const { return m_iViewportPixelWidth; }
    int GetViewportPixelHeight() const { return m_iViewportPixelHeight; }

    // (first, second) index of the focused point.
    QPair<int, int> m_FocusedPosition;
    // While set, fully zoomed out is two steps above the smallest scale.
    bool m_bZoomOutLimited;

signals:
    void signalViewChanged();
    void signalPointSelected();
    void signalPointChanged();

protected:
    // The grid controller when one exists; never makes one.
    static CWEGridController* Grid();
    // The part of the grid in view, in millimetres.
    float SpanX() const;
    float SpanY() const;
    // A pixel count, clamped into the int range (NaN gives 0).
    static int ToPixels(double value);

    QPair<int, int> m_SavedFocus;
    float m_fViewportX;
    float m_fViewportY;
    float m_fSavedViewportX;
    float m_fSavedViewportY;
    int m_iNumericPageMode;
    int m_iViewportPixelWidth;
    int m_iViewportPixelHeight;

private:
    struct SSavedView {
        QPair<int, int> focus;
        float x = 0.0f;
        float y = 0.0f;
        bool zoomOutLimited = false;
        int width = DEFAULT_PIXEL_WIDTH;
        int height = DEFAULT_PIXEL_HEIGHT;
        float pixelPerMm = 0.0f;
        float minimumPixelPerMm = 1.0f;
        float maximumPixelPerMm = 1.0f;
    };
    SSavedView m_Saved;
};
