/*
 * Asks the authority to void a range of unused invoice numbers and stores the request joined with
 * its registered reply. DefinirDadosMsg copies the public fields into the component's InutNFe,
 * generates and signs it; TratarResposta reads the answer into the same object and hands the
 * joined text to gravarProcInut. The ID produced during generation names all the files, so it must
 * be set before anything is saved.
 */
#include "fiscal/services/inutilizacao.h"

#include "fiscal/model/codigos/codigosfiscais.h"
#include "fiscal/model/codigos/fusohorario.h"
#include "fiscal/model/codigos/situacoes.h"
#include "fiscal/model/mensagens/inutnfe.h"
#include "fiscal/model/util/dfeutil.h"
#include "fiscal/model/util/zorvutil_numero.h"
#include "fiscal/model/util/zorvutil_texto.h"
#include "fiscal/model/util/zorvutil_xml.h"
#include "fiscal/services/ezorvnfeexception.h"
#include "fiscal/services/statusservico.h"

namespace zorv::fiscal {

TNFeInutilizacao::TNFeInutilizacao(TZorvNFe& owner) : TNFeWebService(owner) { TNFeInutilizacao::Clear(); }

// The request fields, such as Ano, Serie and the number range, are not reset here.
void TNFeInutilizacao::Clear() {
    TNFeWebService::Clear();
    Status = stNfeInutilizacao;
    Layout = lsNfeInutilizacao;
    SufixoEnvio = "ped-inu";
    SufixoResposta = "inu";
    ID.clear();
    dhRecbto = 0;
    nProt.clear();
    XMLProcInut.clear();
}

void TNFeInutilizacao::DefinirURL() {
    // Checked first because the line below treats whatever is not 65 as NFe.
    if (Modelo != 55 && Modelo != 65) throw EZorvNFeException("Modelo Inválido: " + std::to_string(Modelo));
    DefinirURLEm(ModeloDFToPrefixo(Modelo == 65 ? moNFCe : moNFe), conf_.WebServices().UF());
}

void TNFeInutilizacao::DefinirServicoEAction() {
    const auto& g = conf_.Geral();
    // State 29 (Bahia) uses the older service name for model 55 in layout 3.10 with normal
    // emission, and there the action repeats the operation name. All four conditions must hold; an
    // NFC-e request or a contingency mode falls to the common branch.
    if (conf_.WebServices().UFCodigo() == 29 && Modelo == 55 && g.VersaoDF() == ve310 && g.FormaEmissao() == teNormal) {
        Servico = ServicoWsdl("NfeInutilizacao");
        SoapAction = Servico + "/NfeInutilizacao";
    } else {
        Servico = ServicoWsdl("NfeInutilizacao2");
        SoapAction = Servico;
    }
}

void TNFeInutilizacao::DefinirDadosMsg() {
    TinutNFe& inut = nfe_.InutNFe();
    AjustarOpcoes(inut.Gerador.Opcoes);
    // The time zone settings are copied before the XML is generated, so that generation runs under
    // the configured ones.
    TimeZoneConf().Assign(conf_.WebServices().TimeZoneConf());
    inut.tpAmb = conf_.WebServices().Ambiente();
    inut.cUF = conf_.WebServices().UFCodigo();
    inut.ano = Ano;
    inut.CNPJ = CNPJ;
    inut.modelo = Modelo;
    inut.serie = Serie;
    inut.nNFIni = NumeroInicial;
    inut.nNFFin = NumeroFinal;
    inut.xJust = Justificativa;
    inut.Versao = VersaoServico;
    inut.GerarXML();
    // Kept now because GerarPrefixoArquivo and the validation message read it.
    ID = inut.ID;
    AssinarXML(inut.Gerador.ArquivoFormatoXML, "inutNFe", "infInut",
               "Falha ao assinar Inutilização Nota Fiscal Eletrônica ");
    // The signed request goes inside the envelope: no declaration of its own.
    DadosEnvio = RemoverDeclaracaoXML(DadosEnvio);
    // A request the schema refuses is never sent.
    const std::string schema = nfe_.NomeArquivoSchema(Layout, TextoParaFloatPadrao(VersaoServico));
    std::string erro;
    if (!nfe_.SSL().Validar(DadosEnvio, schema, erro))
        GerarException("Falha na validação dos dados da inutilização " + ID + "\r\n" + erro);
}

bool TNFeInutilizacao::TratarResposta() {
    // Two result names, since the services chosen in DefinirServicoEAction answer under different
    // ones.
    RespostaXML = ExtrairResultado({"nfeInutilizacaoNF2Result", "nfeInutilizacaoNFResult"});
    TRetInutNFe& ret = nfe_.InutNFe().RetInutNFe;
    // A new object drops the values of an earlier reply, which would otherwise survive where this
    // reply omits a field.
    ret = TRetInutNFe();
    ret.Leitor.Arquivo = TratarEntidadesXML(RespostaXML);
    if (!ret.LerXML()) return false;
    LerCabecalho(ret);
    dhRecbto = ret.dhRecbto;
    nProt = ret.nProt;
    Msg = xMotivo;
    // Storing and succeeding are separate tests: the document is kept for any status in
    // InutilizacaoRegistrada, but the method answers true only for InutilizacaoHomologada. A
    // status in the set other than that one gives a stored document and a false result.
    if (situacoes::InutilizacaoRegistrada.contem(cStat)) {
        // Both inner texts lose their declarations because a document may have just one, at its
        // start.
        XMLProcInut = std::string(CDeclaracaoXMLUTF8) + "<ProcInutNFe versao=\"" + VersaoServico + "\" xmlns=\"" +
                      nfe_.GetNameSpaceURI() + "\">" + RemoverDeclaracaoXML(DadosEnvio) +
                      RemoverDeclaracaoXML(RespostaXML) + "</ProcInutNFe>";
        gravarProcInut();
    }
    return cStat == situacoes::InutilizacaoHomologada;
}

// The joined document is checked against its schema before it is kept; a reply that does not fit
// is kept raw beside it and the failure reported.
void TNFeInutilizacao::gravarProcInut() {
    double versao = TextoParaFloatPadrao(VersaoServico);
    std::string schema;
    nfe_.LocalizarSchema("procInutNFe", versao, schema);
    std::string erro;
    if (!nfe_.SSL().Validar(XMLProcInut, schema, erro)) {
        const std::string bruta = NomeArquivoSeguro(GerarPrefixoArquivo() + "-inu-resposta.xml");
        // Written whatever the Salvar setting says, as the authority has already registered the
        // request and this reply is the record of it.
        owner_.Gravar(bruta, RespostaBruta, pastaInu(), true);
        // Emptied before the throw so that a caller who catches the exception does not find an
        // invalid document here.
        XMLProcInut.clear();
        throw EZorvDFeException("ProcInutNFe da inutilização " + ID + " não confere com o schema (resposta bruta em " +
                                bruta + ")\r\n" + erro);
    }
    // With saving off the checked document remains available in XMLProcInut.
    if (conf_.Arquivos().Salvar())
        owner_.Gravar(NomeArquivoSeguro(GerarPrefixoArquivo() + "-procInutNFe.xml"), XMLProcInut, pastaInu(), true);
}

std::string TNFeInutilizacao::pastaInu() {
    // The CNPJ is reduced to digits because it becomes part of a path; without separation by CNPJ
    // an empty one is passed.
    return conf_.Arquivos().GetPathInu(conf_.Arquivos().SepararPorCNPJ() ? SomenteNumeros(CNPJ) : std::string());
}

void TNFeInutilizacao::SalvarEnvio() {
    TNFeWebService::SalvarEnvio();
    // This copy in the voiding folder is in addition to what the base class saves.
    if (conf_.Geral().Salvar())
        owner_.Gravar(NomeArquivoSeguro(GerarPrefixoArquivo() + "-" + SufixoEnvio + ".xml"), DadosEnvio, pastaInu(),
                      XMLAssinado(DadosEnvio));
}

void TNFeInutilizacao::SalvarResposta() {
    TNFeWebService::SalvarResposta();
    if (conf_.Geral().Salvar())
        owner_.Gravar(NomeArquivoSeguro(GerarPrefixoArquivo() + "-" + SufixoResposta + ".xml"), RespostaXML, pastaInu(),
                      true);
}

// Digits only, so the letters in front of the ID do not reach the file names.
std::string TNFeInutilizacao::GerarPrefixoArquivo() { return SomenteNumeros(ID); }

std::string TNFeInutilizacao::GerarMsgLog() {
    return "Versão Layout: " + versao + " \r\nAmbiente: " + TipoAmbienteToStr(tpAmb) +
           " \r\nVersão Aplicativo: " + verAplic + " \r\nStatus Código: " + std::to_string(cStat) +
           " \r\nStatus Descrição: " + xMotivo + " \r\nUF: " + CodigoIBGEParaUF(cUF) +
           " \r\nRecebimento: " + DataHoraBROuVazio(dhRecbto) + " \r\n";
}

}  // namespace zorv::fiscal
