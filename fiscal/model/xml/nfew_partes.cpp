// Parties and places of the invoice writer: emit, avulsa, dest, retirada, entrega, autXML.
#include <fstream>

#include "fiscal/model/codigos/auxiliar.h"
#include "fiscal/model/codigos/enumeracoes_todas.h"
#include "fiscal/model/documento/nfe.h"
#include "fiscal/model/util/zorvutil_texto.h"
#include "fiscal/model/xml/nfew.h"

namespace zorv::fiscal {

namespace {
// Takes the place of the recipient's name in the homologacao environment, for every model, unlike
// the product text, which is limited to model 65.
const std::string HomologacaoDest = "NF-E EMITIDA EM AMBIENTE DE HOMOLOGACAO - SEM VALOR FISCAL";
// Municipality code for addresses abroad. It also tells ObterMunicipioArquivo not to look for a
// name.
constexpr int MunicipioExterior = 9999999;
const char* const dLgr = "Logradouro";
const char* const dNro = "Número";
const char* const dCpl = "Complemento (Endereço)";
const char* const dBairro = "Bairro";
const char* const dCMun = "Código do Município";
const char* const dXMun = "Nome do Município";
const char* const dUF = "Sigla da UF";
const char* const dIE = "Inscrição Estadual";
}  // namespace

// Adjusts the caller's state, municipality name and code in place. Callers pass local copies, so
// the values in NFe stay as given. A country other than Brasil turns all three into the fixed
// foreign values, and a country code left at 0 counts as other than Brasil here.
void TNFeW::NormatizarMunicipio(int cPais, std::string& UF, std::string& xMun, int& cMun) const {
    if (cPais != CodigoPaisBrasil) {
        cMun = MunicipioExterior;
        xMun = "EXTERIOR";
        UF = "EX";
    }
    // Must come after the block above: with cMun already at 9999999 the lookup returns "EXTERIOR"
    // at once and opens no file.
    xMun = ObterMunicipioArquivo(xMun, UF, cMun);
}

// Looks up the official name of a municipality by its code in a text file per state. Every way of
// not finding it returns the name it was given: option off, foreign code, file not opened, code
// not in the file, or no text beside the code.
std::string TNFeW::ObterMunicipioArquivo(const std::string& xMun, const std::string& UF, int cMun) const {
    if (!Opcoes.NormatizarMunicipios || cMun == MunicipioExterior) return xMun;
    // The path is joined without adding a separator, so PathArquivoMunicipios must end with one.
    // For SP, whose code is 35, the file name is MunIBGE-UF35.txt.
    const std::string arquivo =
        Opcoes.PathArquivoMunicipios + "MunIBGE-UF" + InteiroComZeros(UFParaCodigoUF(UF), 2) + ".txt";
    // With binary mode getline removes just the line feed, so in a file with CRLF endings the
    // carriage return is still in linha when Aparar gets it.
    std::ifstream in(arquivo, std::ios::binary);
    if (!in) return xMun;
    const std::string codigo = std::to_string(cMun);
    std::string linha;
    while (std::getline(in, linha)) {
        auto pos = linha.find(codigo);
        if (pos == std::string::npos) continue;
        // What is left of the line after taking out the code is the name: "3550308 Sao Paulo" with
        // code 3550308 gives "Sao Paulo". The erase changes linha, which is harmless because the
        // next getline overwrites it. A line holding only the code is passed over and the search
        // goes on.
        std::string nome = Aparar(linha.erase(pos, codigo.size()));
        if (!nome.empty()) return nome;
    }
    return xMun;
}

// Writes the issuer: identity first, then the nested address, then registrations and tax regime.
void TNFeW::GerarEmit() {
    const auto& emit = NFe.Emit;
    grupo("emit", "C01");
    Gerador.EscreverCampoCNPJCPF("C02", "C02a", emit.CNPJCPF, true, true);
    campo(tcTexto, "C03", "xNome", 2, 60, 1, emit.xNome, "Razão Social ou Nome");
    campo(tcTexto, "C04", "xFant", 1, 60, 0, emit.xFant, "Nome de Fantasia");
    GerarEmitEnderEmit();
    // The address opened group C05, so the level returns to emit's C01 for the remaining fields.
    Gerador.IDNivel = "C01";
    // The literal "ISENTO" must bypass the digit filter, which would otherwise leave an empty
    // value.
    campo(tcTexto, "C17", "IE", 0, 14, 1, emit.IE == "ISENTO" ? emit.IE : SomenteNumeros(emit.IE), dIE);
    // The check is optional and is skipped when the tax office issues the document. The
    // registration is tested against the state in Ide.cUF, not the one in the address. An empty
    // value gets its own message.
    if (Opcoes.ValidarInscricoes && NFe.Ide.procEmi != peAvulsaFisco) {
        if (emit.IE.empty())
            alerta("C17", "IE", dIE, "Nenhum valor informado");
        else if (!IEValida(emit.IE, CodigoUFParaUF(NFe.Ide.cUF)))
            alerta("C17", "IE", dIE, "Conteúdo inválido");
    }
    campo(tcTexto, "C18", "IEST", 2, 14, 0, emit.IEST, "Inscrição Estadual do Substituto tributário");
    campo(tcTexto, "C19", "IM", 1, 15, 0, emit.IM, "Inscrição Municipal");
    // CNAE depends on the municipal registration: with IM empty it is left out even if filled.
    if (!emit.IM.empty())
        campo(tcTexto, "C20", "CNAE", 7, 7, 0, emit.CNAE, "Classificação Nacional de Atividades Econômicas");
    if (ver_ >= 200) campo(tcTexto, "C21", "CRT", 1, 1, 1, CRTToStr(emit.CRT), "Código de Regime Tributário");
    fecha("emit");
}

// Writes the issuer's address from normalised local copies of state, municipality name and code,
// leaving the stored address unchanged.
void TNFeW::GerarEmitEnderEmit() {
    const auto& e = NFe.Emit.EnderEmit;
    std::string uf = e.UF;
    std::string xMun = e.xMun;
    int cMun = e.cMun;
    NormatizarMunicipio(e.cPais, uf, xMun, cMun);
    grupo("enderEmit", "C05");
    campo(tcTexto, "C06", "xLgr", 2, 60, 1, e.xLgr, dLgr);
    campo(tcTexto, "C07", "nro", 1, 60, 1, AjustarNumeroEndereco(Opcoes.AjustarTagNro, e.nro), dNro);
    campo(tcTexto, "C08", "xCpl", 1, 60, 0, e.xCpl, dCpl);
    campo(tcTexto, "C09", "xBairro", 2, 60, 1, e.xBairro, dBairro);
    campo(tcInteiro, "C10", "cMun", 1, 7, 1, cMun, dCMun);
    // The issuer's code is checked as given; the recipient's (E10) after normalising.
    if (!ValidarMunicipio(e.cMun)) alerta("C10", "cMun", dCMun, "Conteúdo inválido");
    campo(tcTexto, "C11", "xMun", 2, 60, 1, xMun, dXMun);
    campo(tcTexto, "C12", "UF", 2, 2, 1, uf, dUF);
    if (!ValidarUF(uf)) alerta("C12", "UF", dUF, "Conteúdo inválido");
    campo(tcInteiro, "C13", "CEP", 8, 8, 1, e.CEP, "CEP");
    // Writes the constant for Brasil and not e.cPais, which is used only by the normalisation
    // above.
    campo(tcInteiro, "C14", "cPais", 4, 4, 0, CodigoPaisBrasil, "Código do País");
    campo(tcTexto, "C15", "xPais", 1, 60, 0, e.xPais, "Nome do País");
    campo(tcTexto, "C16", "fone", 6, 14, 0, SomenteNumeros(e.fone), "Telefone");
    fecha("enderEmit");
}

// Writes the data of a document issued by the tax office. A blank CNPJ means there is no such
// data, and the whole group is left out.
void TNFeW::GerarAvulsa() {
    const auto& a = NFe.Avulsa;
    if (Aparar(a.CNPJ).empty()) return;
    grupo("avulsa", "D01");
    campo(tcTexto, "D02", "CNPJ", 14, 14, 1, a.CNPJ, "CNPJ(MF)");
    campo(tcTexto, "D03", "xOrgao", 1, 60, 1, a.xOrgao, "Orgão emitente");
    campo(tcTexto, "D04", "matr", 1, 60, 1, a.matr, "Matrícula do agente");
    campo(tcTexto, "D05", "xAgente", 1, 60, 1, a.xAgente, "Nome do agente");
    campo(tcTexto, "D06", "fone", 6, 14, 0, SomenteNumeros(a.fone), "Telefone");
    campo(tcTexto, "D07", "UF", 2, 2, 1, a.UF, dUF);
    if (!ValidarUF(a.UF)) alerta("D07", "UF", dUF, "Conteúdo inválido");
    campo(tcTexto, "D08", "nDAR", 1, 60, 0, a.nDAR, "Número do Documento Arrecadação de Receita");
    campo(tcData, "D09", "dEmi", 10, 10, 0, a.dEmi, "Data de emissão");
    campo(tcDecimal2, "D10", "vDAR", 1, 15, 0, a.vDAR, "Valor total constante no Documento de arrecadação de Receita");
    campo(tcTexto, "D11", "repEmi", 1, 60, 1, a.repEmi, "Repartição Fiscal emitente");
    campo(tcData, "D12", "dPag", 10, 10, 0, a.dPag, "Data de pagamento do Documento de Arrecadação");
    fecha("avulsa");
}

// Writes the recipient, whose requirements depend on model and version: several parts that model
// 55 demands are optional in other models. The reference is not const because the method may
// change indIEDest in the document itself.
void TNFeW::GerarDest() {
    auto& d = NFe.Dest;
    const bool nfe55 = NFe.Ide.modelo == 55;
    const int ocorrencia = nfe55 ? 1 : 0;
    const bool v300 = ver_ >= 300;
    grupo("dest", "E01");
    const int cPais = d.EnderDest.cPais;
    // Before version 300 the tax number is used in every case. From 300 on it is used only when
    // there is no foreign id and the country is unset or Brasil. At version 310 a recipient with
    // country 249 gets idEstrangeiro, even if that id is blank.
    if (!v300 || (d.idEstrangeiro.empty() && (cPais == 0 || cPais == CodigoPaisBrasil)))
        Gerador.EscreverCampoCNPJCPF("E02", "E03", d.CNPJCPF, nfe55, true);
    else
        campo(tcTexto, "E03a", "idEstrangeiro", 0, 20, 1, d.idEstrangeiro, "Documento de Identificação do Estrangeiro");
    // In homologacao the real name never goes out, and the fixed text is passed even when xNome is
    // empty.
    campo(tcTexto, "E04", "xNome", 2, 60, ocorrencia, NFe.Ide.tpAmb == taHomologacao ? HomologacaoDest : d.xNome,
          "Razão Social ou Nome");
    std::string uf;
    // Model 55 writes the address in every case; other models only when the street is filled. The
    // returned state is the normalised one, and the registration check below needs it, so the
    // address has to come first.
    if (nfe55 || !d.EnderDest.xLgr.empty()) uf = GerarDestEnderDest();
    Gerador.IDNivel = "E01";
    if (v310_)
        campo(tcTexto, "E16a", "indIEDest", 1, 1, 1, indIEDestToStr(d.indIEDest), "Indicador da IE do Destinatário");
    else
        d.indIEDest = inContribuinte;
    // From version 300 on an empty registration is left out; before 300 the tag is written even
    // when empty. An exempt recipient gets no IE tag.
    if (d.indIEDest != inIsento && (!d.IE.empty() || !v300)) {
        // Matches a registration made only of blanks: for model 65, " " is not empty but trims to
        // nothing, and the IE tag is left out.
        const bool branco65 = NFe.Ide.modelo == 65 && !d.IE.empty() && Aparar(d.IE).empty();
        if (!branco65) campo(tcTexto, "E17", "IE", 0, 14, 1, d.IE == "ISENTO" ? d.IE : SomenteNumeros(d.IE), dIE);
        if (Opcoes.ValidarInscricoes && !d.IE.empty() && d.IE != "ISENTO" && !IEValida(d.IE, uf))
            alerta("E17", "IE", dIE, "Conteúdo inválido");
    }
    campo(tcTexto, "E18", "ISUF", 8, 9, 0, d.ISUF, "Inscrição na SUFRAMA");
    if (Opcoes.ValidarInscricoes && !d.ISUF.empty() && !ValidarISUF(d.ISUF))
        alerta("E18", "ISUF", "Inscrição na SUFRAMA", "Conteúdo inválido");
    campo(tcTexto, "E18a", "IM", 1, 15, 0, d.IM, "Inscrição Municipal");
    campo(tcTexto, "E19", "email", 1, 60, 0, d.Email, "Endereço de Email");
    fecha("dest");
}

// Writes the recipient's address and returns the state after normalisation, so GerarDest checks
// the registration against the same value that went into the XML: "EX" for an address abroad.
std::string TNFeW::GerarDestEnderDest() {
    const auto& e = NFe.Dest.EnderDest;
    std::string uf = e.UF;
    std::string xMun = e.xMun;
    int cMun = e.cMun;
    NormatizarMunicipio(e.cPais, uf, xMun, cMun);
    grupo("enderDest", "E05");
    campo(tcTexto, "E06", "xLgr", 2, 60, 1, e.xLgr, dLgr);
    campo(tcTexto, "E07", "nro", 1, 60, 1, AjustarNumeroEndereco(Opcoes.AjustarTagNro, e.nro), dNro);
    campo(tcTexto, "E08", "xCpl", 1, 60, 0, e.xCpl, dCpl);
    campo(tcTexto, "E09", "xBairro", 1, 60, 1, e.xBairro, dBairro);
    campo(tcInteiro, "E10", "cMun", 1, 7, 1, cMun, dCMun);
    if (!ValidarMunicipio(cMun)) alerta("E10", "cMun", dCMun, "Conteúdo inválido");
    campo(tcTexto, "E11", "xMun", 2, 60, 1, xMun, dXMun);
    campo(tcTexto, "E12", "UF", 2, 2, 1, uf, dUF);
    if (!ValidarUF(uf)) alerta("E12", "UF", dUF, "Conteúdo inválido");
    campo(tcInteiro, "E13", "CEP", 8, 8, 0, e.CEP, "CEP");
    // An unset country becomes an empty text instead of "0000"; shorter codes are padded to four
    // digits, so 132 becomes "0132".
    campo(tcTexto, "E14", "cPais", 1, 4, 0, e.cPais == 0 ? std::string() : InteiroComZeros(e.cPais, 4),
          "Código do País");
    // Only a negative result counts as invalid; zero and above raise no alert.
    if (ValidarCodigoPais(e.cPais) < 0) alerta("E14", "cPais", "Código do País", "Conteúdo inválido");
    campo(tcTexto, "E15", "xPais", 2, 60, 0, e.xPais, "Nome do País");
    campo(tcTexto, "E16", "fone", 6, 14, 0, SomenteNumeros(e.fone), "Telefone");
    fecha("enderDest");
    return uf;
}

// Writes the pickup place, only when its street is filled. The group has no country tag, so the
// issuer's country decides the normalisation.
void TNFeW::GerarRetirada() {
    const auto& r = NFe.Retirada;
    if (Aparar(r.xLgr).empty()) return;
    std::string uf = r.UF;
    std::string xMun = r.xMun;
    int cMun = r.cMun;
    NormatizarMunicipio(NFe.Emit.EnderEmit.cPais, uf, xMun, cMun);
    grupo("retirada", "F01");
    Gerador.EscreverCampoCNPJCPF("F02", "F02a", r.CNPJCPF, true, false);
    campo(tcTexto, "F03", "xLgr", 2, 60, 1, r.xLgr, dLgr);
    campo(tcTexto, "F04", "nro", 1, 60, 1, AjustarNumeroEndereco(Opcoes.AjustarTagNro, r.nro), dNro);
    campo(tcTexto, "F05", "xCpl", 1, 60, 0, r.xCpl, dCpl);
    campo(tcTexto, "F06", "xBairro", 1, 60, 1, r.xBairro, dBairro);
    campo(tcInteiro, "F07", "cMun", 1, 7, 1, cMun, dCMun);
    if (!ValidarMunicipio(cMun)) alerta("F07", "cMun", dCMun, "Conteúdo inválido");
    campo(tcTexto, "F08", "xMun", 2, 60, 1, xMun, dXMun);
    campo(tcTexto, "F09", "UF", 2, 2, 1, uf, dUF);
    if (!ValidarUF(uf)) alerta("F09", "UF", dUF, "Conteúdo inválido");
    fecha("retirada");
}

// Writes the delivery place when its street is filled. Unlike the pickup place, it is not
// normalised: name, code and state are written and checked exactly as stored, and the municipality
// file is not consulted.
void TNFeW::GerarEntrega() {
    const auto& e = NFe.Entrega;
    if (Aparar(e.xLgr).empty()) return;
    grupo("entrega", "G01");
    Gerador.EscreverCampoCNPJCPF("G02", "G02a", e.CNPJCPF, true, false);
    campo(tcTexto, "G03", "xLgr", 2, 60, 1, e.xLgr, dLgr);
    campo(tcTexto, "G04", "nro", 1, 60, 1, AjustarNumeroEndereco(Opcoes.AjustarTagNro, e.nro), dNro);
    campo(tcTexto, "G05", "xCpl", 1, 60, 0, e.xCpl, dCpl);
    campo(tcTexto, "G06", "xBairro", 1, 60, 1, e.xBairro, dBairro);
    campo(tcInteiro, "G07", "cMun", 1, 7, 1, e.cMun, dCMun);
    if (!ValidarMunicipio(e.cMun)) alerta("G07", "cMun", dCMun, "Conteúdo inválido");
    campo(tcTexto, "G08", "xMun", 2, 60, 1, e.xMun, dXMun);
    campo(tcTexto, "G09", "UF", 2, 2, 1, e.UF, dUF);
    if (!ValidarUF(e.UF)) alerta("G09", "UF", dUF, "Conteúdo inválido");
    fecha("entrega");
}

// Writes one autXML group per person allowed to fetch the XML, each holding just a CNPJ or CPF. An
// empty list writes nothing.
void TNFeW::GerarautXML() {
    const auto& lista = NFe.autXML;
    for (int i = 0; i < lista.Count(); ++i) {
        grupo("autXML", "G50");
        Gerador.EscreverCampoCNPJCPF("G51", "G52", lista.Items(i).CNPJCPF, true, true);
        fecha("autXML");
    }
    // Eleven entries are all written and then reported once; ten pass without an alert.
    if (lista.Count() > 10) alertaLimite("G50", "autXML", "", 10);
}

}  // namespace zorv::fiscal
