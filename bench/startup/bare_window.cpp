// The floor for start-up: a bare Qt Widgets window with a list holding one line
// of Japanese text (so a Japanese face loads, as in the calculator) and an input
// line. tools/measure_startup.py starts it beside pokoran.
#include <QApplication>
#include <QLineEdit>
#include <QListWidget>
#include <QMainWindow>
#include <QVBoxLayout>

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QMainWindow window;
    auto* inner = new QWidget(&window);
    auto* layout = new QVBoxLayout(inner);
    auto* list = new QListWidget(inner);
    list->addItem(QStringLiteral("計算式を入力してください = 3"));
    layout->addWidget(list);
    layout->addWidget(new QLineEdit(inner));
    window.setCentralWidget(inner);
    window.resize(342, 182);
    window.show();
    return app.exec();
}
