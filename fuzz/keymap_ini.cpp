// keymap.ini as the keypad map reads it from the language directory: every
// layout it declares is selected and every keypad key typed through it.

#include "frame/editors/CJXNumericalKeyboardMap.h"
#include "fuzz/support/FuzzSupport.h"

#include <QDir>
#include <QKeyEvent>
#include <QSettings>
#include <QString>
#include <QStringList>

namespace {

int g_iKeymapRun = 0;

// Taps and long presses of every keypad key, then two keys that are none.
const int KEYMAP_FUZZ_KEYS[] = { 0x300F, 0x3010, 0x3011, 0x3012, 0x3013, 0x3014, 0x3015, 0x3016, 0x3017,
    0x3018, 0x3019, 0x301A, 0x301B, 0x301C, 0x3024, 0x3025, 0x3026, 0x3008, 0x3000 };

void KeymapFuzzType(CJXNumericalKeyboardMap& map)
{
    for (int key : KEYMAP_FUZZ_KEYS) {
        for (int count : { 1, 2, 3, 2, 7 }) {
            QKeyEvent event(QEvent::KeyRelease, key, Qt::NoModifier, QString(), false, ushort(count));
            QString text;
            if (map.GetString(&event, text))
                K4_FUZZ_CHECK(!text.isNull());
            QString mapping;
            map.GetKeyMapping(&event, mapping);
            (void)mapping.toUtf8();
            K4_FUZZ_CHECK(!map.GetLayout().isNull());
        }
    }
}

} // namespace

void K4FuzzSeeds(k4fuzz::Seeds& seeds)
{
    // The file the instrument ships.
    seeds.Add("shipped", k4fuzz::ReadFile(k4fuzz::SourcePath("data/english/keymap.ini")));
    seeds.Add("special",
        "[Global]\nKeyboardLayouts=2\n[KeyboardLayout.1]\nName=capital_letters\nK1.100.special=SWITCH_TO_SMALL\n"
        "K1.1=()\nK1.1.special=CURSOR_BACK\nK2.1=SPACE\nK2.2.unicode=0xC4\nK3.1=x\nK3.3=y\n"
        "[KeyboardLayout.2]\nName=small_letters\nK1.100.special=SWITCH_TO_CAPITAL\nK5.100=held\n");
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    // A folder of its own per input: the settings reader caches files by name.
    const QString run = QString("keymap%1").arg(++g_iKeymapRun);
    k4fuzz::WriteFile(run + "/common/data/english/keymap.ini", data, size);
    QDir().mkpath(k4fuzz::Sysroot() + "/" + run + "/app");
    const QString previous = QDir::currentPath();
    QDir::setCurrent(k4fuzz::Sysroot() + "/" + run + "/app");
    {
        CJXNumericalKeyboardMap map;
        K4_FUZZ_CHECK(map.GetLayout() == "default.default");
        K4_FUZZ_CHECK(map.CachedLayouts().size() <= CJXNumericalKeyboardMap::CACHE_SIZE);
        KeymapFuzzType(map);

        // Every name the file declares, as the editors ask for them.
        QStringList names { "capital_letters", "small_letters", "digits", "digits_calc", "digits_hex" };
        const QSettings settings(CJXNumericalKeyboardMap::KeymapPath(), QSettings::IniFormat);
        const int declared = qBound(0, settings.value("Global/KeyboardLayouts").toInt(), 12);
        for (int i = 1; i <= declared; ++i)
            names << settings.value(QString("KeyboardLayout.%1/Name").arg(i)).toString();
        for (const QString& name : names) {
            map.SetLayout(name);
            KeymapFuzzType(map);
            K4_FUZZ_CHECK(map.CachedLayouts().size() <= CJXNumericalKeyboardMap::CACHE_SIZE);
        }
    }
    QDir::setCurrent(previous);
    k4fuzz::RemoveTree(run);
    return 0;
}
