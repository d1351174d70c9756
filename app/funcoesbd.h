#pragma once
#include <QString>
#include <QVariant>
#include <concepts>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "app/globais.h"
#include "platform/currency.h"
#include "platform/datetime.h"
#include "platform/exception.h"

namespace zorv::platform {
class Conexao;
}

namespace zorv::app {

// A raw SQL expression, made only by program code from fixed text (updates only, at most 255
// characters; a longer one throws zorv::Exception).
class ExpressaoSQL {
public:
    explicit ExpressaoSQL(std::string texto);
    const std::string& texto() const { return texto_; }

private:
    std::string texto_;
};

// A date value of a builder (the date part is written; an insert refuses a time of day).
struct DataCampo {
    platform::TDateTime data = 0;
};

// One value of a builder's value list or a condition's bound values. Default and std::nullopt are
// SQL NULL; texts are always texts ("NULL" included); Booleans are written as NULL.
class Valor {
public:
    using Dados =
        std::variant<std::monostate, bool, long long, double, platform::Currency, DataCampo, std::string, ExpressaoSQL>;
    Valor() = default;
    Valor(std::nullopt_t) {}
    Valor(bool b) : d_(b) {}
    template <std::integral T>
    requires(!std::same_as<T, bool> && !std::same_as<T, char>) Valor(T v) : d_(static_cast<long long>(v)) {}
    template <std::floating_point T>
    Valor(T v) : d_(static_cast<double>(v)) {}
    Valor(platform::Currency c) : d_(c) {}
    Valor(DataCampo d) : d_(d) {}
    Valor(const char* s) : d_(std::string(s)) {}
    Valor(std::string s) : d_(std::move(s)) {}
    Valor(const std::optional<std::string>& s) {
        if (s) d_ = *s;
    }
    Valor(ExpressaoSQL e) : d_(std::move(e)) {}
    // A date, or NULL for std::nullopt (what DataVariant returns).
    static Valor Data(std::optional<platform::TDateTime> d);
    const Dados& dados() const { return d_; }
    bool nulo() const { return std::holds_alternative<std::monostate>(d_); }

private:
    Dados d_;
};

// A condition: SQL text from program code with '?' placeholders, plus the bound values.
struct SqlCond {
    std::string texto;
    std::vector<Valor> valores;
    SqlCond() = default;
    SqlCond(std::string t, std::vector<Valor> v = {}) : texto(std::move(t)), valores(std::move(v)) {}
    SqlCond(const char* t) : texto(t) {}
    // True when the text is blank.
    bool vazia() const;
    // This condition and an extra filter, each parenthesised: "(cond) AND (extra)".
    SqlCond E(const SqlCond& extra) const;
    // The text with each '?' replaced by its value as an escaped literal (for logs; never run).
    std::string Legivel() const;
    // The same condition without a leading "where" (so it can be combined or prefixed).
    SqlCond SemWhere() const;
};

// One statement: SQL text with '?' placeholders and the values bound to them.
struct InstrucaoSQL {
    QString sql;
    std::vector<QVariant> params;
};

// A display date ("dd/mm/yyyy") as "yyyy-mm-dd"; the empty text and the empty mask give
// "    -  -  "; a text that is not a date comes back unchanged.
std::string DataSQL(const std::string& texto);
// Throws zorv::Exception unless the table or column name matches [A-Za-z0-9_]+.
void ConfereNomeSQL(const std::string& nome);
// A condition line: unchanged when it holds "WHERE" (any case), otherwise "Where " + text.
std::string ClausulaWhere(const std::string& condicao);
// The text for a LIKE pattern with "\", "%" and "_" escaped, so they match themselves.
std::string EscapaLike(const std::string& texto);
// A value of a condition as a bound parameter (texts as typed, dates as dates).
QVariant ParametroCondicao(const Valor& v);
// The SQL literal of a value, escaped as MySQL requires (for readable logs).
std::string LiteralSQL(const Valor& v);

// The INSERT and UPDATE of the builders, as text and bound values (no database needed).
// Throw zorv::Exception for a bad name or mismatched lists.
InstrucaoSQL MontaInsert(const std::string& tabela, const std::vector<std::string>& campos,
                         const std::vector<Valor>& valores);
InstrucaoSQL MontaUpdate(const std::string& tabela, const std::vector<std::string>& campos,
                         const std::vector<Valor>& valores, const SqlCond& condicao);

// "Número de Campos diferente do número de Valores !"
inline constexpr const char* kMsgCamposValores = "Número de Campos diferente do número de Valores !";
// Shown when an update or a deletion has no condition (it would touch every row).
inline constexpr const char* kMsgCondicaoVazia =
    "Instrução recusada: sem condição ela alteraria todos os registros da tabela ";

// Inserts one row; false on failure (no message but the list mismatch); the driver's message is
// then in UltimoErroSQL(). Inside a transaction a failed statement throws EDatabaseError instead
// (as do AlteraRegistro and ExecutaSQL), so its owner rolls back or runs it again.
bool InsereRegistro(platform::Conexao& c, const std::string& tabela, const std::vector<std::string>& campos,
                    const std::vector<Valor>& valores);
// Updates the rows of the condition; refuses an empty condition; on failure shows the error text
// (kind tmErro) unless blank; false on failure.
bool AlteraRegistro(platform::Conexao& c, const std::string& tabela, const std::vector<std::string>& campos,
                    const std::vector<Valor>& valores, const SqlCond& condicao, const std::string& textoErro);
// Runs a statement without result rows; on failure, when asked, shows it with the driver's message
// (inside a transaction: throws EDatabaseError, shows nothing).
bool ExecutaSQL(platform::Conexao& c, const InstrucaoSQL& instrucao, bool mostraErro);
bool ExecutaSQL(platform::Conexao& c, const SqlCond& instrucao, bool mostraErro);
// The text of a column of the first row the condition selects; empty for no row or NULL.
// Database errors pass to the caller.
std::string BuscaCampo(platform::Conexao& c, const std::string& tabela, const std::string& coluna,
                       const SqlCond& condicao);
// As above with an expression of program code in place of the column.
std::string BuscaCampo(platform::Conexao& c, const std::string& tabela, const ExpressaoSQL& expressao,
                       const SqlCond& condicao);
// True when a row meets the condition; database errors pass to the caller.
bool ExisteRegistro(platform::Conexao& c, const std::string& tabela, const SqlCond& condicao);
// The message of the last failed builder statement of this thread.
const std::string& UltimoErroSQL();
// The text form of a field value as the windows show it (dates "dd/mm/yyyy", decimal ",").
std::string TextoCampo(const QVariant& v, bool decimal);

// The same routines on the program's connection.
inline bool InsereRegistro(const std::string& t, const std::vector<std::string>& c, const std::vector<Valor>& v) {
    return InsereRegistro(ConexaoMySQL(), t, c, v);
}
inline bool AlteraRegistro(const std::string& t, const std::vector<std::string>& c, const std::vector<Valor>& v,
                           const SqlCond& cond, const std::string& erro) {
    return AlteraRegistro(ConexaoMySQL(), t, c, v, cond, erro);
}
inline std::string BuscaCampo(const std::string& t, const std::string& col, const SqlCond& cond) {
    return BuscaCampo(ConexaoMySQL(), t, col, cond);
}
inline bool ExisteRegistro(const std::string& t, const SqlCond& cond) {
    return ExisteRegistro(ConexaoMySQL(), t, cond);
}

}  // namespace zorv::app
