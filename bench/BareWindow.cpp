// The bare Qt Widgets program the measuring programs' start-up is set
// against (k4bench): one 320 x 240 window. Its frame lands where a desktop
// run's programs mirror theirs, as long after its first paint as their
// mirror waits, so the benchmark sees both alike; nothing else is linked.

#include <QApplication>
#include <QEvent>
#include <QFile>
#include <QImage>
#include <QLabel>
#include <QTimer>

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
    QApplication app(argc, argv);
    BareWindow window;
    window.show();
    return app.exec();
}
