#pragma once
#include <QString>
#include <QVariant>
#include <optional>
#include <string>
#include <vector>

#include "platform/datetime.h"

namespace zorv::platform {
class Conexao;
}

namespace zorv::app {

// Runs a statement (no result set) with bound values; false on failure and, when asked, an error
// message "Ocorreu um erro na instrução: \r" and the driver's message. Never throws.
bool ExecutaInstrucao(platform::Conexao& conexao, const QString& sql, const std::vector<QVariant>& params,
                      bool mostraErro);
// Trimmed text without ".", from its first 14 characters; blank gives "0,00".
std::string RetiraPontos(const std::string& texto);
// Display number ("1.234,5") to SQL text with the currency decimals ("1234.50"); throws EConvertError.
std::string ValorSQL(const std::string& texto);
// Number text to display form "1.234,50"; "0,00" for an empty text; on a text that does not
// convert, an empty result after the message of the copy used (criteria or registries).
enum class CopiaFormataValor { Criterio, Cadastro };
std::string FormataValor(const std::string& texto, CopiaFormataValor copia = CopiaFormataValor::Criterio);
// Lenient conversion: a "." at (length - decimals) is the decimal point, other "." are thousands.
double StringToFloat(const std::string& texto, int decimais);
// Accented letters of the table replaced by plain ones.
std::string RetiraAcentos(const std::string& texto);
bool ValidaCPF(const std::string& texto);
bool ValidaCNPJ(const std::string& texto);
// A date of the text, or std::nullopt (SQL NULL) for an empty text, the empty mask or a non-date.
std::optional<platform::TDateTime> DataVariant(const std::string& texto);
// The n-th field (from 1) of a separated text; the separator is compared without regard to case.
std::string ExtraiCampo(const std::string& texto, const std::string& separador, int n);
std::string DiretorioWindows();
// The per-user configuration folder "Configuracao/<user>" in the program's folder, made when
// missing; empty after an error message when it cannot be made.
std::string DiretorioConfiguracao(const std::string& usuario);
// Choice dialog; true on OK with the chosen index and text.
bool EscolheOpcao(const std::string& caption, const std::string& prompt, const std::vector<std::string>& opcoes,
                  int padrao, int& indice, std::string& texto);

// INI routines: each call opens the file, does one read or write and closes it.
std::string LeIni(const std::string& arquivo, const std::string& secao, const std::string& chave,
                  const std::string& padrao);
void GravaIni(const std::string& arquivo, const std::string& secao, const std::string& chave, const std::string& valor);
int LeIniInteiro(const std::string& arquivo, const std::string& secao, const std::string& chave, int padrao);
void GravaIniInteiro(const std::string& arquivo, const std::string& secao, const std::string& chave, int valor);
bool LeIniLogico(const std::string& arquivo, const std::string& secao, const std::string& chave, bool padrao);
void GravaIniLogico(const std::string& arquivo, const std::string& secao, const std::string& chave, bool valor);

}  // namespace zorv::app
