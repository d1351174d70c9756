#pragma once
#include <QStringList>
#include <string>

namespace zorv::platform {
class Conexao;
}

namespace zorv::app {

// The four positional command-line parameters, with their defaults.
struct ParametrosLinhaComando {
    std::string banco = "KELDRA";  // upper-cased
    std::string porta = "3306";    // upper-cased
    std::string empresa = "1";
    std::string almoxarifado = "1";
};
// Reads them from the arguments (the program name first, as Qt gives them).
ParametrosLinhaComando LeLinhaComando(const QStringList& argumentos);

// The reversible scrambler of the connection string: each character combined with the key's
// character by exclusive or (kept when the combination would be the zero character).
std::string EmbaralhaTexto(const std::string& texto, const std::string& chave);
// The ten-field ODBC connection string.
std::string MontaStringConexao(const std::string& banco, const std::string& servidor, const std::string& usuario,
                               const std::string& senha, const std::string& porta);
// Fields 1 to 9 of the string with field 3 replaced by "DATABASE=<banco>" and field 7 by "PORT=<porta>".
std::string SubstituiBancoPorta(const std::string& conexao, const std::string& banco, const std::string& porta);

// The registry key and values of the stored connection.
inline constexpr const char* kChaveConexao = "VORDAL\\ZORV\\CONEXAO";
// The general settings file in the program's folder.
std::string ArquivoZorvIni();

// The start-up sequence of the main window: formats, command line, stored connection (asking for
// user, server and password on the first run), database and port substitution, opening the
// connection, "ZORV.INI" and the skin. Returns false when the program must end (the user gave no
// answer, or the connection failed after its message).
bool ExecutaInicializacao(const QStringList& argumentos, platform::Conexao& conexao);

}  // namespace zorv::app
