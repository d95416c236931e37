// The pictures of the coupling targets screen: sign pictures beside the
// fields and the coupling picture of each direction.

#include "TargetsFixture.h"

#include <QImage>

namespace {

class CouplingTargetPicturesTest : public TargetsTest {
protected:
    void SetUp() override
    {
        TargetsTest::SetUp();
        // Two machines, with element 1 made current: the coupling whose targets these tests set
        // and read.
        BuildTrain(2);
        Controller()->SetCurrentElementIndex(1);
    }
    CBCoupling* Coupling() { return CouplingAt(1); }
    static void SetTargets(CBCoupling* coupling, EDirection direction, double first, double second)
    {
        CBTarget& target = coupling->GetTarget();
        // On failure, an ASSERT in a void helper returns only from the helper, and the calling
        // test goes on.
        ASSERT_TRUE(target.SetValues(first, second, direction, target.GetSide()));
    }
    // Ids in a column of the picture, top to bottom, one per run of rows.
    QList<long> Column(const QImage& image, int x, QList<int>* starts = nullptr) const
    {
        QList<long> ids;
        // last starts at -2 so that row 0 opens the first run whether PictureAt gives -1 or a
        // picture id. For example, rows 0–19 at -1, rows 20–39 at an id and rows 40–59 at -1 give
        // ids {-1, id, -1} and starts {0, 20, 40}.
        long last = -2;
        for (int y = 0; y < image.height(); ++y) {
            const long id = PictureAt(image, x, y);
            if (id != last) {
                ids << id;
                if (starts)
                    *starts << y;
                last = id;
            }
        }
        return ids;
    }
};

TEST_F(CouplingTargetPicturesTest, ShortFlexHalvesFollowGapAndOffsetSigns)
{
    SetFormat(Coupling(), CBBaseCoupling::CF_GAP_OFFSET);
    // In Y, the vertical view, a negative first value of -0.1 and a positive second value of 0.2.
    SetTargets(Coupling(), DIRECTION_Y, -0.1, 0.2);
    CSHCouplingTargets* screen = Open<CSHCouplingTargets>(6);
    ASSERT_NE(screen, nullptr);
    // The pixmap and its label are both 86 by 60, so picture coordinates match label coordinates.
    const QImage picture = screen->m_pLVCouplings->pixmap()->toImage();
    ASSERT_EQ(picture.size(), QSize(86, 60));
    EXPECT_EQ(screen->m_pLVCouplings->size(), QSize(86, 60));
    // The left shaft (30 x 20) centred at x 11.
    QList<int> starts;
    // Rows 20 to 39 make a 20-pixel shaft with 20 empty rows above and below it, centred in the 60
    // rows.
    EXPECT_EQ(Column(picture, 11, &starts), (QList<long> { -1, 0x08004010, -1 }));
    EXPECT_EQ(starts, (QList<int> { 0, 20, 40 }));
    EXPECT_EQ(PictureAt(picture, 10, 30), -1);
    // The negative right half ends at x 75, 10 pixels above the centre.
    starts.clear();
    // At x 74 the half covers rows 10 to 29, which is the centred rows 20 to 39 moved up by 10.
    EXPECT_EQ(Column(picture, 74, &starts), (QList<long> { -1, 0x08004013, -1 }));
    EXPECT_EQ(starts, (QList<int> { 0, 10, 30 }));
    EXPECT_EQ(PictureAt(picture, 75, 20), -1);
    // At row 20 the half spans x 45 to 74, 30 pixels wide; x 44 and x 75 are background.
    EXPECT_EQ(PictureAt(picture, 45, 20), 0x08004013);
    EXPECT_EQ(PictureAt(picture, 44, 20), -1);

    // A first value of -0.1 gives sign picture 0x0800400E, and a second value of 0.2 gives
    // 0x0800400B.
    EXPECT_EQ(PictureOf(screen->m_pLVAngleIcon), 0x0800400E);
    EXPECT_EQ(PictureOf(screen->m_pLVOffsetIcon), 0x0800400B);
}

TEST_F(CouplingTargetPicturesTest, TinyValuesCountAsZeroAndNonNegative)
{
    SetFormat(Coupling(), CBBaseCoupling::CF_GAP_OFFSET);
    // X is set to -5e-7 twice and then Y to other values; only the X values are checked as tiny.
    SetTargets(Coupling(), DIRECTION_X, -5e-7, -5e-7);
    SetTargets(Coupling(), DIRECTION_Y, 0.3, -0.4);
    CSHCouplingTargets* screen = Open<CSHCouplingTargets>(6);
    ASSERT_NE(screen, nullptr);
    // The tiny X values pick the same sign pictures that the positive values 0.3 and 0.2 get, and
    // the right half stays centred at rows 20 to 39.
    EXPECT_EQ(PictureOf(screen->m_pLHAngleIcon), 0x0800400D);
    EXPECT_EQ(PictureOf(screen->m_pLHOffsetIcon), 0x0800400B);
    QList<int> starts;
    const QImage horizontal = screen->m_pLHCouplings->pixmap()->toImage();
    EXPECT_EQ(Column(horizontal, 74, &starts), (QList<long> { -1, 0x08004011, -1 }));
    EXPECT_EQ(starts, (QList<int> { 0, 20, 40 }));
    // Positive gap, negative offset: moved down.
    starts.clear();
    const QImage vertical = screen->m_pLVCouplings->pixmap()->toImage();
    // Y has gap 0.3 and offset -0.4: rows 30 to 49, which is the centre moved down by 10.
    EXPECT_EQ(Column(vertical, 74, &starts), (QList<long> { -1, 0x08004012, -1 }));
    EXPECT_EQ(starts, (QList<int> { 0, 30, 50 }));
    EXPECT_EQ(PictureOf(screen->m_pLVAngleIcon), 0x0800400D);
    // The negative offset -0.4 gives 0x0800400C, against 0x0800400B for a non-negative one.
    EXPECT_EQ(PictureOf(screen->m_pLVOffsetIcon), 0x0800400C);
}

TEST_F(CouplingTargetPicturesTest, SignPicturesPerFormat)
{
    struct Case {
        CBBaseCoupling::ECouplingFormat format;
        double first;
        double second;
        long firstPicture;
        long secondPicture;
    };
    // CF_GAP shows no second sign picture (-1) because that format has one value.
    for (const Case& c :
        { Case { CBBaseCoupling::CF_OFFSET_LEFT_OFFSET_RIGHT, 0.1, -0.1, 0x08004029, 0x08004028 },
            Case { CBBaseCoupling::CF_GAP_LEFT_GAP_RIGHT, -0.1, 0.1, 0x0800402C, 0x0800402D },
            Case { CBBaseCoupling::CF_ANGLE_LEFT_ANGLE_RIGHT, 0.1, -0.1, 0x08004088, 0x0800408B },
            Case { CBBaseCoupling::CF_ANGLE_OFFSET_RIGHT, -0.1, 0.1, 0x0800400E, 0x0800400B },
            Case { CBBaseCoupling::CF_GAP, -0.1, 0.0, 0x0800400E, -1 } }) {
        SCOPED_TRACE(c.format);
        SetFormat(Coupling(), c.format);
        SetTargets(Coupling(), DIRECTION_X, c.first, c.second);
        CSHCouplingTargets* screen = Open<CSHCouplingTargets>(6);
        ASSERT_NE(screen, nullptr);
        EXPECT_EQ(PictureOf(screen->m_pLHAngleIcon), c.firstPicture);
        EXPECT_EQ(PictureOf(screen->m_pLHOffsetIcon), c.secondPicture);
        // Key 0x3009 leaves the screen before the next format is set, so each case opens its own
        // screen.
        Press(screen, 0x3009);
    }
}

TEST_F(CouplingTargetPicturesTest, SpacerPicturesBySignsAndFormatGroup)
{
    struct Case {
        CBBaseCoupling::ECouplingFormat format;
        double first;
        double second;
        long picture;
    };
    // The picture depends on the format group and both signs; for example,
    // offset-left/offset-right with 0.1 and 0.0 gives 0x08004036, but with -0.1 and -0.1 gives
    // 0x0800402F.
    for (const Case& c : { Case { CBBaseCoupling::CF_GAP_OFFSET_LEFT, 0.1, -0.1, 0x08004041 },
             Case { CBBaseCoupling::CF_OFFSET_LEFT_OFFSET_RIGHT, 0.1, 0.0, 0x08004036 },
             Case { CBBaseCoupling::CF_OFFSET_LEFT_OFFSET_RIGHT, -0.1, -0.1, 0x0800402F },
             Case { CBBaseCoupling::CF_GAP_LEFT_GAP_RIGHT, 0.0, -0.1, 0x0800403B },
             Case { CBBaseCoupling::CF_ANGLE_LEFT_ANGLE_RIGHT, -0.1, 0.1, 0x0800403A },
             Case { CBBaseCoupling::CF_ANGLE_OFFSET_RIGHT, 0.0, 0.1, 0x0800404E },
             Case { CBBaseCoupling::CF_GAP_OFFSET_RIGHT, 0.0, 0.0, 0x08004033 } }) {
        // The trace names the format and both values because one format appears in two cases.
        SCOPED_TRACE(testing::Message() << c.format << " " << c.first << " " << c.second);
        SetFormat(Coupling(), c.format);
        SetTargets(Coupling(), DIRECTION_Y, c.first, c.second);
        CSHCouplingTargets* screen = Open<CSHCouplingTargets>(6);
        ASSERT_NE(screen, nullptr);
        EXPECT_EQ(PictureOf(screen->m_pLVCouplings), c.picture);
        Press(screen, 0x3009);
    }
}

TEST_F(CouplingTargetPicturesTest, CardanPictureByTheFirstValue)
{
    SetFormat(Coupling(), CBBaseCoupling::CF_ANGLE);
    Coupling()->SetCouplingType(CBBaseCoupling::CT_CARDAN);
    Coupling()->SetCouplingLength(300.0, "300");
    // With no angles or offsets set, the cardan picture is 0x08004024.
    Coupling()->GetTarget().ClearAnglesAndOffsets();
    CSHCouplingTargets* screen = Open<CSHCouplingTargets>(6);
    ASSERT_NE(screen, nullptr);
    EXPECT_EQ(PictureOf(screen->m_pLVCouplings), 0x08004024);
    SetTargets(Coupling(), DIRECTION_Y, 1.0, CJXUnit::UNDEFINED_VALUE);
    SetTargets(Coupling(), DIRECTION_X, -1.0, CJXUnit::UNDEFINED_VALUE);
    // The targets change while the screen is open, so UpdateControl is called before the pictures
    // are read again: Y 1.0 gives 0x08004025 and X -1.0 gives 0x08004026.
    screen->UpdateControl();
    EXPECT_EQ(PictureOf(screen->m_pLVCouplings), 0x08004025);
    EXPECT_EQ(PictureOf(screen->m_pLHCouplings), 0x08004026);
    // The second labels stay empty in a one-value format.
    EXPECT_EQ(PictureOf(screen->m_pLVOffsetIcon), -1);
    EXPECT_EQ(PictureOf(screen->m_pLHOffsetIcon), -1);
}

TEST_F(CouplingTargetPicturesTest, BackgroundsByNumberOfValues)
{
    for (CBBaseCoupling::ECouplingFormat format : { CBBaseCoupling::CF_GAP, CBBaseCoupling::CF_GAP_OFFSET }) {
        SCOPED_TRACE(format);
        SetFormat(Coupling(), format);
        CSHCouplingTargets* screen = Open<CSHCouplingTargets>(6);
        ASSERT_NE(screen, nullptr);
        // The screen is sized to 320 by 240 and rendered into a transparent ARGB image, so the
        // pixel at (310, 200) shows the window's background: 0x08008000 with one value and
        // 0x08008001 with two.
        screen->resize(320, 240);
        QImage image(320, 240, QImage::Format_ARGB32);
        image.fill(Qt::transparent);
        screen->render(&image);
        // A corner away from every label: the window's own picture.
        EXPECT_EQ(PictureAt(image, 310, 200), format == CBBaseCoupling::CF_GAP ? 0x08008000 : 0x08008001);
        Press(screen, 0x3009);
    }
}

} // namespace
