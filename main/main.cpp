/*
 * Starts Qt, registers the modules before the main window is created, then runs the event loop.
 */
#include <QApplication>
#include <clocale>

#include "app/frmprincipal.h"
#include "main/registro.h"

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    // On Unix, constructing QApplication applies the system locale, so this reset has to follow
    // it.
    std::setlocale(LC_ALL, "C");
    QApplication::setApplicationName(QStringLiteral("Módulo de Vendas"));

    zorv::vendas::RegistraModulos();

    zorv::app::TfrmPrincipal principal;
    if (!principal.FormCreate(QApplication::arguments())) return 1;
    principal.showMaximized();
    const int rc = QApplication::exec();
    return rc;
}
