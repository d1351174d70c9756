/*
 * Runs prepared SELECTs directly on the MySQL client library and presents their rows as an
 * ordinary QSqlQuery. The Selecao constructor prepares the text and lays out one buffer per
 * column; Executar binds the values, runs the statement and stores the whole result on the client;
 * Resultado then wraps it in a ResultadoSelecao, which fetches rows into those buffers and
 * converts them to QVariant on demand. Statement and result share a single Dados, so a statement
 * serves one result at a time, marked by emUso_. Closing the statement leaves st null, which the
 * reading methods test before touching buffers or metadata.
 */
#include "platform/db/selecao.h"

#include <errmsg.h>
#include <mysql.h>

#include <QDateTime>
#include <QSqlError>
#include <QSqlField>
#include <QSqlRecord>
#include <QSqlResult>
#include <optional>
#include <string>

#include "platform/db/conexao.h"

namespace zorv::platform {

namespace {

// The Qt driver's type of a column.
QMetaType tipoDe(const MYSQL_FIELD& f) {
    // Signedness picks the Qt type: TINYINT gives Char, TINYINT UNSIGNED gives UChar. data() and
    // the buffer layout both branch on the type chosen here, so a change must suit both.
    const bool semSinal = f.flags & UNSIGNED_FLAG;
    switch (f.type) {
        case MYSQL_TYPE_TINY:
            return QMetaType(semSinal ? QMetaType::UChar : QMetaType::Char);
        case MYSQL_TYPE_SHORT:
            return QMetaType(semSinal ? QMetaType::UShort : QMetaType::Short);
        case MYSQL_TYPE_LONG:
        case MYSQL_TYPE_INT24:
            return QMetaType(semSinal ? QMetaType::UInt : QMetaType::Int);
        case MYSQL_TYPE_LONGLONG:
            return QMetaType(semSinal ? QMetaType::ULongLong : QMetaType::LongLong);
        case MYSQL_TYPE_FLOAT:
        case MYSQL_TYPE_DOUBLE:
        // Double is only the declared type of these columns: they are fetched as text, and data()
        // applies the precision policy, so a DECIMAL can reach the caller with its digits intact.
        case MYSQL_TYPE_NEWDECIMAL:
            return QMetaType(QMetaType::Double);
        case MYSQL_TYPE_DATE:
            return QMetaType(QMetaType::QDate);
        case MYSQL_TYPE_TIME:  // a text: it may pass 24 hours or be negative
            return QMetaType(QMetaType::QString);
        case MYSQL_TYPE_DATETIME:
        case MYSQL_TYPE_TIMESTAMP:
            return QMetaType(QMetaType::QDateTime);
        default:
            // String and blob columns land here. The binary flag separates bytes from text, since
            // TEXT columns also arrive with a BLOB type.
            return QMetaType((f.flags & BINARY_FLAG) ? QMetaType::QByteArray : QMetaType::QString);
    }
}

// The column types read here; a statement with any other goes through the Qt driver.
bool tipoConhecido(enum_field_types t) {
    // One column outside this list, such as BIT or YEAR, is enough for the constructor to clear
    // conhecida. A type added here also needs a fitting buffer in the constructor and a conversion
    // in data().
    switch (t) {
        case MYSQL_TYPE_TINY:
        case MYSQL_TYPE_SHORT:
        case MYSQL_TYPE_LONG:
        case MYSQL_TYPE_INT24:
        case MYSQL_TYPE_LONGLONG:
        case MYSQL_TYPE_FLOAT:
        case MYSQL_TYPE_DOUBLE:
        case MYSQL_TYPE_NEWDECIMAL:
        case MYSQL_TYPE_DATE:
        case MYSQL_TYPE_TIME:
        case MYSQL_TYPE_DATETIME:
        case MYSQL_TYPE_TIMESTAMP:
        case MYSQL_TYPE_STRING:
        case MYSQL_TYPE_VAR_STRING:
        case MYSQL_TYPE_TINY_BLOB:
        case MYSQL_TYPE_BLOB:
        case MYSQL_TYPE_MEDIUM_BLOB:
        case MYSQL_TYPE_LONG_BLOB:
            return true;
        default:
            return false;
    }
}

// Columns whose declared length can be huge (a LONGTEXT may declare 4 GB). Their buffers are left
// empty at prepare time and sized by Executar from the longest value actually returned.
bool blob(enum_field_types t) {
    return t == MYSQL_TYPE_TINY_BLOB || t == MYSQL_TYPE_BLOB || t == MYSQL_TYPE_MEDIUM_BLOB ||
           t == MYSQL_TYPE_LONG_BLOB;
}

// The columns read into a MYSQL_TIME.
bool dataOuHora(enum_field_types t) {
    return t == MYSQL_TYPE_DATE || t == MYSQL_TYPE_DATETIME || t == MYSQL_TYPE_TIMESTAMP;
}

// Types fetched in native binary form, which data() copies straight out of the buffer rather than
// parsing from text.
bool inteiro(int id) {
    return id == QMetaType::Char || id == QMetaType::UChar || id == QMetaType::Short || id == QMetaType::UShort ||
           id == QMetaType::Int || id == QMetaType::UInt || id == QMetaType::LongLong || id == QMetaType::ULongLong;
}

// A bound value the Qt driver sends as NULL.
bool valorNulo(const QVariant& v) {
    // In Qt 6 a QVariant holding a null QString or an invalid date is not itself null, so the
    // contained value is checked too. An empty but non-null string stays an empty string and is
    // not sent as NULL.
    if (v.isNull()) return true;
    switch (v.typeId()) {
        case QMetaType::QString:
            return v.toString().isNull();
        case QMetaType::QByteArray:
            return v.toByteArray().isNull();
        case QMetaType::QDate:
            return v.toDate().isNull();
        case QMetaType::QTime:
            return v.toTime().isNull();
        case QMetaType::QDateTime:
            return !v.toDateTime().isValid();
        default:
            return false;
    }
}

// The error text is copied into the exception before unwinding, so the statement may be closed on
// the way out.
[[noreturn]] void lancar(MYSQL_STMT* st) { throw EDatabaseError(mysql_stmt_error(st), int(mysql_stmt_errno(st))); }

}  // namespace

// State shared by a Selecao and the result reading it. The client library holds pointers into
// campos and saida, so neither vector may be resized once the columns are bound.
struct Selecao::Dados {
    struct Campo {
        // Points into meta, so it is valid only until fechar() frees the metadata; readers check
        // that the statement is open first.
        const MYSQL_FIELD* info = nullptr;
        QMetaType tipo;
        std::unique_ptr<char[]> buffer;
        // Length and null flag are written by the client library at each fetch and describe the
        // current row only.
        unsigned long comprimento = 0;
        my_bool nulo = 0;
    };
    const QSqlDriver* driver = nullptr;
    QString sql;
    MYSQL_STMT* st = nullptr;
    MYSQL_RES* meta = nullptr;
    std::vector<Campo> campos;
    std::vector<MYSQL_BIND> saida;
    bool temBlob = false;
    // Cleared when the statement returns no columns or has a column type not read here.
    bool conhecida = true;
    // The record of the last execution (the server may describe a column anew when it runs).
    std::optional<QSqlRecord> registro;
    ~Dados() { fechar(); }
    // Safe to repeat: the pointers are nulled, so the destructor does nothing more after an
    // explicit Fechar. The cached record is kept and can still be read after closing.
    void fechar() {
        if (meta) mysql_free_result(meta);
        if (st) mysql_stmt_close(st);
        meta = nullptr;
        st = nullptr;
    }
};

// Prepares the text and binds nothing yet. If a step throws, d_ is already built and its
// destructor releases the statement and metadata obtained so far.
Selecao::Selecao(QSqlDriver* driver, const QString& sql) : d_(std::make_unique<Dados>()) {
    d_->driver = driver;
    d_->sql = sql;
    const QVariant h = driver->handle();
    // The handle is a QVariant wrapping a MYSQL*, and its type name is checked before the cast
    // because another driver would hold a different pointer type. A wrong type or a null pointer
    // is reported as a closed connection with code 0.
    const bool mysql = qstrcmp(h.typeName(), "MYSQL*") == 0 || qstrcmp(h.typeName(), "st_mysql*") == 0;
    MYSQL* m = mysql ? *static_cast<MYSQL* const*>(h.constData()) : nullptr;
    if (!m) throw EDatabaseError("Conexão com o banco de dados fechada", 0);
    d_->st = mysql_stmt_init(m);
    if (!d_->st) throw EDatabaseError(mysql_error(m), int(mysql_errno(m)));
    const QByteArray texto = sql.toUtf8();
    if (mysql_stmt_prepare(d_->st, texto.constData(), static_cast<unsigned long>(texto.size())) != 0) lancar(d_->st);
    d_->meta = mysql_stmt_result_metadata(d_->st);
    // No metadata means the statement yields no rows, as with an UPDATE.
    if (!d_->meta) {
        d_->conhecida = false;
        return;
    }
    const unsigned n = mysql_num_fields(d_->meta);
    const MYSQL_FIELD* info = mysql_fetch_fields(d_->meta);
    d_->campos.resize(n);
    d_->saida.assign(n, MYSQL_BIND{});
    // The result buffers as the Qt driver lays them out.
    for (unsigned i = 0; i < n; ++i) {
        if (!tipoConhecido(info[i].type)) {
            d_->conhecida = false;
        }
        auto& c = d_->campos[i];
        MYSQL_BIND& b = d_->saida[i];
        c.info = &info[i];
        c.tipo = tipoDe(info[i]);
        b.buffer_type = info[i].type;
        // Default size for columns fetched as text: a declared length of 80 bytes gives 81 here
        // and, with the extra byte allocated below, 82 in memory. The branches that follow
        // override it for other kinds.
        b.buffer_length = info[i].length + 1;
        if (blob(info[i].type)) {
            b.buffer_length = 0;
            d_->temBlob = true;
        } else if (dataOuHora(info[i].type)) {
            b.buffer_length = sizeof(MYSQL_TIME);
        } else if (inteiro(c.tipo.id())) {
            // Eight bytes hold the widest integer type. buffer_type stays the column's own, so the
            // library writes the native width that data() later reads.
            b.buffer_length = 8;
        } else {
            // Floats, decimals, TIME and strings are all converted to text by the client library.
            b.buffer_type = MYSQL_TYPE_STRING;
        }
        b.is_null = &c.nulo;
        b.length = &c.comprimento;
        b.is_unsigned = (info[i].flags & UNSIGNED_FLAG) ? 1 : 0;
        // The extra byte also keeps the allocation non-empty for blobs, whose length is still 0
        // here.
        c.buffer = std::make_unique<char[]>(b.buffer_length + 1);
        b.buffer = c.buffer.get();
    }
    if (d_->temBlob) {
        // Makes mysql_stmt_store_result compute max_length for the columns, which Executar needs
        // to size the blob buffers. It has to be set before the result is stored.
        const my_bool sim = 1;
        mysql_stmt_attr_set(d_->st, STMT_ATTR_UPDATE_MAX_LENGTH, &sim);
    }
}

Selecao::~Selecao() = default;

bool Selecao::conhecida() const { return d_->conhecida; }

// The object stays alive for any query still holding it; that query then finds st null and reports
// no rows.
void Selecao::Fechar() { d_->fechar(); }

// Binds, executes, stores the result, then binds the output buffers, in that order. The caller
// must have released any earlier result, because the same statement and buffers are reused.
void Selecao::Executar(const std::vector<QVariant>& params) {
    MYSQL_STMT* st = d_->st;
    const std::size_t n = params.size();
    // The values bound as the Qt driver binds them.
    std::vector<MYSQL_BIND> entrada(n, MYSQL_BIND{});
    // These vectors get their full size up front because the binds keep addresses of their
    // elements, which must stay put until the statement has executed.
    std::vector<my_bool> nulos(n);
    std::vector<QByteArray> textos(n);
    std::vector<MYSQL_TIME> tempos(n, MYSQL_TIME{});
    for (std::size_t i = 0; i < n; ++i) {
        const QVariant& v = params[i];
        MYSQL_BIND& b = entrada[i];
        nulos[i] = valorNulo(v) ? 1 : 0;
        b.is_null = &nulos[i];
        // Numeric values are bound in place, without a copy; params outlives the execution, so the
        // pointer stays valid.
        void* dado = const_cast<void*>(v.constData());
        switch (v.typeId()) {
            case QMetaType::QByteArray:
                textos[i] = v.toByteArray();
                b.buffer_type = MYSQL_TYPE_BLOB;
                b.buffer = const_cast<char*>(textos[i].constData());
                b.buffer_length = static_cast<unsigned long>(textos[i].size());
                break;
            case QMetaType::QTime:
            case QMetaType::QDate:
            case QMetaType::QDateTime: {
                MYSQL_TIME& t = tempos[i];
                const int tipo = v.typeId();
                if (tipo != QMetaType::QDate) {
                    const QTime h = v.toTime();
                    t.hour = static_cast<unsigned>(h.hour());
                    t.minute = static_cast<unsigned>(h.minute());
                    t.second = static_cast<unsigned>(h.second());
                    // Milliseconds become microseconds: 250 ms is stored as 250000.
                    t.second_part = static_cast<unsigned long>(h.msec()) * 1000;
                }
                if (tipo != QMetaType::QTime) {
                    const QDate d = v.toDate();
                    t.year = static_cast<unsigned>(d.year());
                    t.month = static_cast<unsigned>(d.month());
                    t.day = static_cast<unsigned>(d.day());
                }
                b.buffer_type = tipo == QMetaType::QTime   ? MYSQL_TYPE_TIME
                                : tipo == QMetaType::QDate ? MYSQL_TYPE_DATE
                                                           : MYSQL_TYPE_DATETIME;
                t.time_type = tipo == QMetaType::QTime   ? MYSQL_TIMESTAMP_TIME
                              : tipo == QMetaType::QDate ? MYSQL_TIMESTAMP_DATE
                                                         : MYSQL_TIMESTAMP_DATETIME;
                b.buffer = &t;
                b.buffer_length = sizeof(MYSQL_TIME);
                break;
            }
            case QMetaType::UInt:
            case QMetaType::Int:
                b.buffer_type = MYSQL_TYPE_LONG;
                b.buffer = dado;
                b.buffer_length = sizeof(int);
                b.is_unsigned = v.typeId() != QMetaType::Int;
                break;
            case QMetaType::Bool:
                b.buffer_type = MYSQL_TYPE_TINY;
                b.buffer = dado;
                b.buffer_length = sizeof(bool);
                break;
            case QMetaType::Double:
                b.buffer_type = MYSQL_TYPE_DOUBLE;
                b.buffer = dado;
                b.buffer_length = sizeof(double);
                break;
            case QMetaType::LongLong:
            case QMetaType::ULongLong:
                b.buffer_type = MYSQL_TYPE_LONGLONG;
                b.buffer = dado;
                b.buffer_length = sizeof(qint64);
                b.is_unsigned = v.typeId() == QMetaType::ULongLong;
                break;
            default:
                // Other types, QString included, travel as UTF-8 text and the server converts them
                // to the column's type.
                textos[i] = v.toString().toUtf8();
                b.buffer_type = MYSQL_TYPE_STRING;
                b.buffer = const_cast<char*>(textos[i].constData());
                b.buffer_length = static_cast<unsigned long>(textos[i].size());
                break;
        }
    }
    // Values for a text without markers are left out, as Qt does; a count that does not match the
    // markers is refused (the values of an earlier call stay bound in the client library).
    const unsigned long marcadores = mysql_stmt_param_count(st);
    if (marcadores > 0 && marcadores != n)
        throw EDatabaseError("No data supplied for parameters in prepared statement", CR_PARAMS_NOT_BOUND);
    if (marcadores > 0 && mysql_stmt_bind_param(st, entrada.data())) lancar(st);
    // Drops the record of the previous run so that record() rebuilds it from the metadata of this
    // one.
    d_->registro.reset();
    if (mysql_stmt_execute(st)) lancar(st);
    if (!d_->meta) return;
    // Brings all rows to the client, which is what lets ResultadoSelecao count them and seek to
    // any row.
    if (mysql_stmt_store_result(st)) lancar(st);
    if (d_->temBlob)
        for (std::size_t i = 0; i < d_->campos.size(); ++i) {
            if (!blob(d_->campos[i].info->type)) continue;
            // Longest value of this column in the stored result, known only now. If the longest is
            // 5000 bytes, 5001 are allocated and 5000 are offered to the library.
            const unsigned long tamanho = d_->campos[i].info->max_length;
            d_->campos[i].buffer = std::make_unique<char[]>(tamanho + 1);
            d_->saida[i].buffer = d_->campos[i].buffer.get();
            d_->saida[i].buffer_length = tamanho;
        }
    // Done on each run and after the loop above, because the blob buffers may have new addresses.
    if (mysql_stmt_bind_result(st, d_->saida.data())) lancar(st);
}

// The rows of a statement's last execution, read as the Qt driver reads a prepared statement's.
class ResultadoSelecao : public QSqlResult {
public:
    // The base class is initialised before s_, so the driver is read from s before it is moved
    // from. Marking the statement in use keeps it from being handed out again while this result
    // lives.
    ResultadoSelecao(std::shared_ptr<Selecao> s, QSql::NumericalPrecisionPolicy politica)
        : QSqlResult(s->d_->driver), s_(std::move(s)) {
        s_->emUso_ = true;
        setNumericalPrecisionPolicy(politica);
        setQuery(s_->d_->sql);
        setSelect(s_->d_->meta != nullptr);
        setActive(true);
    }
    // Frees the stored rows but keeps the statement prepared for its next run. After Fechar there
    // is no statement left and only the mark is cleared.
    ~ResultadoSelecao() override {
        if (s_->d_->st) mysql_stmt_free_result(s_->d_->st);
        s_->emUso_ = false;
    }
    QVariant handle() const override { return {}; }

protected:
    QVariant data(int i) override;
    bool isNull(int i) override {
        return aberta() && i >= 0 && static_cast<std::size_t>(i) < s_->d_->campos.size() && s_->d_->campos[i].nulo;
    }
    // A result is tied to the statement already executed, so running another text through this
    // query is refused.
    bool reset(const QString&) override { return false; }
    bool fetch(int i) override {
        if (!aberta() || i < 0) return false;
        // The buffers already hold this row, so no seek or fetch is needed.
        if (at() == i) return true;
        mysql_stmt_data_seek(s_->d_->st, static_cast<my_ulonglong>(i));
        if (!buscar()) return false;
        setAt(i);
        return true;
    }
    bool fetchNext() override {
        // The position starts before the first row at -1, so the first successful fetch moves it
        // to 0.
        if (!aberta() || !buscar()) return false;
        setAt(at() + 1);
        return true;
    }
    bool fetchFirst() override { return at() == 0 || fetch(0); }
    bool fetchLast() override {
        const auto linhas = aberta() ? mysql_stmt_num_rows(s_->d_->st) : 0;
        if (!linhas) return false;
        // Rows count from 0: with 5 rows the last one is row 4.
        return fetch(static_cast<int>(linhas - 1));
    }
    int size() override { return aberta() ? static_cast<int>(mysql_stmt_num_rows(s_->d_->st)) : -1; }
    int numRowsAffected() override { return s_->d_->st ? static_cast<int>(mysql_stmt_affected_rows(s_->d_->st)) : -1; }
    QVariant lastInsertId() const override {
        const auto id = s_->d_->st ? mysql_stmt_insert_id(s_->d_->st) : 0;
        // An id of 0 means no value was generated and becomes an invalid QVariant.
        return id ? QVariant(static_cast<qulonglong>(id)) : QVariant();
    }
    QSqlRecord record() const override {
        auto& d = *s_->d_;
        // Built at most once per execution, on first request.
        if (d.registro) return *d.registro;
        if (!aberta()) return {};
        QSqlRecord r;
        // Asks for fresh metadata instead of using d.meta, which dates from the prepare. This copy
        // is owned here and freed below.
        MYSQL_RES* meta = mysql_stmt_result_metadata(d.st);
        const MYSQL_FIELD* info = meta ? mysql_fetch_fields(meta) : nullptr;
        for (unsigned i = 0; info && i < mysql_num_fields(meta); ++i) {
            QSqlField f(QString::fromUtf8(info[i].name), tipoDe(info[i]), QString::fromUtf8(info[i].table));
            f.setRequired(IS_NOT_NULL(info[i].flags));
            f.setLength(static_cast<int>(info[i].length));
            f.setPrecision(static_cast<int>(info[i].decimals));
            f.setSqlType(info[i].type);
            f.setAutoValue(info[i].flags & AUTO_INCREMENT_FLAG);
            r.append(f);
        }
        if (meta) mysql_free_result(meta);
        d.registro = r;
        return r;
    }

private:
    std::shared_ptr<Selecao> s_;

    // Rows to read: a query whose connection has closed has none.
    bool aberta() const { return isSelect() && s_->d_->st; }

    // Loads the next row into the shared buffers. Running out of rows returns false without an
    // error, while a failed or truncated fetch also sets lastError; a caller looping on next() has
    // to look there to tell the two apart.
    bool buscar() {
        const int rc = mysql_stmt_fetch(s_->d_->st);
        if (rc == 0) return true;
        if (rc == 1 || rc == MYSQL_DATA_TRUNCATED)
            setLastError(QSqlError(QStringLiteral("Unable to fetch data"),
                                   QString::fromUtf8(mysql_stmt_error(s_->d_->st)), QSqlError::StatementError,
                                   QString::number(mysql_stmt_errno(s_->d_->st))));
        return false;
    }
};

QVariant ResultadoSelecao::data(int i) {
    if (!aberta() || i < 0 || static_cast<std::size_t>(i) >= s_->d_->campos.size()) return {};
    const auto& c = s_->d_->campos[i];
    // NULL keeps the column's type, so the caller gets a typed null rather than an invalid
    // QVariant.
    if (c.nulo) return QVariant(c.tipo);
    const int tipo = c.tipo.id();
    if (inteiro(tipo)) {
        const QVariant v(c.tipo, c.buffer.get());
        // One-byte integers are widened so that a TINYINT of 65 reads as the number 65 and not as
        // the character A.
        if (tipo == QMetaType::UChar) return v.toUInt();
        if (tipo == QMetaType::Char) return v.toInt();
        return v;
    }
    // Normal path for dates, read from the binary structure. A shorter length falls through to the
    // ISO text parsing at the end.
    if (dataOuHora(c.info->type) && c.comprimento >= sizeof(MYSQL_TIME)) {
        const auto* t = reinterpret_cast<const MYSQL_TIME*>(c.buffer.get());
        const QDate d(int(t->year), int(t->month), int(t->day));
        if (tipo == QMetaType::QDate) return d;
        // Microseconds are cut to milliseconds: 250999 becomes 250.
        return QDateTime(d, QTime(int(t->hour), int(t->minute), int(t->second), int(t->second_part / 1000)));
    }
    if (tipo == QMetaType::QByteArray) return QByteArray(c.buffer.get(), static_cast<qsizetype>(c.comprimento));
    const QString texto = QString::fromUtf8(c.buffer.get(), static_cast<qsizetype>(c.comprimento));
    switch (tipo) {
        case QMetaType::Double: {
            bool ok = false;
            const double x = texto.toDouble(&ok);
            QVariant v;
            // The policy decides how much precision survives: "12.50" is the double 12.5 under
            // LowPrecisionDouble, and stays the text "12.50" in the default branch.
            switch (numericalPrecisionPolicy()) {
                case QSql::LowPrecisionInt32:
                    v = QVariant(x).toInt();
                    break;
                case QSql::LowPrecisionInt64:
                    v = QVariant(x).toLongLong();
                    break;
                case QSql::LowPrecisionDouble:
                    v = QVariant(x);
                    break;
                default:
                    v = texto;
                    ok = true;
                    break;
            }
            return ok ? v : QVariant();
        }
        case QMetaType::QDate:
            return QDate::fromString(texto, Qt::ISODate);
        case QMetaType::QDateTime:
            return QDateTime::fromString(texto, Qt::ISODate);
        default:
            return texto;
    }
}

// Call after Executar. The QSqlQuery owns the new result object, which in turn shares ownership of
// the statement, so the statement outlives its last reader.
QSqlQuery Selecao::Resultado(std::shared_ptr<Selecao> s, QSql::NumericalPrecisionPolicy politica) {
    return QSqlQuery(new ResultadoSelecao(std::move(s), politica));
}

}  // namespace zorv::platform
