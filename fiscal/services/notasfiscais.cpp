/*
 * Holds the loaded invoices and takes each one through its life: filled or read, written as XML,
 * signed, validated, saved and joined with its protocol. An invoice keeps its data model, NFe,
 * next to two texts: TextoXML is the current one, and TextoAssinado is filled only when that text
 * carries a signature. SetXML keeps the pair in step, so generating again can empty TextoAssinado,
 * and XML then signs on demand. TNotasFiscais owns the invoices and applies the steps to them in
 * list order.
 */
#include "fiscal/services/notasfiscais.h"

#include <filesystem>
#include <iterator>

#include "fiscal/model/codigos/fusohorario.h"
#include "fiscal/model/util/dfeutil.h"
#include "fiscal/model/util/zorvutil_arquivo.h"
#include "fiscal/model/util/zorvutil_texto.h"
#include "fiscal/model/util/zorvutil_xml.h"
#include "fiscal/model/xml/nfer.h"
#include "fiscal/model/xml/nfew.h"
#include "fiscal/model/xml/textoxml.h"
#include "fiscal/services/zorvnfe.h"

namespace zorv::fiscal {

namespace {

std::string juntarLinhas(const std::vector<std::string>& linhas) {
    std::string r;
    for (const auto& l : linhas) r += (r.empty() ? "" : "\r\n") + l;
    return r;
}

}  // namespace

// The defaults are read from the configuration once, at creation; a later change of environment or
// emission form does not reach invoices already in the list.
NotaFiscal::NotaFiscal(TZorvNFe& owner) : owner_(owner) {
    const auto& conf = owner_.Configuracoes();
    NFe.Ide.modelo = conf.Geral().ModeloDFCodigo();
    NFe.infNFe.Versao(VersaoDFToDbl(conf.Geral().VersaoDF()));
    NFe.Ide.tpNF = tnSaida;
    NFe.Ide.indPag = ipVista;
    NFe.Ide.verProc = "ZorvNFe";
    NFe.Ide.tpAmb = conf.WebServices().Ambiente();
    NFe.Ide.tpEmis = conf.Geral().FormaEmissao();
    if (owner_.DANFE()) NFe.Ide.tpImp = owner_.DANFE()->TipoDANFE();
    NFe.Emit.EnderEmit.xPais = "BRASIL";
    NFe.Emit.EnderEmit.cPais = 1058;
    NFe.Emit.EnderEmit.nro = "SEM NUMERO";
    NFe.Dest.EnderDest.xPais = "BRASIL";
    NFe.Dest.EnderDest.cPais = 1058;
}

void NotaFiscal::SetXML(const std::string& texto) {
    TextoXML = ConverterXMLParaUTF8(texto);
    // An unsigned text empties TextoAssinado, so a signature made for earlier content is not kept
    // beside new content.
    TextoAssinado = XMLAssinado(TextoXML) ? TextoXML : std::string();
}

std::string NotaFiscal::XML() {
    if (TextoAssinado.empty()) Assinar();
    return TextoAssinado;
}

std::string NotaFiscal::GerarXML() {
    // Remembered before the writer runs, because writing can give the invoice a new ID.
    const std::string idAnterior = NFe.infNFe.ID;
    const auto& conf = owner_.Configuracoes();
    TNFeW escritor(NFe);
    escritor.Gerador.Opcoes.FormatoAlerta = conf.Geral().FormatoAlerta();
    escritor.Gerador.Opcoes.RetirarAcentos = conf.Geral().RetirarAcentos();
    escritor.Gerador.Opcoes.RetirarEspacos = conf.Geral().RetirarEspacos();
    TimeZoneConf().Assign(conf.WebServices().TimeZoneConf());
    escritor.GerarXML();
    SetXML(escritor.Gerador.ArquivoFormatoXML);
    // A file name built from the old ID would no longer fit the invoice. The folder is kept and
    // only the name changes: /notas/OLD-nfe.xml becomes /notas/NEW-nfe.xml.
    if (!NomeArquivo.empty() && NFe.infNFe.ID != idAnterior)
        NomeArquivo =
            CaminhoComBarra(std::filesystem::path(NomeArquivo).parent_path().string()) + CalcularNomeArquivo();
    AlertasGeracao = juntarLinhas(escritor.Gerador.ListaDeAlertas);
    return TextoXML;
}

void NotaFiscal::Assinar() {
    auto& ssl = owner_.SSL();
    // The certificate is checked against the issuer before any text is generated.
    ssl.ValidarCNPJCertificado(NFe.Emit.CNPJCPF);
    const std::string xml = ConverterXMLParaUTF8(GerarXML());
    const std::string assinado = ssl.AssinarGerado(xml, "NFe", "infNFe");
    TextoAssinado = assinado;
    TextoXML = assinado;
    TLeitor leitor;
    leitor.Arquivo = assinado;
    leitor.Grupo = assinado;
    // The signature fields are read back from the signed text into the model; the QR code below
    // needs the digest.
    NFe.signature.URI = SomenteNumeros(leitor.LerAtributo("Reference URI="));
    NFe.signature.DigestValue = LerConteudoTag(assinado, "DigestValue");
    NFe.signature.SignatureValue = LerConteudoTag(assinado, "SignatureValue");
    NFe.signature.X509Certificate = LerConteudoTag(assinado, "X509Certificate");

    const auto& conf = owner_.Configuracoes();
    // The QR code includes the digest, so it can only be made after signing. GerarXML then writes
    // the text again with the code in it and resets both stored texts through SetXML.
    if (NFe.Ide.modelo == 65 && conf.Geral().IncluirQRCodeXMLNFCe()) {
        // A foreign buyer's identity document takes precedence over the CNPJ or CPF.
        const std::string dest = Aparar(NFe.Dest.idEstrangeiro.empty() ? NFe.Dest.CNPJCPF : NFe.Dest.idEstrangeiro);
        NFe.infNFeSupl.qrCode =
            owner_.GetURLQRCode(NFe.Ide.cUF, NFe.Ide.tpAmb, NumID(), dest, NFe.Ide.dEmi, NFe.Total.ICMSTot.vNF,
                                NFe.Total.ICMSTot.vICMS, NFe.signature.DigestValue);
        GerarXML();
    }
    // With SalvarApenasNFeProcessadas on, the signed invoice is not written here; GravarAutorizada
    // saves it once it has been processed.
    if (conf.Arquivos().Salvar() && !conf.Arquivos().SalvarApenasNFeProcessadas())
        owner_.Gravar(NomeArquivo.empty() ? CalcularNomeArquivoCompleto() : NomeArquivo, TextoAssinado, "", true);
}

void NotaFiscal::Validar() {
    const std::string texto = XML();
    // The schema describes the bare NFe element. Once MontarNFeProc has run, the stored text can
    // be the wrapper with the protocol, so only the invoice element is cut out and put behind the
    // XML declaration.
    const std::string nfe =
        ObterDeclaracaoXML(texto) + "<NFe xmlns" + ExtrairTextoEntre(texto, "<NFe xmlns", "</NFe>") + "</NFe>";
    bool ok = false;
    const TnfVersaoDF versao = DblToVersaoDF(ok, NFe.infNFe.Versao());
    const TnfModeloDF modelo = NFe.Ide.modelo == 65 ? moNFCe : moNFe;
    // The sending service differs by version, model and state, and the schema file is picked to
    // match it.
    const TLayoutServico layout =
        TZorvNFe::UsarAutorizacao(versao, modelo, NFe.Ide.cUF) ? lsNfeAutorizacao : lsNfeRecepcao;
    const std::string schema = owner_.NomeArquivoSchema(layout, NFe.infNFe.Versao());
    std::string erro;
    if (owner_.SSL().Validar(nfe, schema, erro)) return;
    // Both messages stay on the invoice, the short one with the generation alerts and the full one
    // with the schema error. ExibirErroSchema only decides which of them the exception carries.
    FalhaValidacao = "Falha na validação dos dados da nota: " + std::to_string(NFe.Ide.nNF) + "\r\n" + AlertasGeracao;
    FalhaValidacaoCompleta = FalhaValidacao + "\r\n" + erro;
    throw EZorvNFeException(owner_.Configuracoes().Geral().ExibirErroSchema() ? FalhaValidacaoCompleta
                                                                              : FalhaValidacao);
}

bool NotaFiscal::LerXML(const std::string& texto) {
    SetXML(texto);
    TNFeR leitor(NFe);
    // The reader decodes each text field once; the whole text is passed as it is.
    leitor.Leitor.Arquivo = texto;
    leitor.LerXML();
    return true;
}

bool NotaFiscal::GravarXML(const std::string& nomeArquivo, const std::string& pasta) {
    // Text that is already there is saved as it stands; changes made to NFe since then are not
    // included unless GerarXML is called first.
    if (TextoXML.empty()) GerarXML();
    // The path is remembered, so later saves of this invoice go to the same file.
    NomeArquivo = CalcularNomeArquivoCompleto(nomeArquivo, pasta);
    return owner_.Gravar(NomeArquivo, TextoXML, "", true);
}

void NotaFiscal::Imprimir() {
    if (!owner_.DANFE()) throw EZorvNFeException("Componente DANFE não associado.");
    owner_.DANFE()->ImprimirDANFE(&NFe);
}

void NotaFiscal::MontarNFeProc(const std::string& xmlProt, const std::string& versao) {
    TProcNFe proc;
    // The signed text is preferred, and its XML declaration is removed because the invoice becomes
    // an inner element of the new document.
    proc.XML_NFe = RemoverDeclaracaoXML(TextoAssinado.empty() ? TextoXML : TextoAssinado);
    proc.XML_prot = xmlProt;
    proc.Versao = versao;
    // Without a processed invoice the signed invoice stays as it is: its text is never replaced by nothing.
    if (!proc.GerarXML() || proc.Gerador.ArquivoFormatoXML.empty()) return;
    SetXML(proc.Gerador.ArquivoFormatoXML);
}

void NotaFiscal::GravarAutorizada() {
    const auto& arq = owner_.Configuracoes().Arquivos();
    if (!arq.Salvar() || (arq.SalvarApenasNFeProcessadas() && !Processada())) return;
    std::string regravado;
    std::error_code ec;
    // A copy saved earlier is updated in place. The error-code overload makes an unreadable path
    // count as no file instead of throwing.
    if (!NomeArquivo.empty() && std::filesystem::is_regular_file(NomeArquivo, ec)) {
        owner_.Gravar(NomeArquivo, TextoXML, "", true);
        regravado = NomeArquivo;
    }
    // The computed path can differ from the earlier one, for example when folders follow today's
    // date and the invoice was signed before midnight and authorised after it. The invoice is then
    // saved there too, and NomeArquivo moves to the new path.
    if (CalcularNomeArquivoCompleto() != regravado) GravarXML();
}

bool NotaFiscal::Confirmada() const { return TZorvNFe::CstatConfirmada(NFe.procNFe.cStat); }

bool NotaFiscal::Processada() const { return TZorvNFe::CstatProcessado(NFe.procNFe.cStat); }

std::string NotaFiscal::NumID() const { return SomenteNumeros(NFe.infNFe.ID); }

std::string NotaFiscal::CalcularNomeArquivo() const {
    const std::string id = NumID();
    // Without an ID every such invoice would share the name "-nfe.xml", so saving stops here.
    if (id.empty()) throw EZorvNFeException("ID Inválido. Impossível Salvar XML");
    return id + "-nfe.xml";
}

std::string NotaFiscal::CalcularPathArquivo() {
    auto& arq = owner_.Configuracoes().Arquivos();
    // Either the issue date or the present moment selects the folder; in the second case, two
    // calls on different days can give different paths.
    const platform::TDateTime data = arq.EmissaoPathNFe() ? NFe.Ide.dEmi : platform::Now();
    return CaminhoComBarra(arq.GetPathNFe(data, NFe.Emit.CNPJCPF, NFe.Ide.modelo));
}

std::string NotaFiscal::CalcularNomeArquivoCompleto(const std::string& nomeArquivo, const std::string& pasta) {
    const std::string nome = nomeArquivo.empty() ? CalcularNomeArquivo() : nomeArquivo;
    // A name that already includes a folder is used as it is, and pasta is ignored.
    if (!std::filesystem::path(nome).parent_path().empty()) return nome;
    return (pasta.empty() ? CalcularPathArquivo() : CaminhoComBarra(pasta)) + nome;
}

NotaFiscal& TNotasFiscais::Add() {
    // Each invoice is allocated on its own, so references returned earlier stay valid when the
    // vector grows.
    itens_.push_back(std::make_unique<NotaFiscal>(owner_));
    return *itens_.back();
}

NotaFiscal* TNotasFiscais::PorChave(const std::string& chave) {
    const std::string digitos = SomenteNumeros(chave);
    // An empty key would otherwise match an invoice that has no ID yet. Comparing digits only lets
    // a key match with or without its "NFe" prefix.
    if (digitos.empty()) return nullptr;
    for (auto& n : itens_)
        if (n->NumID() == digitos) return n.get();
    return nullptr;
}

void TNotasFiscais::Assinar() {
    for (auto& n : itens_) n->Assinar();
}

void TNotasFiscais::Validar() {
    // The first invoice that fails throws, so the ones after it are left unchecked.
    for (auto& n : itens_) n->Validar();
}

void TNotasFiscais::VerificarDANFE() const {
    if (!owner_.DANFE()) throw EZorvNFeException("Componente DANFE não associado.");
}

void TNotasFiscais::Imprimir() {
    VerificarDANFE();
    owner_.DANFE()->ImprimirDANFE(nullptr);
}

bool TNotasFiscais::LoadFromString(const std::string& texto, bool gerarXML) {
    std::string resto = ConverterXMLDeUTF8(texto);
    while (resto.find("</NFe>") != std::string::npos) {
        std::size_t fim = std::string::npos;
        // The wrapper endings are tried before the plain invoice ending, so that in a processed
        // file the protocol, which follows the invoice, stays in the same piece. Two nfeProc
        // documents in a row take two turns of the loop and add two invoices.
        for (const char* tag : {"</nfeProc>", "</procNFe>", "</NFe>"}) {
            const auto p = resto.find(tag);
            if (p != std::string::npos) {
                fim = p + std::char_traits<char>::length(tag);
                break;
            }
        }
        const std::string peca = resto.substr(0, fim);
        resto = Aparar(resto.substr(fim));
        NotaFiscal& n = Add();
        n.LerXML(peca);
        // The regenerated text replaces the one just read.
        if (gerarXML) n.GerarXML();
    }
    // Counts the whole list, including invoices loaded before this call.
    return Count() > 0;
}

bool TNotasFiscais::LoadFromStream(std::istream& stream, bool gerarXML) {
    // A stream already read to its end has its end flag set; clearing the flags lets the seek
    // work, and reading starts at the beginning whatever the position was.
    stream.clear();
    stream.seekg(0);
    const std::string texto((std::istreambuf_iterator<char>(stream)), std::istreambuf_iterator<char>());
    return LoadFromString(texto, gerarXML);
}

}  // namespace zorv::fiscal
