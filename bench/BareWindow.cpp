// The bare Qt Widgets program the measuring programs' start-up is set
// against (k4bench): one 320 x 240 window. Its frame lands where a desktop
// run's programs mirror theirs, as long after its first paint as their
// mirror waits, so the benchmark sees both alike; nothing else is linked.

#include "tools/cli/CommandLine.h"

#include <QApplication>
#include <QEvent>
#include <QFile>
#include <QImage>
#include <QLabel>
#include <QTimer>

#include <string>

namespace {

class BareWindow : public QLabel {
public:
    BareWindow()
        : QLabel(QStringLiteral("Hello"))
    {
        setAlignment(Qt::AlignCenter);
        resize(320, 240);
    }

protected:
    bool event(QEvent* event) override
    {
        if (event->type() == QEvent::Paint && !m_bPainted) {
            m_bPainted = true;
            QTimer::singleShot(40, this, [this] {
                const QImage frame = grab().toImage().convertToFormat(QImage::Format_RGB16);
                QFile file(qEnvironmentVariable("K4_SYSROOT") + "/dev/fb0");
                if (file.open(QIODevice::WriteOnly))
                    file.write(reinterpret_cast<const char*>(frame.constBits()), frame.sizeInBytes());
            });
        }
        return QLabel::event(event);
    }

private:
    bool m_bPainted = false;
};

} // namespace

int main(int argc, char** argv)
{
    // The measuring programs' start options, which it takes as they do.
    k4cli::CommandLine line(argc, argv,
        "usage: k4barewindow [-qws] [-nomouse] [-nokeyboard] [-break]\n"
        "A bare Qt Widgets window of 320 x 240 (the reference of k4bench's program\n"
        "start); its first frame goes to $K4_SYSROOT/dev/fb0. The options are the\n"
        "measuring programs' and change nothing.\n",
        { { "-qws" }, { "-nomouse" }, { "-nokeyboard" }, { "-break" } });
    if (line.Done())
        return line.Status();
    if (!line.Positional().empty())
        return line.Refuse(std::string("no argument ") + line.Positional()[0]);
    int appArgc = 1;
    QApplication app(appArgc, argv);
    BareWindow window;
    window.show();
    return app.exec();
}
