#pragma once

#include "apps/level/report/CLVReportResultsGraphical.h"

#include <QFont>
#include <QSize>
#include <QString>
#include <QStringList>

#include <algorithm>

class CPSPainter;
class CRElement;

// The surface in a report: the surface result widget's picture of the
// whole grid, as wide as the page and as high as the plate needs, printed
// large enough to be read, with the height scale of the results screen
// beside it, which says what the points' colours mean.
class CFLReportResultsGraphical : public CLVReportResultsGraphical {
    Q_OBJECT
public:
    explicit CFLReportResultsGraphical(CRElement* parent);
    ~CFLReportResultsGraphical() override;

    void DrawResultsPicture(CPSPainter& painter) override;
    int GetBlockHeight(CPSPainter& painter, int width) const override;

private:
    // The height scale in printer units: the unit on top, the band lamps
    // below it and the limits between them, right of the lamps in the
    // section's font, at least as high as the picture's values. Empty
    // without a tolerance: then the points have no band colours.
    struct SHeightKey {
        QStringList limits;
        QString unit;
        QFont font;
        int scale = 1;
        QSize lamp;
        int textWidth = 0;
        int textHeight = 0;
        int cell = 0;
        QSize size;
        bool IsEmpty() const { return limits.isEmpty(); }
    };
    SHeightKey HeightKey(CPSPainter& painter) const;

    // The room between the plate and the key, and between a lamp and its
    // limits, in picture pixels.
    static constexpr int KEY_GAP = 4;
    // The element's area reaches the section's frame on the right: the
    // block keeps the margin there that it has on the left.
    int Room(int width) const { return std::max(0, width - m_nMargin); }
    // The plate's picture for that width with the key beside it.
    QSize PictureSize(CPSPainter& painter, int width, const SHeightKey& key) const;
    void DrawHeightKey(CPSPainter& painter, const SHeightKey& key, int x, int y);
};
