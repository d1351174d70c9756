#pragma once
#include <string>
#include <vector>

#include "platform/exception.h"

namespace zorv::fiscal {
class TZorvNFe;
}
namespace zorv::printing {
class TZorvNFeDANFEClass;
class TZorvNFeDANFeESCPOS;
class TZorvPosPrinter;
}  // namespace zorv::printing

namespace zorv::pos {

// Every key of the NFC-e settings file, with its default; secrets held in plain form in memory only.
struct ConfiguracaoNFCe {
    // [Certificado]
    int TipoEmissao = 0;  // TSSLLib index
    std::string Caminho;
    std::string Senha;
    std::string NumSerie;
    // [Geral]
    bool AtualizarXML = true;
    bool ExibirErroSchema = true;
    std::string FormatoAlerta = "TAG:%TAGNIVEL% ID:%ID%/%TAG%(%DESCRICAO%) - %MSG%.";
    int FormaEmissao = 0;
    int ModeloDF = 0;
    int VersaoDF = 0;
    std::string IdToken;
    std::string Token;
    // Token used in the QR-code hash when no CSC is set.
    std::string TokenSubstituto = "ZorvNFCe";
    bool Salvar = true;
    bool RetirarAcentos = true;
    std::string PathSalvar;
    std::string PathSchemas;
    // [WebService]
    std::string UF = "SP";
    int Ambiente = 0;  // 0 production, 1 homologation
    bool Visualizar = false;
    bool SalvarSOAP = false;
    bool AjustarAut = false;
    std::string Aguardar = "0";
    std::string Tentativas = "5";
    std::string Intervalo = "0";
    // PEM file of the roots that authenticate the authority's servers; empty: the system's store.
    std::string ArquivoCAs;
    // [Proxy]
    std::string ProxyHost, ProxyPorta, ProxyUser, ProxyPass;
    // [Arquivos]
    bool SalvarArqs = false;
    bool PastaMensal = false;
    bool AddLiteral = false;
    bool EmissaoPathNFe = false;
    bool SalvarPathEvento = false;
    bool SepararPorCNPJ = false;
    bool SepararPorModelo = false;
    std::string PathNFe, PathInu, PathEvento, PathCan, PathCCe, PathDPEC;
    // [Emitente]
    std::string EmitCNPJ, EmitIE, EmitRazaoSocial, EmitFantasia, EmitFone, EmitCEP, EmitLogradouro, EmitNumero,
        EmitComplemento, EmitBairro, EmitCodCidade, EmitCidade, EmitUF;
    // [Email]
    std::string EmailHost, EmailPort, EmailUser, EmailPass, EmailAssunto;
    bool EmailSSL = false;
    std::vector<std::string> EmailMensagem;  // the memo's lines
    // [DANFE]
    int DanfeTipo = 0;           // 0 "Retrato", 1 "Paisagem"
    int DanfeTipoImpressao = 0;  // 0 ESC/POS, other the page layout
    std::string LogoMarca;
    std::string DanfeArquivoPDF;  // the page layout prints into this PDF file instead of a printer
    // [Impressora]
    std::string Porta = "COM3";
    // [Gaveta]
    bool GavetaAbre = true;

    bool operator==(const ConfiguracaoNFCe&) const = default;
};

// The components the settings go into; a null member is skipped (the page-layout printer is absent).
struct DestinoNFCe {
    fiscal::TZorvNFe* NFCe = nullptr;
    printing::TZorvNFeDANFeESCPOS* DANFeESCPOS = nullptr;
    printing::TZorvNFeDANFEClass* DANFCeFortes = nullptr;
    printing::TZorvPosPrinter* PosPrinter = nullptr;
};

// A value of the file that cannot be applied; the message names the key.
class EConfiguracaoNFCe : public platform::Exception {
public:
    using platform::Exception::Exception;
};
// The page-layout DANFCe printer chosen while absent: "Módulo não disponível".
class EModuloIndisponivel : public EConfiguracaoNFCe {
public:
    using EConfiguracaoNFCe::EConfiguracaoNFCe;
};

// "zorv-vendas.ini" in the program folder.
std::string ArquivoConfiguracaoNFCe();
// Defaults of a missing file: the folders are made from the program folder.
ConfiguracaoNFCe ConfiguracaoNFCePadrao();
// Reads the file (every missing key gives its default); protected values decrypted, plain ones kept
// as they stand, one this user cannot decrypt read as empty. Never throws.
ConfiguracaoNFCe LeConfiguracaoNFCe(const std::string& arquivo);
// Writes every key, secrets protected, the e-mail memo in binary form; throws zorv::Exception.
void GravaConfiguracaoNFCe(const ConfiguracaoNFCe& cfg, const std::string& arquivo);

// Applies the settings in the file's order: component, DANFCe printer, receipt printer. The empty
// Aguardar, Tentativas and Intervalo get the component's values. Throws EConfiguracaoNFCe (or
// the printer's error) at the first step that fails; the steps before stay applied.
// aplicaSSLLib sets the signing back-end too (only when the window is made).
void AplicaConfiguracaoNFCe(ConfiguracaoNFCe& cfg, const DestinoNFCe& destino, bool aplicaSSLLib);
// Checks the file before an issue: it exists, holds every section and every value applies (on a
// scratch component, nothing of the program's is changed). Throws EConfiguracaoNFCe naming the
// file, the section or the key at fault.
void ConfereConfiguracaoNFCe(const std::string& arquivo);

// Names of the combos' values, in index order.
const std::vector<std::string>& NomesSSLLib();
const std::vector<std::string>& NomesFormaEmissao();
const std::vector<std::string>& NomesModeloDF();
const std::vector<std::string>& NomesVersaoDF();

// Text shown as the DANFCe's issuing system and web site.
inline constexpr const char* kSistemaDANFCe = "PDV - Keldra";
inline constexpr const char* kSiteDANFCe = "www.zorv.com.br";

}  // namespace zorv::pos
