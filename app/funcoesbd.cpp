/*
 * Builds and runs SQL from table names, field lists and typed values. Identifiers are checked and
 * joined into the text, while values mostly travel as parameters bound to '?' marks, whose order
 * must match the marks. MontaInsert and MontaUpdate produce a statement, and InsereRegistro and
 * AlteraRegistro pass it to ExecutaSQL, which records the outcome in a per-thread error text. The
 * lookup functions query directly and let database exceptions through. Values follow different
 * rules when they are written to a row, bound in a condition or printed as a literal.
 */
#include "app/funcoesbd.h"

#include <QDate>
#include <QDateTime>
#include <QMetaType>
#include <QSqlField>
#include <QSqlQuery>
#include <QSqlRecord>
#include <algorithm>
#include <cmath>

#include "app/mensagens.h"
#include "platform/datetime.h"
#include "platform/db/conexao.h"
#include "platform/formatos.h"
#include "platform/texto.h"
#include "platform/ui/conversao.h"

namespace zorv::app {

namespace {
// ExecutaSQL clears it on success and fills it on failure. Being per thread, it keeps one thread's
// error from replacing another's.
thread_local std::string ultimoErro;

// Control characters count as blank, so "\r\n" is blank. Reading bytes as unsigned keeps accented
// UTF-8 bytes, which may be negative as char, from counting too.
bool branco(const std::string& s) {
    for (unsigned char ch : s)
        if (ch > ' ') return false;
    return true;
}

// A QVariant made from a type alone is null, so this binds as SQL NULL while still carrying the
// text type.
QVariant nulo() { return QVariant(QMetaType::fromType<QString>()); }

using platform::ui::q;

QDate dataDe(platform::TDateTime d) {
    platform::DateParts p = platform::DecodeDate(d);
    return QDate(p.year, p.month, p.day);
}

// Money and floats: rounded to the currency decimals, as their display text would be.
QVariant numero(double v) {
    // The clamp keeps the rounding within four decimals. With a setting of 2, 12.347 is written as
    // 12.35; a setting of 6 is treated as 4.
    int casas = platform::Formatos::Padrao().CurrencyDecimals;
    return QVariant(platform::Currency::fromDouble(v).rounded(std::clamp(casas, 0, 4)).toDouble());
}

// How a builder writes a value: a bound value, or (updates) an expression written as it stands.
struct Escrito {
    // When true, texto goes into the statement and valor is not bound.
    bool expressao = false;
    std::string texto;
    QVariant valor;
};

// Converts a value for writing to a row. The insert flag matters: blank texts, expressions and
// dates with a time of day become NULL on an insert but are written on an update.
Escrito escreve(const Valor& v, bool insert) {
    Escrito e;
    std::visit(
        [&](const auto& x) {
            using T = std::decay_t<decltype(x)>;
            if constexpr (std::is_same_v<T, long long>) {
                e.valor = QVariant(static_cast<qlonglong>(x));
            } else if constexpr (std::is_same_v<T, double>) {
                e.valor = numero(x);
            } else if constexpr (std::is_same_v<T, platform::Currency>) {
                e.valor = numero(x.toDouble());
            } else if constexpr (std::is_same_v<T, DataCampo>) {
                // A date at 10:30 becomes NULL on an insert, while an update drops the time and
                // writes the day.
                if (insert && platform::TimeOf(x.data) != 0)
                    e.valor = nulo();
                else
                    e.valor = QVariant(dataDe(x.data));
            } else if constexpr (std::is_same_v<T, std::string>) {
                // An empty text is NULL in both cases. A text of spaces is NULL on an insert but
                // kept as typed by an update.
                if (x.empty() || (insert && branco(x)))
                    e.valor = nulo();
                else
                    e.valor = QVariant(q(x));
            } else if constexpr (std::is_same_v<T, ExpressaoSQL>) {
                if (insert) {
                    e.valor = nulo();
                } else {
                    e.expressao = true;
                    e.texto = x.texto();
                }
            } else {
                e.valor = nulo();  // NULL, Booleans
            }
        },
        v.dados());
    return e;
}

// Appends the condition's values after those already bound, so it must be called once the rest of
// the statement is complete.
void adicionaCondicao(InstrucaoSQL& i, const SqlCond& cond) {
    i.sql += q(ClausulaWhere(cond.texto));
    for (const auto& v : cond.valores) i.params.push_back(ParametroCondicao(v));
}

// Works byte by byte and adds the outer quotes itself: O'Neil becomes 'O\'Neil'.
std::string escapaLiteral(const std::string& s) {
    std::string r = "'";
    for (char ch : s) {
        switch (ch) {
            case '\0':
                r += "\\0";
                break;
            case '\n':
                r += "\\n";
                break;
            case '\r':
                r += "\\r";
                break;
            case '\x1a':
                r += "\\Z";
                break;
            case '\'':
                r += "\\'";
                break;
            case '\\':
                r += "\\\\";
                break;
            default:
                r += ch;
        }
    }
    return r + "'";
}

// The builders separate lines with a lone "\r", which is turned into "\r\n" for display: "a\rb"
// gives "a\r\nb\r\n".
std::string textoPara(const std::string& sql) {
    // Each line of the statement followed by a line break.
    std::string r, linha;
    for (std::size_t i = 0; i < sql.size(); ++i) {
        char ch = sql[i];
        if (ch == '\r' || ch == '\n') {
            // Skips the "\n" of a "\r\n" pair, so the pair does not produce an extra empty line.
            if (ch == '\r' && i + 1 < sql.size() && sql[i + 1] == '\n') ++i;
            r += linha + "\r\n";
            linha.clear();
        } else {
            linha += ch;
        }
    }
    if (!linha.empty()) r += linha + "\r\n";
    return r;
}

// Shared by both BuscaCampo forms. It checks the table but not coluna, which may be an expression;
// the caller with a plain column name checks that first.
std::string buscaCampo(platform::Conexao& c, const std::string& tabela, const std::string& coluna,
                       const SqlCond& condicao) {
    ConfereNomeSQL(tabela);
    InstrucaoSQL i;
    i.sql = q("Select " + coluna + " \rfrom " + tabela + " ");
    if (!condicao.vazia()) {
        std::string t = condicao.texto;
        // "id = ?" becomes "Where id = ?", while a text that already holds the word is used as it
        // stands.
        i.sql += q("\r" + (platform::upper(t).find("WHERE") != std::string::npos ? " " + t : "Where " + t));
        for (const auto& v : condicao.valores) i.params.push_back(ParametroCondicao(v));
    }
    QSqlQuery r = c.Consultar(i.sql, i.params);
    // No row, a NULL and an empty text all come back as the empty string, so callers cannot tell
    // them apart.
    if (!r.next()) return {};
    QVariant v = r.value(0);
    if (v.isNull()) return {};
    // The type comes from the column rather than the value, so a decimal that arrives as text
    // still gets the display separator in TextoCampo.
    QMetaType::Type tipo = static_cast<QMetaType::Type>(r.record().field(0).metaType().id());
    return TextoCampo(v, tipo == QMetaType::Double || tipo == QMetaType::Float);
}
}  // namespace

ExpressaoSQL::ExpressaoSQL(std::string texto) : texto_(std::move(texto)) {
    // Tests the member because the parameter has already been moved from. The limit counts bytes,
    // so an accented UTF-8 letter uses more than one.
    if (texto_.size() > 255) throw zorv::platform::Exception("Expressão SQL com mais de 255 caracteres.");
}

Valor Valor::Data(std::optional<platform::TDateTime> d) {
    if (!d) return {};
    return Valor(DataCampo{*d});
}

bool SqlCond::vazia() const { return branco(texto); }

// The parentheses keep an OR on one side from absorbing the other: "a = ? OR b = ?" with 1, 2 and
// "c = ?" with 3 give "(a = ? OR b = ?) AND (c = ?)" with 1, 2, 3. The values are joined in the
// same order as the texts. A leading "where" has to be removed first with SemWhere.
SqlCond SqlCond::E(const SqlCond& extra) const {
    if (extra.vazia()) return *this;
    if (vazia()) return extra;
    SqlCond r("(" + texto + ") AND (" + extra.texto + ")", valores);
    r.valores.insert(r.valores.end(), extra.valores.begin(), extra.valores.end());
    return r;
}

std::string SqlCond::Legivel() const {
    std::string r;
    std::size_t n = 0;
    // Holds the quote character that is open, or 0 outside quotes. A '?' inside quotes is plain
    // text and uses up no value: "nome = '?' AND id = ?" with 7 gives "nome = '?' AND id = 7".
    char aspa = 0;
    for (char ch : texto) {
        if (aspa) {
            if (ch == aspa) aspa = 0;
            r += ch;
        } else if (ch == '\'' || ch == '"') {
            aspa = ch;
            // Marks beyond the last value stay as '?'.
            r += ch;
        } else if (ch == '?' && n < valores.size()) {
            r += LiteralSQL(valores[n++]);
        } else {
            r += ch;
        }
    }
    return r;
}

SqlCond SqlCond::SemWhere() const {
    std::string t = platform::trimControles(texto);
    // The word must end the text or be followed by a blank, so "WHERE id = 1" gives "id = 1" but a
    // column called "wherever" is left alone.
    if (t.size() >= 5 && platform::upper(t.substr(0, 5)) == "WHERE" &&
        (t.size() == 5 || static_cast<unsigned char>(t[5]) <= ' '))
        t = platform::trimControles(t.substr(5));
    return SqlCond(t, valores);
}

// Placeholders cannot stand for identifiers, so names are joined into the SQL text and must pass
// this test first. An empty name, a space, a quote or a dot is refused, so "banco.tabela" throws.
void ConfereNomeSQL(const std::string& nome) {
    bool ok = !nome.empty();
    for (unsigned char ch : nome)
        if (!std::isalnum(ch) && ch != '_') ok = false;
    if (!ok) throw zorv::platform::Exception("Nome inválido em instrução SQL: \"" + nome + "\"");
}

std::string ClausulaWhere(const std::string& condicao) {
    if (platform::upper(condicao).find("WHERE") != std::string::npos) return condicao;
    return "Where " + condicao;
}

std::string EscapaLike(const std::string& texto) {
    std::string r;
    for (char ch : texto) {
        // The backslash is escaped as well, because it is the escape character itself: "50%"
        // becomes "50\%".
        if (ch == '\\' || ch == '%' || ch == '_') r += '\\';
        r += ch;
    }
    return r;
}

// Unlike escreve, this does not round numbers, keeps empty texts as texts and binds Booleans as 1
// or 0, so a comparison uses the value as given.
QVariant ParametroCondicao(const Valor& v) {
    return std::visit(
        [](const auto& x) -> QVariant {
            using T = std::decay_t<decltype(x)>;
            if constexpr (std::is_same_v<T, long long>)
                return QVariant(static_cast<qlonglong>(x));
            else if constexpr (std::is_same_v<T, double>)
                return QVariant(x);
            else if constexpr (std::is_same_v<T, platform::Currency>)
                return QVariant(x.toDouble());
            else if constexpr (std::is_same_v<T, bool>)
                return QVariant(x ? 1 : 0);
            else if constexpr (std::is_same_v<T, DataCampo>)
                return QVariant(dataDe(x.data));
            else if constexpr (std::is_same_v<T, std::string>)
                return QVariant(q(x));
            else if constexpr (std::is_same_v<T, ExpressaoSQL>)
                return QVariant(q(x.texto()));
            else
                return nulo();
        },
        v.dados());
}

std::string LiteralSQL(const Valor& v) {
    return std::visit(
        [](const auto& x) -> std::string {
            using T = std::decay_t<decltype(x)>;
            if constexpr (std::is_same_v<T, long long>)
                return std::to_string(x);
            else if constexpr (std::is_same_v<T, double>) {
                // FloatToStr follows the display format, where a comma may mark the decimals; SQL
                // needs a point, so "1,5" becomes "1.5".
                std::string s = platform::FloatToStr(x, platform::Formatos::Padrao());
                for (char& ch : s)
                    if (ch == ',') ch = '.';
                return s;
            } else if constexpr (std::is_same_v<T, platform::Currency>)
                return x.toString(4);
            else if constexpr (std::is_same_v<T, bool>)
                return x ? "1" : "0";
            else if constexpr (std::is_same_v<T, DataCampo>)
                return "'" + platform::FormatDateTime("yyyy-mm-dd", x.data) + "'";
            else if constexpr (std::is_same_v<T, std::string>)
                return escapaLiteral(x);
            else if constexpr (std::is_same_v<T, ExpressaoSQL>)
                return escapaLiteral(x.texto());
            else
                return "NULL";
        },
        v.dados());
}

// Each field adds one name, one '?' and one parameter, so the three stay in step. Fields a and b
// of table t give "INSERT INTO t(a, \rb\r) Values (?, \r?\r)".
InstrucaoSQL MontaInsert(const std::string& tabela, const std::vector<std::string>& campos,
                         const std::vector<Valor>& valores) {
    if (campos.size() != valores.size()) throw zorv::platform::Exception(kMsgCamposValores);
    ConfereNomeSQL(tabela);
    InstrucaoSQL i;
    std::string cols, vals;
    for (std::size_t n = 0; n < campos.size(); ++n) {
        ConfereNomeSQL(campos[n]);
        const char* sep = n + 1 < campos.size() ? ", \r" : "\r";
        cols += campos[n] + sep;
        vals += std::string("?") + sep;
        i.params.push_back(escreve(valores[n], true).valor);
    }
    i.sql = q("INSERT INTO " + tabela + "(" + cols + ") Values (" + vals + ")");
    return i;
}

InstrucaoSQL MontaUpdate(const std::string& tabela, const std::vector<std::string>& campos,
                         const std::vector<Valor>& valores, const SqlCond& condicao) {
    if (campos.size() != valores.size()) throw zorv::platform::Exception(kMsgCamposValores);
    ConfereNomeSQL(tabela);
    // Refused here as well as in AlteraRegistro, because this function can be called directly.
    if (condicao.vazia()) throw zorv::platform::Exception(kMsgCondicaoVazia + tabela + ".");
    InstrucaoSQL i;
    std::string sets;
    for (std::size_t n = 0; n < campos.size(); ++n) {
        ConfereNomeSQL(campos[n]);
        Escrito e = escreve(valores[n], false);
        // An expression takes the place of the '?' and adds no parameter; binding one would shift
        // the values after it. Fields qtd with "qtd + 1" and nome with "Ana" give "qtd = qtd + 1,
        // nome = ?" and a single parameter.
        sets += campos[n] + " = " + (e.expressao ? e.texto : std::string("?"));
        sets += n + 1 < campos.size() ? ", \r" : "\r";
        if (!e.expressao) i.params.push_back(e.valor);
    }
    i.sql = q("UPDATE " + tabela + " SET \r" + sets);
    // The SET marks come first in the text, so the condition's values are added last.
    adicionaCondicao(i, condicao);
    return i;
}

bool InsereRegistro(platform::Conexao& c, const std::string& tabela, const std::vector<std::string>& campos,
                    const std::vector<Valor>& valores) {
    // Tested before MontaInsert so that a mismatch shows a message instead of throwing. A bad name
    // still throws, since the statement is built outside the try block of ExecutaSQL.
    if (campos.size() != valores.size()) {
        Mensagem(kMsgCamposValores, tmErro);
        return false;
    }
    return ExecutaSQL(c, MontaInsert(tabela, campos, valores), false);
}

bool AlteraRegistro(platform::Conexao& c, const std::string& tabela, const std::vector<std::string>& campos,
                    const std::vector<Valor>& valores, const SqlCond& condicao, const std::string& textoErro) {
    if (campos.size() != valores.size()) {
        Mensagem(kMsgCamposValores, tmErro);
        return false;
    }
    if (condicao.vazia()) {
        // The name is checked before it goes into the message, so a bad table name throws instead
        // of giving the refusal.
        ConfereNomeSQL(tabela);
        ultimoErro = kMsgCondicaoVazia + tabela + ".";
        Mensagem(ultimoErro, tmErro);
        return false;
    }
    // Asks ExecutaSQL not to show its own message, so the user sees just the caller's text; the
    // driver's text stays in ultimoErro.
    if (ExecutaSQL(c, MontaUpdate(tabela, campos, valores, condicao), false)) return true;
    if (!branco(textoErro)) Mensagem(textoErro, tmErro);
    return false;
}

bool ExecutaSQL(platform::Conexao& c, const InstrucaoSQL& instrucao, bool mostraErro) {
    try {
        c.Executar(instrucao.sql, instrucao.params);
        ultimoErro.clear();
        return true;
    } catch (const std::exception& e) {
        // Stored before the rethrow below, so UltimoErroSQL has the text on both failure paths.
        ultimoErro = e.what();
        // Inside a transaction the failure belongs to its owner: a deadlock must reach the retry
        // loop, and nothing after a failed statement may run and be committed.
        if (c.InTransaction()) throw;
        if (mostraErro)
            Mensagem("A seguinte instrução não conseguiu ser executada: \r\r" + textoPara(instrucao.sql.toStdString()) +
                         "\rErro: \r" + ultimoErro,
                     tmErro);
        return false;
    }
}

bool ExecutaSQL(platform::Conexao& c, const SqlCond& instrucao, bool mostraErro) {
    // The text is used as a whole statement and gets no "Where"; its values fill the '?' marks
    // from left to right.
    InstrucaoSQL i{q(instrucao.texto), {}};
    for (const auto& v : instrucao.valores) i.params.push_back(ParametroCondicao(v));
    return ExecutaSQL(c, i, mostraErro);
}

std::string BuscaCampo(platform::Conexao& c, const std::string& tabela, const std::string& coluna,
                       const SqlCond& condicao) {
    ConfereNomeSQL(coluna);
    return buscaCampo(c, tabela, coluna, condicao);
}

std::string BuscaCampo(platform::Conexao& c, const std::string& tabela, const ExpressaoSQL& expressao,
                       const SqlCond& condicao) {
    // The name check is skipped because an expression such as "Max(id)" would fail it on the
    // parentheses.
    return buscaCampo(c, tabela, expressao.texto(), condicao);
}

bool ExisteRegistro(platform::Conexao& c, const std::string& tabela, const SqlCond& condicao) {
    ConfereNomeSQL(tabela);
    InstrucaoSQL i;
    i.sql = q("Select * \rfrom " + tabela + " \r");
    // The condition needs text, since a blank one would leave a bare "Where" at the end.
    adicionaCondicao(i, condicao);
    QSqlQuery r = c.Consultar(i.sql, i.params);
    return r.next();
}

// Returns a reference to this thread's text, which the next ExecutaSQL changes; copy it to keep
// it.
const std::string& UltimoErroSQL() { return ultimoErro; }

std::string TextoCampo(const QVariant& v, bool decimal) {
    if (v.isNull()) return {};
    switch (v.typeId()) {
        case QMetaType::QDate:
            return v.toDate().toString(QStringLiteral("dd/MM/yyyy")).toStdString();
        case QMetaType::QDateTime: {
            QDateTime dt = v.toDateTime();
            // A time of exactly midnight is taken as a date without a time and is left out.
            if (dt.time() == QTime(0, 0)) return dt.toString(QStringLiteral("dd/MM/yyyy")).toStdString();
            return dt.toString(QStringLiteral("dd/MM/yyyy HH:mm:ss")).toStdString();
        }
        case QMetaType::Double:
        case QMetaType::Float:
            return platform::FloatToStr(v.toDouble(), platform::Formatos::Padrao());
        default:
            break;
    }
    std::string s = v.toString().toStdString();
    // Reached by values that are neither dates nor floating point. With a comma as separator
    // "12.50" becomes "12,50"; without the flag the points stay, as a plain text needs.
    if (decimal)
        for (char& ch : s)
            if (ch == '.') ch = platform::Formatos::Padrao().DecimalSeparator;
    return s;
}

std::string DataSQL(const std::string& texto) {
    // The search also finds nothing in an empty text, so empty and all-space texts share this
    // branch. The blank mask holds slashes and needs its own test.
    if (texto.find_first_not_of(' ') == std::string::npos || texto == "  /  /    ") return "    -  -  ";
    auto d = platform::ParseDateBR(texto);
    return d ? platform::FormatDateTime("yyyy-mm-dd", *d) : texto;
}

}  // namespace zorv::app
