#pragma once

// The coupling targets and dial-gauge target screens on the program's window
// manager: real windows 6, 7 and 8, test windows that record their openings
// for the others (the dimensions screen 30000 among them), the fixture
// translation file (text n reads "text n") and a picture directory of the
// test's own with one colour per picture id, so that a label's picture tells
// which id was chosen.

#include "apps/shaft/setup/CSHCouplingTargets.h"
#include "apps/shaft/setup/CSHTargetsAsDialGauge.h"
#include "apps/shaft/setup/CSHTargetsAsDialGaugeSetup.h"
#include "apps/shaft/tests/shell/ShellNavigationSupport.h"
#include "frame/app/CJXHintWidget.h"
#include "frame/widgets/CDSDisplayScheme.h"
#include "frame/widgets/CJXWidgetInterface.h"
#include "shaftmodel/train/CBTarget.h"

#include <QColor>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QHash>
#include <QImage>
#include <QLabel>
#include <QMap>
#include <QPixmap>
#include <QSize>
#include <QString>

class TargetsTest : public ShellNavigationTest {
protected:
    void SetUp() override
    {
        ShellNavigationTest::SetUp();
        // The screens of this program come from the real factory.
        manager->ids = { 1, 3, 13, 17, 18, 30000, 30001, 30002, 30003 };
        k4test::UseEnglishTexts(TargetsTexts());
        UsePictures();
        m_savedDiameter = CSHCouplingTargets::s_dTargetsCouplingDiameter;
    }
    void TearDown() override
    {
        CJXHintWidget::HideMessage();
        CSHCouplingTargets::s_dTargetsCouplingDiameter = m_savedDiameter;
        ShellNavigationTest::TearDown();
    }

    static QMap<int, QString> TargetsTexts()
    {
        QMap<int, QString> texts = Texts();
        const int ranges[][2] = { { 1346, 1346 }, { 1777, 1778 }, { 1824, 1825 }, { 1962, 1965 },
            { 1981, 1995 }, { 2001, 2040 }, { 2071, 2091 }, { 2125, 2173 }, { 2188, 2188 }, { 2213, 2216 },
            { 2227, 2228 }, { 2249, 2249 }, { 2271, 2301 }, { 2620, 2620 }, { 3398, 3429 }, { 3491, 3514 },
            { 3541, 3542 } };
        for (const auto& range : ranges) {
            for (int n = range[0]; n <= range[1]; ++n)
                texts.insert(n, Text(n));
        }
        texts.insert(1962, "text 1962 %1");
        texts.insert(2251, "text 2251 %1");
        for (int n : { 282, 286, 291 })
            texts.insert(n, QString("text %1 %2 %3").arg(n).arg("%1").arg("%2"));
        texts.insert(389, Text(389));
        return texts;
    }

    // Every picture the screens use, in a colour of its own.
    void UsePictures()
    {
        CDSDisplayScheme::RemoveScheme();
        m_pictures = k4test::Sysroot() + "/targetspictures";
        ASSERT_TRUE(QDir().mkpath(m_pictures + "/images"));
        QFile::link(m_dataDir + "/fonts", m_pictures + "/fonts");
        qputenv("DBDIR", m_pictures.toLocal8Bit());
        ASSERT_TRUE(CDSDisplayScheme::InitScheme());
        m_colours.clear();
        m_ids.clear();
        const long ranges[][2]
            = { { 0x08004002, 0x0800408B }, { 0x08008000, 0x08008009 }, { 0x0800B000, 0x0800B011 },
                  { 0x0800C000, 0x0800C001 }, { 0x08009000, 0x0800903F }, { 0x04003004, 0x04003006 } };
        int k = 1;
        for (const auto& range : ranges) {
            for (long id = range[0]; id <= range[1]; ++id) {
                if (CDSDisplayScheme::GetPixmapPath(id).isEmpty())
                    continue;
                // Four steps apart, so that a dimmed copy's rounding still tells.
                const QColor colour = QColor::fromRgb(20 + 4 * (k % 50), 20 + 4 * (k / 50), 120);
                ++k;
                WritePicture(id, SizeOf(id), colour);
                m_colours.insert(id, colour.rgb());
                m_ids.insert(colour.rgb(), id);
            }
        }
        WritePicture(0, QSize(7, 7), QColor(255, 0, 255));
        m_ids.insert(QColor(255, 0, 255).rgb(), 0);
    }
    static QSize SizeOf(long id)
    {
        if (id == 0x08004010 || (id >= 0x08004011 && id <= 0x08004013))
            return QSize(30, 20);
        if (id == 0x08008000 || id == 0x08008001 || id == 0x08008003)
            return QSize(320, 240);
        if (id >= 0x08004024 && id <= 0x0800404F)
            return QSize(86, 60);
        return QSize(16, 16);
    }
    void WritePicture(long id, const QSize& size, const QColor& colour) const
    {
        const QString path
            = CDSDisplayScheme::ConvertPath(CDSDisplayScheme::GetPixmapPath(id).toLatin1().constData());
        ASSERT_FALSE(path.isEmpty()) << std::hex << id;
        ASSERT_TRUE(k4test::WriteImage(path, size, colour)) << path.toStdString();
    }

    // The picture id whose colour a point shows, -1 for none; alpha apart.
    long PictureAt(const QImage& image, int x, int y) const
    {
        if (x < 0 || y < 0 || x >= image.width() || y >= image.height())
            return -1;
        const QColor colour = image.pixelColor(x, y);
        if (colour.alpha() == 0)
            return -1;
        for (auto it = m_ids.constBegin(); it != m_ids.constEnd(); ++it) {
            const QColor known(it.key());
            if (qAbs(known.red() - colour.red()) <= 1 && qAbs(known.green() - colour.green()) <= 1
                && qAbs(known.blue() - colour.blue()) <= 1)
                return it.value();
        }
        return -1;
    }
    // The id of a label's picture (its centre), -1 when it shows none.
    long PictureOf(const QLabel* label) const
    {
        if (!label || !label->pixmap() || label->pixmap()->isNull())
            return -1;
        const QImage image = label->pixmap()->toImage();
        return PictureAt(image, image.width() / 2, image.height() / 2);
    }
    // The highest alpha of a label's picture, -1 without one.
    static int AlphaOf(const QLabel* label)
    {
        if (!label || !label->pixmap() || label->pixmap()->isNull())
            return -1;
        const QImage image = label->pixmap()->toImage();
        int alpha = 0;
        for (int y = 0; y < image.height(); ++y) {
            for (int x = 0; x < image.width(); ++x)
                alpha = qMax(alpha, image.pixelColor(x, y).alpha());
        }
        return alpha;
    }

    // A train of `machines` machines whose couplings have their distances.
    void BuildTrain(int machines)
    {
        while (Train()->GetNumberOfElements() < 2 * machines - 1)
            ASSERT_NE(Train()->AddMachineAt(Train()->GetNumberOfElements()), nullptr);
        CompleteDistances();
    }

    // The coupling type that offers the format, then the format; a spacer or
    // cardan coupling gets a length.
    static void SetFormat(CBCoupling* coupling, CBBaseCoupling::ECouplingFormat format)
    {
        CBBaseCoupling::ECouplingType type = CBBaseCoupling::CT_SHORT_FLEX;
        if (format == CBBaseCoupling::CF_ANGLE || format == CBBaseCoupling::CF_GAP)
            type = coupling->GetCouplingType() == CBBaseCoupling::CT_CARDAN ? CBBaseCoupling::CT_CARDAN
                                                                            : CBBaseCoupling::CT_SINGLE_PLAIN;
        else if (format >= CBBaseCoupling::CF_OFFSET_LEFT_OFFSET_RIGHT)
            type = CBBaseCoupling::CT_SPACER;
        coupling->SetCouplingType(type);
        if (type == CBBaseCoupling::CT_SPACER || type == CBBaseCoupling::CT_CARDAN)
            coupling->SetCouplingLength(300.0, "300");
        coupling->SetCouplingFormat(format);
        ASSERT_EQ(coupling->GetCouplingFormat(), format);
        ASSERT_EQ(coupling->GetTarget().GetCouplingFormat(), format);
    }

    QString m_pictures;
    QHash<long, QRgb> m_colours;
    QHash<QRgb, long> m_ids;

private:
    double m_savedDiameter = 100.0;
};
