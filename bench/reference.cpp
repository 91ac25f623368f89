// An ordinary Qt program of the same shape as ours, written the usual way:
// the yardstick our start-up and memory are measured against.
#include <QApplication>
#include <QLabel>
#include <QMainWindow>
#include <QMenuBar>
#include <QPixmap>

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    QMainWindow window;
    window.setWindowTitle("Работа с CLIPS");
    QMenu* file = window.menuBar()->addMenu("Файл");
    file->addAction("Загрузить ЭС");
    file->addAction("Открыть документ");
    file->addAction("Выход", &window, &QWidget::close);
    window.menuBar()->addAction("Список документов");
    window.menuBar()->addAction("Названия отделов");
    window.menuBar()->addAction("Помощь");
    auto* picture = new QLabel;
    picture->setPixmap(QPixmap(argc > 1 ? argv[1] : "MEETING.bmp"));
    picture->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    window.setCentralWidget(picture);
    window.move(305, 187);
    window.resize(353, 336);
    window.show();
    return app.exec();
}
