/*
 * Writes the invoice held in NFe as XML through Gerador. GerarXML drives the run: it sets the
 * version fields, builds the access key, opens the outer groups and calls GerarInfNFe, which calls
 * the section writers in document order, and then adds the QR code, signature and protocol. The
 * section writers depend on ver_ and v310_ and on the key's values in Ide, so they must not run
 * before that setup. Problems found on the way are collected as alerts while writing goes on, and
 * the result is true only when there are none.
 */
#include "fiscal/model/xml/nfew.h"

#include <cmath>

#include "fiscal/model/codigos/auxiliar.h"
#include "fiscal/model/codigos/enumeracoes_todas.h"
#include "fiscal/model/documento/nfe.h"
#include "fiscal/model/util/zorvutil_texto.h"
#include "fiscal/model/util/zorvutil_xml.h"

namespace zorv::fiscal {

namespace {
const std::string NamespaceNFe = "http://www.portalfiscal.inf.br/nfe";
}  // namespace

TNFeW::TNFeW(TNFe& AOwner) : NFe(AOwner) {
    // The names stand between bars, with one at each end of the text as well; an added name needs
    // a bar on both sides.
    Gerador.TagsForaDoNivel = "|?xml version|NFe xmlns|infNFe versao|obsCont|obsFisco|";
}

// Lets the section writers pass plain ints. The limits are narrowed to 16 bits, so none may exceed
// 32767.
void TNFeW::campo(TTipoCampo tipo, const std::string& id, const std::string& tag, int min, int max, int ocorrencia,
                  const Variant& valor, const std::string& descricao, bool tratarTexto) {
    Gerador.EscreverCampo(tipo, id, tag, static_cast<std::int16_t>(min), static_cast<std::int16_t>(max),
                          static_cast<std::int16_t>(ocorrencia), valor, descricao, tratarTexto);
}

// Writes a rate with the decimals of the layout: version 310 takes four decimals and a length of
// up to 7, version 300 two decimals and up to 5. v310_ must have been set by GerarXML.
void TNFeW::taxa(const std::string& id, const std::string& tag, int ocorrencia, const Variant& valor,
                 const std::string& descricao) {
    if (v310_)
        campo(tcDecimal4, id, tag, 1, 7, ocorrencia, valor, descricao);
    else
        campo(tcDecimal2, id, tag, 1, 5, ocorrencia, valor, descricao);
}

void TNFeW::grupo(const std::string& tag, const std::string& id) { Gerador.EscreverGrupo(tag, id); }

// Takes the bare tag name, without the attributes given to grupo: the group opened as "infNFe
// versao=... Id=..." is closed with fecha("infNFe").
void TNFeW::fecha(const std::string& tag) { Gerador.EscreverGrupo("/" + tag); }

// Only records the problem. The field concerned is still written, and GerarXML returns false at
// the end.
void TNFeW::alerta(const std::string& id, const std::string& tag, const std::string& descricao,
                   const std::string& texto) {
    Gerador.AdicionarAlerta(id, tag, descricao, texto);
}

// The limit becomes part of the message, so a limit of 100 ends it with "Máximo 100".
void TNFeW::alertaLimite(const std::string& id, const std::string& tag, const std::string& descricao, int limite) {
    alerta(id, tag, descricao, "Número de ocorrências maior que o máximo permitido - Máximo " + std::to_string(limite));
}

// Appends the UTC offset of the issuer's state to the 19 characters of the date and time. An
// offset such as "-03:00" has 6, which gives the 25 that the dh fields ask for. The date is passed
// along too, so the offset can depend on it.
std::string TNFeW::dataHoraComFuso(platform::TDateTime dataHora) const {
    return DataHoraParaTextoXML(dataHora) + FusoHorarioUF(CodigoUFParaUF(NFe.Ide.cUF), dataHora);
}

double TNFeW::versao() const { return NFe.infNFe.Versao(); }

bool TNFeW::GerarXML() {
    // Versions compare at two decimals, as the layout states them.
    ver_ = static_cast<int>(std::lround(versao() * 100));
    v310_ = ver_ >= 310;
    // VersaoStr is the whole attribute: in versao="3.10" the part up to the opening quote takes 8
    // characters, and the next 4 are the number. This relies on a version written with four
    // characters.
    versaoDF_ = NFe.infNFe.VersaoStr().substr(8, 4);

    auto& ide = NFe.Ide;
    std::string chave;
    // A local copy, so a key that cannot be built leaves ide.cNF as it was.
    int cNF = ide.cNF;
    bool chaveOk;
    if (ver_ >= 200) {
        // When Avulsa has a CNPJ, the key is built with that one instead of the issuer's.
        const std::string cnpj = !NFe.Avulsa.CNPJ.empty() ? NFe.Avulsa.CNPJ : NFe.Emit.CNPJCPF;
        chaveOk = GerarChaveAcesso(chave, ide.cUF, cNF, ide.modelo, ide.serie, ide.nNF,
                                   static_cast<int>(Variant(TipoEmissaoToStr(ide.tpEmis)).AsInteger()), ide.dEmi, cnpj);
    } else {
        // Below 2.00 the key is built without tpEmis and with the issuer's number only. The first
        // three characters of the result are then replaced by "NFe".
        chaveOk = GerarChaveAcessoCTe(chave, ide.cUF, cNF, ide.modelo, ide.serie, ide.nNF, ide.dEmi, NFe.Emit.CNPJCPF);
        if (chaveOk) chave = "NFe" + chave.substr(3);
    }
    // A failed key does not stop the run: the XML is still written with whatever chave holds, and
    // the alert makes the result false.
    if (!chaveOk) alerta("A01", "infNFe", "Chave da NFe", "Erro ao gerar a chave da NFe!");
    NFe.infNFe.ID = chave;
    // The check digit and the numeric code are taken back from the finished key, so that the cDV
    // and cNF written by GerarIde agree with the Id. This has to happen before GerarInfNFe.
    if (chaveOk) {
        ide.cDV = DigitoDaChave(chave);
        ide.cNF = CodigoNumericoDaChave(chave, versao());
    }

    // The outputs are emptied so that a second run does not add to the first one's text.
    Gerador.LayoutArquivoTXT.clear();
    if (Opcoes.GerarTXTSimultaneamente) Gerador.LayoutArquivoTXT = LayoutTXTNFe(versaoDF_);
    Gerador.ArquivoFormatoXML.clear();
    Gerador.ArquivoFormatoTXT.clear();

    // The protocol number decides whether the invoice is wrapped in nfeProc. The same flag must
    // govern the opening here and the closing below, or the tags would not match.
    const bool comProtocolo = !NFe.procNFe.nProt.empty();
    if (comProtocolo) grupo("nfeProc " + NFe.infNFe.VersaoStr() + " xmlns=\"" + NamespaceNFe + "\"");
    grupo("NFe xmlns=\"" + NamespaceNFe + "\"");
    grupo("infNFe " + NFe.infNFe.VersaoStr() + " Id=\"" + NFe.infNFe.ID + "\"");
    GerarInfNFe();
    fecha("infNFe");

    if (!NFe.infNFeSupl.qrCode.empty()) {
        grupo("infNFeSupl");
        // The last argument switches text treatment off. The CDATA marks must reach the file as
        // they are, and within them an "&" in the QR text needs no escaping.
        campo(tcTexto, "ZX02", "qrCode", 100, 600, 1, "<![CDATA[" + NFe.infNFeSupl.qrCode + "]]>",
              "Texto com o QR-Code impresso no DANFE NFC-e.", false);
        fecha("infNFeSupl");
    }

    if (Opcoes.GerarTagAssinatura != taNunca) {
        const auto& s = NFe.signature;
        // Signed means all three values are there, unsigned means all three are empty. With only
        // DigestValue filled both flags are false, and the signature is then written under
        // taSempre alone.
        const bool assinada = !s.DigestValue.empty() && !s.SignatureValue.empty() && !s.X509Certificate.empty();
        const bool semAssinatura = s.DigestValue.empty() && s.SignatureValue.empty() && s.X509Certificate.empty();
        const bool gerar = Opcoes.GerarTagAssinatura == taSempre ||
                           (Opcoes.GerarTagAssinatura == taSomenteSeAssinada && assinada) ||
                           (Opcoes.GerarTagAssinatura == taSomenteParaNaoAssinada && semAssinatura);
        if (gerar) {
            // The URI takes only the digits of the Id, so the "NFe" in front is dropped; ID must
            // be set by now. The signature has a generator of its own, which gets the same
            // indentation setting, and its finished text is inserted before NFe is closed.
            NFe.signature.URI = SomenteNumeros(NFe.infNFe.ID);
            NFe.signature.Gerador.Opcoes.IdentarXML = Gerador.Opcoes.IdentarXML;
            NFe.signature.GerarXML();
            Gerador.EscreverTexto(NFe.signature.Gerador.ArquivoFormatoXML);
        }
    }
    fecha("NFe");

    if (comProtocolo) {
        Gerador.EscreverTexto(textoProtocolo());
        fecha("nfeProc");
    }
    // Comes last, after all the fields have been through Gerador, and takes the Id set above.
    Gerador.GerarArquivoTXT(NFe.infNFe.ID);
    return Gerador.ListaDeAlertas.empty();
}

// Builds the protocol as plain text without campo, so no lengths are checked and no alerts arise
// here.
std::string TNFeW::textoProtocolo() const {
    const auto& p = NFe.procNFe;
    // In this format nn stands for minutes, as mm is the month, and the quoted T is copied as it
    // is. From 3.10 on, the offset of the state in Ide.cUF is added: 2015-03-10T14:30:00 becomes
    // 2015-03-10T14:30:00-03:00 where that is the offset.
    std::string dhRecbto = platform::FormatDateTime("yyyy-mm-dd\"T\"hh:nn:ss", p.dhRecbto);
    if (v310_) dhRecbto += FusoHorarioUF(CodigoUFParaUF(NFe.Ide.cUF), p.dhRecbto);
    // The values come decoded from a reply; "&" or "<" in them must not break the nfeProc.
    const auto texto = [](const std::string& v) { return TratarEntidadesXML(v, false, false); };
    return "<protNFe " + NFe.infNFe.VersaoStr() + "><infProt><tpAmb>" + TipoAmbienteToStr(p.tpAmb) +
           "</tpAmb><verAplic>" + texto(p.verAplic) + "</verAplic><chNFe>" + texto(p.chNFe) + "</chNFe><dhRecbto>" +
           dhRecbto + "</dhRecbto><nProt>" + texto(p.nProt) + "</nProt><digVal>" + texto(p.digVal) +
           "</digVal><cStat>" + std::to_string(p.cStat) + "</cStat><xMotivo>" + texto(p.xMotivo) +
           "</xMotivo></infProt></protNFe>";
}

// The order of the calls is the order of the elements in the document, so a new section must be
// put at its place in the layout.
void TNFeW::GerarInfNFe() {
    GerarIde();
    GerarEmit();
    GerarAvulsa();
    const auto& dest = NFe.Dest;
    // dest is left out only for model 65 when there is no CNPJ, CPF or foreign id and the state is
    // not "EX", as in a shop sale to an unnamed buyer. Model 55 has it in any case.
    if (!dest.CNPJCPF.empty() || !dest.idEstrangeiro.empty() || dest.EnderDest.UF == "EX" || NFe.Ide.modelo != 65)
        GerarDest();
    GerarRetirada();
    GerarEntrega();
    GerarautXML();
    GerarDet();
    GerarTotal();
    GerarTransp();
    GerarCobr();
    // At version 310 a model 65 document gets pag and a model 55 does not; below 3.00 neither
    // does.
    if (ver_ >= 300 && NFe.Ide.modelo != 55) GerarPag();
    GerarInfAdic();
    GerarExporta();
    GerarCompra();
    GerarCana();
}

void TNFeW::GerarIde() {
    const auto& ide = NFe.Ide;
    const bool v300 = ver_ >= 300;
    const bool v200 = ver_ >= 200;
    grupo("ide", "B01");
    campo(tcInteiro, "B02", "cUF", 2, 2, 1, ide.cUF, "Código do UF (Unidade da Federação)");
    if (!ValidarCodigoUF(ide.cUF)) alerta("B02", "cUF", "Código do UF (Unidade da Federação)", "Conteúdo inválido");
    // The code has eight digits from 2.00 on and nine before: 1234 is written as 00001234 or as
    // 000001234.
    if (v200)
        campo(tcTexto, "B03", "cNF", 8, 8, 1, InteiroComZeros(ide.cNF, 8), "Número da Nota Fiscal Eletrônica");
    else
        campo(tcTexto, "B03", "cNF", 9, 9, 1, InteiroComZeros(ide.cNF, 9), "Número da Nota Fiscal Eletrônica");
    campo(tcTexto, "B04", "natOp", 1, 60, 1, ide.natOp, "Descrição da Natureza da Operação");
    campo(tcTexto, "B05", "indPag", 1, 1, 1, IndicadorPagamentoToStr(ide.indPag), "Indicador da forma de pagamento");
    campo(tcInteiro, "B06", "mod", 2, 2, 1, ide.modelo, "Modelo");
    campo(tcInteiro, "B07", "serie", 1, 3, 1, ide.serie, "Série do Documento Fiscal");
    campo(tcInteiro, "B08", "nNF", 1, 9, 1, ide.nNF, "Número do Documento Fiscal");
    if (v300) {
        campo(tcTexto, "B09", "dhEmi", 25, 25, 1, dataHoraComFuso(ide.dEmi), "Data de emissão");
        // Zero stands for no date. It is tested here because dataHoraComFuso would turn it into a
        // text like any other date.
        if (ide.modelo == 55 && ide.dSaiEnt != 0)
            campo(tcTexto, "B10", "dhSaiEnt", 25, 25, 0, dataHoraComFuso(ide.dSaiEnt),
                  "Data de saída ou entrada da mercadoria/produto");
    } else {
        campo(tcData, "B09", "dEmi", 10, 10, 1, ide.dEmi, "Data de emissão");
        campo(tcData, "B10", "dSaiEnt", 10, 10, 0, ide.dSaiEnt, "Data de saída ou entrada da mercadoria/produto");
        // The time is written only along with a date.
        if (ide.dSaiEnt > 0)
            campo(tcHora, "B10a", "hSaiEnt", 8, 8, 0, ide.hSaiEnt, "Hora de saída ou entrada da mercadoria/produto");
    }
    campo(tcTexto, "B11", "tpNF", 1, 1, 1, TipoNFeToStr(ide.tpNF), "Tipo do Documento Fiscal");
    if (v300) campo(tcTexto, "B11a", "idDest", 1, 1, 1, DestinoOperacaoToStr(ide.idDest), "Destino da Operação");
    campo(tcInteiro, "B12", "cMunFG", 7, 7, 1, ide.cMunFG, "Código do Município FG");
    if (!ValidarMunicipio(ide.cMunFG)) alerta("B12", "cMunFG", "Código do Município FG", "Conteúdo inválido");
    if (!v300) GerarIdeNFref();
    // GerarIdeNFref may have opened groups with ids such as B12a. The fields from here on belong
    // to ide again, so its id is put back.
    Gerador.IDNivel = "B01";
    campo(tcTexto, "B21", "tpImp", 1, 1, 1, TipoImpressaoToStr(ide.tpImp), "Formato de Impressão do DANFE");
    campo(tcTexto, "B22", "tpEmis", 1, 1, 1, TipoEmissaoToStr(ide.tpEmis), "Forma de Emissão da NF-e");
    campo(tcInteiro, "B23", "cDV", 1, 1, 1, ide.cDV, "Digito Verificador");
    campo(tcTexto, "B24", "tpAmb", 1, 1, 1, TipoAmbienteToStr(ide.tpAmb), "Identificação do Ambiente");
    campo(tcTexto, "B25", "finNFe", 1, 1, 1, FinalidadeNFeToStr(ide.finNFe), "Finalidade de emissão da NFe");
    if (v300) {
        campo(tcTexto, "B25a", "indFinal", 1, 1, 1, ConsumidorFinalToStr(ide.indFinal),
              "Indicador de Operação com Consumidor Final");
        campo(tcTexto, "B25b", "indPres", 1, 1, 1, PresencaCompradorToStr(ide.indPres),
              "Indicador de Presença do Consumidor Final");
    }
    campo(tcTexto, "B26", "procEmi", 1, 1, 1, ProcessoEmissaoToStr(ide.procEmi), "Processo de emissão da NF-e");
    campo(tcTexto, "B27", "verProc", 1, 20, 1, ide.verProc, "Versão do Processo de emissão da NF-e");
    // A date or a reason is enough, and then both fields are written. The length of dhCont is 25
    // with the offset from 3.00 on and 19 without it before.
    if (ide.dhCont > 0 || !ide.xJust.empty()) {
        if (v300)
            campo(tcTexto, "B28", "dhCont", 25, 25, 1, dataHoraComFuso(ide.dhCont),
                  "Data e Hora de entrada em contingencia");
        else
            campo(tcTexto, "B28", "dhCont", 19, 19, 1, DataHoraParaTextoXML(ide.dhCont),
                  "Data e Hora de entrada em contingencia");
        campo(tcTexto, "B29", "xJust", 1, 256, 1, ide.xJust, "Justificativa de entrada em contingencia");
    }
    if (v300) GerarIdeNFref();
    fecha("ide");
}

// Writes one NFref for each entry. The kinds of reference are tested one by one, each by the field
// that shows it is filled in: a key, a number above zero, or for the ECF a non-empty nCOO. They do
// not exclude each other, so an entry with two of them filled has both in the same NFref.
void TNFeW::GerarIdeNFref() {
    const auto& lista = NFe.Ide.NFref;
    const std::string dUF = "Código do UF (Unidade da Federação)";
    for (int i = 0; i < lista.Count(); ++i) {
        const auto& r = lista.Items(i);
        grupo("NFref", "B12a");
        // Only the digits of the key are written, while the check runs on the key as it is stored.
        if (!r.refNFe.empty()) {
            campo(tcNumerico, "B13", "refNFe", 44, 44, 1, SomenteNumeros(r.refNFe),
                  "Chave de acesso das NF-e referenciadas");
            if (!ValidarChave(r.refNFe))
                alerta("B13", "refNFe", "Chave de acesso das NF-e referenciadas", "Conteúdo inválido");
        }
        if (r.RefNF.nNF > 0) {
            grupo("refNF", "B14");
            campo(tcInteiro, "B15", "cUF", 2, 2, 1, r.RefNF.cUF, dUF);
            if (!ValidarCodigoUF(r.RefNF.cUF)) alerta("B15", "cUF", dUF, "Conteúdo inválido");
            campo(tcNumerico, "B16", "AAMM", 4, 4, 1, r.RefNF.AAMM, "Ano e Mês");
            if (!ValidarAAMM(r.RefNF.AAMM)) alerta("B16", "AAMM", "Ano e Mês", "Periodo inválido");
            Gerador.EscreverCampoCNPJCPF("B17", "B17", r.RefNF.CNPJ, true, true);
            campo(tcInteiro, "B18", "mod", 2, 2, 1, r.RefNF.modelo, "Modelo");
            if (!ValidarModeloNF(r.RefNF.modelo)) alerta("B18", "mod", "Modelo", "Modelo de documento inválido");
            campo(tcInteiro, "B19", "serie", 1, 3, 1, r.RefNF.serie, "Série do Documento Fiscal");
            campo(tcInteiro, "B20", "nNF", 1, 9, 1, r.RefNF.nNF, "Número do Documento Fiscal");
            fecha("refNF");
        }
        if (r.RefNFP.nNF > 0) {
            grupo("refNFP", "B20a");
            campo(tcInteiro, "B20b", "cUF", 2, 2, 1, r.RefNFP.cUF, dUF);
            if (!ValidarCodigoUF(r.RefNFP.cUF)) alerta("B20b", "cUF", dUF, "Conteúdo inválido");
            campo(tcNumerico, "B20c", "AAMM", 4, 4, 1, r.RefNFP.AAMM, "Ano e Mês");
            if (!ValidarAAMM(r.RefNFP.AAMM)) alerta("B20c", "AAMM", "Ano e Mês", "Periodo inválido");
            // Two ids are passed because the producer may have a CNPJ or a CPF; refNF above has
            // the same id for both.
            Gerador.EscreverCampoCNPJCPF("B20d", "B20e", r.RefNFP.CNPJCPF, true, true);
            campo(tcTexto, "B20f", "IE", 1, 14, 1, r.RefNFP.IE, "Inscrição Estadual");
            campo(tcInteiro, "B20f", "mod", 2, 2, 1, r.RefNFP.modelo, "Modelo");
            campo(tcInteiro, "B20g", "serie", 1, 3, 1, r.RefNFP.serie, "Série do Documento Fiscal");
            campo(tcInteiro, "B20h", "nNF", 1, 9, 1, r.RefNFP.nNF, "Número do Documento Fiscal");
            fecha("refNFP");
        }
        if (!r.refCTe.empty()) {
            campo(tcNumerico, "B20i", "refCTe", 44, 44, 1, SomenteNumeros(r.refCTe),
                  "Chave de acesso do CT-e referenciado");
            if (!ValidarChave(r.refCTe))
                alerta("B20i", "refCTe", "Chave de acesso do CT-e referenciado", "Conteúdo inválido");
        }
        if (!r.RefECF.nCOO.empty()) {
            grupo("refECF", "B20j");
            campo(tcTexto, "B20k", "mod", 2, 2, 1, ECFModRefToStr(r.RefECF.modelo), "Modelo");
            campo(tcInteiro, "B20l", "nECF", 3, 3, 1, r.RefECF.nECF, "Número de ordem seqüencial do ECF");
            campo(tcInteiro, "B20m", "nCOO", 6, 6, 1, r.RefECF.nCOO, "Número do Contador de Ordem de Operação - COO");
            fecha("refECF");
        }
        fecha("NFref");
    }
    // Checked once after the loop: with 501 entries all are written, and a single alert makes
    // GerarXML return false.
    if (lista.Count() > 500)
        alerta("B12a", "NFref", "Quantidade de Documento Fiscal",
               "Número de ocorrências maior que o máximo permitido - Máximo 500");
}

}  // namespace zorv::fiscal
