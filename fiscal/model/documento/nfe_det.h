#pragma once
// The item list of the invoice model.
#include <string>

#include "fiscal/model/documento/nfe_colecao.h"
#include "fiscal/model/documento/nfe_impostos.h"
#include "fiscal/model/documento/nfe_prod.h"
#include "platform/currency.h"

namespace zorv::fiscal {

// One invoice item.
struct TDetCollectionItem : TPersistentOf<TDetCollectionItem> {
    bool operator==(const TDetCollectionItem&) const = default;
    TProd Prod;
    TImposto Imposto;
    platform::Currency pDevol;
    platform::Currency vIPIDevol;
    std::string infAdProd;
};
using TDetCollection = TCollection<TDetCollectionItem>;

}  // namespace zorv::fiscal
