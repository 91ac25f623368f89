// An ordinary Qt program of the same shape as ours, written the usual way:
// the yardstick our start-up, dialogs and memory are measured against.
// argv[1] is the picture's file.
#include <QApplication>
#include <QFileDialog>
#include <QLabel>
#include <QMainWindow>
#include <QMenuBar>
#include <QMessageBox>
#include <QPixmap>
#include <QScrollArea>

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    QMainWindow window;
    window.setWindowTitle("Работа с CLIPS");
    QMenu* file = window.menuBar()->addMenu("Файл");
    file->addAction("Загрузить ЭС", [&] { QFileDialog::getOpenFileName(&window); });
    file->addAction("Открыть документ", [&] { QFileDialog::getOpenFileName(&window); });
    file->addAction("Выход", &window, &QWidget::close);
    for (const char* caption : {"Список документов", "Названия отделов", "Помощь"})
        window.menuBar()->addAction(caption, [&, caption] { QMessageBox::information(&window, "Docs", caption); });
    auto* picture = new QLabel;
    picture->setPixmap(QPixmap(argc > 1 ? argv[1] : "MEETING.bmp"));
    auto* scroller = new QScrollArea;
    scroller->setWidget(picture);
    window.setCentralWidget(scroller);
    window.move(305, 187);
    window.resize(353, 336);
    window.show();
    return app.exec();
}
