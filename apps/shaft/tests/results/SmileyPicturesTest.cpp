#include "frame/widgets/CDSDisplayScheme.h"
#include "tests/support/TestSupport.h"

#include <QColor>
#include <QImage>
#include <QString>

#include <gtest/gtest.h>

namespace {

QImage GeneratedSmiley(long id)
{
    return QImage(CDSDisplayScheme::ConvertPath(CDSDisplayScheme::GetPixmapPath(id).toLatin1().constData()));
}

// Pixels of a clear green or red, the colours of a judged result.
int JudgedPixels(const QImage& image)
{
    int count = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) {
            const QColor c = image.pixelColor(x, y);
            if (c.alpha() < 128 || c.hsvSaturation() < 100)
                continue;
            count += (c.hue() >= 80 && c.hue() <= 160) || c.hue() <= 15 || c.hue() >= 345;
        }
    return count;
}

} // namespace

// The smiley of a coupling that is not evaluated (no measurement, no speed,
// tolerances off) must not look like a judged one: a green face tells the
// technician the coupling is in tolerance.
TEST(SmileyPictures, NotEvaluatedDiffersFromEveryJudgement)
{
    k4test::UseGeneratedData();
    struct SCase {
        long notEvaluated;
        long judged[3];
    };
    // The coupling results and feet results, then the overview and report.
    for (const SCase& c :
        { SCase { 0x8004058, { 0x8004004, 0x8004067, 0x8004005 } },
            SCase { 0x800406B, { 0x80050B4, 0x80050BF, 0x80050B5 } } }) {
        const QImage off = GeneratedSmiley(c.notEvaluated);
        ASSERT_FALSE(off.isNull()) << std::hex << c.notEvaluated;
        EXPECT_EQ(JudgedPixels(off), 0) << std::hex << c.notEvaluated;
        for (long judged : c.judged) {
            const QImage image = GeneratedSmiley(judged);
            ASSERT_FALSE(image.isNull()) << std::hex << judged;
            EXPECT_NE(image, off) << std::hex << judged;
        }
        EXPECT_GT(JudgedPixels(GeneratedSmiley(c.judged[0])), 20) << std::hex << c.judged[0];
    }
}
