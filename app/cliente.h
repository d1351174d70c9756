#pragma once
#include <string>

#include "app/funcoesbd.h"

namespace zorv::platform {
class Conexao;
}

namespace zorv::app {

// The fields of a Cli_For row as the client window types them (texts as typed; dates
// "dd/mm/yyyy"; percentages in display form "1.234,56"). Codes of other tables and numbers that
// are blank are stored as NULL; other blank texts as empty texts.
struct DadosCliente {
    std::string id_clifor;  // update: the row; insert: the code to use, or empty for a new one
    std::string tp_pessoa, nm_cliente, rs_cliente, ds_rua, ds_numero, ds_complemento, no_cep, ds_bairro, ds_cidade,
        ds_uf, inscr_rg, cgc_cpf, dt_nascimento, homepage, email, nm_pai, nm_mae, nm_contato;
    int id_tipo = 1;  // 1, 2 and 4 are clients, every other value a supplier
    std::string id_classe, id_classeSub, id_civil, ds_naturalidade, ds_nacionalidade, nm_conjuge, dt_nasc_conjuge,
        rg_conjuge, cpf_conjuge, no_passaporte, dt_val_passaporte, no_habilitacao, dt_val_habilitacao,
        dt_emissao_habilitacao;
    std::string id_contacx;  // insert: the account to use, or empty; receives the account created
    std::string ds_procedimento, sn_isentoIE, id_pais, sn_optantesimples, no_diafechamento, no_diafaturamento,
        sn_cancelado, id_usuariocomissao, per_comissao, id_contabil, per_iss, per_encargosocial, id_banco, no_agencia,
        no_contacorrente, sn_destacaretemiss, per_icms, no_substituicaotributaria, sn_destacaicms, id_veiculomidia;
    std::string sn_empreiteiro;  // insert only: written only when "S"
    // update only
    std::string sn_imprimecalculoimposto, id_operacao, sn_controleconsumo, sn_produto_dif;
    int id_cidade = 0;  // 0 or less is NULL
};

// True for the kinds of row that count as clients (1, 2 and 4).
bool EhCliente(int idTipo);

// "Não posso incluir cliente sem existir\rEmpresa e Almoxarifado cadastrados..."
inline constexpr const char* kMsgSemEmpresa =
    "Não posso incluir cliente sem existir\rEmpresa e Almoxarifado cadastrados...";

// Inserts the client and, when the company integrates clients with the chart (levels 2 to 6,
// the parent node present), its account node, in one transaction. Returns the client's code
// (the given one or the next of the whole table) and leaves the account in d.id_contacx; empty
// when the row was not inserted (the driver's message in UltimoErroSQL()). A node that cannot
// be inserted shows its message and the client is stored without an account.
std::string InsereCliente(platform::Conexao& c, DadosCliente& d);
// Updates the row d.id_clifor; false, without a message, when the statement fails.
bool AlteraCliente(platform::Conexao& c, const DadosCliente& d);
// True when another row (not the given code; any row for an empty one) holds this CPF/CNPJ;
// with mostra, lists those rows in a message. Database failures pass to the caller.
bool VerificaCGCCPF(platform::Conexao& c, const std::string& cgcCpf, const std::string& cliente, bool mostra);
// Deletes the client after checking the 14 tables that refer to it and asking the user:
// its careers, cards, previous addresses, references, the row and, when nothing uses it, its
// account node, with their log rows, in one transaction. False, after its message, otherwise.
bool ExcluiCliente(platform::Conexao& c, const std::string& cliente, const std::string& conta);

inline std::string InsereCliente(DadosCliente& d) { return InsereCliente(ConexaoMySQL(), d); }
inline bool AlteraCliente(const DadosCliente& d) { return AlteraCliente(ConexaoMySQL(), d); }
inline bool VerificaCGCCPF(const std::string& cgcCpf, const std::string& cliente, bool mostra) {
    return VerificaCGCCPF(ConexaoMySQL(), cgcCpf, cliente, mostra);
}
inline bool ExcluiCliente(const std::string& cliente, const std::string& conta) {
    return ExcluiCliente(ConexaoMySQL(), cliente, conta);
}

}  // namespace zorv::app
