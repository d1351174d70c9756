#pragma once
// Every fiscal enumeration with its code conversions.
#include "fiscal/model/enumeracoes.h"
#include "fiscal/model/enumeracoes_cst.h"
#include "fiscal/model/enumeracoes_eventos.h"
#include "fiscal/model/enumeracoes_impostos.h"
#include "fiscal/model/enumeracoes_nfe.h"
