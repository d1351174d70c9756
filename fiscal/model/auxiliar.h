#pragma once
// Access key, state codes, time zone and XML field text of the fiscal units.
#include "fiscal/model/chaveacesso.h"
#include "fiscal/model/codigosfiscais.h"
#include "fiscal/model/fusohorario.h"
#include "fiscal/model/textoxml.h"
