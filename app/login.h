#pragma once
#include <optional>
#include <string>

namespace zorv::platform {
class Conexao;
}

namespace zorv::app {

// The outcome of checking a typed user number and password.
enum class ResultadoLogin { NaoEncontrado, SenhaInvalida, SemSenha, Ok };

// The password as it is compared and hashed: trimmed and upper-cased.
std::string NormalizaSenha(const std::string& senha);
// Compares a typed password with a stored ds_senha (hash form, plain text, or empty = none).
bool SenhaConfere(const std::string& digitada, const std::string& armazenada);
// Reads the active user row of the number (inactive users count as absent) and checks the password;
// a password still stored in plain text is replaced by its hash when it matches. The category
// (upper-cased) of a matching user goes to `categoria`. Database errors pass to the caller.
ResultadoLogin ConfereUsuario(platform::Conexao& c, const std::string& idUsuario, const std::string& senha,
                              std::string* categoria = nullptr);
// The name of the user of that number, active or not; nullopt when there is no such row.
std::optional<std::string> NomeDoUsuario(platform::Conexao& c, const std::string& idUsuario);
// Sets CadastroCompartilhado and OperacaoCompartilhada from the running company and store's row
// (both false without one).
void CarregaCompartilhamento(platform::Conexao& c);
// Stores the hash of the new password for the user; throws EDatabaseError; false when no row has
// that number.
bool GravaSenha(platform::Conexao& c, const std::string& idUsuario, const std::string& novaSenha);
// "[ PDV - Ponto de Venda de Produtos ] Seja bem-vindo <NomeUsuario> / <IdUsuario>"
std::string CaptionLogado();

}  // namespace zorv::app
