#include <QApplication>
#include <QMainWindow>
#include <clocale>

#include "app/inicializacao.h"
#include "app/globais.h"
#include "platform/db/conexao.h"

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    std::setlocale(LC_ALL, "C");
    QApplication::setApplicationName(QStringLiteral("Módulo de Vendas"));
    QApplication::setApplicationDisplayName(QStringLiteral("Módulo de Vendas"));

    zorv::platform::Conexao conexao;
    zorv::app::ConexaoMySQLPtr = &conexao;
    if (!zorv::app::ExecutaInicializacao(QApplication::arguments(), conexao)) return 1;

    QMainWindow principal;
    principal.setObjectName(QStringLiteral("frmPrincipal"));
    principal.setWindowTitle(QStringLiteral("PDV - Ponto de Venda de Produtos"));
    principal.showMaximized();
    return QApplication::exec();
}
