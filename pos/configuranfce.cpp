/*
 * Carries the fiscal receipt configuration between an ini file, the ConfiguracaoNFCe structure and
 * the fiscal and printing components. A single table, chaves(), ties each section and key to a
 * field, and reading, checking and writing all walk it. LeConfiguracaoNFCe fills the structure,
 * AplicaConfiguracaoNFCe validates it while passing it on, and ConfereConfiguracaoNFCe runs both
 * against a throwaway component. Several choices are stored as positions in the Nomes lists, so
 * the order of those lists is part of the file format. A new setting needs a row in the table and,
 * if a component uses it, a line in AplicaConfiguracaoNFCe.
 */
#include "pos/configuranfce.h"

#include <charconv>
#include <filesystem>
#include <memory>

#include "fiscal/model/codigos/enumeracoes.h"
#include "fiscal/services/zorvnfe.h"
#include "platform/caminhos.h"
#include "platform/inifile.h"
#include "platform/protecao.h"
#include "platform/texto.h"
#include "printing/nfedanfeclass.h"
#include "printing/nfedanfeescpos.h"
#include "printing/page/zorvdanfcefortes.h"
#include "printing/zorvposprinter.h"

namespace zorv::pos {

namespace {

using platform::TIniFile;

constexpr const char kMagicProtegido[] = "ZP1";
// Shortest decoded value that leProtegido takes for a protected one: 31 bytes, of which the first
// 3 are the marker above.
constexpr std::size_t kMinProtegido = 3 + 12 + 16;

// Ends in a slash so that names can be appended directly. An empty directory stays empty, which
// leaves the resulting paths relative.
std::string diretorioPrograma() {
    std::string d = platform::DiretorioPrograma();
    if (!d.empty() && d.back() != '/') d += '/';
    return d;
}

// An index out of range gives an empty name instead of an exception, because loading calls this
// before AplicaConfiguracaoNFCe has checked the index. 2 gives "ve310", 7 gives "".
std::string nomeVersao(int versaoDF) {
    const auto& nomes = NomesVersaoDF();
    return versaoDF >= 0 && versaoDF < static_cast<int>(nomes.size()) ? nomes[static_cast<std::size_t>(versaoDF)]
                                                                      : std::string();
}

// A protected value: decrypted; a plain one (older file) as it stands; one of another user empty.
std::string leProtegido(const TIniFile& ini, const char* secao, const char* chave) {
    std::string v = ini.ReadString(secao, chave, "");
    if (v.empty()) return v;
    if (auto plain = platform::DesprotegerTexto(v)) return *plain;
    auto blob = platform::Base64Decode(v);
    // Decryption failed, yet the value has the protected form: returning it as it stands would
    // pass encrypted text on as a password. Text without that form falls through and is taken as
    // plain.
    if (blob && blob->size() >= kMinProtegido && blob->compare(0, 3, kMagicProtegido) == 0) return {};
    return v;
}

void gravaProtegido(TIniFile& ini, const char* secao, const char* chave, const std::string& valor) {
    // An empty secret is written as an empty string, which leProtegido returns at once without
    // trying to decrypt.
    ini.WriteString(secao, chave, valor.empty() ? std::string() : platform::ProtegerTexto(valor));
}

[[noreturn]] void invalido(const char* secao, const char* chave, const std::string& valor) {
    throw EConfiguracaoNFCe("Valor inválido na configuração do cupom fiscal: [" + std::string(secao) + "] " + chave +
                            " = " + valor);
}

// An index of a list of `n` values.
int indice(int valor, int n, const char* secao, const char* chave) {
    // Returns the value so the check can sit inside the cast that uses it. For ModeloDF, with two
    // names, 0 and 1 pass and 2 throws.
    if (valor < 0 || valor >= n) invalido(secao, chave, std::to_string(valor));
    return valor;
}

// The integer of an edit's text; a text that is not one stops the loading.
long inteiro(const std::string& texto, const char* secao, const char* chave) {
    long v = 0;
    const char* fim = texto.data() + texto.size();
    auto [p, ec] = std::from_chars(texto.data(), fim, v);
    // from_chars accepts no leading spaces or plus sign, and the comparison with fim rejects
    // leftovers such as "12x". Empty text and numbers too large for long fail through ec.
    if (ec != std::errc() || p != fim)
        throw EConfiguracaoNFCe("'" + texto + "' não é um valor inteiro válido (" + secao + " " + chave + ").");
    return v;
}

// Seconds below 1000, milliseconds from there.
unsigned milissegundos(const std::string& texto, const char* chave) {
    long v = inteiro(texto, "WebService", chave);
    // The range is checked before multiplying, so the product stays small enough for unsigned. "5"
    // becomes 5000, "999" becomes 999000 and "1000" stays 1000.
    if (v < 0 || v > 4000000) invalido("WebService", chave, texto);
    return static_cast<unsigned>(v < 1000 ? v * 1000 : v);
}

}  // namespace

std::string ArquivoConfiguracaoNFCe() {
    return platform::JuntaCaminho(platform::DiretorioPrograma(), "zorv-vendas.ini");
}

ConfiguracaoNFCe ConfiguracaoNFCePadrao() {
    ConfiguracaoNFCe c;
    // These two folder defaults are repeated in LeConfiguracaoNFCe for files that lack the keys;
    // change both places together.
    c.PathSalvar = diretorioPrograma() + "Logs";
    c.PathSchemas = diretorioPrograma() + "Schemas/" + nomeVersao(c.VersaoDF);
    return c;
}

namespace {

// Every key of the file and the field it fills (the e-mail memo apart, in binary form).
enum class Tipo { Texto, Inteiro, Logico, Protegido };
// Exactly one of the three member pointers is set, and tipo says which: Texto and Protegido use
// texto, Inteiro uses inteiro, Logico uses logico. The others stay null and must not be
// dereferenced.
struct Chave {
    const char* secao;
    const char* chave;
    Tipo tipo;
    std::string ConfiguracaoNFCe::*texto = nullptr;
    int ConfiguracaoNFCe::*inteiro = nullptr;
    bool ConfiguracaoNFCe::*logico = nullptr;
};
using C = ConfiguracaoNFCe;
// These helpers fill Chave by position, so reordering its fields means changing them too. Each
// accepts only a member of the matching type, which keeps tipo and pointer consistent.
Chave t(const char* s, const char* k, std::string C::*m) { return {s, k, Tipo::Texto, m}; }
Chave p(const char* s, const char* k, std::string C::*m) { return {s, k, Tipo::Protegido, m}; }
Chave i(const char* s, const char* k, int C::*m) { return {s, k, Tipo::Inteiro, nullptr, m}; }
Chave b(const char* s, const char* k, bool C::*m) { return {s, k, Tipo::Logico, nullptr, nullptr, m}; }

// Row order matters: VersaoDF must precede PathSchemas, whose default is built from the version
// already read. The EmailSSL row also triggers the writing of the e-mail message.
const std::vector<Chave>& chaves() {
    static const std::vector<Chave> c = {
        i("Certificado", "TipoEmissao", &C::TipoEmissao),
        t("Certificado", "Caminho", &C::Caminho),
        p("Certificado", "Senha", &C::Senha),
        t("Certificado", "NumSerie", &C::NumSerie),
        b("Geral", "AtualizarXML", &C::AtualizarXML),
        b("Geral", "ExibirErroSchema", &C::ExibirErroSchema),
        t("Geral", "FormatoAlerta", &C::FormatoAlerta),
        i("Geral", "FormaEmissao", &C::FormaEmissao),
        i("Geral", "ModeloDF", &C::ModeloDF),
        i("Geral", "VersaoDF", &C::VersaoDF),
        t("Geral", "IdToken", &C::IdToken),
        p("Geral", "Token", &C::Token),
        t("Geral", "TokenSubstituto", &C::TokenSubstituto),
        b("Geral", "Salvar", &C::Salvar),
        b("Geral", "RetirarAcentos", &C::RetirarAcentos),
        t("Geral", "PathSalvar", &C::PathSalvar),
        t("Geral", "PathSchemas", &C::PathSchemas),
        t("WebService", "UF", &C::UF),
        i("WebService", "Ambiente", &C::Ambiente),
        b("WebService", "Visualizar", &C::Visualizar),
        b("WebService", "SalvarSOAP", &C::SalvarSOAP),
        b("WebService", "AjustarAut", &C::AjustarAut),
        t("WebService", "Aguardar", &C::Aguardar),
        t("WebService", "Tentativas", &C::Tentativas),
        t("WebService", "Intervalo", &C::Intervalo),
        t("WebService", "ArquivoCAs", &C::ArquivoCAs),
        t("Proxy", "Host", &C::ProxyHost),
        t("Proxy", "Porta", &C::ProxyPorta),
        t("Proxy", "User", &C::ProxyUser),
        p("Proxy", "Pass", &C::ProxyPass),
        b("Arquivos", "Salvar", &C::SalvarArqs),
        b("Arquivos", "PastaMensal", &C::PastaMensal),
        b("Arquivos", "AddLiteral", &C::AddLiteral),
        b("Arquivos", "EmissaoPathNFe", &C::EmissaoPathNFe),
        b("Arquivos", "SalvarPathEvento", &C::SalvarPathEvento),
        b("Arquivos", "SepararPorCNPJ", &C::SepararPorCNPJ),
        b("Arquivos", "SepararPorModelo", &C::SepararPorModelo),
        t("Arquivos", "PathNFe", &C::PathNFe),
        t("Arquivos", "PathInu", &C::PathInu),
        t("Arquivos", "PathEvento", &C::PathEvento),
        t("Arquivos", "PathCan", &C::PathCan),
        t("Arquivos", "PathCCe", &C::PathCCe),
        t("Arquivos", "PathDPEC", &C::PathDPEC),
        t("Emitente", "CNPJ", &C::EmitCNPJ),
        t("Emitente", "IE", &C::EmitIE),
        t("Emitente", "RazaoSocial", &C::EmitRazaoSocial),
        t("Emitente", "Fantasia", &C::EmitFantasia),
        t("Emitente", "Fone", &C::EmitFone),
        t("Emitente", "CEP", &C::EmitCEP),
        t("Emitente", "Logradouro", &C::EmitLogradouro),
        t("Emitente", "Numero", &C::EmitNumero),
        t("Emitente", "Complemento", &C::EmitComplemento),
        t("Emitente", "Bairro", &C::EmitBairro),
        t("Emitente", "CodCidade", &C::EmitCodCidade),
        t("Emitente", "Cidade", &C::EmitCidade),
        t("Emitente", "UF", &C::EmitUF),
        t("Email", "Host", &C::EmailHost),
        t("Email", "Port", &C::EmailPort),
        t("Email", "User", &C::EmailUser),
        p("Email", "Pass", &C::EmailPass),
        t("Email", "Assunto", &C::EmailAssunto),
        b("Email", "SSL", &C::EmailSSL),
        i("DANFE", "Tipo", &C::DanfeTipo),
        i("DANFE", "TipoImpressao", &C::DanfeTipoImpressao),
        t("DANFE", "LogoMarca", &C::LogoMarca),
        t("DANFE", "ArquivoPDF", &C::DanfeArquivoPDF),
        t("Impressora", "Porta", &C::Porta),
        b("Gaveta", "Abre", &C::GavetaAbre),
    };
    return c;
}

}  // namespace

ConfiguracaoNFCe LeConfiguracaoNFCe(const std::string& arquivo) {
    const TIniFile ini(arquivo);
    ConfiguracaoNFCe c;
    for (const Chave& k : chaves()) {
        // The schema folder's default names the version read before it.
        if (k.texto == &C::PathSalvar) c.PathSalvar = diretorioPrograma() + "Logs";
        // With VersaoDF 2 and no PathSchemas key, the folder becomes "Schemas/ve310" under the
        // program directory.
        if (k.texto == &C::PathSchemas) c.PathSchemas = diretorioPrograma() + "Schemas/" + nomeVersao(c.VersaoDF);
        switch (k.tipo) {
            case Tipo::Texto:
                // The field's current value is the default, so a missing key leaves it unchanged.
                c.*k.texto = ini.ReadString(k.secao, k.chave, c.*k.texto);
                break;
            case Tipo::Protegido:
                // Secrets have no default: a missing key gives an empty field.
                c.*k.texto = leProtegido(ini, k.secao, k.chave);
                break;
            case Tipo::Inteiro:
                c.*k.inteiro = ini.ReadInteger(k.secao, k.chave, c.*k.inteiro);
                break;
            case Tipo::Logico:
                c.*k.logico = ini.ReadBool(k.secao, k.chave, c.*k.logico);
                break;
        }
    }
    // The message is a list of lines stored as binary, a form Tipo does not cover, so it is read
    // outside the table.
    c.EmailMensagem = platform::linhas(ini.ReadBinary("Email", "Mensagem"));
    // A secret found in clear (written by hand) is protected and written back at once.
    try {
        // Opened for writing only once a clear secret turns up, so an ordinary load writes
        // nothing. If protecting or writing throws, the catch below drops the error and the
        // configuration, already complete in c, is still returned.
        std::unique_ptr<TIniFile> escrita;
        for (const Chave& k : chaves()) {
            if (k.tipo != Tipo::Protegido || (c.*k.texto).empty()) continue;
            // Decrypts for the current user, so it is protected already.
            if (platform::DesprotegerTexto(ini.ReadString(k.secao, k.chave, ""))) continue;
            // Only a value taken over from the file unchanged was in clear.
            if (c.*k.texto != ini.ReadString(k.secao, k.chave, "")) continue;
            if (!escrita) escrita = std::make_unique<TIniFile>(arquivo);
            gravaProtegido(*escrita, k.secao, k.chave, c.*k.texto);
        }
    } catch (const std::exception&) {
    }
    return c;
}

// Returns normally when the file can be loaded and applied, and throws otherwise. Sections must
// exist, but a missing key is accepted and takes its default.
void ConfereConfiguracaoNFCe(const std::string& arquivo) {
    std::error_code ec;
    // With the error_code form, a path that cannot be examined returns false and gets the same
    // message as a missing file.
    if (!std::filesystem::is_regular_file(arquivo, ec))
        throw EConfiguracaoNFCe("Arquivo de configuração do cupom fiscal não encontrado: " + arquivo);
    {
        // The block ends this reader before LeConfiguracaoNFCe opens the file again and possibly
        // writes to it.
        const TIniFile ini(arquivo);
        for (const Chave& k : chaves())
            if (!ini.SectionExists(k.secao))
                throw EConfiguracaoNFCe("Seção [" + std::string(k.secao) +
                                        "] não encontrada na configuração do cupom fiscal (" + arquivo + ").");
    }
    ConfiguracaoNFCe c = LeConfiguracaoNFCe(arquivo);
    // A scratch component takes the settings, so checking a file does not alter the one in use.
    // What AplicaConfiguracaoNFCe fills into c is discarded as well.
    fiscal::TZorvNFe rascunho;
    DestinoNFCe destino;
    destino.NFCe = &rascunho;
    AplicaConfiguracaoNFCe(c, destino, true);
}

void GravaConfiguracaoNFCe(const ConfiguracaoNFCe& c, const std::string& arquivo) {
    TIniFile ini(arquivo);
    for (const Chave& k : chaves()) {
        switch (k.tipo) {
            case Tipo::Texto:
                ini.WriteString(k.secao, k.chave, c.*k.texto);
                break;
            case Tipo::Protegido:
                gravaProtegido(ini, k.secao, k.chave, c.*k.texto);
                break;
            case Tipo::Inteiro:
                ini.WriteInteger(k.secao, k.chave, c.*k.inteiro);
                break;
            case Tipo::Logico:
                ini.WriteBool(k.secao, k.chave, c.*k.logico);
                break;
        }
        // Written along with the EmailSSL row; removing that row from chaves() would stop the
        // message from being saved.
        if (k.logico == &C::EmailSSL) ini.WriteBinary("Email", "Mensagem", platform::juntaLinhas(c.EmailMensagem));
    }
}

// Passes the settings to whichever components destino supplies. Values are checked as they are
// reached, so an invalid one throws with the earlier ones already set. c is not const because
// empty waiting times and attempts are filled in from the component.
void AplicaConfiguracaoNFCe(ConfiguracaoNFCe& c, const DestinoNFCe& destino, bool aplicaSSLLib) {
    if (destino.NFCe) {
        auto& cfg = destino.NFCe->Configuracoes();
        auto& geral = cfg.Geral();
        auto& ws = cfg.WebServices();
        auto& arq = cfg.Arquivos();
        auto& cert = cfg.Certificados();

        // Checked even when aplicaSSLLib is false, so a bad index is reported either way.
        int ssl = indice(c.TipoEmissao, static_cast<int>(NomesSSLLib().size()), "Certificado", "TipoEmissao");
        if (aplicaSSLLib) geral.SetSSLLib(static_cast<fiscal::TSSLLib>(ssl));
        cert.SetArquivoPFX(c.Caminho);
        cert.SetSenha(c.Senha);
        cert.SetNumeroSerie(c.NumSerie);

        geral.SetExibirErroSchema(c.ExibirErroSchema);
        geral.SetFormatoAlerta(c.FormatoAlerta);
        // The position in the names list is cast straight to the enumeration, so both must keep
        // the same order. The same holds for the model and version below.
        geral.SetFormaEmissao(static_cast<fiscal::TnfTipoEmissao>(
            indice(c.FormaEmissao, static_cast<int>(NomesFormaEmissao().size()), "Geral", "FormaEmissao")));
        geral.SetModeloDF(static_cast<fiscal::TnfModeloDF>(
            indice(c.ModeloDF, static_cast<int>(NomesModeloDF().size()), "Geral", "ModeloDF")));
        geral.SetVersaoDF(static_cast<fiscal::TnfVersaoDF>(
            indice(c.VersaoDF, static_cast<int>(NomesVersaoDF().size()), "Geral", "VersaoDF")));
        geral.SetIdCSC(c.IdToken);
        geral.SetCSC(c.Token);
        geral.SetTextoCSCSubstituto(c.TokenSubstituto);
        geral.SetSalvar(c.Salvar);
        geral.SetRetirarAcentos(c.RetirarAcentos);
        arq.SetPathSalvar(c.PathSalvar);
        arq.SetPathSchemas(c.PathSchemas);

        ws.SetUF(c.UF);
        // Reading the state back shows whether the component took it; a different value means the
        // text is not one it keeps.
        if (ws.UF() != c.UF) invalido("WebService", "UF", c.UF);
        bool ok = false;
        // The file counts from 0 and the fiscal code from 1: 0 becomes "1" and 1 becomes "2".
        // indice has already limited the value to these two, so ok is not examined.
        auto amb = fiscal::StrToTipoAmbiente(ok, std::to_string(indice(c.Ambiente, 2, "WebService", "Ambiente") + 1));
        ws.SetAmbiente(amb);
        ws.SetVisualizar(c.Visualizar);
        ws.SetSalvar(c.SalvarSOAP);
        ws.SetAjustaAguardaConsultaRet(c.AjustarAut);
        ws.SetProxyHost(c.ProxyHost);
        ws.SetProxyPort(c.ProxyPorta);
        ws.SetProxyUser(c.ProxyUser);
        ws.SetProxyPass(c.ProxyPass);
        ws.SetArquivoCAs(c.ArquivoCAs);

        arq.SetSalvar(c.SalvarArqs);
        arq.SetSepararPorMes(c.PastaMensal);
        arq.SetAdicionarLiteral(c.AddLiteral);
        arq.SetEmissaoPathNFe(c.EmissaoPathNFe);
        arq.SetSalvarEvento(c.SalvarPathEvento);
        arq.SetSepararPorCNPJ(c.SepararPorCNPJ);
        arq.SetSepararPorModelo(c.SepararPorModelo);
        arq.SetPathNFe(c.PathNFe);
        arq.SetPathInu(c.PathInu);
        arq.SetPathEvento(c.PathEvento);

        // Waiting time, attempts and interval; an empty edit shows the component's value.
        if (!c.Aguardar.empty())
            ws.SetAguardarConsultaRet(milissegundos(c.Aguardar, "Aguardar"));
        else
            c.Aguardar = std::to_string(ws.AguardarConsultaRet());
        if (!c.Intervalo.empty())
            ws.SetIntervaloTentativas(milissegundos(c.Intervalo, "Intervalo"));
        else
            c.Intervalo = std::to_string(ws.IntervaloTentativas());
        if (!c.Tentativas.empty()) {
            long t = inteiro(c.Tentativas, "WebService", "Tentativas");
            // Compared while still a long, so a large number cannot wrap in the cast to int.
            if (t > 1000000) invalido("WebService", "Tentativas", c.Tentativas);
            ws.SetTentativas(static_cast<int>(t));
        } else {
            c.Tentativas = std::to_string(ws.Tentativas());
        }
    }

    // DANFCe printer.
    int tipo = indice(c.DanfeTipo, 2, "DANFE", "Tipo");
    // Called only for its check: the branch below treats everything but 0 as the page printer.
    indice(c.DanfeTipoImpressao, 2, "DANFE", "TipoImpressao");
    printing::TZorvNFeDANFEClass* danfe = nullptr;
    // 0 selects the ESC/POS printer, which may be absent and then leaves danfe null. 1 requires
    // the page printer and throws without it.
    if (c.DanfeTipoImpressao == 0) {
        danfe = destino.DANFeESCPOS;
        // The printer is attached here but opened only further down, once its port is set.
        if (destino.DANFeESCPOS) destino.DANFeESCPOS->SetPosPrinter(destino.PosPrinter);
    } else {
        if (!destino.DANFCeFortes) throw EModuloIndisponivel("Módulo não disponível");
        danfe = destino.DANFCeFortes;
    }
    if (destino.NFCe) destino.NFCe->SetDANFE(danfe);
    if (danfe) {
        bool ok = false;
        // Again a shift from 0-based to the fiscal code: tipo 0 becomes "1", 1 becomes "2".
        danfe->SetTipoDANFE(fiscal::StrToTipoImpressao(ok, std::to_string(tipo + 1)));
        danfe->Logo = c.LogoMarca;
        // The output file belongs to the page class alone; for an object of another class the cast
        // gives null and the setting is skipped.
        if (auto* pagina = dynamic_cast<printing::TZorvNFeDANFCeFortes*>(danfe))
            pagina->ArquivoImpressao = c.DanfeArquivoPDF;
    }

    // Receipt printer.
    if (destino.PosPrinter) {
        auto& p = *destino.PosPrinter;
        // The port is changed while the printer is closed and takes effect when it is opened
        // again. This runs for both values of DanfeTipoImpressao, whenever a printer is supplied.
        p.Desativar();
        p.SetPorta(c.Porta);
        p.ControlePorta = false;
        p.Ativar();
    }

    if (danfe) {
        danfe->Sistema = kSistemaDANFCe;
        danfe->Site = kSiteDANFCe;
    }
}

// The position of a name is the number kept in the ini file, and the list's size is the limit
// indice checks. Inserting or reordering entries would change the meaning of files already saved.
const std::vector<std::string>& NomesSSLLib() {
    static const std::vector<std::string> n = {"libNone", "libOpenSSL", "libCapicom", "libCapicomTalvicSoap"};
    return n;
}
// FormaEmissao runs from 0, "teNormal", to 8, "teOffLine"; 9 is rejected.
const std::vector<std::string>& NomesFormaEmissao() {
    static const std::vector<std::string> n = {"teNormal", "teContingencia", "teSCAN",  "teDPEC",   "teFSDA",
                                               "teSVCAN",  "teSVCRS",        "teSVCSP", "teOffLine"};
    return n;
}
const std::vector<std::string>& NomesModeloDF() {
    static const std::vector<std::string> n = {"moNFe", "moNFCe"};
    return n;
}
// nomeVersao also uses these names as folder names, so renaming one moves the default schema
// folder.
const std::vector<std::string>& NomesVersaoDF() {
    static const std::vector<std::string> n = {"ve200", "ve300", "ve310"};
    return n;
}

}  // namespace zorv::pos
