#pragma once
// Access key, state codes, time zone and XML field text of the fiscal units.
#include "fiscal/model/codigos/chaveacesso.h"
#include "fiscal/model/codigos/codigosfiscais.h"
#include "fiscal/model/codigos/fusohorario.h"
#include "fiscal/model/xml/textoxml.h"
