// String-settings files (device list, quality parameters, calibration
// warnings): groups of key=value lines, read as Latin-1 or UTF-8 as the
// first byte chooses, then written back.

#include "common/CJXStringSettings.h"
#include "fuzz/support/FuzzSupport.h"

#include <QBuffer>

namespace {

// Writes the settings into memory and prefixes the codec byte the target reads, 1 for UTF-8 and 0
// for Latin-1.
QByteArray WrittenSettings(const CJXStringSettings& settings, bool utf8)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    settings.WriteFile(buffer);
    return QByteArray(1, char(utf8 ? 1 : 0)) + bytes;
}

} // namespace

void K4FuzzSeeds(k4fuzz::Seeds& seeds)
{
    CJXStringSettings settings;
    settings.BeginGroup("Count");
    settings.SetValue("Count", 2);
    settings.BeginGroup("IDs");
    settings.SetValue("Device0", "S-4711");
    settings.SetValue("Device1", "L-12");
    settings.BeginGroup("Dates");
    settings.SetValue("S-4711", "2024-02-29");
    // A value with a line break tests how the writer stores it and how the reader takes it back.
    settings.SetValue("Note", "two\nlines");
    settings.EndGroup();
    seeds.Add("latin1", WrittenSettings(settings, false));

    CJXStringSettings utf8;
    utf8.SetCodecUTF8(true);
    // The group name and the value use characters outside ASCII, so this seed needs the UTF-8
    // codec.
    utf8.BeginGroup(QString::fromUtf8("Ger\xc3\xa4te"));
    utf8.SetValue("Name", QString::fromUtf8("\xe6\xb5\x8b\xe8\xaf\x95"));
    // An empty value gives a key with nothing after the equals sign.
    utf8.SetValue("Empty", "");
    seeds.Add("utf8", WrittenSettings(utf8, true));
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 1)
        return 0;
    // Only the lowest bit counts: 2 reads as Latin-1 and 3 as UTF-8, matching the 0 and 1 the
    // seeds start with.
    const bool utf8 = (data[0] & 1) != 0;
    QByteArray bytes(reinterpret_cast<const char*>(data + 1), int(size - 1));
    QBuffer input(&bytes);
    input.open(QIODevice::ReadOnly);
    CJXStringSettings settings;
    settings.SetCodecUTF8(utf8);
    settings.ReadFile(input);
    // Every group read is entered in turn, and all of its keys are looked up in it.
    for (const QString& group : settings.GetGroupsList()) {
        settings.BeginGroup(group);
        for (const QString& key : settings.GetKeysList(group))
            (void)settings.Value(key);
        (void)settings.Count();
    }
    // One EndGroup after the loop, though BeginGroup was called once per group.
    settings.EndGroup();

    QByteArray written;
    QBuffer output(&written);
    output.open(QIODevice::WriteOnly);
    settings.WriteFile(output);
    // Closing and reopening read-only puts the buffer back at its start, so the second reader sees
    // all that was written.
    output.close();
    output.open(QIODevice::ReadOnly);
    CJXStringSettings again;
    again.SetCodecUTF8(utf8);
    // The same codec reads back what the first settings wrote.
    again.ReadFile(output);
    return 0;
}
