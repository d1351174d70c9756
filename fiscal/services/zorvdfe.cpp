/*
 * Joins settings, signing facade, mail component and endpoint table into the component that the
 * service classes work through. Settings are created first and then copied into ssl_. Address
 * lookups meet in LerServicoDeParams, which loads the table on first need, reads the section, may
 * move to a second one named by it, and lets the schema folder adjust the version. GerarException
 * offers a failure to the log handler before throwing; the lookups throw directly.
 */
#include "fiscal/services/zorvdfe.h"

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <fstream>

#include "fiscal/model/util/excecoes.h"
#include "fiscal/model/util/zorvutil_arquivo.h"
#include "fiscal/model/util/zorvutil_numero.h"
#include "fiscal/model/util/zorvutil_texto.h"
#include "fiscal/model/util/zorvutil_xml.h"
#include "fiscal/services/zorvmail.h"
#include "platform/texto.h"

namespace zorv::fiscal {

namespace {

// Two decimals, so 3.1 becomes "3.10", the form used in table keys and schema file names.
std::string versaoTexto(double v) { return FloatParaTexto(v, '.', "0.00"); }

}  // namespace

// Inside a constructor any virtual function that inicializar calls resolves to this class's
// version.
TZorvDFe::TZorvDFe() { inicializar(); }

// The mail component keeps a pointer to this object in ligados_; unlinking here stops it from
// dangling.
TZorvDFe::~TZorvDFe() { SetMAIL(nullptr); }

// Keeps both ends of the link in step: mail_ here and one entry in the component's ligados_. The
// early return avoids a second entry for the same component, and null just unlinks.
void TZorvDFe::SetMAIL(TZorvMail* mail) {
    if (mail == mail_) return;
    if (mail_) std::erase(mail_->ligados_, this);
    mail_ = mail;
    if (mail_) mail_->ligados_.push_back(this);
}

void TZorvDFe::EnviarEmail(const std::string& sPara, const std::string& sAssunto,
                           const std::vector<std::string>* sMensagem, const std::vector<std::string>* sCC,
                           const std::vector<std::string>* Anexos, std::istream* StreamNFe,
                           const std::string& NomeArq) {
    if (!mail_) throw EZorvDFeException("Componente ZorvMail não associado");
    TZorvMail& m = *mail_;
    m.Clear();
    // A delimiter inside double quotes (a display name) does not split; the quotes stay.
    const char delimitador = sPara.find(';') != std::string::npos ? ';' : ',';
    std::string destino;
    bool entreAspas = false;
    for (std::size_t i = 0; i <= sPara.size(); ++i) {
        const char c = i < sPara.size() ? sPara[i] : delimitador;
        if (c == '"') entreAspas = !entreAspas;
        if (c == delimitador && (!entreAspas || i == sPara.size())) {
            const std::string d = platform::trim(destino);
            if (!d.empty()) m.AddAddress(d);
            destino.clear();
        } else {
            destino += c;
        }
    }
    m.Subject = sAssunto;
    if (sMensagem) {
        m.Body = *sMensagem;
        std::string texto;
        // The lines are joined before the tags are removed, so that a tag running over a line
        // break is seen whole. The result is split again below.
        for (std::size_t i = 0; i < sMensagem->size(); ++i) texto += (i ? "\r\n" : "") + (*sMensagem)[i];
        std::string semTags = RemoverTags(texto);
        m.AltBody.clear();
        std::size_t inicio = 0;
        // The piece after the last break is pushed too, so a text without breaks gives one line
        // and an empty text gives one empty line.
        for (;;) {
            std::size_t p = semTags.find("\r\n", inicio);
            m.AltBody.push_back(semTags.substr(inicio, p == std::string::npos ? std::string::npos : p - inicio));
            if (p == std::string::npos) break;
            inicio = p + 2;
        }
    }
    m.ClearAttachments();
    if (StreamNFe) m.AddAttachment(StreamNFe, NomeArq);
    if (Anexos)
        for (const auto& a : *Anexos) m.AddAttachment(a);
    if (sCC)
        for (const auto& c : *sCC) m.AddCC(c);
    m.Send();
}

void TZorvDFe::inicializar() {
    configuracoes_ = CriarConfiguracoes();
    // The flag is dropped, because a report is just logged and raises nothing. The lambda holds
    // this, so the component must stay at its address while ssl_ can call it.
    ssl_.OnRelatorio = [this](const std::string& relatorio) {
        bool tratado = false;
        FazerLog(relatorio, tratado);
    };
    const auto& cert = configuracoes_->Certificados();
    const auto& ws = configuracoes_->WebServices();
    ssl_.SetArquivoPFX(cert.ArquivoPFX());
    ssl_.SetDadosPFX(cert.DadosPFX());
    ssl_.SetNameSpaceURI(GetNameSpaceURI());
    ssl_.SetNumeroSerie(cert.NumeroSerie());
    ssl_.SetSenha(cert.Senha());
    ssl_.SetProxyHost(ws.ProxyHost());
    ssl_.SetProxyPass(ws.ProxyPass());
    ssl_.SetProxyPort(ws.ProxyPort());
    ssl_.SetProxyUser(ws.ProxyUser());
    ssl_.SetTimeOut(ws.TimeOut());
    ssl_.SetLimiteResposta(ws.TamanhoMaximoResposta());
    ssl_.SetArquivoCAs(ws.ArquivoCAs());
    ssl_.SetSSLLib(configuracoes_->Geral().SSLLib());
}

std::unique_ptr<TConfiguracoes> TZorvDFe::CriarConfiguracoes() { return std::make_unique<TConfiguracoes>(this); }

// tratado is cleared first, so without a handler the message counts as unhandled and
// GerarException throws.
void TZorvDFe::FazerLog(const std::string& msg, bool& tratado) {
    tratado = false;
    if (!msg.empty() && OnGerarLog) OnGerarLog(msg, tratado);
}

// Returns normally when the handler took the message, so callers need a result of their own to
// give afterwards, as Gravar does with false.
void TZorvDFe::GerarException(const std::string& msg, const std::exception* e) {
    std::string mensagem = msg;
    if (e) mensagem += "\r\n" + std::string(e->what());
    bool tratado = false;
    FazerLog("ERRO: " + mensagem, tratado);
    if (!tratado) throw EZorvDFeException(mensagem);
}

// The folder is the one in nomeArquivo, else aPath, else PathSalvar: "x.xml" with an empty aPath
// goes to PathSalvar. Missing folders are created and a file of the same name is replaced.
bool TZorvDFe::Gravar(const std::string& nomeArquivo, const std::string& conteudoXML, const std::string& aPath,
                      bool conteudoEhUTF8) {
    const std::filesystem::path nome(nomeArquivo);
    if (nome.filename().empty()) throw EZorvDFeException("Nome de arquivo não informado");
    try {
        std::string pasta = nome.parent_path().string();
        if (pasta.empty()) pasta = aPath;
        if (pasta.empty()) pasta = configuracoes_->Arquivos().PathSalvar();
        pasta = CaminhoComBarra(pasta);
        std::string texto = RemoverTexto("<-><->", conteudoXML);
        // A declaration that does not name UTF-8 (single quotes, no encoding) gives way to ours, never a second one.
        if (!XMLDeclaraUTF8(texto)) {
            // The argument is a set of single bytes, so the three bytes of a UTF-8 byte order mark
            // are skipped along with white space.
            const std::size_t inicio = texto.find_first_not_of(" \t\r\n\xEF\xBB\xBF");
            if (inicio != std::string::npos && texto.compare(inicio, 5, "<?xml") == 0) {
                const std::size_t fim = texto.find("?>", inicio);
                // Erasing from 0 also removes what stood before the old declaration, since an XML
                // declaration must be the very first thing in the text.
                if (fim != std::string::npos) texto.erase(0, fim + 2);
            }
        }
        // Text the caller vouches for as UTF-8 just gets the declaration put in front. The rest
        // goes through the conversion, including text that already declares UTF-8.
        if (conteudoEhUTF8 && !XMLDeclaraUTF8(texto))
            texto = std::string(CDeclaracaoXMLUTF8) + texto;
        else
            texto = ConverterXMLParaUTF8(texto);
        std::filesystem::create_directories(pasta);
        std::ofstream out(pasta + nome.filename().string(), std::ios::binary | std::ios::trunc);
        if (!out) throw EZorvDFeException("Não foi possível criar o arquivo " + pasta + nome.filename().string());
        out << texto;
        // Closing flushes the buffer, so a full disk shows in the stream state tested next; in the
        // destructor the error would be lost.
        out.close();
        if (!out) throw EZorvDFeException("Não foi possível gravar o arquivo " + pasta + nome.filename().string());
        return true;
    } catch (const std::exception& e) {
        // The two file errors thrown above also arrive here and are logged under "Erro ao
        // salvar.".
        GerarException("Erro ao salvar.", &e);
        return false;
    }
}

// With true the table is parsed once, and a later change to Params takes effect after a call with
// false. Params already set are used as they are; the file or resource is read when they are
// empty.
void TZorvDFe::LerParamsIniServicos(bool apenasNaoLido) {
    if (apenasNaoLido && iniLido_) return;
    auto& ws = configuracoes_->WebServices();
    if (ws.Params().empty()) ws.CarregarParams();
    ini_ = platform::IniText(ws.Params());
    iniLido_ = true;
}

// Returns whether the section exists, so true can come with an empty url. The exact version is
// tried first, then the highest one below it, then the service name without a version, which
// leaves versaoAchada at 0. Wanting 4.00 with keys for 2.00 and 3.10 picks 3.10.
bool TZorvDFe::lerSecao(const std::string& secao, const std::string& servico, double versao, double& versaoAchada,
                        std::string& url) {
    LerParamsIniServicos(true);
    versaoAchada = 0;
    url.clear();
    if (!ini_.ExisteSecao(secao)) return false;
    // The key found is read as written ("_3,10" or "_3.1" as well as "_3.10").
    std::string chaveAchada = servico + "_" + versaoTexto(versao);
    const auto exata = ini_.Ler(secao, chaveAchada);
    if (exata && !exata->empty()) {
        versaoAchada = versao;
    } else {
        const std::string prefixo = servico + "_";
        for (const auto& chave : ini_.Chaves(secao)) {
            if (chave.compare(0, prefixo.size(), prefixo) != 0) continue;
            const double v = TextoParaFloatPadrao(chave.substr(prefixo.size()), 0);
            // The 1e-9 absorbs binary rounding, so equal versions are not judged too high. A
            // suffix that reads as 0 is skipped, and of two keys with the same version the first
            // stays.
            if (v > 0 && v <= versao + 1e-9 && v > versaoAchada) {
                versaoAchada = v;
                chaveAchada = chave;
            }
        }
    }
    if (versaoAchada > 0)
        url = ini_.Ler(secao, chaveAchada).value_or("");
    else
        url = ini_.Ler(secao, servico).value_or("");
    return true;
}

// Versao comes in as the version wanted and leaves as the one found; without an address it leaves
// as 0 and URL is empty.
void TZorvDFe::LerServicoDeParams(const std::string& ModeloDFe, const std::string& UF, TnfTipoAmbiente Ambiente,
                                  const std::string& NomeServico, double& Versao, std::string& URL) {
    if (ModeloDFe.empty()) throw EZorvDFeException("ModeloDFe não pode ser vazio");
    if (UF.empty()) throw EZorvDFeException("UF não pode ser vazia");
    // Model "NFe" and state "SP" outside production give "NFe_SP_H".
    const std::string secao = ModeloDFe + "_" + UF + "_" + (Ambiente == taProducao ? "P" : "H");
    double achada = 0;
    std::string url;
    const bool existe = lerSecao(secao, NomeServico, Versao, achada, url);
    if (url.empty()) {
        if (!existe)
            throw EZorvDFeException("Sessão \"" + secao + "\", não encontrada no arquivo \"" +
                                    configuracoes_->WebServices().ResourceName() + "\"");
        // Reached when the section exists but gives no address. Usar names another section to read
        // in its place; it is followed once, so a Usar in that section has no effect.
        const std::string usar = ini_.Ler(secao, "Usar").value_or("");
        if (!usar.empty()) lerSecao(usar, NomeServico, Versao, achada, url);
    }
    const std::string schema = GetNomeSchema(NomeServico);
    if (!schema.empty()) {
        // The search starts from the version wanted, not from the table key's. Wanting 4.00 with a
        // key for 3.10 and a schema for 4.00 ends in 4.00 with the 3.10 key's address.
        double versaoSchema = Versao;
        std::string arquivo;
        LocalizarSchema(schema, versaoSchema, arquivo);
        if (versaoSchema > 0) achada = versaoSchema;
    }
    Versao = url.empty() ? 0 : achada;
    URL = url;
}

// The lookup overwrites its version argument, so it works on a copy of VersaoBase; LerURLDeParams
// does the same and keeps the address.
double TZorvDFe::LerVersaoDeParams(const std::string& ModeloDFe, const std::string& UF, TnfTipoAmbiente Ambiente,
                                   const std::string& NomeServico, double VersaoBase) {
    double versao = VersaoBase;
    std::string url;
    LerServicoDeParams(ModeloDFe, UF, Ambiente, NomeServico, versao, url);
    return versao;
}

std::string TZorvDFe::LerURLDeParams(const std::string& ModeloDFe, const std::string& UF, TnfTipoAmbiente Ambiente,
                                     const std::string& NomeServico, double VersaoBase) {
    double versao = VersaoBase;
    std::string url;
    LerServicoDeParams(ModeloDFe, UF, Ambiente, NomeServico, versao, url);
    return url;
}

void TZorvDFe::LocalizarSchema(const std::string& NomeSchema, double& Versao, std::string& ArqSchema) {
    if (NomeSchema.empty()) return;
    const std::string pasta = configuracoes_->Arquivos().PathSchemas();
    if (!schemasListados_) {
        ListarArquivos(pasta + "*.xsd", schemas_, false);
        std::sort(schemas_.begin(), schemas_.end());
        // Stays false while the folder has no schemas, so the next call lists it again. A filled
        // list is kept for later calls.
        schemasListados_ = !schemas_.empty();
        if (schemas_.empty()) throw EZorvDFeException("Nenhum arquivo de Schema encontrado na pasta: \r\n" + pasta);
    }
    // Version 0 asks for the file without a version; "nfe" with 4 looks for "nfe_v4.00.xsd". A
    // match returns with Versao unchanged.
    const std::string procurado =
        platform::lower(Versao == 0 ? NomeSchema + ".xsd" : NomeSchema + "_v" + versaoTexto(Versao) + ".xsd");
    for (const auto& nome : schemas_)
        if (platform::lower(nome) == procurado) {
            ArqSchema = pasta + nome;
            return;
        }
    ArqSchema.clear();
    if (Versao == 0) return;
    const std::string prefixo = platform::lower(NomeSchema + "_v");
    double melhor = 0;
    std::string arquivo;
    for (const auto& nome : schemas_) {
        // The 4 is the length of ".xsd". A shorter name must be skipped, or the unsigned
        // subtraction below would wrap around.
        if (nome.size() < prefixo.size() + 4 || platform::lower(nome).compare(0, prefixo.size(), prefixo) != 0)
            continue;
        // With the prefix "nfe_v", "nfe_v3.10.xsd" leaves "3.10". The highest version not above
        // the one wanted is kept.
        const double v = TextoParaFloatPadrao(nome.substr(prefixo.size(), nome.size() - prefixo.size() - 4), 0);
        if (v > 0 && v <= Versao + 1e-9 && v > melhor) {
            melhor = v;
            arquivo = nome;
        }
    }
    // Becomes 0 when no file fits, with ArqSchema empty; LerServicoDeParams then keeps the table's
    // version.
    Versao = melhor;
    if (!arquivo.empty()) ArqSchema = pasta + arquivo;
}

}  // namespace zorv::fiscal
