/*
 * Works out the folders where fiscal documents are stored and creates them on demand. The public
 * path methods choose a configured base and a literal name, and GetPath appends the subfolders
 * that the separation flags ask for. Blank settings are replaced by defaults under the application
 * folder on first use, and the getters store that result.
 */
#include "fiscal/services/arquivosconf.h"

#include <cstdio>
#include <filesystem>

#include "fiscal/model/util/zorvutil_arquivo.h"
#include "fiscal/model/util/zorvutil_texto.h"
#include "fiscal/services/configuracoes.h"
#include "fiscal/services/zorvdfe.h"
#include "platform/caminhos.h"

namespace zorv::fiscal {

namespace {

// An empty folder stays empty; adding the slash would turn it into the root.
std::string comBarra(const std::string& pasta) {
    if (pasta.empty() || pasta.back() == '/') return pasta;
    return pasta + "/";
}

std::string anoMes(platform::TDateTime data) {
    // A date of 0 means not given and takes the current month; March 2024 gives "202403".
    const platform::DateParts d = platform::DecodeDate(data == 0 ? platform::Now() : data);
    char buf[16];
    std::snprintf(buf, sizeof buf, "%04d%02d", d.year, d.month);
    return buf;
}

}  // namespace

std::string TArquivosConf::PathSalvar() {
    if (Aparar(pathSalvar_).empty()) pathSalvar_ = CaminhoAplicacao() + "Docs";
    pathSalvar_ = CaminhoComBarra(Aparar(pathSalvar_));
    return pathSalvar_;
}

std::string TArquivosConf::PathSchemas() {
    if (Aparar(pathSchemas_).empty()) pathSchemas_ = CaminhoAplicacao() + "Schemas";
    pathSchemas_ = CaminhoComBarra(Aparar(pathSchemas_));
    return pathSchemas_;
}

std::string TArquivosConf::IniServicos() {
    if (iniServicos_.empty()) iniServicos_ = CaminhoAplicacao() + owner_.WebServices().ResourceName() + ".ini";
    return iniServicos_;
}

// Copies the raw fields, not the getters' results, so a blank path stays blank and gets its
// default here. The owner is not changed.
void TArquivosConf::Assign(const TArquivosConf& outra) {
    SetPathSalvar(outra.pathSalvar_);
    SetPathSchemas(outra.pathSchemas_);
    SetIniServicos(outra.iniServicos_);
    SetSalvar(outra.Salvar());
    SetAdicionarLiteral(outra.AdicionarLiteral());
    SetSepararPorCNPJ(outra.SepararPorCNPJ());
    SetSepararPorModelo(outra.SepararPorModelo());
    SetSepararPorMes(outra.SepararPorMes());
}

// Parts are added in a fixed order: base, CNPJ, model, month, literal. With all flags on, "/x",
// CNPJ digits "123", model name "NFe", March 2024 and "Inu" give "/x/123/NFe/202403/Inu".
std::string TArquivosConf::GetPath(const std::string& APath, const std::string& ALiteral, const std::string& CNPJ,
                                   platform::TDateTime Data) {
    std::string dir = Aparar(APath).empty() ? PathSalvar() : Aparar(APath);
    if (separarPorCNPJ_) {
        std::string digitos = SomenteNumeros(CNPJ);
        if (digitos.empty()) {
            // Without a CNPJ from the caller, the certificate's is used. Reading it may throw, for
            // instance with no certificate loaded; the path then simply has no CNPJ folder.
            try {
                digitos = SomenteNumeros(owner_.Owner().SSL().CertCNPJ());
            } catch (const std::exception&) {
                digitos.clear();
            }
        }
        if (!digitos.empty()) dir = comBarra(dir) + digitos;
    }
    if (separarPorModelo_) dir = comBarra(dir) + owner_.Owner().GetNomeModeloDFe();
    if (separarPorMes_) {
        const std::string mes = anoMes(Data);
        // Skipped if the month already occurs anywhere in the path, so a base that contains it
        // does not get it twice.
        if (dir.find(mes) == std::string::npos) dir = comBarra(dir) + mes;
    }
    if (adicionarLiteral_ && !ALiteral.empty() && !dir.ends_with(ALiteral)) dir = comBarra(dir) + ALiteral;
    std::error_code ec;
    // The error_code form does not throw: the path is returned even if the folder could not be
    // created, and the failure shows when a file is written.
    std::filesystem::create_directories(dir, ec);
    return dir;
}

std::string TArquivosConfNFe::GetPathNFe(platform::TDateTime Data, const std::string& CNPJ, int Modelo) {
    // Another model gives an empty literal, for which GetPath adds no folder.
    const std::string literal = Modelo == 55 ? "NFe" : Modelo == 65 ? "NFCe" : "";
    return GetPath(pathNFe_, literal, CNPJ, Data);
}

std::string TArquivosConfNFe::GetPathInu(const std::string& CNPJ) { return GetPath(pathInu_, "Inu", CNPJ, 0); }

std::string TArquivosConfNFe::GetPathEvento(TnfTpEvento tipoEvento, const std::string& CNPJ, platform::TDateTime Data) {
    std::string dir = GetPath(pathEvento_, "Evento", CNPJ, Data);
    if (AdicionarLiteral()) {
        // GetPath has created the folders only down to its own result, so the one for the event
        // type is created here.
        dir = comBarra(dir) + TpEventoToNome(tipoEvento);
        std::error_code ec;
        std::filesystem::create_directories(dir, ec);
    }
    return dir;
}

std::string TArquivosConfNFe::GetPathDownload(const std::string& xNome, const std::string& CNPJ,
                                              platform::TDateTime Data) {
    // The default is stored, so later calls keep it even if PathSalvar changes.
    if (downloadNFe_.PathDownload.empty()) downloadNFe_.PathDownload = PathSalvar();
    std::string base = downloadNFe_.PathDownload;
    if (downloadNFe_.SepararPorNome && !xNome.empty())
        base = comBarra(base) + platform::NomeArquivoSeguro(RemoverAcentos(xNome));
    return GetPath(base, "Down", CNPJ, Data);
}

}  // namespace zorv::fiscal
