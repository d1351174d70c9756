/*
 * Creates and destroys the single QApplication of the benchmarks, choosing the offscreen platform
 * unless the environment names another.
 */
#include "bench/aplicacao.h"

#include <QApplication>

namespace zorv::bench {

namespace {
QApplication* aplicacao = nullptr;
}  // namespace

void AplicacaoGrafica() {
    if (QCoreApplication::instance()) return;
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    // QApplication keeps references to argc and argv, so they must outlive it.
    static int argc = 1;
    static char nome[] = "zorv_bench";
    static char* argv[] = {nome, nullptr};
    aplicacao = new QApplication(argc, argv);
}

void FechaAplicacao() {
    delete aplicacao;
    aplicacao = nullptr;
}

}  // namespace zorv::bench
