/*
 * Builds an NFC-e in memory from a stored sale, reading the database and writing only to the
 * invoice model. MontaNFCe takes the number and the time, adds an empty invoice to the component
 * and has PreencheNFCe fill it. PreencheNFCe reads the sale row once and hands that same
 * positioned query to the recipient and payment steps, while issuer, items and series come from
 * queries of their own. Totals are summed while the items are written, so they cannot differ from
 * them. A failure at any step is an exception, and MontaNFCe then empties the collection.
 */
#include "pos/montanfce.h"

#include <QSqlQuery>
#include <QString>
#include <QVariant>
#include <charconv>

#include "app/mensagens.h"
#include "fiscal/model/codigos/enumeracoes.h"
#include "fiscal/model/codigos/enumeracoes_eventos.h"
#include "fiscal/model/documento/nfe.h"
#include "fiscal/services/zorvnfe.h"
#include "platform/aosair.h"
#include "platform/db/conexao.h"
#include "platform/texto.h"
#include "platform/ui/conversao.h"
#include "pos/configuranfce.h"
#include "pos/textosql.h"
#include "pos/vendacupom.h"
#include "printing/nfedanfeclass.h"

namespace zorv::pos {

namespace {

using namespace zorv::fiscal;

using platform::ui::q;

platform::Currency decimal(const QVariant& v) { return platform::DecimalDe(v); }

// An integer column; NULL is 0, any other non-integer the conversion error.
int inteiro(const QVariant& v) { return v.isNull() ? 0 : InteiroNFCe(TextoDe(v)); }

// Besides the issuer block this sets two fields of Ide, cUF and cMunFG, because both derive from
// the store's address. The state code comes from the same abbreviation that goes into
// EnderEmit.UF, and one city code serves both cMunFG and the address.
void preencheEmitente(platform::Conexao& c, TNFe& nfe, const LojaNFCe& loja) {
    QSqlQuery r = c.Consultar(QStringLiteral("SELECT ds_uf, id_cidade, no_cnpj, no_ie, ds_almoxarifado, no_fone, "
                                             "no_cep, ds_endereco, no_numero, ds_bairro, ds_cidade "
                                             "FROM empresaalmoxarifado WHERE id_empresa = ? AND id_almoxarifado = ?"),
                              {q(loja.idEmpresa), q(loja.idAlmoxarifado)});
    if (!r.next())
        throw platform::Exception("Emitente não encontrado: empresa " + loja.idEmpresa + ", almoxarifado " +
                                  loja.idAlmoxarifado + ".");
    const std::string uf = TextoDe(r.value(0));
    // The strict conversion is used directly, so a NULL or empty city of the issuer throws. The
    // recipient's city goes through inteiro instead, where NULL becomes 0.
    const int cidade = InteiroNFCe(TextoDe(r.value(1)));
    nfe.Ide.cUF = UFParaCodigoIBGE(uf);
    nfe.Ide.cMunFG = cidade;

    auto& e = nfe.Emit;
    e.CNPJCPF = app::SoNumeros(TextoDe(r.value(2)));
    e.IE = app::SoNumeros(TextoDe(r.value(3)));
    e.xNome = TextoDe(r.value(4));
    e.xFant = e.xNome;
    e.IEST.clear();
    e.CRT = crtSimplesNacional;
    auto& end = e.EnderEmit;
    end.fone = TextoDe(r.value(5));
    // The issuer's CEP has to be stored as bare digits: "01001000" gives 1001000, while
    // "01001-000" stops at the hyphen and throws EConvertError.
    end.CEP = InteiroNFCe(TextoDe(r.value(6)));
    end.xLgr = TextoDe(r.value(7));
    end.nro = TextoDe(r.value(8));
    end.xBairro = TextoDe(r.value(9));
    end.xCpl.clear();
    end.cMun = cidade;
    end.xMun = TextoDe(r.value(10));
    end.UF = uf;
    end.cPais = CodigoPaisBrasil;
    end.xPais = NomePaisBrasil;
}

// The recipient, only when the consumer's CPF/CNPJ was given.
void preencheDestinatario(const QSqlQuery& v, TNFe& nfe) {
    // The query must already stand on the sale's row. Without a document number nfe.Dest is left
    // untouched, so the invoice names no recipient even when the sale holds a customer name.
    const std::string documento = app::SoNumeros(TextoDe(v.value("cgc_cpf")));
    if (documento.empty()) return;
    auto& d = nfe.Dest;
    d.indIEDest = inNaoContribuinte;
    d.CNPJCPF = documento;
    d.ISUF.clear();
    d.xNome = TextoDe(v.value("nm_cliente"));
    auto& end = d.EnderDest;
    end.fone.clear();
    const std::string cep = app::SoNumeros(TextoDe(v.value("no_cep")));
    // The result of from_chars is not checked, because it leaves the value alone on failure: an
    // empty or overflowing CEP stays 0 and does not stop the sale, unlike the issuer's.
    int valorCep = 0;
    std::from_chars(cep.data(), cep.data() + cep.size(), valorCep);
    end.CEP = valorCep;
    end.xLgr = TextoDe(v.value("ds_rua"));
    end.nro = TextoDe(v.value("no_predial"));
    end.xCpl = TextoDe(v.value("ds_complemento"));
    end.xBairro = TextoDe(v.value("ds_bairro"));
    end.cMun = inteiro(v.value("id_cidade"));
    end.xMun = TextoDe(v.value("ds_cidade"));
    end.UF = TextoDe(v.value("ds_uf"));
    end.cPais = CodigoPaisBrasil;
    end.xPais = NomePaisBrasil;
}

// Only adds to nfe.Det and numbers from 1, so the invoice has to arrive without items. The order
// by id_vendaitem makes nItem the same on every run for the same rows.
void preencheItens(platform::Conexao& c, TNFe& nfe, const std::string& idVenda) {
    QSqlQuery r = c.Consultar(QStringLiteral("SELECT vi.id_produto, p.ds_produto, vi.ds_ncm, vi.no_cfop, p.id_unidade, "
                                             "vi.qt_venda, vi.vlr_venda, vi.vlr_desconto, vi.per_icms "
                                             "FROM vendaitem vi INNER JOIN produto p ON p.id_produto = vi.id_produto "
                                             "WHERE vi.id_venda = ? ORDER BY vi.id_vendaitem"),
                              {q(idVenda)});
    platform::Currency somaProdutos, somaDescontos;
    int n = 0;
    while (r.next()) {
        auto& det = nfe.Det.Add();
        auto& p = det.Prod;
        p.nItem = ++n;
        p.cProd = app::CompletaEsquerda(TextoDe(r.value(0)), "0", 13);
        p.cEAN.clear();
        p.cEANTrib.clear();
        p.EXTIPI.clear();
        p.xProd = TextoDe(r.value(1));
        p.NCM = TextoDe(r.value(2));
        p.CFOP = TextoDe(r.value(3));
        p.uCom = TextoDe(r.value(4));
        p.uTrib = p.uCom;
        const platform::Currency qtd = decimal(r.value(5));
        const platform::Currency preco = decimal(r.value(6));
        p.qCom = qtd;
        p.qTrib = qtd;
        // Only the unit price becomes a floating-point number. The line value below is computed
        // from the Currency values, so no binary rounding reaches the totals.
        p.vUnCom = preco.toDouble();
        p.vUnTrib = p.vUnCom;
        // As the sale's total: each line rounded to cents, so the totals are the sum of the items.
        p.vProd = ValorBruto(qtd, preco);
        p.vFrete = p.vSeg = p.vOutro = platform::Currency();
        // The discount belongs to the whole line, not to one unit, so it is summed as it stands
        // and not multiplied by the quantity.
        p.vDesc = decimal(r.value(7));
        det.Imposto.vTotTrib = platform::Currency();
        auto& icms = det.Imposto.ICMS;
        icms.orig = oeNacional;
        // CSOSN 102 goes with the Simples Nacional regime set for the issuer. No ICMS is stated,
        // so bases, amounts and credits are zero and only the rate is copied from the item.
        icms.CSOSN = csosn102;
        icms.modBC = dbiValorOperacao;
        icms.pICMS = decimal(r.value(8));
        icms.pRedBC = icms.vBC = icms.vICMS = icms.pCredSN = icms.vCredICMSSN = platform::Currency();
        icms.modBCST = dbisMargemValorAgregado;
        icms.pMVAST = icms.pRedBCST = icms.vBCST = icms.pICMSST = icms.vICMSST = platform::Currency();
        somaProdutos += p.vProd;
        somaDescontos += p.vDesc;
    }
    if (n == 0) throw platform::Exception("A venda " + idVenda + " não tem itens.");

    // Assigning a fresh TICMSTot clears any earlier total before the three sums go in. Items of
    // 10.00 with 1.00 off and 5.50 with none give vProd 15.50, vDesc 1.00 and vNF 14.50.
    auto& t = nfe.Total.ICMSTot;
    t = TICMSTot();
    t.vProd = somaProdutos;
    t.vDesc = somaDescontos;
    t.vNF = somaProdutos - somaDescontos;
    nfe.Total.ISSQNtot = TISSQNtot();
}

// Pairs 1 to 5 of the sale; the change is taken off the cash pairs, in order, once.
void preenchePagamentos(platform::Conexao& c, const QSqlQuery& v, TNFe& nfe) {
    // What remains to be deducted is carried from pair to pair. With a change of 5.00 and cash
    // pairs of 3.00 and 20.00, the first falls to 0.00 and is left out, and the second pays the
    // other 2.00 and is written as 18.00.
    platform::Currency troco = decimal(v.value("vlr_troco"));
    for (int n = 1; n <= 5; ++n) {
        const QVariant processo = v.value(QStringLiteral("id_processo%1").arg(n));
        platform::Currency valor = decimal(v.value(QStringLiteral("vlr_processo%1").arg(n)));
        // A pair without a process is ignored whatever its value, and takes no part in the change.
        if (processo.isNull()) continue;
        const std::string codigo = CodigoFormaPagamento(c, TextoDe(processo));
        if (codigo == "01" && troco > platform::Currency()) {
            // The smaller of the two amounts is deducted, so neither the payment nor the remaining
            // change can go below zero.
            const platform::Currency abate = troco < valor ? troco : valor;
            valor -= abate;
            troco -= abate;
        }
        if (valor <= platform::Currency()) continue;
        auto& pag = nfe.pag.Add();
        bool ok = false;
        pag.tPag = StrToFormaPagamento(ok, codigo);
        pag.vPag = valor;
        pag.tpIntegra = tiPagNaoIntegrado;
    }
}

}  // namespace

// The whole text must be consumed for the number to count: " +12 " gives 12, while "", "12a" and a
// value beyond the int range throw.
int InteiroNFCe(const std::string& s) {
    const std::string t = platform::trimSoEspacos(s);
    const char* ini = t.data();
    const char* fim = t.data() + t.size();
    // std::from_chars does not accept a plus sign, so one is skipped by hand.
    if (ini != fim && *ini == '+') ++ini;
    int v = 0;
    const auto r = std::from_chars(ini, fim, v);
    if (ini == fim || r.ec != std::errc() || r.ptr != fim)
        throw platform::EConvertError("'" + s + "' não é um número inteiro válido");
    return v;
}

std::string CodigoFormaPagamento(platform::Conexao& c, const std::string& idProcesso) {
    return TextoDe(
        c.Escalar(QStringLiteral("SELECT id_vinculodados FROM processo WHERE id_processo = ?"), {q(idProcesso)}));
}

// An exception can leave nfe partly filled, so the caller has to discard it. The recipient and
// payment steps read v by column name, which is why the query selects every column and stays on
// its row until the end.
platform::Currency PreencheNFCe(platform::Conexao& c, TNFe& nfe, const NumeracaoNFCe& numeracao,
                                const std::string& idVenda, const LojaNFCe& loja) {
    QSqlQuery v = c.Consultar(QStringLiteral("SELECT * FROM venda WHERE id_venda = ?"), {q(idVenda)});
    if (!v.next()) throw platform::Exception("Venda " + idVenda + " não encontrada.");

    auto& ide = nfe.Ide;
    ide.cNF = numeracao.cNF;
    ide.natOp = "VENDA";
    ide.indPag = ipVista;
    ide.modelo = 65;
    // The series comes from the NFC-e settings and not from the sale; a NULL there becomes series
    // 0.
    ide.serie = inteiro(c.Escalar(QStringLiteral("SELECT id_serie FROM nfceconfigura LIMIT 1")));
    ide.nNF = numeracao.nNF;
    ide.dEmi = ide.dSaiEnt = ide.hSaiEnt = numeracao.dhEmi;
    ide.tpNF = tnSaida;
    ide.finNFe = fnNormal;
    ide.tpImp = tiNFCe;
    ide.indFinal = cfConsumidorFinal;
    ide.indPres = pcPresencial;

    preencheEmitente(c, nfe, loja);
    preencheDestinatario(v, nfe);
    preencheItens(c, nfe, idVenda);
    nfe.Transp.modFrete = mfSemFrete;
    // preenchePagamentos only appends, so payments already in the invoice are removed first or
    // they would be written twice.
    nfe.pag.Clear();
    preenchePagamentos(c, v, nfe);
    nfe.InfAdic.infCpl.clear();
    nfe.InfAdic.infAdFisco.clear();
    return decimal(v.value("vlr_troco"));
}

NotaFiscal& MontaNFCe(platform::Conexao& c, TZorvNFe& nfce, const std::string& numero, const std::string& idVenda,
                      const LojaNFCe& loja, int cNF) {
    // The number is converted before anything is added, so a text that is not an integer throws
    // with the collection still unchanged.
    const NumeracaoNFCe numeracao{InteiroNFCe(numero), cNF, platform::Now()};
    NotaFiscal& nota = nfce.NotasFiscais().Add();
    platform::Currency troco;
    {
        // If filling throws, the guard empties the whole collection, including invoices that were
        // there before, so no half-filled one can be sent. After success dispensar calls it off,
        // and the reference returned below stays valid.
        platform::AoSair descarta([&nfce] { nfce.NotasFiscais().Clear(); });
        troco = PreencheNFCe(c, nota.NFe, numeracao, idVenda, loja);
        descarta.dispensar();
    }
    // The cast gives null when no printer is linked or it is of another class; the invoice is then
    // returned without these printing details.
    if (auto* danfe = dynamic_cast<printing::TZorvNFeDANFEClass*>(nfce.DANFE())) {
        danfe->Sistema = kSistemaDANFCe;
        danfe->Site = kSiteDANFCe;
        danfe->vTroco = troco;
    }
    return nota;
}

}  // namespace zorv::pos
