#pragma once
#include <QRectF>
#include <QString>

#include "platform/report/relatorio.h"

namespace zorv::platform::report {

// A fixed text.
Controle Rotulo(const QString& nome, const QString& texto, QRectF geometria,
                Alinhamento alinhamento = Alinhamento::Esquerda);
// The named field of the current row, with an optional FormatFloat mask.
Controle CampoDe(const QString& nome, const QString& campo, QRectF geometria,
                 Alinhamento alinhamento = Alinhamento::Esquerda, const QString& mascara = {});
// An expression ("SUM(vlr_venda)", "COUNT"), with an optional mask.
Controle ExpressaoDe(const QString& nome, const QString& expressao, QRectF geometria,
                     Alinhamento alinhamento = Alinhamento::Direita, const QString& mascara = {});
// A horizontal line at the top of the rectangle.
Controle LinhaHorizontal(const QString& nome, QRectF geometria, double caneta = 1);
// "Data: ", "Hora: " and "Página: " with their values, one below the other from (x, y).
void AdicionaDataHoraPagina(Banda& banda, double x, double y, double largura = 140, double passo = 20);

}  // namespace zorv::platform::report
