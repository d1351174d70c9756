/*
 * Saves the rows that hang from a client (phones, cards, careers, references, former addresses),
 * each kind through one path shared by its insert and its update. The exported functions only pass
 * a flag; the shared function runs the checks, pairs columns with values and hands both to grava,
 * which chooses the statement. Checks are chained with ||, so the first failure ends the operation
 * with its own message and nothing is written.
 */
#include "app/subregistros.h"

#include "app/existencia.h"
#include "app/mensagens.h"
#include "app/rotinas.h"
#include "platform/formatos.h"
#include "platform/texto.h"

namespace zorv::app {

namespace {

// Shows the message itself, so a caller only has to return false. The other checks of this group
// follow the same pattern.
bool confereCliente(platform::Conexao& c, const std::string& cliente) {
    if (ExisteCliente(c, cliente)) return true;
    Mensagem("'" + cliente + "' não é um cliente válido !!!", tmErro);
    return false;
}

bool confereContato(platform::Conexao& c, const std::string& contato) {
    if (ExisteContato(c, contato)) return true;
    Mensagem("Contato inválido !!!\rOperação Cancelada.", tmErro);
    return false;
}

bool confereAdministradora(platform::Conexao& c, const std::string& adm) {
    if (ExisteAdministradora(c, adm)) return true;
    Mensagem("'" + adm + "' não é uma administradora válida !!!", tmErro);
    return false;
}

// The one optional code: a text that trims to nothing passes without a lookup, so a career can be
// saved with no profession.
bool confereProfissao(platform::Conexao& c, const std::string& profissao) {
    if (platform::trimControles(profissao).empty() || ExisteProfissao(c, profissao)) return true;
    Mensagem("'" + profissao + "' não é uma profissão válida !!!", tmErro);
    return false;
}

bool confereReferencia(platform::Conexao& c, const std::string& referencia) {
    if (ExisteReferencia(c, referencia)) return true;
    Mensagem("'" + referencia + "' não é uma referência válida !!!", tmErro);
    return false;
}

// A std::nullopt from DataVariant goes on into Valor::Data, which is how an unfilled date reaches
// the column as NULL instead of stopping the write.
Valor data(const std::string& s) { return Valor::Data(DataVariant(s)); }

// A displayed amount read leniently and written with the currency decimals ("1500.50").
std::string salario(const std::string& s) {
    // With two decimals, "1.500,50" becomes "1500,50", then 1500.5, then "1500,50" and at last
    // "1500.50". The dots must go first, since StringToFloat could take one near the end for the
    // decimal point. A blank salary comes out of RetiraPontos as "0,00", so it is stored as zero
    // and not as NULL.
    const auto& f = platform::Formatos::Padrao();
    return ValorSQL(platform::FloatToStrF(StringToFloat(RetiraPontos(s), f.CurrencyDecimals), f.CurrencyDecimals, f));
}

// Inserts the key columns and the data columns; or updates the data columns of the key.
bool grava(platform::Conexao& c, bool insere, const char* tabela, const std::vector<std::string>& chaves,
           const std::vector<Valor>& valoresChave, const std::vector<std::string>& campos,
           const std::vector<Valor>& valores) {
    // Columns and values are paired by position, so both lists are extended in the same order:
    // keys first, then data.
    if (insere) {
        std::vector<std::string> cs = chaves;
        std::vector<Valor> vs = valoresChave;
        cs.insert(cs.end(), campos.begin(), campos.end());
        vs.insert(vs.end(), valores.begin(), valores.end());
        return InsereRegistro(c, tabela, cs, vs);
    }
    // Each key column adds its own "column = ?" with its value bound beside it; a phone is found
    // by ID_CLIFOR and ID_CLIENTECONTATO. valoresChave must hold a value for each entry of chaves.
    SqlCond cond;
    for (std::size_t i = 0; i < chaves.size(); ++i) cond = cond.E(SqlCond(chaves[i] + " = ?", {valoresChave[i]}));
    return AlteraRegistro(c, tabela, campos, valores, cond, "");
}

bool telefone(platform::Conexao& c, const TelefoneCliente& t, bool insere) {
    if (!confereContato(c, t.contato) || !confereCliente(c, t.cliente)) return false;
    return grava(c, insere, "CLI_FORFONE", {"ID_CLIFOR", "ID_CLIENTECONTATO"}, {t.cliente, t.sequencia},
                 {"NUMERO", "RAMAL", "NOME", "ID_CONTATO"}, {t.numero, t.ramal, t.nome, t.contato});
}

// The administrator belongs to the key along with the client and the card, so an update uses it to
// find the row and cannot change it.
bool cartao(platform::Conexao& c, const CartaoCliente& t, bool insere) {
    if (!confereCliente(c, t.cliente) || !confereAdministradora(c, t.administradora) || !ValidaData(t.validade, true))
        return false;
    std::vector<std::string> campos = {"NO_CONTROLE", "DT_VALIDADE"};
    std::vector<Valor> valores = {t.controle, data(t.validade)};
    // Only an insert sets the active flag; an update leaves out the column and so keeps the stored
    // state of the card.
    if (insere) {
        campos.push_back("SN_ATIVO");
        valores.push_back("S");
    }
    return grava(c, insere, "CLI_FORCARTAO", {"ID_CLIFOR", "ID_ADMINISTRADORA", "ID_CARTAO"},
                 {t.cliente, t.administradora, t.cartao}, campos, valores);
}

// The values follow the order of the column list, not that of the struct's fields (cep comes
// before bairro there, after it here). A new column must take the same position in both lists.
bool carreira(platform::Conexao& c, const CarreiraCliente& t, bool insere) {
    if (!confereProfissao(c, t.profissao) || !confereCliente(c, t.cliente)) return false;
    return grava(
        c, insere, "CLI_FORCARREIRA", {"ID_CLIFOR", "ID_CARREIRA"}, {t.cliente, t.sequencia},
        {"ID_PROFISSAO", "DS_RAZAOSOCIAL", "NM_FANTASIA", "DS_ENDERECO", "NO_NUMERO", "DS_COMPLEMENTO", "DS_BAIRRO",
         "NO_CEP", "DS_CIDADE", "DS_ESTADO", "NM_CONTATO", "NO_FONE", "DT_ADMISSAO", "VLR_SALARIO"},
        {t.profissao, t.razaoSocial, t.fantasia, t.endereco, t.numero, t.complemento, t.bairro, t.cep, t.cidade,
         t.estado, t.contato, t.fone, data(t.admissao), salario(t.salario)});
}

// The key is the client and the sequence number, so an update may point the row to another
// reference code.
bool referencia(platform::Conexao& c, const ReferenciaCliente& t, bool insere) {
    if (!confereReferencia(c, t.referencia) || !confereCliente(c, t.cliente)) return false;
    return grava(c, insere, "CLI_FORREFERENCIA", {"ID_CLIFOR", "SEQUENCIAL_DO_CLIENTE"}, {t.cliente, t.sequencia},
                 {"DT_DATA", "ID_REFERENCIA", "NM_CONTATO", "DS_OBS"}, {data(t.data), t.referencia, t.contato, t.obs});
}

// Only the client is a code here; the address parts and the time lived there go in as typed, with
// no other check.
bool enderecoAnterior(platform::Conexao& c, const EnderecoAnterior& t, bool insere) {
    if (!confereCliente(c, t.cliente)) return false;
    return grava(c, insere, "CLI_FORENDANT", {"ID_CLIFOR", "ID_ENDERECOANT"}, {t.cliente, t.sequencia},
                 {"ENDERECO", "NR", "COMPLEMENTO", "BAIRRO", "CEP", "CIDADE", "UF", "TEMPO"},
                 {t.endereco, t.numero, t.complemento, t.bairro, t.cep, t.cidade, t.uf, t.tempo});
}

}  // namespace

bool InsereTelefone(platform::Conexao& c, const TelefoneCliente& t) { return telefone(c, t, true); }
bool AlteraTelefone(platform::Conexao& c, const TelefoneCliente& t) { return telefone(c, t, false); }
bool InsereCartao(platform::Conexao& c, const CartaoCliente& t) { return cartao(c, t, true); }
bool AlteraCartao(platform::Conexao& c, const CartaoCliente& t) { return cartao(c, t, false); }
bool InsereCarreira(platform::Conexao& c, const CarreiraCliente& t) { return carreira(c, t, true); }
bool AlteraCarreira(platform::Conexao& c, const CarreiraCliente& t) { return carreira(c, t, false); }
bool InsereReferencia(platform::Conexao& c, const ReferenciaCliente& t) { return referencia(c, t, true); }
bool AlteraReferencia(platform::Conexao& c, const ReferenciaCliente& t) { return referencia(c, t, false); }
bool InsereEnderecoAnterior(platform::Conexao& c, const EnderecoAnterior& t) { return enderecoAnterior(c, t, true); }
bool AlteraEnderecoAnterior(platform::Conexao& c, const EnderecoAnterior& t) { return enderecoAnterior(c, t, false); }

}  // namespace zorv::app
