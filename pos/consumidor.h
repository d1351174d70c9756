#pragma once
#include <optional>
#include <string>

namespace zorv::platform {
class Conexao;
}

namespace zorv::pos {

// The consumer identified for an NFC-e, as the consumer window holds it.
struct ConsumidorNFCe {
    bool juridica = false;  // CNPJ instead of CPF
    std::string cgc_cpf;    // with its punctuation; empty when no digit was typed
    std::string nm_cliente, ds_rua, no_predial, ds_complemento, no_cep, ds_bairro, ds_cidade, ds_uf;
    std::string id_cidade;  // municipality code; empty when not given
    bool operator==(const ConsumidorNFCe&) const = default;
};

// Writes the consumer into the sale's Venda row with bound values (id_cidade empty as NULL); false
// after the driver's message when the update fails.
bool GravaConsumidorNFCe(platform::Conexao& c, const std::string& idVenda, const ConsumidorNFCe& consumidor);
// The registered client's data (cli_for; the house number from ds_numero); nullopt when not found.
std::optional<ConsumidorNFCe> LeClienteConsumidor(platform::Conexao& c, const std::string& idClifor);
// The municipality's name for a code of table ibge; empty when none.
std::string NomeMunicipioIBGE(platform::Conexao& c, const std::string& id);

// The checks of "&Gravar", in order; the failing one's message, or nullopt when all pass.
// municipio is the name found for the code (empty when none).
enum class CampoConsumidor { Nenhum, Documento, IBGE };
struct FalhaConsumidor {
    CampoConsumidor campo;
    std::string mensagem;
    unsigned char tipo;  // app::TTipoMensagem
};
std::optional<FalhaConsumidor> ValidaConsumidor(const ConsumidorNFCe& consumidor, const std::string& municipio);
// "0" when the number has no digit, otherwise the number.
std::string NumeroPredial(const std::string& numero);

inline constexpr const char* kMsgCPFInvalido = "CPF inválido !!!";
inline constexpr const char* kMsgCNPJInvalido = "CNPJ inválido !!!";
inline constexpr const char* kMsgMunicipioObrigatorio =
    "Para informar o endereço, o código do município deve ser informado.";
inline constexpr const char* kMsgMunicipioInvalido = "Código do município inválido.";

}  // namespace zorv::pos
