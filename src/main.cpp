// Entry point: the toolkit's entry sequence does the work.
#include <QApplication>
#include <QMainWindow>
int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    QMainWindow w;
    w.setWindowTitle("Vantel");
    w.show();
    return app.exec();
}
