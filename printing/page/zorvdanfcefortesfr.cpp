/*
 * Lays out the consumer receipt as a report of named bands and controls and fills it while it is
 * prepared. The constructor calls montar, which creates the bands with their fixed captions and
 * attaches callbacks; rlVendaBeforePrint then sets the header, logo, QR code and paper height, and
 * the band callbacks fill in each item, payment and summary. The callbacks find controls by name
 * and reach the invoice and the options through owner_. NumItem and NumPagto carry the current
 * index, and the discount and addition bands depend on the item band having set NumItem.
 */
#include "printing/page/zorvdanfcefortesfr.h"

#include <QFileInfo>
#include <cfenv>
#include <cmath>

#include "fiscal/model/codigos/enumeracoes_eventos.h"
#include "fiscal/model/documento/nfe.h"
#include "fiscal/model/util/dfeutil.h"
#include "fiscal/model/util/zorvutil_texto.h"
#include "fiscal/model/validadores/validador.h"
#include "fiscal/model/xml/textoxml.h"
#include "fiscal/services/zorvnfe.h"
#include "platform/datetime.h"
#include "platform/formatos.h"
#include "printing/page/zorvdanfcefortes.h"
#include "printing/zorvtalvicqrcode.h"

namespace zorv::printing {

namespace {

using namespace platform::report;
using fiscal::Aparar;
using fiscal::InteiroComZeros;
using platform::Currency;

// Shared width of the bands and their controls; the logo is also capped at it and centred in it.
constexpr double kLargura = 276;

QString Q(const std::string& s) { return QString::fromStdString(s); }

// Comma and point are fixed here, while DataHora follows the program's own date formats.
std::string Br(const std::string& mascara, Currency v) { return platform::FormatarComMascara(v, mascara, ',', '.'); }
std::string Moeda(Currency v) { return Br("#,###,##0.00", v); }

std::string DataHora(double v) {
    const auto& f = platform::Formatos::Padrao();
    return platform::FormatDateTime(f.ShortDateFormat + " " + f.LongTimeFormat, v);
}

// Works byte by byte, which leaves accented UTF-8 text whole because an ASCII character such as
// ';' does not occur inside a longer sequence.
std::string Trocar(std::string s, char de, char para) {
    for (char& c : s)
        if (c == de) c = para;
    return s;
}

Fonte F(int px, bool negrito = false, bool italico = false, const char* familia = "Arial") {
    Fonte f;
    f.familia = QString::fromLatin1(familia);
    f.pixels = px;
    f.negrito = negrito;
    f.italico = italico;
    return f;
}

// The name is the key by which the callbacks look the control up later, so renaming one here means
// renaming it there too. Controls made with an empty text get theirs in a callback.
Controle Rotulo(const char* nome, const QString& texto, QRectF g, Fonte f = F(9), Alinhamento a = Alinhamento::Centro,
                bool memo = false) {
    Controle c;
    c.nome = QString::fromLatin1(nome);
    c.texto = texto;
    c.geometria = g;
    c.fonte = f;
    c.alinhamento = a;
    c.memo = memo;
    return c;
}

// A line across the band, 2 wide, in a control 8 high aligned at its top.
Controle Separador(const char* nome, double y = 0) {
    Controle c;
    c.nome = QString::fromLatin1(nome);
    c.tipo = TipoControle::Linha;
    c.geometria = {0, y, kLargura, 8};
    c.caneta = 2;
    return c;
}

// Bands made with `empilhada` have their controls at y 0, so there the order of the adiciona calls
// gives the order down the page; in the others each control has its own y.
Banda NovaBanda(const char* nome, TipoBanda tipo, double altura, bool empilhada, bool fixa = false) {
    Banda b;
    b.nome = QString::fromLatin1(nome);
    b.tipo = tipo;
    b.altura = altura;
    b.largura = kLargura;
    b.empilhada = empilhada;
    b.fixa = fixa;
    return b;
}

// A caption at `x` and its value right-aligned ending at `fim`, one row at `y`.
void Linha(Banda& b, const char* rotulo, const QString& texto, const char* valor, double x, double y, double h,
           double fim, Fonte f) {
    // The two boxes overlap by 40, which the opposite alignments allow for. With x 18 and fim 261
    // the caption runs from 18 to 171 and the value from 131 to 261.
    b.adiciona(Rotulo(rotulo, texto, {x, y, fim - x - 90, h}, f, Alinhamento::Esquerda));
    b.adiciona(Rotulo(valor, {}, {fim - 130, y, 130, h}, f, Alinhamento::Direita));
}

// Turns a missing component into a message; the consultation address and a newly built QR code
// both depend on it.
fiscal::TZorvNFe& Componente(TZorvNFeDANFCeFortes& d) {
    if (!d.ZorvNFe()) throw platform::Exception("Componente ZorvNFe não atribuído");
    return *d.ZorvNFe();
}

}  // namespace

// The labels of the two registrations are left out together with their empty values, and the
// numbers print as stored, without punctuation.
std::string TZorvNFeDANFCeFortesFr::FormatarCNPJ_IE_IM(const fiscal::TEmit& emit) {
    std::string s = "CNPJ:" + emit.CNPJCPF;
    if (!emit.IE.empty()) s += " IE:" + emit.IE;
    if (!emit.IM.empty()) s += " IM:" + emit.IM;
    return s;
}

// Each part brings its own separator, so an empty one leaves no stray dash: street, number and
// district give "Rua A, 10 - Centro".
std::string TZorvNFeDANFCeFortesFr::FormatarEndereco(const fiscal::TEmit& emit) {
    const auto& e = emit.EnderEmit;
    std::string s = e.xLgr;
    if (!e.nro.empty()) s += ", " + e.nro;
    for (const std::string* p : {&e.xCpl, &e.xBairro, &e.xMun, &e.UF})
        if (!p->empty()) s += " - " + *p;
    // The postcode is a number, so 0 stands for none and leading zeros have to be restored:
    // 1234567 becomes "01234567" and prints as "01234-567".
    if (e.CEP != 0) {
        std::string cep = InteiroComZeros(e.CEP, 8);
        s += " - " + cep.substr(0, 5) + "-" + cep.substr(5);
    }
    if (!e.fone.empty()) s += " - FONE: " + e.fone;
    return s;
}

// Draws one pixel per module; the image control that shows it does the enlarging.
QImage TZorvNFeDANFCeFortesFr::PintarQRCode(const std::string& texto) {
    TTalvicQRCode qr;
    qr.SetEncoding(5);  // UTF-8 without byte-order mark, so phone cameras open the link
    qr.SetQuietZone(1);
    qr.SetData(texto);
    // Version 0 means no symbol was made. Stopping here keeps a receipt from being printed without
    // its code.
    if (qr.Resultado().versao == 0)
        throw platform::Exception("QR Code da NFC-e não gerado: o texto não cabe em nenhuma versão do símbolo");
    QImage img(qr.Columns(), qr.Rows(), QImage::Format_RGB32);
    for (int r = 0; r < qr.Rows(); ++r)
        for (int c = 0; c < qr.Columns(); ++c)
            img.setPixel(c, r, qr.IsBlack(r, c) ? qRgb(0, 0, 0) : qRgb(255, 255, 255));
    return img;
}

// Converts a height in report units to millimetres at 3.75 units each, adds 10 mm and returns at
// least 100. A height of 755 gives 201.33, rounded to 201, so 211 mm.
double TZorvNFeDANFCeFortesFr::AlturaPapel(double S) {
    int antes = std::fegetround();
    // nearbyint follows the current rounding mode, so the mode is set to nearest, with halves
    // going to the even number (2.5 to 2, 3.5 to 4). The old mode is put back afterwards because
    // it applies to the whole thread.
    std::fesetround(FE_TONEAREST);
    double r = std::nearbyint(S / 3.75);
    std::fesetround(antes);
    return std::max(100.0, r + 10);
}

// The owner must already have its invoice, since montar reads it. The margins are copied now, so
// later changes in the owner don't reach this form; the height of 400 holds until
// rlVendaBeforePrint works out the real one.
TZorvNFeDANFCeFortesFr::TZorvNFeDANFCeFortesFr(TZorvNFeDANFCeFortes& owner) : owner_(owner) {
    rlVenda.titulo = QStringLiteral("DANFCe");
    rlVenda.pagina = {74, 400, owner.MargemEsquerda, owner.MargemSuperior, owner.MargemDireita, owner.MargemInferior};
    montar();
}

// Runs once, from the constructor, and uses the invoice just for the numbers of items and
// payments. Values are left to the callbacks, which capture `this`, so the form has to stay at the
// same address while its report is in use.
void TZorvNFeDANFCeFortesFr::montar() {
    const fiscal::TNFe& nfe = *owner_.FpNFe;
    rlVenda.antesImprimir = [this](Relatorio&) { rlVendaBeforePrint(); };

    // Header.
    SubDetalhe cab;
    cab.nome = QStringLiteral("rlbsCabecalho");
    auto& cliche = cab.adiciona(NovaBanda("rlbDadosCliche", TipoBanda::Detalhe, 81, true));
    Controle logo;
    logo.nome = QStringLiteral("imgLogo");
    logo.tipo = TipoControle::Imagem;
    logo.geometria = {0, 0, kLargura, 100};
    // Hidden until rlVendaBeforePrint has loaded an image, so a receipt without a logo shows none.
    logo.visivel = false;
    cliche.adiciona(logo);
    cliche.adiciona(Rotulo("lNomeFantasia", {}, {0, 0, kLargura, 0}, F(15, true), Alinhamento::Centro, true));
    cliche.adiciona(Rotulo("lRazaoSocial", {}, {0, 0, kLargura, 0}, F(9), Alinhamento::Centro, true));
    cliche.adiciona(Rotulo("lEmitCNPJ_IE_IM", {}, {0, 0, kLargura, 0}, F(9), Alinhamento::Centro, true));
    cliche.adiciona(Rotulo("lEndereco", {}, {0, 0, kLargura, 0}, F(9), Alinhamento::Centro, true));
    cliche.adiciona(Separador("rlsLinhaCliche"));
    auto& msg = cab.adiciona(NovaBanda("rlbMsgDANFe", TipoBanda::Detalhe, 42, true));
    msg.adiciona(Rotulo("lTitulo1", QStringLiteral("DANFE NFC-e - Documento Auxiliar"), {0, 0, kLargura, 0},
                        F(11, true), Alinhamento::Centro, true));
    msg.adiciona(Rotulo("lTitulo2", QStringLiteral("da Nota Fiscal Eletrônica para Consumidor Final"),
                        {0, 0, kLargura, 0}, F(11, true), Alinhamento::Centro, true));
    msg.adiciona(Rotulo("lTitulo3", QStringLiteral("Não permite aproveitamento de crédito de ICMS"),
                        {0, 0, kLargura, 0}, F(11, true), Alinhamento::Centro, true));
    auto& legenda = cab.adiciona(NovaBanda("rlbLegenda", TipoBanda::Detalhe, 28, true));
    legenda.adiciona(Separador("rlsLegenda1"));
    legenda.adiciona(
        Rotulo("lLegenda", QStringLiteral("#|COD|DESC|QTD|UN| VL UN R$|(VLTR R$)*| VL ITEM R$"), {0, 0, kLargura, 0}));
    legenda.adiciona(Separador("rlsLegenda2"));
    // Resumido is read when the band prints, because it is set after the constructor has returned.
    legenda.antesImprimir = [this](Banda&, bool& imprimir) { imprimir = !Resumido; };
    rlVenda.adiciona(std::move(cab));

    // Items.
    SubDetalhe itens;
    itens.nome = QStringLiteral("rlsbDetItem");
    // One record per item, counted now; adding or removing items before the report is prepared
    // would put the records out of step with the invoice.
    itens.fonte = FonteVetor::Contagem(nfe.Det.Count());
    // Taken before `itens` is moved into the report. The move passes on the ownership of the
    // source, not its address, so the callback's pointer stays valid.
    FonteDados* fItens = itens.fonte.get();
    auto& det = itens.adiciona(NovaBanda("rlbDetItem", TipoBanda::Detalhe, 24, true));
    det.adiciona(
        Rotulo("mLinhaItem", {}, {0, 0, kLargura, 0}, F(9, true, false, "Courier New"), Alinhamento::Esquerda, true));
    det.antesImprimir = [this, fItens](Banda& b, bool& imprimir) {
        imprimir = !Resumido;
        // Records count from 1 and Det from 0, so the first record gives index 0. The index is set
        // before the early return because the two bands below read it as well.
        NumItem = fItens->registro() - 1;
        if (!imprimir) return;
        const auto& d = owner_.FpNFe->Det.Items(NumItem);
        const auto& p = d.Prod;
        std::string l1 =
            InteiroComZeros(p.nItem, 3) + " " + owner_.ManterCodigo(p.cEAN, p.cProd) + " " + Aparar(p.xProd);
        // The additional text follows the name after a dash, and each ';' in it starts a new line.
        if (!Aparar(d.infAdProd).empty()) l1 += "-" + Trocar(d.infAdProd, ';', '\n');
        // The second line has fixed columns: quantity 12, unit 5, " X " 3, unit price 12 and total
        // 12, 44 in all. The fixed-pitch font keeps them aligned from item to item. Passing true
        // makes whole quantities show their decimals too.
        std::string l2 = fiscal::PreencherEsquerda(owner_.FormatarQuantidade(p.qCom.toDouble(), true), 12) +
                         fiscal::Centralizar(Aparar(p.uCom), 5) + " X " +
                         fiscal::PreencherEsquerda(owner_.FormatarValorUnitario(p.vUnCom), 12) +
                         fiscal::PreencherEsquerda(Br("###,###,##0.00", p.vProd), 12);
        b.controle(QStringLiteral("mLinhaItem")).texto = Q(l1 + "\n" + l2);
    };
    auto& desc = itens.adiciona(NovaBanda("rlbDescItem", TipoBanda::Detalhe, 24, false, true));
    Linha(desc, "lTitDesconto", QStringLiteral("Desconto"), "lDesconto", 18, 0, 12, 261, F(8));
    Linha(desc, "lTitDescValLiq", QStringLiteral("Valor Líquido"), "lDescValLiq", 18, 12, 12, 261, F(8));
    // Prints for the item set by the band above it, when that has a discount, items are not
    // summarised and the option allows it.
    desc.antesImprimir = [this](Banda& b, bool& imprimir) {
        const auto& p = owner_.FpNFe->Det.Items(NumItem).Prod;
        imprimir = !Resumido && p.vDesc > Currency(0) && owner_.ImprimeDescAcrescItem;
        if (!imprimir) return;
        b.controle(QStringLiteral("lDesconto")).texto = Q(Br("-#,###,##0.00", p.vDesc));
        // The net value belongs on the last adjustment band. For 20,00 with 3,00 off it shows here
        // as 17,00; with a further 1,00 added, this band shows just "-3,00" and the addition band
        // shows 18,00.
        bool liquido = !(p.vOutro > Currency(0));
        b.controle(QStringLiteral("lTitDescValLiq")).visivel = liquido;
        b.controle(QStringLiteral("lDescValLiq")).visivel = liquido;
        b.controle(QStringLiteral("lDescValLiq")).texto = Q(Moeda(p.vProd + p.vOutro - p.vDesc));
        // Two rows of 12, or one when the net row is hidden. Both cases are assigned because the
        // same band serves the next item, which would otherwise inherit the height.
        b.altura = liquido ? 24 : 12;
    };
    auto& outro = itens.adiciona(NovaBanda("rlbOutroItem", TipoBanda::Detalhe, 24, false, true));
    Linha(outro, "lTitAcrescimo", QStringLiteral("Acréscimo"), "lAcrescimo", 18, 0, 12, 261, F(8));
    Linha(outro, "lTitOutroValLiq", QStringLiteral("Valor Líquido"), "lOutroValLiq", 18, 12, 12, 261, F(8));
    // When an item has both adjustments this band comes second, so it shows the net value
    // unconditionally.
    outro.antesImprimir = [this](Banda& b, bool& imprimir) {
        const auto& p = owner_.FpNFe->Det.Items(NumItem).Prod;
        imprimir = !Resumido && p.vOutro > Currency(0) && owner_.ImprimeDescAcrescItem;
        if (!imprimir) return;
        b.controle(QStringLiteral("lAcrescimo")).texto = Q(Br("+#,###,##0.00", p.vOutro));
        b.controle(QStringLiteral("lOutroValLiq")).texto = Q(Moeda(p.vProd + p.vOutro - p.vDesc));
    };
    auto& gap = itens.adiciona(NovaBanda("rlbGap", TipoBanda::Resumo, 2, false, true));
    gap.antesImprimir = [this](Banda&, bool& imprimir) { imprimir = !Resumido; };
    rlVenda.adiciona(std::move(itens));

    // Payments.
    SubDetalhe pags;
    pags.nome = QStringLiteral("rlsbPagamentos");
    pags.fonte = FonteVetor::Contagem(nfe.pag.Count());
    // Same arrangement as for the items: the pointer is taken before the move and outlives it.
    FonteDados* fPags = pags.fonte.get();
    auto& total = pags.adiciona(NovaBanda("rlbTotal", TipoBanda::CabecalhoColuna, 42, false));
    total.adiciona(Separador("rlsTotal"));
    Linha(total, "lTitTotalItens", QStringLiteral("QTD. TOTAL DE ITENS"), "lQtdItens", 0, 8, 11, 261, F(9, true));
    Linha(total, "lTitValorTotal", QStringLiteral("VALOR TOTAL R$"), "lValorTotal", 0, 19, 11, 261, F(9, true));
    Linha(total, "lTitFormaPagto", QStringLiteral("FORMA DE PAGAMENTO"), "lValorPago", 0, 30, 11, 261, F(9, true));
    // The value cell of this row is a column heading, not an amount, so its text is fixed here.
    total.controle(QStringLiteral("lValorPago")).texto = QStringLiteral("Valor Pago");
    total.antesImprimir = [this](Banda& b, bool&) {
        b.controle(QStringLiteral("lQtdItens")).texto = Q(InteiroComZeros(owner_.FpNFe->Det.Count(), 3));
        b.controle(QStringLiteral("lValorTotal")).texto = Q(Moeda(owner_.FpNFe->Total.ICMSTot.vNF));
    };
    auto& pag = pags.adiciona(NovaBanda("rlbPagamento", TipoBanda::Detalhe, 12, false));
    Linha(pag, "lFormaPagto", {}, "lPagamento", 0, 0, 12, 262, F(9));
    pag.antesImprimir = [this, fPags](Banda& b, bool&) {
        // Record numbers start at 1, payments at 0.
        NumPagto = fPags->registro() - 1;
        const auto& p = owner_.FpNFe->pag.Items(NumPagto);
        b.controle(QStringLiteral("lFormaPagto")).texto = Q(fiscal::FormaPagamentoToDescricao(p.tPag));
        b.controle(QStringLiteral("lPagamento")).texto = Q(Moeda(p.vPag));
    };
    auto& troco = pags.adiciona(NovaBanda("rlbTroco", TipoBanda::Resumo, 12, false));
    Linha(troco, "lTitTroco", QStringLiteral("Troco R$"), "lTroco", 0, 0, 12, 262, F(9));
    troco.antesImprimir = [this](Banda& b, bool& imprimir) {
        // The change comes from the owner's option, not from the invoice, and zero hides the band.
        imprimir = owner_.vTroco > Currency(0);
        b.controle(QStringLiteral("lTroco")).texto = Q(Moeda(owner_.vTroco));
    };
    rlVenda.adiciona(std::move(pags));

    // Summary bands.
    auto& lei = rlVenda.adiciona(NovaBanda("rlbLei12741", TipoBanda::Resumo, 28, false));
    lei.adiciona(Separador("rlsLei12741"));
    Linha(lei, "lTitLei12741", QStringLiteral("Informação dos Tributos Totais Incidentes "), "lValorTributos", 0, 8, 10,
          262, F(9));
    Linha(lei, "lTitLei12741b", QStringLiteral("(Lei Federal 12.741 /2012)"), "lFonteTributos", 0, 18, 10, 262, F(9));
    // Uses the invoice's own tax total and hides the band when it is zero. The source of the
    // figures goes in the value cell of the second row.
    lei.antesImprimir = [this](Banda& b, bool& imprimir) {
        Currency v = owner_.FpNFe->Total.ICMSTot.vTotTrib;
        imprimir = v > Currency(0);
        b.controle(QStringLiteral("lValorTributos")).texto = Q(Moeda(v));
        b.controle(QStringLiteral("lFonteTributos")).texto = Q(owner_.FonteTributos);
    };

    auto& contrib = rlVenda.adiciona(NovaBanda("rlbMensagemContribuinte", TipoBanda::Resumo, 30, true));
    contrib.adiciona(Separador("rlsMsgContribuinte"));
    contrib.adiciona(Rotulo("lTitMsgContribuinte", QStringLiteral("AREA DE MENSAGEM DE INTERESSE DO CONTRIBUINTE"),
                            {0, 0, kLargura, 0}, F(8, true)));
    contrib.adiciona(Rotulo("mMsgContribuinte", {}, {0, 0, kLargura, 0}, F(9), Alinhamento::Centro, true));
    contrib.antesImprimir = [this](Banda& b, bool& imprimir) {
        const std::string& infCpl = owner_.FpNFe->InfAdic.infCpl;
        // Tested without trimming, so a text of blanks still prints the band.
        imprimir = !infCpl.empty();
        b.controle(QStringLiteral("mMsgContribuinte")).texto = Q(Trocar(infCpl, ';', '\n'));
    };

    auto& consumidor = rlVenda.adiciona(NovaBanda("rlbConsumidor", TipoBanda::Resumo, 55, true));
    consumidor.adiciona(Separador("rlsConsumidor"));
    consumidor.adiciona(Rotulo("lTitConsumidor", QStringLiteral("CONSUMIDOR"), {0, 0, kLargura, 0}, F(9, true)));
    consumidor.adiciona(Rotulo("mCliente", {}, {0, 0, kLargura, 0}, F(9), Alinhamento::Centro, true));
    consumidor.adiciona(Rotulo("mEnderecoCliente", {}, {0, 0, kLargura, 0}, F(9), Alinhamento::Centro, true));
    consumidor.antesImprimir = [this](Banda& b, bool&) {
        const auto& dest = owner_.FpNFe->Dest;
        std::string id;
        // A foreign ID wins over the CNPJ/CPF. Without one the trimmed length decides the format:
        // 11 digits are shown as a CPF, 14 as a CNPJ.
        if (dest.idEstrangeiro.empty() && dest.CNPJCPF.empty())
            id = "CONSUMIDOR NÃO IDENTIFICADO";
        else if (!dest.idEstrangeiro.empty())
            id = "CNPJ/CPF/ID Estrangeiro -" + dest.idEstrangeiro + " " + dest.xNome;
        else
            id = "CNPJ/CPF/ID Estrangeiro -" +
                 (Aparar(dest.CNPJCPF).size() < 12 ? fiscal::FormatarCPF(dest.CNPJCPF)
                                                   : fiscal::FormatarCNPJ(dest.CNPJCPF)) +
                 " " + dest.xNome;
        b.controle(QStringLiteral("mCliente")).texto = Q(id);
        const auto& e = dest.EnderDest;
        std::string endereco;
        // Joins the filled parts with single blanks, so "Rua A", an empty number and "Sala 2" give
        // "Rua A Sala 2".
        for (const std::string* p : {&e.xLgr, &e.nro, &e.xCpl, &e.xBairro, &e.xMun}) {
            std::string t = Aparar(*p);
            if (t.empty()) continue;
            if (!endereco.empty()) endereco += " ";
            endereco += t;
        }
        auto& m = b.controle(QStringLiteral("mEnderecoCliente"));
        m.texto = Q(endereco);
        // An empty address hides its control instead of leaving a blank row.
        m.visivel = !endereco.empty();
    };

    auto& fiscalB = rlVenda.adiciona(NovaBanda("rlbMensagemFiscal", TipoBanda::Resumo, 98, true));
    fiscalB.adiciona(Separador("rlsMsgFiscal1"));
    fiscalB.adiciona(Rotulo("lMensagemFiscal", {}, {0, 0, kLargura, 0}, F(8, true), Alinhamento::Centro, true));
    fiscalB.adiciona(Rotulo("lNumeroSerie", {}, {0, 0, kLargura, 0}));
    fiscalB.adiciona(Rotulo("lEmissaoVia", {}, {0, 0, kLargura, 0}));
    fiscalB.adiciona(Separador("rlsMsgFiscal2"));
    fiscalB.adiciona(Rotulo("mConsulta", {}, {0, 0, kLargura, 0}, F(9), Alinhamento::Centro, true));
    fiscalB.adiciona(Rotulo("lTitChave", QStringLiteral("CHAVE DE ACESSO"), {0, 0, kLargura, 0}));
    fiscalB.adiciona(Rotulo("lChaveDeAcesso", {}, {0, 0, kLargura, 0}));
    // The reference returned by adiciona is the band's own copy, so the colour set through it
    // reaches the report.
    auto& cancelada = fiscalB.adiciona(Rotulo("lCancelada", QStringLiteral("NF-e CANCELADA"), {0, 0, kLargura, 0}));
    cancelada.fonte.cor = Qt::red;
    fiscalB.antesImprimir = [this](Banda& b, bool&) {
        const auto& ide = owner_.FpNFe->Ide;
        const bool homologacao = ide.tpAmb == fiscal::taHomologacao;
        const bool contingencia = ide.tpEmis != fiscal::teNormal;
        // The combined case has to be tested first; after either single test it could not be
        // reached. An ordinary invoice gets the plain heading.
        std::string m = homologacao && contingencia ? "EMITIDA EM CONTINGÊNCIA - AMB. HOMOLOG. SEM VALOR FISCAL"
                        : homologacao               ? "EMITIDA EM AMBIENTE DE HOMOLOGAÇÃO - SEM VALOR FISCAL"
                        : contingencia              ? "EMITIDA EM CONTINGÊNCIA"
                                                    : "ÁREA DE MENSAGEM FISCAL";
        b.controle(QStringLiteral("lMensagemFiscal")).texto = Q(m);
        b.controle(QStringLiteral("lNumeroSerie")).texto =
            Q("Número " + InteiroComZeros(ide.nNF, 9) + " - Série " + InteiroComZeros(ide.serie, 3));
        b.controle(QStringLiteral("lEmissaoVia")).texto =
            Q("Emissão " + DataHora(ide.dEmi) + " - Via " + (owner_.ViaConsumidor ? "Consumidor" : "Estabelecimento"));
        b.controle(QStringLiteral("mConsulta")).texto =
            Q("Consulte pela Chave de Acesso em " + Componente(owner_).GetURLConsultaNFCe(ide.cUF, ide.tpAmb));
        auto& chave = b.controle(QStringLiteral("lChaveDeAcesso"));
        // Status 0 with normal emission means there is no reply from the tax authority, so a red
        // notice replaces the key. In contingency the key prints even without a reply.
        if (ide.tpEmis == fiscal::teNormal && owner_.FpNFe->procNFe.cStat == 0) {
            chave.texto = QStringLiteral("NFC-E NÃO ENVIADA PARA SEFAZ");
            chave.fonte.cor = Qt::red;
        } else {
            chave.texto = Q(fiscal::FormatarChaveAcesso(fiscal::SomenteNumeros(owner_.FpNFe->infNFe.ID)));
            // Set back to black because an earlier preparation may have left the control red.
            chave.fonte.cor = Qt::black;
        }
        // Follows the owner's flag; the invoice's own status is not consulted.
        b.controle(QStringLiteral("lCancelada")).visivel = owner_.NFeCancelada;
    };

    auto& rodape = rlVenda.adiciona(NovaBanda("rlbRodape", TipoBanda::Resumo, 222, true));
    rodape.adiciona(Separador("rlsRodape"));
    rodape.adiciona(Rotulo("lConsultaQRCode", QStringLiteral("Consulta via leitor de QR Code"), {0, 0, kLargura, 0}));
    Controle qr;
    qr.nome = QStringLiteral("imgQRCode");
    qr.tipo = TipoControle::Imagem;
    qr.geometria = {0, 0, kLargura, 137};
    // Turned off so the enlarged modules keep hard edges, which readers need.
    qr.suave = false;
    rodape.adiciona(qr);
    rodape.adiciona(Rotulo("lProtocolo", {}, {0, 0, kLargura, 0}, F(8, true)));
    rodape.adiciona(Rotulo("lSistema", {}, {0, 0, kLargura, 17}, F(8, true, true), Alinhamento::Direita));
    rodape.adiciona(Rotulo("pnlEspaco", {}, {0, 0, kLargura, 38}));
}

// Called by the report before its bands print. It fills what does not change from record to
// record, and an exception here, from the logo, the QR code or a missing component, stops the
// print before any page exists.
void TZorvNFeDANFCeFortesFr::rlVendaBeforePrint() {
    const fiscal::TNFe& nfe = *owner_.FpNFe;
    // Starts both indexes over, so preparing the report again does not begin with the last item or
    // payment.
    NumItem = NumPagto = 0;
    auto& cab = rlVenda.subdetalhe(QStringLiteral("rlbsCabecalho"));
    auto& cliche = cab.banda(QStringLiteral("rlbDadosCliche"));
    auto& logo = cliche.controle(QStringLiteral("imgLogo"));
    logo.geometria.setHeight(100);
    cliche.controle(QStringLiteral("lNomeFantasia")).texto = Q(nfe.Emit.xFant);
    cliche.controle(QStringLiteral("lRazaoSocial")).texto = Q(nfe.Emit.xNome);
    cliche.controle(QStringLiteral("lEmitCNPJ_IE_IM")).texto = Q(FormatarCNPJ_IE_IM(nfe.Emit));
    cliche.controle(QStringLiteral("lEndereco")).texto = Q(FormatarEndereco(nfe.Emit));
    if (!owner_.Logo.empty()) {
        QImage img;
        QString arquivo = Q(owner_.Logo);
        // Logo holds either a file path or the image's bytes. The path is tried first, and
        // whatever is not an existing file is decoded as image data, so a mistyped path ends in
        // the second message.
        if (QFileInfo(arquivo).isFile()) {
            if (!img.load(arquivo)) throw EImagemInvalida("Imagem do logotipo inválida: " + owner_.Logo);
        } else if (!img.loadFromData(QByteArray::fromStdString(owner_.Logo))) {
            throw EImagemInvalida("Imagem do logotipo inválida: não é um arquivo nem uma imagem");
        }
        logo.imagem = img;
        logo.visivel = true;
        // A size of 0 stands for the image's own; ExpandirLogoMarca overrides both sizes with the
        // image's own as well.
        double w = owner_.TamanhoLogoWidth > 0 ? owner_.TamanhoLogoWidth : img.width();
        double h = owner_.TamanhoLogoHeight > 0 ? owner_.TamanhoLogoHeight : img.height();
        if (owner_.ExpandirLogoMarca) {
            w = img.width();
            h = img.height();
        }
        // Only the width is capped, the height stays. An image 300 wide becomes 276 at x 0, and
        // one 100 wide is centred at x 88.
        w = std::min(w, kLargura);
        logo.geometria = {(kLargura - w) / 2, 0, w, h};
    }

    std::string qr = nfe.infNFeSupl.qrCode;
    // The code stored in the invoice wins; one is built when it is blank.
    if (Aparar(qr).empty()) {
        const auto& ide = nfe.Ide;
        const auto& dest = nfe.Dest;
        // Key and CNPJ/CPF are reduced to digits first, while a foreign ID goes unchanged because
        // it may contain letters.
        qr = Componente(owner_).GetURLQRCode(
            ide.cUF, ide.tpAmb, fiscal::SomenteNumeros(nfe.infNFe.ID),
            !dest.idEstrangeiro.empty() ? dest.idEstrangeiro : fiscal::SomenteNumeros(dest.CNPJCPF), ide.dEmi,
            nfe.Total.ICMSTot.vNF, nfe.Total.ICMSTot.vICMS, nfe.signature.DigestValue);
    }
    auto& rodape = rlVenda.banda(QStringLiteral("rlbRodape"));
    // Trimmed so that blanks around the stored text do not become part of the symbol.
    rodape.controle(QStringLiteral("imgQRCode")).imagem = PintarQRCode(Aparar(qr));
    const auto& prot = nfe.procNFe;
    // Without a protocol number the control stays empty, caption included; a receipt time of 0
    // leaves out just the date.
    rodape.controle(QStringLiteral("lProtocolo")).texto =
        Aparar(prot.nProt).empty()
            ? QString()
            : Q("Protocolo de Autorização: " + prot.nProt + " " + (prot.dhRecbto != 0 ? DataHora(prot.dhRecbto) : ""));
    rodape.controle(QStringLiteral("lSistema")).texto =
        Aparar(owner_.Sistema).empty() ? QStringLiteral("Projeto Zorv") : Q(owner_.Sistema);

    // Estimated height: 24 for each item plus 707 for the rest, so two items give 755. Several
    // addends repeat band heights from montar, such as 222 for the footer, 98 for the fiscal
    // message and 55 for the consumer, so a change there needs the same change here.
    double S = 24.0 * nfe.Det.Count() + 154 + 222 + 28 + 12 + 28 + 30 + 98 + 55 + 80;
    // Replaces the provisional 400 mm; with no items at all the result is 199 mm.
    rlVenda.pagina.alturaMm = AlturaPapel(S);
}

}  // namespace zorv::printing
