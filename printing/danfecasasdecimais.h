#pragma once
// Decimal places (or masks) of the quantity and unit price printed on a DANFE.
#include <string>

#include "fiscal/model/codigos/enumeracoes.h"

namespace zorv::printing {

// Owned by a DANFE printer; writes outside the ranges store the default 2.
class TCasasDecimais {
public:
    fiscal::TDetFormato Formato = fiscal::tdetInteger;
    std::string _Mask_qCom = "###,###,###,##0.00";
    std::string _Mask_vUnCom = "###,###,###,##0.00";

    int _qCom() const { return qCom_; }
    // 0 to 4, else 2.
    void Set_qCom(int valor);
    int _vUnCom() const { return vUnCom_; }
    // 0 to 10, else 2.
    void Set_vUnCom(int valor);

private:
    int qCom_ = 2;
    int vUnCom_ = 2;
};

}  // namespace zorv::printing
