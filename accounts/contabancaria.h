#pragma once
#include <string>

#include "app/funcoesbd.h"

namespace zorv::platform {
class Conexao;
}

namespace zorv::accounts {

// One row of BancoConta in the display forms of the bank-account window: texts as typed, the
// opening date "dd/mm/yyyy" (the empty mask for none). Empty texts are stored as NULL.
struct ContaBancaria {
    std::string banco;
    std::string agencia;
    std::string agenciaDigito;
    std::string contaCorrente;
    std::string titular;
    std::string clifor;  // the owner's code
    std::string contacx;
    std::string contabil;
    bool principal = false;
    std::string abertura;
};

// The name of the active bank (sn_ativo "S") of the code; empty when there is none.
std::string NomeBancoAtivo(platform::Conexao& c, const std::string& codigo);
// The description of the account of the chart's last level in use with that reduced code, of the
// running company and store; empty when there is none.
std::string DescricaoContaUltimoNivel(platform::Conexao& c, const std::string& codigo);

// True when the bank, branch and account are recorded for the running company and store and,
// when the account names one, for the same owner.
bool ContaCorrenteCadastrada(platform::Conexao& c, const ContaBancaria& conta);
// Inserts the account for the running company and store; false on failure (the driver's
// message in app::UltimoErroSQL()).
bool InsereContaBancaria(platform::Conexao& c, const ContaBancaria& conta);
// Rewrites holder, owner, reduced and accounting codes, main flag and opening date of the
// owner's account (bank, branch, account, company, store and owner); false on failure.
bool AlteraContaBancaria(platform::Conexao& c, const ContaBancaria& conta);
// Deletes the owner's account of the running company and store through ExcluiRegistro.
bool ExcluiContaBancaria(platform::Conexao& c, const ContaBancaria& conta);

// The owner's accounts of the running company and store with the bank's name (nm_banco).
app::InstrucaoSQL ListaContasBancarias(const std::string& idCliFor);

}  // namespace zorv::accounts
