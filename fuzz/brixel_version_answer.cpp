// A Brixel sensor's answer to the version question of the firmware upgrade,
// taken as the upgrade takes it: a first read of at most 255 bytes and the
// rest gathered by the flush, each read as text up to its first zero byte,
// then the version figures around the last '.' before "DATE".

#include "devscreens/CMSSensorUpgradeController.h"
#include "fuzz/support/FuzzSupport.h"
#include "tests/sim/brixel/BrixelSimulator.h"

namespace {

const QByteArray VERSION_ANSWER_REQUEST("\x00\x00\x00\x01\x02\x58\x76\x2B\x44\x31", 10);

QString VersionAnswerText(const QByteArray& bytes)
{
    return QString::fromLatin1(bytes.constData(), int(qstrnlen(bytes.constData(), uint(bytes.size()))));
}

} // namespace

void K4FuzzSeeds(k4fuzz::Seeds& seeds)
{
    k4test::BrixelSimulator sensor;
    sensor.SetGyrentaFraming(true);
    seeds.Add("sensor type", sensor.Respond(VERSION_ANSWER_REQUEST));
    const QList<QByteArray> answers = {
        QByteArray(";SN 12345 1.23 DATE 2019-04-01").leftJustified(36, ' '),
        ";" + QByteArray(300, 'x') + " 1.07 DATE 2019" + QByteArray(40, 'y'),
        "ERR 17\r",
    };
    int n = 0;
    for (const QByteArray& answer : answers) {
        sensor.SetVersionAnswers({ answer });
        seeds.Add(QString("answer %1").arg(++n), sensor.Respond(VERSION_ANSWER_REQUEST));
    }
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char*>(data), int(size));
    // The first read, then the flush's reads.
    QString text;
    for (int at = 0; at < bytes.size(); at += CMSSensorUpgradeController::MAXSIZEOFDATA)
        text += VersionAnswerText(bytes.mid(at, CMSSensorUpgradeController::MAXSIZEOFDATA));
    int major = 9999;
    int minor = 99;
    CMSSensorUpgradeController::ParseVersionAnswer(text, major, minor);
    K4_FUZZ_CHECK((major == -1 && minor == -1) || (major >= 0 && major <= 9 && minor >= 0 && minor <= 99));
    // What the screens show of it.
    const QString shown = QString("%1.%2").arg(major).arg(minor, 2, 10, QChar('0'));
    K4_FUZZ_CHECK(shown.size() <= 6);
    return 0;
}
