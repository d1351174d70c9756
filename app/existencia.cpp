/*
 * Answers whether a code has a row in its table by reading one column of that row and testing the
 * text that comes back. The functions differ in table, column and condition, and they meet in one
 * shared test.
 */
#include "app/existencia.h"

#include <charconv>

#include "platform/texto.h"

namespace zorv::app {

namespace {
// An empty field counts as no row, so callers must name a column that is filled in, such as the
// key.
bool existe(platform::Conexao& c, const char* tabela, const char* coluna, const SqlCond& cond) {
    return !BuscaCampo(c, tabela, coluna, cond).empty();
}
// coluna becomes part of the SQL text and must be a fixed name; codigo travels as a parameter.
SqlCond igual(const char* coluna, const std::string& codigo) { return SqlCond(std::string(coluna) + " = ?", {codigo}); }
}  // namespace

bool ExisteClasse(platform::Conexao& c, const std::string& codigo) {
    return existe(
        c, "CLASSE", "ID_CLASSE",
        SqlCond("ID_EMPRESA = ? and ID_ALMOXARIFADO = ? and ID_CLASSE = ?", {IdEmpresa, IdAlmoxarifado, codigo}));
}

bool ExisteProfissao(platform::Conexao& c, const std::string& codigo) {
    return existe(c, "PROFISSAO", "ID_PROFISSAO", igual("ID_PROFISSAO", codigo));
}

bool ExisteReferencia(platform::Conexao& c, const std::string& codigo) {
    return existe(c, "REFERENCIA", "ID_REFERENCIA", igual("ID_REFERENCIA", codigo));
}

bool ExisteAdministradora(platform::Conexao& c, const std::string& codigo) {
    return existe(c, "CARTAOCRED", "ID_ADMINISTRADORA", igual("ID_ADMINISTRADORA", codigo));
}

bool ExisteEstadoCivil(platform::Conexao& c, const std::string& codigo) {
    return existe(c, "ESTADOCIVIL", "ID_CIVIL", igual("ID_CIVIL", codigo));
}

bool ExisteCliente(platform::Conexao& c, const std::string& codigo) {
    return existe(c, "CLI_FOR", "ID_CLIFOR", igual("ID_CLIFOR", codigo));
}

bool ExisteContato(platform::Conexao& c, const std::string& codigo) {
    const std::string t = platform::trimControles(codigo);
    long long n = 0;
    const auto r = std::from_chars(t.data(), t.data() + t.size(), n);
    // from_chars stops at the first character it cannot read: "12a" leaves r.ptr on the "a" and is
    // refused. "+5" and numbers beyond long long give an error code.
    if (t.empty() || r.ec != std::errc() || r.ptr != t.data() + t.size()) return false;
    return existe(c, "CONTATO", "ID_CONTATO", SqlCond("ID_CONTATO = ?", {n}));
}

bool ExisteTelefone(platform::Conexao& c, const std::string& cliente, const std::string& numero) {
    return existe(c, "CLI_FORFONE", "ID_CLIFOR", SqlCond("ID_CLIFOR = ? and NUMERO = ?", {cliente, numero}));
}

}  // namespace zorv::app
