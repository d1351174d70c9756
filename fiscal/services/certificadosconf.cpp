/*
 * Holds the certificate settings and passes changes on to the signing facade reached through the
 * owner. Each setter first checks for a change, so a value equal to the stored one does not reach
 * the facade.
 */
#include "fiscal/services/certificadosconf.h"

#include <cctype>

#include "fiscal/model/util/zorvutil_texto.h"
#include "fiscal/services/configuracoes.h"
#include "fiscal/services/zorvdfe.h"
#include "platform/texto.h"

namespace zorv::fiscal {

void TCertificadosConf::SetArquivoPFX(const std::string& valor) {
    if (valor == arquivoPFX_) return;
    arquivoPFX_ = valor;
    owner_.Owner().SSL().SetArquivoPFX(valor);
}

void TCertificadosConf::SetDadosPFX(const std::string& valor) {
    if (valor == dadosPFX_) return;
    dadosPFX_ = valor;
    owner_.Owner().SSL().SetDadosPFX(valor);
}

void TCertificadosConf::SetNumeroSerie(const std::string& valor) {
    // Compares with the normalised text: "ab 12" is stored as "AB12", after which only "AB12"
    // itself returns early.
    if (valor == numeroSerie_) return;
    std::string n;
    for (char c : valor)
        if (c != ' ') n += c;
    n = platform::upper(std::move(n));
    numeroSerie_ = Aparar(n);
    owner_.Owner().SSL().SetNumeroSerie(numeroSerie_);
}

void TCertificadosConf::SetSenha(const std::string& valor) {
    if (senha_.definir(valor)) owner_.Owner().SSL().SetSenha(valor);
}

// Goes through the setters so that this owner's facade follows each changed value.
void TCertificadosConf::Assign(const TCertificadosConf& outra) {
    SetDadosPFX(outra.DadosPFX());
    SetSenha(outra.Senha());
    SetNumeroSerie(outra.NumeroSerie());
    SetArquivoPFX(outra.ArquivoPFX());
}

}  // namespace zorv::fiscal
