#pragma once

#include "levelviews/CWEViewController.h"

// The viewport over a single line: the cursor keys walk the points, the
// page keys jump along the line, up and down page keys zoom.
class CWEViewSingleLine : public CWEViewController {
    Q_OBJECT
public:
    explicit CWEViewSingleLine(QObject* parent = nullptr, const char* name = nullptr);
    ~CWEViewSingleLine() override;

    // Makes one when none exists; null when the one that exists is of
    // another kind.
    static CWEViewSingleLine* GetInstance();

    void Left() override;
    void Right() override;
    void Up() override;
    void Down() override;
    bool Center(bool force) override;
    void PageLeft() override;
    void PageRight() override;
    void PageUp() override;
    void PageDown() override;
    int GetMinimumPixelDistance() const override;
    int FindFirstRowInViewport() const override;
    int FindFirstColumnInViewport() const override;
    int FindLastRowInViewport() const override;
    int FindLastColumnInViewport() const override;
    bool OnNumericalKeyReleased(CJXEvent* event) override;
    bool OnNumericalCursors(CJXEvent* event) override;
    void CalculateBaseZoomDistance() override;

    int FindFirstPointInViewport() const;
    int FindLastPointInViewport() const;

private:
    // Position of point i in millimetres.
    static float Position(int index);
    static int PointCount();
    // Mode 0, then the signals of a move.
    void FinishMove(float oldX);
    // Keeps the view inside the line.
    float Limited(float x) const;
};
