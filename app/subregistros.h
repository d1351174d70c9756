#pragma once
#include <string>

#include "app/funcoesbd.h"

namespace zorv::platform {
class Conexao;
}

namespace zorv::app {

// Sub-records of a client as the sub-record window types them (texts; dates "dd/mm/yyyy").
// Each insert and update checks the codes the row points to first (showing its message and
// writing nothing when one is missing), then writes through InsereRegistro / AlteraRegistro:
// empty texts and empty, blank-masked or invalid dates are NULL. False when a check or the
// statement fails (a failed statement shows nothing). Database failures of the checks pass to
// the caller.

struct TelefoneCliente {
    std::string cliente, sequencia /* ID_CLIENTECONTATO */, numero, ramal, nome, contato /* ID_CONTATO */;
};
struct CartaoCliente {
    std::string cliente, administradora, cartao /* ID_CARTAO */, controle, validade;
};
struct CarreiraCliente {
    std::string cliente, sequencia /* ID_CARREIRA */, razaoSocial, fantasia, endereco, numero, complemento, cep, bairro,
        cidade, estado, admissao, salario /* "1.500,50" */, profissao, fone, contato;
};
struct ReferenciaCliente {
    std::string cliente, sequencia /* SEQUENCIAL_DO_CLIENTE */, data, referencia, contato, obs;
};
struct EnderecoAnterior {
    std::string cliente, sequencia /* ID_ENDERECOANT */, endereco, numero, complemento, bairro, cep, cidade, uf, tempo;
};

bool InsereTelefone(platform::Conexao& c, const TelefoneCliente& t);
bool AlteraTelefone(platform::Conexao& c, const TelefoneCliente& t);
// The validity date is checked by ValidaData (with its message) before anything is written; a
// new card is active ("S").
bool InsereCartao(platform::Conexao& c, const CartaoCliente& t);
bool AlteraCartao(platform::Conexao& c, const CartaoCliente& t);
// The profession is checked only when given; the salary is stored with the currency decimals.
bool InsereCarreira(platform::Conexao& c, const CarreiraCliente& t);
bool AlteraCarreira(platform::Conexao& c, const CarreiraCliente& t);
bool InsereReferencia(platform::Conexao& c, const ReferenciaCliente& t);
bool AlteraReferencia(platform::Conexao& c, const ReferenciaCliente& t);
bool InsereEnderecoAnterior(platform::Conexao& c, const EnderecoAnterior& t);
bool AlteraEnderecoAnterior(platform::Conexao& c, const EnderecoAnterior& t);

}  // namespace zorv::app
