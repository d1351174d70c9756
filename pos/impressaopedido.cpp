/*
 * Turns a recorded sale into tagged text lines and prints them as an order on the receipt printer.
 * MontaPedido runs a Pedido object whose section builders append lines in print order and pass
 * values on: the items feed the totals, and the payments section reads the date, time and client
 * that later sections print. ImprimirPedido opens the port named in the ini file, builds the whole
 * text and then sends it; ImprimePedidoVias repeats that for several copies. The marks in angle
 * brackets are printer tags, so the text relies on tag handling being on.
 */
#include "pos/impressaopedido.h"

#include <QDate>
#include <QSqlQuery>
#include <QTime>
#include <QVariant>

#include "app/globais.h"
#include "app/mensagens.h"
#include "app/rotinas.h"
#include "fiscal/model/util/zorvutil_numero.h"
#include "fiscal/model/util/zorvutil_texto.h"
#include "fiscal/model/validadores/validador.h"
#include "platform/currency.h"
#include "platform/db/conexao.h"
#include "platform/formatos.h"
#include "pos/configuranfce.h"
#include "pos/textosql.h"
#include "pos/vendacupom.h"
#include "printing/modelotemporario.h"
#include "printing/nfedanfeescpos.h"
#include "printing/zorvposprinter.h"

namespace zorv::pos {

namespace {

using fiscal::Aparar;
using fiscal::FormatarNumeroBR;
using fiscal::InteiroParaTextoZeros;
using fiscal::JustificarColunas;

platform::Currency decimal(const QVariant& v) { return platform::DecimalDe(v); }

// Text that is not a number, or is too large, gives 0. Leading digits are enough for std::stoll,
// so "12A" gives 12.
long long inteiro(const std::string& t) {
    try {
        return std::stoll(Aparar(t));
    } catch (const std::exception&) {
        return 0;
    }
}

// In the mask the comma groups and the point starts the decimals; the last two arguments put the
// Brazilian separators in the result, so 1234.5 becomes "1.234,50".
std::string dinheiro(platform::Currency v, const char* mascara = "#,###,##0.00") {
    return platform::FormatarComMascara(v, mascara, ',', '.');
}

// The builders of one order, sharing the running values.
class Pedido {
public:
    // w is the number of columns in condensed type and n the number in normal type.
    Pedido(platform::Conexao& c, std::string idVenda, int w, int n)
        : c_(c), idVenda_(std::move(idVenda)), w_(w), n_(n) {}

    // The order of the calls is the order on paper and also carries data: totals need the items'
    // sums, and the convenio block and footer need what the payments section read. Use an object
    // once, since the sums are not reset and the result is moved out.
    LinhasPedido Monta() {
        linhas_.push_back("</zera></ce></logo>");
        ImprimeCabecalhoPedido();
        ImprimeItensPedido();
        ImprimeTotaisPedido();
        ImprimePagamentosPedido();
        ImprimeConvenioPedido();
        ImprimeRodapePedido();
        return std::move(r_);
    }

private:
    // Lays the parts separated by "|" out over the condensed width, so the line must be printed in
    // condensed type to fit.
    std::string justifica(const std::string& t) const { return JustificarColunas(t, w_); }
    // A name longer than the normal width switches to condensed type. With n_ at 40, a name of 40
    // characters stays normal and one of 41 is condensed.
    std::string nomeLoja(const std::string& nome) const {
        const std::string a = Aparar(nome);
        return (app::Comprimento(a) > n_ ? "</ce><c><n>" : "</fn></ce><n>") + a + "</n>";
    }

    void ImprimeCabecalhoPedido() {
        QSqlQuery q = c_.Consultar(
            QStringLiteral("select ds_almoxarifado, ds_endereco, no_numero, ds_bairro, ds_cidade, ds_uf, no_cep, "
                           "no_fone, no_cnpj, no_ie from empresaalmoxarifado "
                           "where id_empresa = ? and id_almoxarifado = ?"),
            {QString::fromStdString(app::IdEmpresa), QString::fromStdString(app::IdAlmoxarifado)});
        // Without a matching store row these stay empty, and the heading is still printed with its
        // fixed labels.
        std::string nome, endereco, numero, bairro, cidade, uf, cep, fone, cnpj, ie;
        if (q.next()) {
            nome = TextoDe(q.value(0));
            endereco = TextoDe(q.value(1));
            numero = TextoDe(q.value(2));
            bairro = TextoDe(q.value(3));
            cidade = TextoDe(q.value(4));
            uf = TextoDe(q.value(5));
            cep = TextoDe(q.value(6));
            fone = TextoDe(q.value(7));
            cnpj = TextoDe(q.value(8));
            ie = TextoDe(q.value(9));
        }
        linhas_.push_back(nomeLoja(nome));
        const std::string fantasia = nome;  // the store's name stands for the trade name as well
        if (!fantasia.empty()) linhas_.push_back(nomeLoja(fantasia));
        const std::string complemento;
        const std::string linhaEndereco = Aparar(endereco) + ", " + numero + "  " + complemento + "  " + bairro + " " +
                                          cidade + "/" + uf + "  " + "Cep:" + fiscal::FormatarCEP(cep) + "  " +
                                          "Tel:" + fiscal::FormatarFone(fone);
        // The address is wrapped to the condensed width, so this single entry can cover several
        // printed lines.
        linhas_.push_back("<c>" + fiscal::QuebrarLinhas(linhaEndereco, w_));
        const std::string textoCnpj = "CNPJ: " + fiscal::FormatarCNPJ(cnpj);
        // With no state registration the CNPJ stands alone; otherwise both share one justified
        // line. The state is passed along because the format of the IE depends on it.
        if (Aparar(ie).empty())
            linhas_.push_back("</ae><c><n>" + textoCnpj + "</n>");
        else
            linhas_.push_back("</ae><c><n>" + justifica(textoCnpj + "|IE: " + fiscal::FormatarIE(ie, uf)) + "</n>");
        linhas_.push_back("</ae><c></linha_simples>");
        linhas_.push_back("</ce><c><n>CUPOM NÃO FISCAL");
        linhas_.push_back("</ce><c><n>Pedido: " + idVenda_ + "</n>");
        linhas_.push_back("</ae><c></linha_simples>");
        linhas_.push_back(justifica("#|CODIGO|DESCRIÇÃO|QTD|UN|VL UN R$|VL TOTAL R$"));
        linhas_.push_back("</ae><c></linha_simples>");
    }

    void ImprimeItensPedido() {
        QSqlQuery q =
            c_.Consultar(QStringLiteral("select i.id_vendaitem, i.id_produto, i.qt_venda, i.vlr_venda, i.vlr_desconto, "
                                        "p.id_unidade, p.ds_produto from vendaitem i "
                                        "inner join produto p on p.id_produto = i.id_produto "
                                        "where i.id_venda = ? order by i.id_vendaitem"),
                         {QString::fromStdString(idVenda_)});
        while (q.next()) {
            // The item line shows the gross amount, and a discount gets a line of its own with the
            // net value. 2 x 10,00 with 1,50 off prints 20,00, then "-1,50" and 18,50, and adds
            // 20,00 to bruto_ and 1,50 to descontos_.
            const platform::Currency qtd = decimal(q.value(2));
            const platform::Currency unitario = decimal(q.value(3));
            const platform::Currency desconto = decimal(q.value(4)).rounded(2);
            const platform::Currency total = ValorBruto(qtd, unitario);
            // Quantities keep the three decimals they are rung up and stored with.
            linhas_.push_back("</ae><c>" + printing::LinhaItemUmaLinha(
                                               InteiroParaTextoZeros(q.value(0).toLongLong(), 3), TextoDe(q.value(1)),
                                               Aparar(TextoDe(q.value(6))),
                                               FormatarNumeroBR(qtd.toDouble(), "###,###,##0.000"),
                                               Aparar(TextoDe(q.value(5))), dinheiro(unitario, "###,###,##0.00"),
                                               dinheiro(total, "###,###,##0.00"), w_));
            if (desconto > platform::Currency())
                linhas_.push_back("</ae><c>" +
                                  justifica("desconto " + fiscal::PreencherEsquerda(dinheiro(desconto, "-0.00"), 15) +
                                            "|" + dinheiro(total - desconto, "0.00")));
            bruto_ += total;
            descontos_ += desconto;
            // Counts item rows, not units: one row with a quantity of 5 adds 1.
            ++itens_;
        }
        linhas_.push_back("</ae><c></linha_simples>");
    }

    void ImprimeTotaisPedido() {
        linhas_.push_back("<c>" + justifica("QTD. TOTAL DE ITENS|" + InteiroParaTextoZeros(itens_, 3)));
        // With no discount the subtotal would repeat the total, so both lines are left out.
        if (descontos_ > platform::Currency()) {
            linhas_.push_back("<c>" + justifica("Subtotal|" + dinheiro(bruto_)));
            linhas_.push_back("<c>" + justifica("Descontos|" + dinheiro(descontos_, "-#,###,##0.00")));
        }
        // Derived from the printed items rather than read from venda: 50,00 gross less 5,00 in
        // discounts prints 45,00.
        linhas_.push_back("<c>" + justifica("VALOR TOTAL R$|" + dinheiro(bruto_ - descontos_)));
    }

    void ImprimePagamentosPedido() {
        linhas_.push_back("<c>" + justifica("FORMA DE PAGAMENTO | Valor Pago"));
        QSqlQuery q =
            c_.Consultar(QStringLiteral("select id_processo1, id_processo2, id_processo3, id_processo4, id_processo5, "
                                        "vlr_processo1, vlr_processo2, vlr_processo3, vlr_processo4, vlr_processo5, "
                                        "vlr_troco, dt_emissao, hr_insert, id_clifor from venda where id_venda = ?"),
                         {QString::fromStdString(idVenda_)});
        // Without the venda row the section is closed with its rule and data_, hora_ and cliente_
        // stay empty; the convenio block is then skipped and the footer has no date or time.
        if (!q.next()) {
            linhas_.push_back("</ae><c></linha_simples>");
            return;
        }
        // The query returns the five process ids first and the five amounts after them, so pair i
        // is at columns i and 5 + i. Changing the select list breaks this. Unused pairs print
        // nothing.
        for (int i = 0; i < 5; ++i) {
            const std::string processo = TextoDe(q.value(i));
            const platform::Currency v = decimal(q.value(5 + i));
            if (!processo.empty() && v > platform::Currency())
                linhas_.push_back("<c>" + justifica(DescricaoProcesso(c_, processo) + "|" + dinheiro(v)));
        }
        const platform::Currency troco = decimal(q.value(10));
        if (troco > platform::Currency()) linhas_.push_back("<c>" + justifica("Troco R$|" + dinheiro(troco)));
        linhas_.push_back("</ae><c></linha_simples>");
        // Not printed here but kept for the footer; the client read below decides whether the
        // convenio block appears.
        data_ = q.value(11).toDate().toString(QStringLiteral("dd/MM/yyyy")).toStdString();
        hora_ = q.value(12).toTime().toString(QStringLiteral("hh:mm:ss")).toStdString();
        cliente_ = TextoDe(q.value(13));
    }

    void ImprimeConvenioPedido() {
        // Needs a positive client number; empty or non-numeric text reads as 0, so a sale without
        // a client has no such block.
        if (inteiro(cliente_) <= 0) return;
        const QVariant nome = c_.Escalar(QStringLiteral("select nm_cliente from cli_for where id_clifor = ?"),
                                         {QString::fromStdString(cliente_)});
        linhas_.push_back("</ae><c></linha_simples>");
        linhas_.push_back("</ce></fn><n>CONVENIO</n>");
        const std::string linha = "Cliente: [" + cliente_ + "] - " + Aparar(TextoDe(nome));
        // The same width rule as the store name: past n_ characters the line goes condensed.
        linhas_.push_back((app::Comprimento(linha) > n_ ? "<c>" : "") + linha);
        linhas_.push_back("</ce><c>Prezado conveniado, evite constrangimentos");
        linhas_.push_back("quite suas faturas em dia.");
        linhas_.push_back("</ae><c></linha_simples>");
    }

    void ImprimeRodapePedido() {
        linhas_.push_back("<c>" + data_ + " " + hora_ + "</fn>");
        linhas_.push_back("</ae><c></linha_simples>");
        linhas_.push_back(std::string("</ce><c>") + kSistemaDANFCe + " - " + kSiteDANFCe);
        // Moves the collected lines out, so this section has to be the last one. The closing
        // phrase is kept apart because the paper feed between the two parts is a printer call, not
        // a line of text.
        r_.antesDoAvanco = std::move(linhas_);
        r_.depoisDoAvanco.push_back("</ce><c>AGRADECEMOS A PREFERÊNCIA, VOLTE SEMPRE!");
    }

    platform::Conexao& c_;
    std::string idVenda_;
    // Line widths in characters: w_ condensed, n_ normal.
    int w_, n_;
    std::vector<std::string> linhas_;
    LinhasPedido r_;
    // Gross and discount sums, filled by the items section and read by the totals.
    platform::Currency bruto_, descontos_;
    long long itens_ = 0;
    // Set by the payments section for the two sections after it.
    std::string data_, hora_, cliente_;
};

}  // namespace

// A missing port or speed is written back with its default, so after the first call the file holds
// both keys. An empty "Porta" counts as missing and becomes COM3.
PortaPedido LePortaPedido(const std::string& arquivoIni) {
    PortaPedido p;
    p.porta = app::LeIni(arquivoIni, "Impressora", "Porta", "");
    if (p.porta.empty()) {
        p.porta = "COM3";
        app::GravaIni(arquivoIni, "Impressora", "Porta", p.porta);
    }
    if (app::LeIni(arquivoIni, "Impressora", "Velocidade", "").empty())
        app::GravaIniInteiro(arquivoIni, "Impressora", "Velocidade", p.velocidade);
    else
        p.velocidade = app::LeIniInteiro(arquivoIni, "Impressora", "Velocidade", 9600);
    return p;
}

// Works from the database and two widths without touching a printer, so the text can be produced
// and checked without a device.
LinhasPedido MontaPedido(platform::Conexao& c, const std::string& idVenda, int colunasCondensada, int colunasNormal) {
    return Pedido(c, idVenda, colunasCondensada, colunasNormal).Monta();
}

std::string DescricaoProcesso(platform::Conexao& c, const std::string& idProcesso) {
    return TextoDe(c.Escalar(QStringLiteral("select ds_processo from processo where id_processo = ?"),
                             {QString::fromStdString(idProcesso)}));
}

// One copy. Failures leave as exceptions, so reaching the end means true. primeiraVia forces the
// port to be set up again, while later copies may keep it open.
bool ImprimirPedido(platform::Conexao& c, printing::TZorvPosPrinter& impressora, const std::string& idVenda,
                    const std::string& arquivoIni, bool primeiraVia) {
    // Declared first, so it is destroyed after the other locals and on an exception too; the
    // printer work below happens within its lifetime.
    printing::ModeloTemporario texto(impressora, printing::TZorvPosPrinterModelo::ppTexto);
    const PortaPedido porta = LePortaPedido(arquivoIni);
    // The open port is kept when this is a later copy, the printer is active and the port is still
    // the configured one. In other cases an active printer is closed before port and speed are
    // set, and Ativar opens it with the new values.
    const bool mesmaAbertura = !primeiraVia && impressora.Ativo() && impressora.Porta() == porta.porta;
    if (!mesmaAbertura) {
        if (impressora.Ativo()) impressora.Desativar();
        impressora.SetPorta(porta.porta);
        impressora.Device.SetBaud(porta.velocidade);
    }
    impressora.SetIgnorarTags(false);
    impressora.ControlePorta = false;
    impressora.Ativar();
    // Built apart first: a query that fails leaves nothing in the printer's buffer.
    LinhasPedido linhas = MontaPedido(c, idVenda, impressora.ColunasFonteCondensada(), impressora.ColunasFonteNormal);
    // The feed has to fall between the two parts, so these three calls keep their order.
    impressora.Buffer.AddStrings(linhas.antesDoAvanco);
    impressora.PularLinhas(2);
    impressora.Buffer.AddStrings(linhas.depoisDoAvanco);
    impressora.Imprimir("", false, true, true, 1);
    return true;
}

void ImprimePedidoVias(platform::Conexao& c, printing::TZorvPosPrinter& impressora, const std::string& idVenda,
                       const std::string& arquivoIni, int vias) {
    // Each copy is read from the database again, printed and cut. With vias at 3 the first pass
    // sets up the port and the other two can reuse it; 0 or less prints nothing.
    for (int i = 0; i < vias; ++i) {
        ImprimirPedido(c, impressora, idVenda, arquivoIni, i == 0);
        impressora.CortarPapel(false);
    }
}

}  // namespace zorv::pos
