/*
 * Prepares a data folder of one-colour pictures, one per display-scheme picture id, so that a
 * pixel's colour in a painted line view or balloon tells which picture was drawn there. SetUp
 * first drops the status bar singleton and the display scheme. It then points DBDIR at the
 * lineview folder, re-initialises the scheme, writes every picture, creates the file controller
 * and installs English texts. The static helpers then build a line, set the single-line view's
 * scale, viewport and focus, predict where a position lands, and paint a widget over white to
 * probe its pixels. StraightBoxAnswerer answers message boxes by polling from a timer.
 */
#pragma once

// The line views and the info balloon over one-colour pictures of the
// test's own (each picture in its own colour), so that a pixel tells which
// picture lies there: a data folder other than the generated one.

#include "apps/straight/tests/StraightFixture.h"

#include "apps/straight/views/CSTLineWidget.h"
#include "frame/app/CJXStatusBarWidget.h"
#include "frame/popups/CJXListWidget.h"
#include "frame/tests/ModalTestSupport.h"
#include "levelviews/CWEViewSingleLine.h"

#include <QColor>
#include <QImage>
#include <QPainter>
#include <QSize>
#include <QTimer>

#include <cmath>

namespace straightview {

// Paint fills the image with this colour first, so any pixel still white was left undrawn.
const QColor kBackground(255, 255, 255);
const QColor kPoint(255, 0, 0);
const QColor kPointFixed(0, 160, 0);
const QColor kPointHidden(0, 0, 255);
const QColor kFocus(255, 160, 0);
const QColor kFocusFixed(160, 0, 160);
const QColor kCustomName(255, 255, 0);
const QColor kArrowhead(0, 200, 200);
const QColor kArrowheadDashed(255, 0, 255);
const QColor kLeftClosed(100, 0, 0);
const QColor kLeftOpen(0, 100, 0);
const QColor kRightClosed(100, 100, 0);
const QColor kRightOpen(0, 0, 100);
const QColor kBody(128, 128, 128);
const QColor kSelection(0, 0, 0);
const QColor kFrame(200, 220, 240);
const QColor kRow(230, 230, 180);
const QColor kRowFocused(250, 120, 120);
const QColor kBalloonArrow(20, 60, 20);

// Sizes: points 15 x 15 (h = 7), the focus pictures larger (19 x 19) so
// that they show beside the point, line ends 6 x 6, arrowheads 7 x 7.
const int kHalf = 7;
const int kEnd = 6;
const int kArrow = 7;
const int kLineTop = kHalf + 10; // 17
const int kDimensionY = kLineTop + kEnd / 2 + 20; // 40

} // namespace straightview

// Answers every message box that runs with the option of id `choose`, else
// with its default; keeps the texts.
class StraightBoxAnswerer {
public:
    // Polling runs every 5 ms, but only while an event loop turns, such as the loop of a modal
    // box.
    explicit StraightBoxAnswerer(int choose)
        : m_iChoose(choose)
    {
        m_Timer.setInterval(5);
        QObject::connect(&m_Timer, &QTimer::timeout, [this] {
            for (QWidget* widget : QApplication::allWidgets()) {
                auto* box = qobject_cast<CJXMessageBox*>(widget);
                if (!box || !box->IsModalWindowActive() || box->property("answered").toBool())
                    continue;
                // The dynamic property marks a box as handled, so a box still active on the next
                // tick is neither recorded nor keyed twice.
                box->setProperty("answered", true);
                texts << box->GetText();
                unattended << k4test::UnattendedAnswer(*box);
                // indexOf gives -1 when the box has no option with that id; the selection is then
                // left alone and the key confirms the default.
                const int index = box->GetOptionIds().indexOf(m_iChoose);
                if (index >= 0)
                    box->m_pLWList->SetSelectedItem(index);
                CJXWidgetInterface::SendKeyEvent(box->m_pLWList, 0x3008, 0);
            }
        });
        m_Timer.start();
    }
    // The texts and unattended answers are kept in the order the boxes were met, to be read once
    // the boxes have run.
    QStringList texts;
    QList<int> unattended;

private:
    int m_iChoose;
    // The timer is a member, so polling stops when the answerer is destroyed.
    QTimer m_Timer;
};

class StraightViewTest : public StraightTest {
protected:
    void SetUp() override
    {
        StraightTest::SetUp();
        // DBDIR is set and InitScheme runs only after these removals, so the picture paths
        // WritePicture asks for resolve inside the lineview folder.
        CJXSingleton<CJXStatusBarWidget>::DestroyInstance();
        CDSDisplayScheme::RemoveScheme();
        const QString data = k4test::Sysroot() + "/lineview";
        QDir().mkpath(data + "/images");
        qputenv("DBDIR", data.toLocal8Bit());
        ASSERT_TRUE(CDSDisplayScheme::InitScheme());
        using namespace straightview;
        // Id 0 gets a fully transparent picture, so drawing it leaves the background unchanged.
        WritePicture(0, QSize(8, 8), QColor(255, 0, 255, 0));
        WritePicture(0x0900002C, QSize(15, 15), kPoint);
        WritePicture(0x0900002A, QSize(15, 15), kPointFixed);
        WritePicture(0x09000028, QSize(15, 15), kPointHidden);
        WritePicture(0x09000004, QSize(15, 15), QColor(0, 255, 0));
        WritePicture(0x0900001C, QSize(19, 19), kFocus);
        WritePicture(0x0900001D, QSize(19, 19), kFocusFixed);
        WritePicture(0x09000003, QSize(4, 4), kCustomName);
        WritePicture(0x0900001E, QSize(kArrow, kArrow), kArrowhead);
        WritePicture(0x0900001F, QSize(kArrow, kArrow), kArrowheadDashed);
        WritePicture(0x09000021, QSize(kEnd, kEnd), kLeftClosed);
        WritePicture(0x09000020, QSize(kEnd, kEnd), kLeftOpen);
        WritePicture(0x09000023, QSize(kEnd, kEnd), kRightClosed);
        WritePicture(0x09000022, QSize(kEnd, kEnd), kRightOpen);
        WritePicture(0x09000024, QSize(400, kEnd), kBody);
        // The selection frame (behind the dimension text).
        for (long id = 0x400101b; id <= 0x4001023; ++id)
            WritePicture(id, QSize(3, 3), kSelection);
        // The balloon's frame, row bars and arrow.
        for (long id = 0x900d000; id <= 0x900d008; ++id)
            WritePicture(id, QSize(4, 4), kFrame);
        // These are the balloon's row bars; the focused row's bars follow in their own colour, so
        // a pixel shows which row has the focus.
        for (long id = 0x900d009; id <= 0x900d00b; ++id)
            WritePicture(id, QSize(4, 20), kRow);
        for (long id = 0x900d00c; id <= 0x900d00e; ++id)
            WritePicture(id, QSize(4, 20), kRowFocused);
        WritePicture(0x9005000, QSize(12, 8), kBalloonArrow);
        CWEFileController::CreateInstance();
        // The texts start from the base fixture's set. Ids 5160 and 5169 to 5171 gain " %1", so an
        // arg() call on them visibly inserts its value, for example Text(5160) + " 3".
        QMap<int, QString> texts = Texts();
        for (int n : { 5086, 5214, 5215, 5240, 5271, 5373 })
            texts.insert(n, Text(n));
        for (int n = 5150; n <= 5173; ++n)
            texts.insert(n, n == 5160 || (n >= 5169 && n <= 5171) ? Text(n) + " %1" : Text(n));
        for (int n : { 5230, 5231, 5232, 5233, 5236, 5277, 5278, 5279, 5397, 5398, 5399, 9150 })
            texts.insert(n, Text(n));
        k4test::UseEnglishTexts(texts);
    }
    void TearDown() override
    {
        // The status bar is dropped again before the base teardown, as in SetUp.
        CJXSingleton<CJXStatusBarWidget>::DestroyInstance();
        StraightTest::TearDown();
    }

    // A failed ASSERT here returns only from this helper, not from SetUp. The hex id or the path
    // in the message names the picture that failed.
    void WritePicture(long id, const QSize& size, const QColor& colour) const
    {
        const QString path
            = CDSDisplayScheme::ConvertPath(CDSDisplayScheme::GetPixmapPath(id).toLatin1().constData());
        ASSERT_FALSE(path.isEmpty()) << std::hex << id;
        ASSERT_TRUE(k4test::WriteImage(path, size, colour)) << path.toStdString();
    }

    // A line of points at the positions (millimetres, from 0).
    static void MakeLineAt(const QList<double>& positions)
    {
        // The last position becomes the line's length; an empty list gives a line of 0 points with
        // length 0.
        MakeLine(unsigned(positions.size()), positions.isEmpty() ? 0.0 : positions.last());
        for (int i = 0; i < positions.size(); ++i) {
            CBValue position;
            position = positions[i];
            // Each point must come back at its own index.
            ASSERT_EQ(Grid()->SetPointPosition(unsigned(i), position), i);
        }
    }
    // The view at scale s with its viewport starting at v, focused on i.
    static CWEViewSingleLine* SetView(float s, float v, int focused, int viewportWidth = 270)
    {
        CWEViewSingleLine* view = CWEViewSingleLine::GetInstance();
        // The static scale limits are widened before the scale s is set.
        CWEViewController::s_fMinimumPixelPerMm = 0.01f;
        CWEViewController::s_fMaximumPixelPerMm = 100.0f;
        CWEViewController::s_fPixelPerMm = s;
        // The viewport is 70 pixels high, and the focus is written straight into the member before
        // the viewport is positioned.
        view->SetViewportPixelSize(viewportWidth, 70, false);
        view->m_FocusedPosition = QPair<int, int>(focused, 0);
        view->SetViewportPosition(v, 0.0f);
        return view;
    }
    // The x the views compute for a position.
    static int ExpectedX(float position)
    {
        const float s = CWEViewController::s_fPixelPerMm;
        const float v = CWEViewSingleLine::GetInstance()->GetViewportX();
        // The result is 25 plus (position − v) × s, truncated toward zero. With s = 2 and v = 10,
        // position 30 gives 25 + 40 = 65; with s = 1, position 9.6 gives trunc(−0.4) = 0, so x =
        // 25.
        return 25 + int(std::trunc(position * s - v * s));
    }
    // The widget painted over white.
    static QImage Paint(CSTLineWidget& widget)
    {
        QImage image(widget.size(), QImage::Format_ARGB32);
        image.fill(straightview::kBackground);
        QPainter painter(&image);
        // PaintWidget draws over the widget's whole rectangle.
        widget.PaintWidget(painter, widget.rect());
        return image;
    }
    static QColor At(const QImage& image, int x, int y) { return image.pixelColor(x, y); }
    // Pixels are scanned row by row, stopping at the first match; an empty image gives false.
    static bool Contains(const QImage& image, const QColor& colour)
    {
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x)
                if (image.pixelColor(x, y) == colour)
                    return true;
        return false;
    }
};
