#pragma once
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "fiscal/model/xml/geradorvariant.h"

namespace zorv::fiscal {

// Field types of the XML writer and reader (the ordinals are part of the layouts).
enum TTipoCampo : int {
    tcTexto = 0,
    tcInteiro = 1,
    tcData = 2,
    tcDataHora = 3,
    tcNumerico = 4,
    tcDecimal2 = 5,
    tcDecimal3 = 6,
    tcDecimal4 = 7,
    tcDecimal10 = 8,
    tcHora = 9,
    tcDecimal6 = 10,
    tcDataSemSeparador = 11,
    tcHoraSemSeparador = 12,
    tcDataBR = 13,
};

// Options of the XML writer.
struct TGeradorOpcoes {
    bool SomenteValidar = false;
    bool RetirarEspacos = true;
    bool RetirarAcentos = true;
    bool IdentarXML = false;
    int TamanhoIdentacao = 3;
    bool SuprimirDecimais = false;
    bool TagVaziaNoFormatoResumido = true;
    std::string FormatoAlerta = "TAG:%TAGNIVEL% ID:%ID%/%TAG%(%DESCRICAO%) - %MSG%.";
    char DecimalChar = '.';
    // Current indentation level, moved by EscreverGrupo.
    int NivelIdentacao = 0;
};

// Element-by-element XML writer: never throws for bad values, every problem becomes
// a line of ListaDeAlertas and the XML is written anyway.
class TGerador {
public:
    // The XML written so far (only appended to; owners empty it before a document).
    std::string ArquivoFormatoXML;
    // The TXT rendering written so far (TXT mode).
    std::string ArquivoFormatoTXT;
    // Layout ID of the last group written, upper case.
    std::string IDNivel;
    // One line per alert, in the order raised; never cleared by the writer itself.
    std::vector<std::string> ListaDeAlertas;
    // TXT layout lines; empty means no TXT output.
    std::vector<std::string> LayoutArquivoTXT;
    TGeradorOpcoes Opcoes;
    // Held for callers; the writer does not read it.
    std::string Prefixo;
    // Path of the open groups, used in alerts.
    std::string TagNivel;
    // "|name|name|" lists: groups kept out of TagNivel, groups that lower the indentation.
    std::string TagsForaDoNivel;
    std::string TagsSemIdentacao;

    // Writes "<TAG>" (a leading "/" closes, a trailing "/" is an empty element).
    void EscreverGrupo(const std::string& TAG, const std::string& ID = "", bool Identar = true);
    // Writes one typed leaf element (Ocorrencia 0 optional, 1 mandatory), checking its size.
    void EscreverCampo(TTipoCampo Tipo, const std::string& ID, const std::string& TAG, std::int16_t Min,
                       std::int16_t Max, std::int16_t Ocorrencia, const Variant& Valor,
                       const std::string& Descricao = "", bool TratarTexto = true, const std::string& Atributo = "");
    // Writes a CNPJ or CPF element chosen by the number of digits, checking its digits.
    void EscreverCampoCNPJCPF(const std::string& IDCNPJ, const std::string& IDCPF, const std::string& Valor,
                              bool Obrigatorio = true, bool PreencherZeros = true);
    // Appends already written XML unchanged.
    void EscreverTexto(const std::string& Texto);
    // Adds one alert line built from Opcoes.FormatoAlerta (nothing when Alerta is blank).
    void AdicionarAlerta(std::string_view ID, std::string_view TAG, std::string_view Descricao,
                         std::string_view Alerta);

    // TXT mode (idle while LayoutArquivoTXT is empty).
    void SelecionarLinhaTXT(const std::string& ID);
    void AdicionarCampoTXT(const std::string& TAG, const std::string& Valor);
    void GerarArquivoTXT(const std::string& IDDocumento);

    // Empties the written XML, TXT and the alert list.
    void LimparArquivos();
};

// True for the no-date value 1899-12-30.
bool DataNula(int year, int month, int day);

}  // namespace zorv::fiscal
