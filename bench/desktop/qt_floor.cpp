// The floor a Qt program cannot go below: a frameless window that repaints one line of text,
// the time, once a second.
#include <QApplication>
#include <QPainter>
#include <QTime>
#include <QTimer>
#include <QWidget>

namespace {

class Floor : public QWidget {
public:
    Floor()
        : QWidget(nullptr, Qt::FramelessWindowHint | Qt::Tool)
    {
        setWindowTitle(QStringLiteral("qt_floor"));
        resize(120, 30);
        auto *timer = new QTimer(this);
        connect(timer, &QTimer::timeout, this, qOverload<>(&QWidget::update));
        timer->start(1000);
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        p.fillRect(rect(), Qt::black);
        p.setPen(Qt::white);
        p.drawText(rect(), Qt::AlignCenter, QTime::currentTime().toString());
    }
};

} // namespace

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    Floor floor;
    floor.show();
    return app.exec();
}
