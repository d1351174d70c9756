/*
 * Pairs database fields with the titles that ListaAdicional::Vincula puts on screen, and draws
 * grid cells through a delegate. The order within a list is the order of the columns shown, and a
 * field that the query does not return is skipped there. Estilo takes one of two paths by tipo_,
 * both reading the raw value from the model instead of the text already drawn.
 */
#include "registries/gradesubcadastro.h"

#include <QApplication>
#include <QPalette>

#include "app/modeloconsulta.h"
#include "registries/camposjanela.h"

namespace zorv::registries {

std::vector<ColunaGrade> ColunasContato(bool comTipo) {
    std::vector<ColunaGrade> c{{"Numero", "TELEFONE"}, {"Ramal", "RAMAL"}, {"Nome", "NOME"}};
    if (comTipo) c.push_back({"ds_contato", "TIPO"});
    return c;
}
std::vector<ColunaGrade> ColunasReferencia() {
    return {{"DT_DATA", "DATA"}, {"DS_OBS", "DESCRIÇÃO"}, {"NM_CONTATO", "CONTATO"}};
}
std::vector<ColunaGrade> ColunasEnderecoAnterior() {
    return {{"ENDERECO", "Endereço"},
            {"NR", "Número"},
            {"COMPLEMENTO", "Complemento"},
            {"BAIRRO", "Bairro"},
            {"CEP", "CEP"},
            {"CIDADE", "Cidade"},
            {"UF", "UF"},
            {"TEMPO", "Tempo"}};
}
std::vector<ColunaGrade> ColunasCartao() {
    return {{"NM_ADMINISTRADORA", "ADMINISTRADORA"},
            {"ID_CARTAO", "NÚMERO CARTÃO"},
            {"NO_CONTROLE", "Nr Controle"},
            {"VALIDADE", "VALIDADE"}};
}
std::vector<ColunaGrade> ColunasProfissional() {
    return {{"DS_RAZAOSOCIAL", "RAZÃO SOCIAL"}, {"NO_FONE", "TELEFONE"}, {"NM_CONTATO", "CONTATO"}};
}
std::vector<ColunaGrade> ColunasServico() { return {{"ds_servico", "Serviço"}, {"vlr_valor", "Valor"}}; }
std::vector<ColunaGrade> ColunasProduto() {
    return {{"ds_produto", "Produto"},
            {"vlr_valor", "Valor"},
            {"per_icmssubstituicao", "% ICMS Subst."},
            {"per_lucro", "% Lucro"}};
}

DelegadoSubCadastro::DelegadoSubCadastro(Tipo tipo, QObject* parent) : QStyledItemDelegate(parent), tipo_(tipo) {}

void DelegadoSubCadastro::initStyleOption(QStyleOptionViewItem* opcao, const QModelIndex& indice) const {
    // The base call fills font, palette, text and alignment from the model, so it has to run
    // before Estilo or it would overwrite the changes.
    QStyledItemDelegate::initStyleOption(opcao, indice);
    Estilo(*opcao, indice);
}

void DelegadoSubCadastro::Estilo(QStyleOptionViewItem& opcao, const QModelIndex& indice) const {
    const auto* m = qobject_cast<const app::ModeloConsulta*>(indice.model());
    // A grid over a model of another class keeps Qt's default drawing.
    if (!m) return;
    if (tipo_ == Tipo::Cartoes) {
        // The whole row is judged by sn_ativo, whichever column is being drawn, so the query must
        // return that field although ColunasCartao does not show it. NULL also counts as
        // cancelled.
        const QVariant ativo = m->Valor(indice.row(), m->Coluna(QStringLiteral("sn_ativo")));
        if (ativo.toString() == QLatin1String("S")) return;
        opcao.font.setStrikeOut(true);
        const QColor cor = QApplication::palette().color(QPalette::Inactive, QPalette::PlaceholderText);
        opcao.palette.setColor(QPalette::Text, cor);
        opcao.palette.setColor(QPalette::HighlightedText, cor);
        return;
    }
    const QVariant v = m->Valor(indice.row(), indice.column());
    const int tipo = v.metaType().id();
    if (tipo != QMetaType::Double && tipo != QMetaType::Float) return;
    const QString campo = m->NomeColuna(indice.column()).toUpper();
    const bool quantidade = campo == QLatin1String("QT_ATUAL") || campo == QLatin1String("QT_DISPONIVEL") ||
                            campo == QLatin1String("QT_EMPENHADA");
    opcao.text = v.isNull() ? QString() : janela::FormataNumero(v.toDouble(), quantidade ? 3 : -1);
    opcao.displayAlignment = Qt::AlignRight | Qt::AlignTop;
}

}  // namespace zorv::registries
