// keyboard.ini as the editor popup loads it into its on-screen keyboard:
// every layout is walked key by key, pressed and painted.

#include "frame/editors/CJXKeyboardWidget.h"
#include "fuzz/support/FuzzSupport.h"

#include <QChar>
#include <QImage>
#include <QPainter>
#include <QRect>
#include <QString>

namespace {

// The counter is incremented before use, so the first input is written as keyboard1.ini. It is
// never reset, so no two runs share a name.
int g_iKeyboardRun = 0;

} // namespace

void K4FuzzSeeds(k4fuzz::Seeds& seeds)
{
    seeds.Add("two layouts",
        "[Global]\nKeyboardLines=2\nKeyboardLayouts=2\nCurrentLayout=1\n"
        "[KeyboardLine.0]\nKeysNumber=3\n[KeyboardLine.1]\nKeysNumber=5\n"
        "[KeyboardLayout.1]\nK1.1=a\nK1.2.unicode=98\nK1.3.unicodehex=0x63\nK2.1.special=SPACE\n"
        "K2.1.label=\xe2\x90\xa3\nK2.5.special=NEXTLAYOUT\n"
        "[KeyboardLayout.2]\nPhonetic=true\nK1.1.unicodehex=0x1100\nK1.2.unicodehex=0x1161\n"
        "K2.4.special=PREVLAYOUT\nK2.5.special=FIRSTLAYOUT\nK2.3.special=LASTLAYOUT\n");
    // Line and layout counts far past the maxima, and negative counts at 769, test the bounds
    // checked at 779 to 781.
    seeds.Add("huge", "[Global]\nKeyboardLines=1000000\nKeyboardLayouts=1000000\n");
    seeds.Add("negative", "[Global]\nKeyboardLines=-3\nKeyboardLayouts=-1\nCurrentLayout=-7\n");
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    // A file of its own per input: the settings reader caches files by name.
    const QString path = k4fuzz::WriteFile(QString("keyboard%1.ini").arg(++g_iKeyboardRun), data, size);
    CJXKeyboardWidget keyboard(nullptr);
    // A file that does not load ends the run before any key is walked.
    if (!keyboard.LoadFromFile(path))
        return 0;
    K4_FUZZ_CHECK(keyboard.GetLines() >= 0 && keyboard.GetLines() <= CJXKeyboardWidget::MAXIMUM_LINES);
    K4_FUZZ_CHECK(keyboard.GetColumns() >= 0 && keyboard.GetColumns() <= CJXKeyboardWidget::MAXIMUM_COLUMNS);
    K4_FUZZ_CHECK(keyboard.GetLayoutCount() <= CJXKeyboardWidget::MAXIMUM_LAYOUTS);

    int typed = 0;
    QObject::connect(&keyboard, &CJXKeyboardWidget::signalKeyPressed, [&typed](QChar) { ++typed; });
    QObject::connect(&keyboard, &CJXKeyboardWidget::signalPhoneticPressed, [&typed](QChar) { ++typed; });
    // The image is at least 1 x 1 because the widget may have zero size.
    QImage image(qMax(1, keyboard.width()), qMax(1, keyboard.height()), QImage::Format_ARGB32);
    // The loop makes one pass more than there are layouts; two layouts give three passes.
    for (int layout = 0; layout <= keyboard.GetLayoutCount(); ++layout) {
        keyboard.SelectFirstRow();
        for (int line = 0; line < keyboard.GetLines(); ++line) {
            for (int column = 0; column < keyboard.GetColumns(); ++column) {
                // A position may have no key, so only an existing key's label is read.
                const CJXKeyboardWidgetKey* key = keyboard.GetKey(line, column);
                if (key)
                    (void)key->GetLabel().toUtf8();
                // These hard-key and joystick codes are sent once per column, and the two at 797
                // once per line.
                keyboard.OnHardKey(0x3008);
                keyboard.OnJoystick(0x3001);
            }
            keyboard.OnJoystick(0x3000);
            keyboard.OnJoystick(0x3003);
        }
        {
            QPainter painter(&image);
            keyboard.PaintWidget(painter, QRect(0, 0, image.width(), image.height()));
        }
        // After each pass the current layout must stay below the layout count.
        K4_FUZZ_CHECK(keyboard.GetCurrentLayout() < keyboard.GetLayoutCount());
    }
    // typed counts both ordinary and phonetic key signals.
    K4_FUZZ_CHECK(typed >= 0);
    return 0;
}
