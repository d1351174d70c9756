/*
 * Builds the receipts as tag text, one string per entry of linhas_, and hands them to the printer
 * in one go. A print call picks the invoice, keeps its address in FpNFe (and the event's in
 * FpEvento) and runs the Gerar steps, which read those pointers and append to linhas_; the order
 * of the calls is the order on paper. enviar then copies the lines to the printer's buffer and
 * resets the pointers. The Gerar steps therefore need the pointers set first, and an exception in
 * one of them leaves the buffer untouched.
 */
#include "printing/nfedanfeescpos.h"

#include "fiscal/model/codigos/enumeracoes_eventos.h"
#include "fiscal/model/documento/nfe.h"
#include "fiscal/model/mensagens/eventonfe.h"
#include "fiscal/model/util/dfeutil.h"
#include "fiscal/model/util/utf8.h"
#include "fiscal/model/util/zorvutil_numero.h"
#include "fiscal/model/util/zorvutil_texto.h"
#include "fiscal/model/validadores/validador.h"
#include "fiscal/model/xml/textoxml.h"
#include "fiscal/services/ezorvnfeexception.h"
#include "fiscal/services/zorvnfe.h"
#include "platform/aosair.h"
#include "platform/exception.h"
#include "platform/formatos.h"
#include "printing/zorvposprinter.h"

namespace zorv::printing {

namespace {

using fiscal::Aparar;
using fiscal::InteiroComZeros;

// Counts characters, not bytes, because widths are in printer columns: "DESCRIÇÃO" is 9 characters
// but 11 bytes in UTF-8.
int comprimento(const std::string& s) { return static_cast<int>(fiscal::detail::contarCaracteres(s)); }

std::string trocar(std::string s, const std::string& de, const std::string& para) {
    return fiscal::detail::trocarTudo(std::move(s), de, para);
}

// Money by a mask with the program's separators (literal signs kept), from the amount's own digits.
std::string valor(const std::string& mascara, platform::Currency v) {
    // The separators are read at each call, so a change to the program's formats shows in the next
    // amount.
    const auto& f = platform::Formatos::Padrao();
    return platform::FormatarComMascara(v, mascara, f.DecimalSeparator, f.ThousandSeparator);
}

// Fixed comma and point, whatever the program's separators are; an empty mask counts as "0.00", so
// 1.5 gives "1,50".
std::string valorBR(const std::string& mascara, platform::Currency v) {
    return platform::FormatarComMascara(v, mascara.empty() ? "0.00" : mascara, ',', '.');
}

std::string moeda(platform::Currency v) { return valor("#,###,##0.00", v); }

// A denied protocol is no authorisation.

}  // namespace

// The line is first built with a 9-character marker in place of the description, so its length
// less 9 is what the other fields take. With "001", "789", "2", "UN", "5,00", "10,00" and 48
// columns, the marked line has 35 characters, the description gets 48 - 35 + 9 = 22 and the result
// is 26 + 22 = 48.
std::string LinhaItemUmaLinha(const std::string& num, const std::string& cod, const std::string& desc,
                              const std::string& qtd, const std::string& un, const std::string& vun,
                              const std::string& vtot, int largura) {
    const std::string linha = num + " " + cod + " " + "[DesProd] " + qtd + " " + un + " X " + vun + " " + vtot;
    // Zero is the floor for when the other fields alone already fill the width; the padding must
    // not get a negative count.
    const int espaco = std::max(0, largura - comprimento(linha) + 9);
    return trocar(linha, "[DesProd]", fiscal::PreencherDireita(desc, espaco));
}

// The one place where the printer pointer is checked; the other methods reach the printer through
// here, so a missing printer ends in this message and not in a null access.
TZorvPosPrinter& TZorvNFeDANFeESCPOS::impressora() const {
    if (!posPrinter_) throw platform::Exception("Componente PosPrinter não associado");
    return *posPrinter_;
}

void TZorvNFeDANFeESCPOS::AtivarPosPrinter() { impressora().Ativar(); }

// Width in the condensed font, so lines laid out with it have to be printed under <c>.
int TZorvNFeDANFeESCPOS::largura() const { return impressora().ColunasFonteCondensada(); }

// Each "|" in the text marks a column break, and blanks fill the width between the parts.
std::string TZorvNFeDANFeESCPOS::justificar(const std::string& texto) const {
    return fiscal::JustificarColunas(texto, largura(), "|", ' ');
}

std::string TZorvNFeDANFeESCPOS::dataHora(double v) const {
    const auto& f = platform::Formatos::Padrao();
    return platform::FormatDateTime(f.ShortDateFormat + " " + f.LongTimeFormat, v);
}

// The argument wins over the component. The reference points into the caller's or the component's
// own invoice, which must stay alive and unchanged until enviar. A given invoice needs no
// component here, but GerarMensagemFiscal still asks for one.
const fiscal::TNFe& TZorvNFeDANFeESCPOS::escolherNFe(const fiscal::TNFe* NFe) const {
    if (NFe) return *NFe;
    fiscal::TZorvNFe* componente = ZorvNFe();
    if (!componente) throw platform::Exception("Componente ZorvNFe não atribuído");
    // Checked before Items(0), so an empty list is reported as a missing XML.
    if (componente->NotasFiscais().Count() == 0)
        throw platform::Exception("XML da NFe não informado, obrigatório para o modelo ESCPOS");
    return componente->NotasFiscais().Items(0).NFe;
}

void TZorvNFeDANFeESCPOS::ImprimirDANFE(const fiscal::TNFe* NFe) {
    // Activated before the invoice is chosen, so a missing printer is reported ahead of a missing
    // invoice.
    AtivarPosPrinter();
    MontarEnviarDANFE(NFe, false);
}

void TZorvNFeDANFeESCPOS::ImprimirDANFEResumido(const fiscal::TNFe* NFe) {
    AtivarPosPrinter();
    // Saved because the caller may already have turned the items off; putting back a plain true
    // would change that option.
    const bool itens = ImprimirItens;
    ImprimirItens = false;
    // Restores the option on a normal return and also when the print throws.
    platform::AoSair restaura([this, itens] { ImprimirItens = itens; });
    MontarEnviarDANFE(NFe, true);
}

void TZorvNFeDANFeESCPOS::MontarEnviarDANFE(const fiscal::TNFe* NFe, bool Resumido) {
    FpNFe = &escolherNFe(NFe);
    const auto& prot = FpNFe->procNFe;
    // Tested before any line is made, so a denied invoice puts nothing on paper.
    if (fiscal::TZorvNFe::CstatDenegada(prot.cStat))
        throw fiscal::EZorvNFeException("NFC-e denegada (" + std::to_string(prot.cStat) + " - " + prot.xMotivo +
                                        "): o DANFCe não é impresso como autorizado.");
    // Drops lines left by an earlier print that threw between its first Gerar step and enviar;
    // without this they would head the new receipt.
    linhas_.clear();
    GerarCabecalho();
    GerarTitulo();
    GerarItens();
    GerarTotais(Resumido);
    GerarPagamentos();
    GerarTotTrib();
    GerarObsContribuinte();
    GerarMensagemFiscal();
    GerarConsumidor();
    GerarRodape();
    enviar(NumCopias);
}

// Needs the component even when the invoice is given, because the event comes from its EventoNFe.
// The printer is activated after both checks, so a missing event is reported without touching it.
void TZorvNFeDANFeESCPOS::ImprimirEvento(const fiscal::TNFe* NFe) {
    FpNFe = &escolherNFe(NFe);
    fiscal::TZorvNFe* componente = ZorvNFe();
    if (!componente || componente->EventoNFe().Evento.Count() == 0)
        throw platform::Exception("Arquivo de Evento não informado!");
    FpEvento = &componente->EventoNFe();
    AtivarPosPrinter();
    linhas_.clear();
    GerarCabecalho();
    GerarDadosEvento();
    GerarConsumidor();
    GerarObservacoesEvento();
    GerarRodape();
    // One copy whatever NumCopias says.
    enviar(1);
}

void TZorvNFeDANFeESCPOS::enviar(int copias) {
    // Only a complete receipt reaches the buffer; the printer empties it even when sending fails.
    TZorvPosPrinter& p = impressora();
    p.Buffer.AddStrings(linhas_);
    linhas_.clear();
    // Reset before Imprimir, so no pointer to the caller's invoice is left behind even when
    // sending throws.
    FpNFe = nullptr;
    FpEvento = nullptr;
    p.Imprimir("", false, true, true, copias);
}

void TZorvNFeDANFeESCPOS::GerarCabecalho() {
    const TZorvPosPrinter& p = impressora();
    const auto& emit = FpNFe->Emit;
    const auto& end = emit.EnderEmit;
    // Picks the font by the trimmed name: up to ColunasFonteNormal characters it prints in the
    // normal font, beyond that in the condensed one.
    auto nome = [&](const std::string& texto) {
        const bool cabe = comprimento(Aparar(texto)) <= p.ColunasFonteNormal;
        linhas_.push_back((cabe ? "</fn></ce><n>" : "</ce><c><n>") + texto + "</n>");
    };
    linhas_.push_back("</zera></ce></logo>");
    nome(emit.xNome);
    if (!Aparar(emit.xFant).empty()) nome(emit.xFant);

    const std::string endereco = Aparar(end.xLgr) + ", " + Aparar(end.nro) + "  " + Aparar(end.xCpl) + "  " +
                                 Aparar(end.xBairro) + " " + Aparar(end.xMun) + "/" + Aparar(end.UF) + "  " +
                                 "Cep:" + fiscal::FormatarCEPInteiro(end.CEP) + "  " +
                                 "Tel:" + fiscal::FormatarFone(Aparar(end.fone));
    // The wrapped address stays a single entry of linhas_, with plain "\n" breaks inside it.
    linhas_.push_back("<c>" + trocar(fiscal::QuebrarLinhas(endereco, largura(), ' '), "\r\n", "\n"));

    std::string cnpj = "CNPJ: " + fiscal::FormatarCNPJ(emit.CNPJCPF);
    // With a state registration both numbers share one justified line; the state goes along
    // because the registration's format differs from state to state.
    if (!Aparar(emit.IE).empty()) cnpj = justificar(cnpj + "|" + "IE: " + fiscal::FormatarIE(emit.IE, end.UF));
    linhas_.push_back("</ae><c><n>" + cnpj + "</n>");
    if (!Aparar(emit.IM).empty()) linhas_.push_back("</ae><c><n>IM: " + emit.IM + "</n>");
    linhas_.push_back("</fn></linha_simples>");
}

// The <n> opened in the first line is closed in the third, so the three lines must stay together
// and in this order.
void TZorvNFeDANFeESCPOS::GerarTitulo() {
    linhas_.push_back("</ce><c><n>DANFE NFC-e - Documento Auxiliar");
    linhas_.push_back("da Nota Fiscal Eletrônica para Consumidor Final");
    linhas_.push_back("Não permite aproveitamento de crédito de ICMS</n>");
}

void TZorvNFeDANFeESCPOS::GerarItens() {
    // Leaves before the column headings, so a summary has neither headings nor items;
    // ImprimirDANFEResumido relies on this.
    if (!ImprimirItens) return;
    const int w = largura();
    linhas_.push_back("</ae><c></linha_simples>");
    linhas_.push_back(justificar("#|CODIGO|DESCRIÇÃO|QTD|UN|VL UN R$|VL TOTAL R$"));
    linhas_.push_back("</linha_simples>");
    for (int i = 0; i < FpNFe->Det.Count(); ++i) {
        const auto& det = FpNFe->Det.Items(i);
        const auto& prod = det.Prod;
        // Padded to three digits, so item 7 prints as "007".
        const std::string num = InteiroComZeros(prod.nItem, 3);
        const std::string cod = ManterCodigo(prod.cEAN, prod.cProd);
        const std::string desc = Aparar(prod.xProd);
        const std::string un = Aparar(prod.uCom);
        const std::string vtot = valorBR("###,###,##0.00", prod.vProd);
        const std::string vun = FormatarValorUnitario(prod.vUnCom);
        // With false a whole quantity prints without decimals, 2 as "2".
        const std::string qtd = FormatarQuantidade(prod.qCom.toDouble(), false);
        if (ImprimeEmUmaLinha) {
            linhas_.push_back("</ae><c>" + LinhaItemUmaLinha(num, cod, desc, qtd, un, vun, vtot, w));
        } else {
            // A long description wraps at blanks within the width.
            const std::string primeira = num + " " + cod + " " + desc;
            linhas_.push_back("</ae><c>" + trocar(fiscal::QuebrarLinhas(primeira, w, ' '), "\r\n", "\n"));
            // The second line holds quantity (15), unit (6), " X " and unit price (13), 38 columns
            // with the blank between the first two, and the item total goes in the other column.
            linhas_.push_back("</ae><c>" +
                              justificar(fiscal::PreencherDireita(qtd, 15) + " " + fiscal::PreencherDireita(un, 6) +
                                         " X " + fiscal::PreencherDireita(vun, 13) + "|" + vtot));
        }
        if (ImprimeDescAcrescItem) {
            // Net value worked out from quantity and price, not from vProd: 2 x 10,00 with 1,00
            // added and 3,00 off gives 18,00.
            const platform::Currency liquido = prod.qCom * prod.vUnCom + prod.vOutro - prod.vDesc;
            const std::string vliq = valorBR("0.00", liquido);
            // The net value prints once, on the last adjustment line. In the example above the
            // discount line shows just "-3,00", and the addition line shows "+1,00" and "18,00";
            // without an addition the discount line carries the net.
            if (prod.vDesc > platform::Currency(0)) {
                std::string texto = "desconto " + fiscal::PreencherEsquerda(valorBR("-0.00", prod.vDesc), 15);
                if (!(prod.vOutro > platform::Currency(0))) texto += "|" + vliq;
                linhas_.push_back("</ae><c></ae><c>" + justificar(texto));
            }
            if (prod.vOutro > platform::Currency(0))
                linhas_.push_back("</ae><c></ae><c>" +
                                  justificar("acréscimo " +
                                             fiscal::PreencherEsquerda(valorBR("+0.00", prod.vOutro), 15) + "|" +
                                             vliq));
        }
        // In the item's additional text ";" stands for a line break.
        if (!det.infAdProd.empty()) linhas_.push_back("<c>" + trocar(det.infAdProd, ";", "\r\n"));
    }
}

void TZorvNFeDANFeESCPOS::GerarTotais(bool Resumido) {
    const auto& tot = FpNFe->Total.ICMSTot;
    linhas_.push_back("</linha_simples>");
    linhas_.push_back("<c>" + justificar("QTD. TOTAL DE ITENS|" + InteiroComZeros(FpNFe->Det.Count(), 3)));
    if (!Resumido) {
        // The subtotal appears when a discount or addition makes it differ from the total, and
        // joins products and services. Products of 100,00 with 10,00 off print "100,00", then
        // "-10,00", the sign coming from the mask.
        if (tot.vDesc > platform::Currency(0) || tot.vOutro > platform::Currency(0))
            linhas_.push_back("<c>" + justificar("Subtotal|" + moeda(tot.vProd + FpNFe->Total.ISSQNtot.vServ)));
        if (tot.vDesc > platform::Currency(0))
            linhas_.push_back("<c>" + justificar("Descontos|" + valor("-#,###,##0.00", tot.vDesc)));
        if (tot.vOutro > platform::Currency(0))
            linhas_.push_back("<c>" + justificar("Acréscimos|" + valor("+#,###,##0.00", tot.vOutro)));
    }
    // The enlarged text under <e> is laid out in half the condensed columns, 24 of 48, because
    // each character is taken as two columns wide.
    linhas_.push_back("</ae><e>" +
                      fiscal::JustificarColunas("VALOR TOTAL R$|" + moeda(tot.vNF), largura() / 2, "|", ' ') + "</e>");
}

void TZorvNFeDANFeESCPOS::GerarPagamentos() {
    linhas_.push_back("<c>" + justificar("FORMA DE PAGAMENTO | Valor Pago"));
    for (int i = 0; i < FpNFe->pag.Count(); ++i) {
        const auto& pag = FpNFe->pag.Items(i);
        linhas_.push_back("<c>" + justificar(fiscal::FormaPagamentoToDescricao(pag.tPag) + "|" + moeda(pag.vPag)));
    }
    // Change comes from the vTroco option, not from the invoice, and prints just when positive.
    if (vTroco > platform::Currency(0)) linhas_.push_back("<c>" + justificar("Troco R$|" + moeda(vTroco)));
    linhas_.push_back("</linha_simples>");
}

void TZorvNFeDANFeESCPOS::GerarTotTrib() {
    const platform::Currency zero;
    // Two exclusive modes. With TributosSeparadamente the three amounts come from the options and
    // one positive value is enough to print all three lines; if they are all zero nothing prints,
    // without falling back to the invoice's vTotTrib. Otherwise vTotTrib is shown when positive.
    if (TributosSeparadamente && (vTribFed > zero || vTribEst > zero || vTribMun > zero)) {
        linhas_.push_back("<c>Informação dos Tributos Totais (Lei Federal 12.741/2012)");
        linhas_.push_back("<c>" + justificar("Tributos Federais   R$ :|" + moeda(vTribFed)));
        linhas_.push_back("<c>" + justificar("Tributos Estaduais  R$ :|" + moeda(vTribEst)));
        linhas_.push_back("<c>" + justificar("Tributos Municipais R$ :|" + moeda(vTribMun)));
        // The key prints next to the source, so a filled ChaveTributos without FonteTributos is
        // left out.
        if (!Aparar(FonteTributos).empty())
            linhas_.push_back("<c>" + justificar("Fonte : " + FonteTributos + "|" + ChaveTributos));
        linhas_.push_back("</linha_simples>");
    } else if (!TributosSeparadamente && FpNFe->Total.ICMSTot.vTotTrib > zero) {
        linhas_.push_back(
            "<c>" + justificar("Informação dos Tributos Totais Incidentes|" + moeda(FpNFe->Total.ICMSTot.vTotTrib)));
        linhas_.push_back("<c>(Lei Federal 12.741/2012)");
        linhas_.push_back("</linha_simples>");
    }
}

void TZorvNFeDANFeESCPOS::GerarObsContribuinte() {
    const std::string& infCpl = FpNFe->InfAdic.infCpl;
    // Text made of blanks counts as empty, which also saves the closing rule.
    if (Aparar(infCpl).empty()) return;
    linhas_.push_back("<c>" + trocar(infCpl, ";", "\r\n"));
    linhas_.push_back("</linha_simples>");
}

void TZorvNFeDANFeESCPOS::GerarMensagemFiscal() {
    const auto& ide = FpNFe->Ide;
    // Both warnings can print, one for the environment and one for the emission type.
    if (ide.tpAmb == fiscal::taHomologacao)
        linhas_.push_back("</ce><c><n>EMITIDA EM AMBIENTE DE HOMOLOGAÇÃO - SEM VALOR FISCAL");
    if (ide.tpEmis != fiscal::teNormal) linhas_.push_back("</ce></fn><n>EMITIDA EM CONTINGÊNCIA");
    // Starts with </n> because the warnings above leave <n> open. Numbers are zero-padded: 123 in
    // series 1 prints as "000000123" and "001".
    linhas_.push_back("</n></ce><c>Número " + InteiroComZeros(ide.nNF, 9) + " Série " + InteiroComZeros(ide.serie, 3) +
                      " Emissão " + dataHora(ide.dEmi));
    linhas_.push_back(std::string("</fn></ce>") + (ViaConsumidor ? "Via Consumidor" : "Via Estabelecimento"));
    linhas_.push_back("<c>Consulte pela Chave de Acesso em:");
    fiscal::TZorvNFe* componente = ZorvNFe();
    // The consultation address comes from the component, so a print stops here without one, even
    // with an invoice given.
    if (!componente) throw platform::Exception("Componente ZorvNFe não atribuído");
    linhas_.push_back(componente->GetURLConsultaNFCe(ide.cUF, ide.tpAmb));
    linhas_.push_back("</fn>CHAVE DE ACESSO");
    // The ID carries the prefix "NFe" before the 44 digits of the key; just the digits are grouped
    // for printing.
    linhas_.push_back("<c>" + fiscal::FormatarChaveAcesso(fiscal::SomenteNumeros(FpNFe->infNFe.ID)) + "</fn>");
    linhas_.push_back("</linha_simples>");
}

void TZorvNFeDANFeESCPOS::GerarConsumidor() {
    const auto& dest = FpNFe->Dest;
    linhas_.push_back("</ce></fn><n>CONSUMIDOR</n>");
    // An unidentified consumer ends the block here, so a name or address without a document is not
    // printed.
    if (dest.idEstrangeiro.empty() && dest.CNPJCPF.empty()) {
        linhas_.push_back("CONSUMIDOR NÃO IDENTIFICADO");
        return;
    }
    // A foreign ID wins over the CNPJ/CPF. Between those two the length decides: 11 digits are a
    // CPF, the 14 of a CNPJ go the other way.
    if (!dest.idEstrangeiro.empty())
        linhas_.push_back("ID Estrangeiro: " + dest.idEstrangeiro);
    else if (comprimento(Aparar(dest.CNPJCPF)) > 11)
        linhas_.push_back("CNPJ: " + fiscal::FormatarCNPJ(dest.CNPJCPF));
    else
        linhas_.push_back("CPF: " + fiscal::FormatarCPF(dest.CNPJCPF));
    const std::string nome = Aparar(dest.xNome);
    if (!nome.empty()) linhas_.push_back((comprimento(nome) > impressora().ColunasFonteNormal ? "<c>" : "") + nome);
    const auto& e = dest.EnderDest;
    const std::string lgr = Aparar(e.xLgr);
    // The number is used just with a street. The outer trim turns an address with no parts, which
    // is nothing but blanks, into an empty string, so no line prints.
    const std::string endereco =
        Aparar(lgr + " " + (lgr.empty() ? std::string() : Aparar(e.nro)) + " " + Aparar(e.xCpl) + " " +
               Aparar(e.xBairro) + " " + Aparar(e.xMun) + " " + Aparar(e.UF));
    if (!endereco.empty()) linhas_.push_back("<c>" + endereco);
}

void TZorvNFeDANFeESCPOS::GerarRodape() {
    const TZorvPosPrinter& p = impressora();
    const auto& ide = FpNFe->Ide;
    linhas_.push_back("</fn></linha_simples>");
    linhas_.push_back("</ce>Consulta via leitor de QR Code");
    std::string qr = FpNFe->infNFeSupl.qrCode;
    // The code stored in the invoice is preferred; the component builds one, from the key,
    // consumer, totals and digest, when it is blank.
    if (Aparar(qr).empty()) {
        fiscal::TZorvNFe* componente = ZorvNFe();
        if (!componente) throw platform::Exception("Componente ZorvNFe não atribuído");
        const auto& dest = FpNFe->Dest;
        qr = componente->GetURLQRCode(
            ide.cUF, ide.tpAmb, FpNFe->infNFe.ID, dest.idEstrangeiro.empty() ? dest.CNPJCPF : dest.idEstrangeiro,
            ide.dEmi, FpNFe->Total.ICMSTot.vNF, FpNFe->Total.ICMSTot.vICMS, FpNFe->signature.DigestValue);
    }
    // Always level 0; the printer's own level is put back after the code.
    linhas_.push_back("<qrcode_error>0</qrcode_error><qrcode>" + qr + "</qrcode><qrcode_error>" +
                      std::to_string(p.ConfigQRCode.ErrorLevel()) + "</qrcode_error>");
    // An offline emission is printed before it is authorised, so it has no protocol to show.
    if (ide.tpEmis != fiscal::teOffLine) {
        const auto& prot = FpNFe->procNFe;
        linhas_.push_back("<c>Protocolo de Autorização");
        // A receipt time of 0 means none and is left out instead of being printed as a date.
        linhas_.push_back("<c>" + Aparar(prot.nProt) + " " + (prot.dhRecbto != 0 ? dataHora(prot.dhRecbto) : "") +
                          "</fn>");
    }
    linhas_.push_back("</linha_simples>");
    if (!Sistema.empty()) linhas_.push_back("</ce><c>" + Sistema);
    if (!Site.empty()) linhas_.push_back("</ce><c>" + Site);
    linhas_.push_back(p.CortaPapel ? "</corte_total>" : "</pular_linhas>");
}

void TZorvNFeDANFeESCPOS::GerarDadosEvento() {
    const auto& ide = FpNFe->Ide;
    // Reads the first event without a check; ImprimirEvento has already refused an empty list.
    const auto& item = FpEvento->Evento.Items(0);
    const auto& ev = item.InfEvento;
    const auto& ret = item.RetInfEvento;
    linhas_.push_back("</fn></ce><n>Nota Fiscal para Consumidor Final</n>");
    linhas_.push_back("Número: " + InteiroComZeros(ide.nNF, 9) + " Série: " + InteiroComZeros(ide.serie, 3));
    linhas_.push_back("Emissão: " + dataHora(ide.dEmi) + "</n>");
    linhas_.push_back(" ");
    linhas_.push_back("<c>CHAVE ACESSO");
    linhas_.push_back(fiscal::FormatarChaveAcesso(fiscal::SomenteNumeros(FpNFe->infNFe.ID)));
    linhas_.push_back("</linha_simples>");
    linhas_.push_back("</fn><n>EVENTO</n>");
    // Environment, status, protocol and registration time come from the reply, the rest from the
    // event sent. An environment other than production is labelled as having no fiscal value.
    const std::pair<const char*, std::string> campos[] = {
        {"Evento:", ev.CodigoEvento()},
        {"Descrição:", ev.DescricaoEvento()},
        {"Orgão:", std::to_string(ev.GetcOrgao())},
        {"Ambiente:", ret.tpAmb == fiscal::taProducao ? "PRODUCAO" : "HOMOLOGAÇÃO - SEM VALOR FISCAL"},
        {"Emissão:", dataHora(ev.dhEvento)},
        {"Sequencia:", std::to_string(ev.nSeqEvento)},
        {"Versão:", ev.VersaoEvento()},
        {"Status:", ret.xMotivo},
        {"Protocolo:", ret.nProt},
        {"Registro:", dataHora(ret.dhRegEvento)},
    };
    bool primeira = true;
    for (const auto& [rotulo, conteudo] : campos) {
        // The first row alone carries the font and alignment tags, which stay in force for the
        // others. Labels are padded to 11 because the longest, such as "Protocolo:", has 10
        // characters.
        linhas_.push_back((primeira ? "</fn></ae>" : "") + fiscal::PreencherDireita(rotulo, 11) + conteudo);
        primeira = false;
    }
    linhas_.push_back("</linha_simples>");
}

// A justification wins over a correction, and an event with neither adds nothing, not even a rule.
void TZorvNFeDANFeESCPOS::GerarObservacoesEvento() {
    const auto& det = FpEvento->Evento.Items(0).InfEvento.detEvento;
    if (!det.xJust.empty()) {
        linhas_.push_back("</linha_simples>");
        linhas_.push_back("</fn></ce><n>JUSTIFICATIVA</n>");
        linhas_.push_back("</fn></ae>" + det.xJust);
    } else if (!det.xCorrecao.empty()) {
        linhas_.push_back("</linha_simples>");
        linhas_.push_back("</fn></ce><n>CORREÇÃO</n>");
        linhas_.push_back("</fn></ae>" + det.xCorrecao);
    }
}

}  // namespace zorv::printing
