// The least a Qt 6 clock can cost: a frameless window that repaints one line of text each
// second. bench/measure-desktop.sh runs it beside the real program as the yardstick.
#include <QApplication>
#include <QPainter>
#include <QStringList>
#include <QTime>
#include <QTimer>
#include <QWidget>

namespace {

class FloorClock : public QWidget {
public:
    FloorClock()
        : QWidget(nullptr, Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint)
    {
        setWindowTitle(QStringLiteral("qt-floor"));
        resize(120, 30);
        m_timer.setInterval(1000);
        connect(&m_timer, &QTimer::timeout, this, qOverload<>(&QWidget::update));
        m_timer.start();
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        p.fillRect(rect(), Qt::black);
        p.setPen(Qt::green);
        p.drawText(rect(), Qt::AlignCenter, QTime::currentTime().toString(QStringLiteral("HH:mm:ss")));
    }

private:
    QTimer m_timer;
};

} // namespace

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    FloorClock clock;
    // Where the window goes: "X Y" on the command line, else the clock's own default place.
    const QStringList args = app.arguments();
    clock.move(args.size() > 2 ? args[1].toInt() : 4, args.size() > 2 ? args[2].toInt() : 4);
    clock.show();
    return app.exec();
}
