#pragma once
// Every fiscal enumeration with its code conversions.
#include "fiscal/model/codigos/enumeracoes.h"
#include "fiscal/model/codigos/enumeracoes_cst.h"
#include "fiscal/model/codigos/enumeracoes_eventos.h"
#include "fiscal/model/codigos/enumeracoes_impostos.h"
#include "fiscal/model/codigos/enumeracoes_nfe.h"
