#pragma once

// The surface widget and the dimensions screen over one-colour pictures of
// the test's own (each of the 54 pictures and the panel's two in a colour of
// its own), so that a pixel tells which picture lies there.

#include "apps/flat/tests/FlatFixture.h"

#include "apps/flat/views/CFLSurfaceWidget.h"
#include "frame/app/CJXStatusBarWidget.h"
#include "levelmodel/CBWPoint.h"
#include "levelviews/CWEViewRectangular.h"

#include <QColor>
#include <QImage>
#include <QPainter>
#include <QPair>
#include <QSize>

#include <cmath>

namespace flatsurface {

const QColor kBackground(255, 255, 255);
const long kPanelPicture = 0x9016000;
const long kFieldPicture = 0x9016001;
const QColor kPanel(30, 60, 90);
const QColor kField(90, 60, 30);

// The colour of picture `index` of the set: the red channel tells the index.
inline QColor Colour(int index)
{
    return QColor(2 + index * 4, 240 - index * 3, 60 + (index % 5) * 30);
}

inline long Id(int index)
{
    static const long ids[CFLSurfaceWidget::PIXMAP_COUNT] = {
        0x9013023, 0x901302E, 0x9013025, 0x9013024, 0x9013022, 0x9013021, 0x9013032, 0x901302F, 0x9000030,
        0x900001E, 0, 0x900001F, 0, 0, 0, 0x901300B, 0x901300A, 0x9013009, 0x9013008, 0x901300F, 0x901300E,
        0x901300D, 0x901300C, 0x9013003, 0x9013002, 0x9013001, 0x9013000, 0x9013007, 0x9013006, 0x9013005,
        0x9013004, 0x9013017, 0x9013016, 0x9013011, 0x9013010, 0x9013013, 0x9013012, 0x9013015, 0x9013014,
        0x9013018, 0x9013020, 0x901301B, 0x901301F, 0x901301E, 0x901301C, 0x901301D, 0x9013019, 0x901301A,
        0x901302D, 0x901302C, 0x901302B, 0x901302A, 0x9013029, 0x9013028,
    };
    return ids[index];
}

// Sizes: large points 15 (focus rings and the fixed marker 19), small ones
// 9, arrowheads 7, corners 20 (8 outside the surface, 12 inside), edges 20
// across, labels 14 high with 4-pixel caps, long bodies to be cropped.
inline QSize Size(int index)
{
    using W = CFLSurfaceWidget;
    if (index == W::PIX_FOCUS || index == W::PIX_FOCUS_FIXED || index == W::PIX_POINT_FIXED)
        return QSize(19, 19);
    if (index == W::PIX_POINT || index == W::PIX_POINT_HIDDEN)
        return QSize(15, 15);
    if (index == W::PIX_POINT_NAMED)
        return QSize(5, 5);
    if (index == W::PIX_POINT_SMALL || index == W::PIX_POINT_HIDDEN_SMALL)
        return QSize(9, 9);
    if (index == W::PIX_POINT_NAMED_SMALL)
        return QSize(3, 3);
    if (index >= W::PIX_ARROW_START && index <= W::PIX_ARROW_DASHED_VERTICAL)
        return QSize(7, 7);
    if (index >= W::PIX_CORNER_TL && index < W::PIX_EDGE_TOP)
        return QSize(20, 20);
    if (index >= W::PIX_EDGE_TOP && index < W::PIX_EDGE_LEFT)
        return QSize(8, 20);
    if (index >= W::PIX_EDGE_LEFT && index < W::PIX_MIDDLE)
        return QSize(20, 8);
    if (index == W::PIX_MIDDLE)
        return QSize(8, 8);
    if (index == W::PIX_LABEL_MIDDLE || index == W::PIX_LABEL_FOCUSED_MIDDLE)
        return QSize(80, 14);
    if (index >= W::PIX_LABEL_START && index <= W::PIX_LABEL_FOCUSED_MIDDLE)
        return QSize(4, 14);
    if (index == W::PIX_POINTER_HORIZONTAL)
        return QSize(6, 4);
    if (index == W::PIX_POINTER_VERTICAL)
        return QSize(4, 6);
    if (index == W::PIX_FOCUSLINE_V_MIDDLE)
        return QSize(3, 600);
    if (index == W::PIX_FOCUSLINE_H_MIDDLE)
        return QSize(600, 3);
    return QSize(3, 4);
}

} // namespace flatsurface

class FlatSurfaceTest : public FlatTest {
protected:
    void SetUp() override
    {
        FlatTest::SetUp();
        CJXSingleton<CJXStatusBarWidget>::DestroyInstance();
        CDSDisplayScheme::RemoveScheme();
        const QString data = k4test::Sysroot() + "/surfaceview";
        QDir().mkpath(data + "/images");
        // The key map, so that digits type into the editors.
        QDir().mkpath(data + "/english");
        QFile::copy(m_dataDir + "/english/keymap.ini", data + "/english/keymap.ini");
        qputenv("DBDIR", data.toLocal8Bit());
        ASSERT_TRUE(CDSDisplayScheme::InitScheme());
        using namespace flatsurface;
        WritePicture(0, QSize(8, 8), QColor(255, 0, 255, 0));
        for (int i = 0; i < CFLSurfaceWidget::PIXMAP_COUNT; ++i) {
            if (Id(i) != 0)
                WritePicture(Id(i), Size(i), Colour(i));
        }
        WritePicture(kPanelPicture, QSize(125, 170), kPanel);
        WritePicture(kFieldPicture, QSize(125, 21), kField);
        CFLFileController::CreateInstance();
        QMap<int, QString> texts = Texts();
        for (int n : { 1573, 2103, 5134, 5135, 5136, 5137, 5138, 5140, 5141, 5142, 5143, 5144, 5145, 5146, 5147,
                 5161, 5165, 5166, 5167, 5172, 5219, 5220, 5227, 5230, 5231, 5236, 5245, 5277, 5278, 5279, 10005 })
            texts.insert(n, Text(n));
        for (int n = 5349; n <= 5377; ++n)
            texts.insert(n, n == 5370 || n == 5371 ? Text(n) + " %1" : Text(n));
        k4test::UseEnglishTexts(texts);
        CWEViewController::s_fMinimumPixelPerMm = 0.01f;
        CWEViewController::s_fMaximumPixelPerMm = 100.0f;
    }
    void TearDown() override
    {
        CJXSingleton<CJXStatusBarWidget>::DestroyInstance();
        FlatTest::TearDown();
    }

    void WritePicture(long id, const QSize& size, const QColor& colour) const
    {
        const QString path
            = CDSDisplayScheme::ConvertPath(CDSDisplayScheme::GetPixmapPath(id).toLatin1().constData());
        ASSERT_FALSE(path.isEmpty()) << std::hex << id;
        ASSERT_TRUE(k4test::WriteImage(path, size, colour)) << path.toStdString();
    }

    static CWEViewRectangular* View() { return CWEViewRectangular::GetInstance(); }
    // The view at scale s with its viewport at (vx, vy) millimetres, w x h
    // pixels wide, focused on (column, row).
    static CWEViewRectangular* SetView(float s, float vx, float vy, QPair<int, int> focus, int w, int h)
    {
        CWEViewRectangular* view = View();
        CWEViewController::s_fPixelPerMm = s;
        view->SetViewportPixelSize(w, h, false);
        view->m_FocusedPosition = focus;
        view->SetViewportPosition(vx, vy);
        return view;
    }
    // A surface whose columns and rows lie at the positions (millimetres).
    static void MakeSurfaceAt(const QList<double>& columns, const QList<double>& rows)
    {
        MakeSurface(unsigned(columns.size()), unsigned(rows.size()), columns.last(), rows.last());
        for (int i = 0; i < columns.size(); ++i) {
            CBValue position;
            position = columns[i];
            ASSERT_EQ(Grid()->SetColumnPosition(unsigned(i), position), i);
        }
        for (int i = 0; i < rows.size(); ++i) {
            CBValue position;
            position = rows[i];
            ASSERT_EQ(Grid()->SetRowPosition(unsigned(i), position), i);
        }
    }
    // The widget painted over white.
    static QImage Paint(CFLSurfaceWidget& widget)
    {
        QImage image(widget.size(), QImage::Format_ARGB32);
        image.fill(flatsurface::kBackground);
        QPainter painter(&image);
        widget.PaintWidget(painter, widget.rect());
        return image;
    }
    static QColor At(const QImage& image, int x, int y) { return image.pixelColor(x, y); }
    static QColor Pic(int index) { return flatsurface::Colour(index); }
    static bool Contains(const QImage& image, const QColor& colour)
    {
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x)
                if (image.pixelColor(x, y) == colour)
                    return true;
        return false;
    }
    // The pixel the matrix of the last paint gives the point.
    static QPoint Pixel(const CFLSurfaceWidget& widget, int column, int row)
    {
        CBWPoint* point = Grid()->GetPoint(column, row);
        const QPointF p
            = widget.GetMatrix().map(QPointF(point->GetLength().GetValue(), point->GetWidth().GetValue()));
        return QPoint(int(p.x()), int(p.y()));
    }
};
