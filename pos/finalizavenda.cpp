/*
 * Takes a sale from the item grid to its receipt: checks for an item, copies the items, asks for
 * the payment, records the sale, clears the screen, then issues the document and opens the drawer.
 * Recording is the dividing point. Before it, a cancelled payment or an error returns nullopt;
 * after it, errors are only shown and the sale's key is still returned. The hooks of TelaVenda are
 * tested before use, with a default for the payment window, the total, the printer and the
 * settings file.
 */
#include "pos/finalizavenda.h"

#include <QDialog>
#include <algorithm>
#include <memory>

#include "app/globais.h"
#include "app/mensagens.h"
#include "app/registro_janelas.h"
#include "app/rotinas.h"
#include "platform/db/conexao.h"
#include "platform/ui/dialogs.h"
#include "pos/configuranfce.h"
#include "pos/configuranfcecomponentes.h"
#include "pos/frmpagamento.h"
#include "pos/impressaopedido.h"
#include "pos/vendacupom.h"
#include "printing/zorvposprinter.h"

namespace zorv::pos {

namespace {

// The global frmVendaFinaliza points to the window while it is open. Esvazia is declared after
// janela and so destroyed before it: the global is null before the window is freed, on OK, on
// cancel and on an exception.
std::optional<ResultadoPagamento> pagamentoPadrao(platform::Conexao& c, QWidget* owner, const std::string& total) {
    auto janela = std::make_unique<TfrmVendaFinaliza>(owner, &c);
    frmVendaFinaliza = janela.get();
    struct Esvazia {
        ~Esvazia() { frmVendaFinaliza = nullptr; }
    } esvazia;
    janela->DefineTotal(total);
    if (platform::ui::ExecModal(*janela) != QDialog::Accepted) return std::nullopt;
    return ResultadoPagamento{janela->VlrPago(), janela->Troco(), janela->IdCliente(), janela->Pagamentos()};
}

// After a failed recording: when the connection is gone, opens it again and puts the items back
// into a new CupomTMP, so the cashier can press F12 again.
void restauraConexao(platform::Conexao& c, const std::vector<ItemCupom>& itens, TelaVenda& tela) {
    // A trivial query tells a lost connection from an ordinary recording error. When it answers,
    // the items are left as they are and nothing is rebuilt.
    try {
        c.Escalar(QStringLiteral("select 1"));
        return;
    } catch (const platform::EDatabaseError&) {
    }
    try {
        c.Open(c.ConnectionString());
    } catch (const platform::EDatabaseError& e) {
        app::Mensagem(e.what(), app::tmErro);
        return;
    }
    // The loop below walks the copy backwards: items read as C, B, A are inserted as A, B, C, the
    // order in which they were rung up. A refused insert ends the loop, and the screen then shows
    // what was put back.
    if (!CriaCupomTMP(c)) return;
    // LeItens lists the newest first.
    for (auto it = itens.rbegin(); it != itens.rend(); ++it)
        if (!InsereItem(c, it->codigo, it->qtd, it->vlrUnit, it->vlrDesconto)) break;
    if (tela.atualizaItens) tela.atualizaItens();
}

void configuraPadrao(printing::TZorvPosPrinter& impressora, const std::string& arquivoIni) {
    const std::string porta = app::LeIni(arquivoIni, "Impressora", "Porta", "COM3");
    // A printer active on another port is deactivated before the port changes; one already on the
    // right port stays active.
    if (impressora.Ativo() && impressora.Porta() != porta) impressora.Desativar();
    impressora.SetPorta(porta);
}

void abreGaveta(printing::TZorvPosPrinter* impressora, const std::string& arquivoIni) {
    if (!app::LeIniLogico(arquivoIni, "Gaveta", "Abre", true)) return;
    // Reached only when the value read is true, so a file without the key gains it and a stored
    // false is never overwritten.
    app::GravaIniLogico(arquivoIni, "Gaveta", "Abre", true);
    if (!impressora) return;
    if (ConfiguraNFCe)
        ConfiguraNFCe(*impressora, arquivoIni);
    else
        configuraPadrao(*impressora, arquivoIni);
    impressora->AbrirGaveta();
}

}  // namespace

void EmiteDocumento(platform::Conexao& c, const VendaGravada& venda, printing::TZorvPosPrinter* impressora,
                    const std::string& arquivoIni) {
    auto nfce = [&] {
        if (EmiteNFCe)
            EmiteNFCe(venda.idVenda);
        else
            app::Mensagem(app::kMsgModuloIndisponivel, app::tmAviso);
    };
    auto pedido = [&](int vias) {
        if (!impressora) throw platform::Exception("Impressora não disponível.");
        ImprimePedidoVias(c, *impressora, venda.idVenda, arquivoIni, vias);
    };
    // The NFC-e is tested first: a payment flagged both ways gives an NFC-e and no order.
    if (venda.pagamentos.nfce) {
        nfce();
    } else if (venda.pagamentos.pedido) {
        pedido(2);
    } else {
        int indice = 0;
        std::string escolha;
        // Leaving the choice without an answer is a normal return, so the caller goes on to open
        // the drawer.
        if (!app::EscolheOpcao("Impressão", "Escolha o tipo do documento:", {"Pedido", "Cupom fiscal"}, 0, indice,
                               escolha))
            return;
        if (escolha == "Pedido")
            pedido(1);
        else if (escolha == "Cupom fiscal")
            nfce();
    }
}

std::optional<std::string> FinalizaVenda(platform::Conexao& c, TelaVenda& tela) {
    if (!tela.temItemAtual || !tela.temItemAtual()) {
        app::Mensagem(kMsgNenhumItem, app::tmAtencao);
        return std::nullopt;
    }
    // The items as rung up, to put back should the connection be lost while recording.
    std::vector<ItemCupom> itens;
    try {
        itens = LeItens(c);
    } catch (const std::exception& e) {
        app::Mensagem(e.what(), app::tmErro);
        return std::nullopt;
    }
    const std::string total = tela.totalVenda ? tela.totalVenda() : std::string("0,00");
    const std::optional<ResultadoPagamento> pagamento =
        tela.pagamento ? tela.pagamento(total) : pagamentoPadrao(c, tela.janela, total);
    if (!pagamento) return std::nullopt;
    if (tela.defineProduto) tela.defineProduto("Troco: R$" + pagamento->troco);

    // The values are given by position and must follow the field order of DadosVenda. LeNumero
    // turns the display amounts into numbers with 2 decimals.
    DadosVenda dados{app::IdEmpresa,
                     app::IdAlmoxarifado,
                     app::IdUsuario,
                     pagamento->idCliente,
                     LeNumero(pagamento->vlrPago, 2),
                     LeNumero(pagamento->troco, 2),
                     pagamento->pagamentos};
    VendaGravada venda;
    try {
        venda = GravaVenda(c, dados, tela.aposEtapa);
    } catch (const std::exception& e) {
        app::Mensagem(e.what(), app::tmErro);
        restauraConexao(c, itens, tela);
        return std::nullopt;
    }
    // The items leave the screen before any document, so a second F12 cannot record them again.
    if (tela.novaVenda) tela.novaVenda();

    const std::string arquivoIni = tela.arquivoIni.empty() ? ArquivoConfiguracaoNFCe() : tela.arquivoIni;
    printing::TZorvPosPrinter* impressora = tela.impressora ? tela.impressora : DestinoPrincipal().PosPrinter;
    // The sale is already recorded, so nothing here may undo the result. Document and drawer share
    // one try: an exception from the document skips the drawer.
    try {
        EmiteDocumento(c, venda, impressora, arquivoIni);
        abreGaveta(impressora, arquivoIni);
    } catch (const std::exception& e) {
        app::Mensagem(e.what(), app::tmErro);
    }
    if (tela.defineProduto) tela.defineProduto("");
    return venda.idVenda;
}

}  // namespace zorv::pos
