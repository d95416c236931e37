#pragma once

#include "levelviews/CWEViewController.h"

// The viewport over a rectangular grid: the cursor and page keys walk and
// jump over columns (left, right) and rows (up, down).
class CWEViewRectangular : public CWEViewController {
    Q_OBJECT
public:
    explicit CWEViewRectangular(QObject* parent = nullptr, const char* name = nullptr);
    ~CWEViewRectangular() override;

    // Makes one when none exists; null when the one that exists is of
    // another kind.
    static CWEViewRectangular* GetInstance();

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
    void CalculateBaseZoomDistance() override;

private:
    // One axis of the grid: columns along x, or rows along y.
    struct SAxis {
        int* focus;
        float* position;
        float span;
        float total;
        int count;
        bool rows;
    };
    SAxis Axis(bool rows);
    static float LinePosition(bool rows, int index);
    int FirstInView(bool rows) const;
    int LastInView(bool rows) const;
    void Previous(bool rows);
    void Next(bool rows);
    void PagePrevious(bool rows);
    void PageNext(bool rows);
    void FinishMove();
};
