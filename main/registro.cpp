#include "main/registro.h"

#include <QCoreApplication>
#include <QMetaObject>
#include <QThread>

#include "app/frmadministradorbd.h"
#include "app/mensagens.h"
#include "fiscal/services/selecaocertificado.h"
#include "fiscal/services/webservice.h"
#include "fiscal/services/zorvmailthread.h"
#include "platform/ui/conversao.h"
#include "platform/ui/selecaolista.h"
#include "pos/emitenfce.h"
#include "pos/frmconfiguranfce.h"
#include "pos/frmvenda.h"
#include "pos/frmvendaconsulta.h"
#include "registries/frmclienteselecao.h"
#include "registries/frmclifor.h"
#include "registries/frmgeradorrelatorio.h"
#include "registries/frmmarca.h"
#include "registries/frmprodutoselecao.h"

namespace zorv::vendas {

void RegistraModulos() {
    // The SQL console of the main menu and of the login window's F9.
    app::RegistraAdministradorBD();
    // The client list of the side panel's "Clientes".
    registries::RegistraClienteSelecao();
    // The report wizard of the main menu's "Relatórios".
    registries::RegistraGeradorRelatorio();
    // The client record window the list opens for inclusion and alteration.
    registries::RegistraCliFor();
    pos::RegistraJanelasVenda();
    // The brand, group and sub-group lists of the side panel.
    registries::RegistraJanelasProdutos();
    // The product list of the side panel's "Produtos".
    registries::RegistraProdutoSelecao();
    // Components of the main window (fiscal component, DANFCe printer, receipt printer) and the
    // sale window's "Cupom Fiscal" menu and drawer hooks.
    pos::RegistraConfiguracaoNFCe();
    // The NFC-e issue behind the sale recording's choice of document.
    pos::RegistraEmissaoNFCe();
    // The sale browser behind the sale window's "Relatórios" / "Vendas do dia".
    pos::RegistraVendaConsulta();
    // The certificate store's selection dialog.
    fiscal::DefinirSeletorCertificado([](const std::string& titulo, const std::string& texto,
                                         const std::vector<fiscal::CertificadoParaSelecao>& certificados) {
        std::vector<QStringList> linhas;
        for (const auto& c : certificados)
            linhas.push_back({platform::ui::q(c.subject), platform::ui::q(c.numeroSerie), platform::ui::q(c.validade)});
        return platform::ui::SelecionarDaLista(
            platform::ui::q(titulo), platform::ui::q(texto),
            {QStringLiteral("Certificado"), QStringLiteral("Número de Série"), QStringLiteral("Validade")}, linhas);
    });
    // The services' log, shown when the settings ask to see it.
    fiscal::ExibirLogServico() = [](const std::string& texto) { app::Mensagem(texto, app::tmAviso); };
    // Events of threaded e-mail sends run on the main thread, the worker waiting for them.
    fiscal::SetDespachanteMail([](const std::function<void()>& tarefa) {
        QCoreApplication* app = QCoreApplication::instance();
        if (!app || QThread::currentThread() == app->thread())
            tarefa();
        else
            QMetaObject::invokeMethod(app, tarefa, Qt::BlockingQueuedConnection);
    });
}

}  // namespace zorv::vendas
