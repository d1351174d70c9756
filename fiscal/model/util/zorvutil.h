#pragma once
// Every text, number, date, file, encoding and XML-text routine of the fiscal units.
#include "fiscal/model/util/zorvutil_arquivo.h"
#include "fiscal/model/util/zorvutil_codificacao.h"
#include "fiscal/model/util/zorvutil_data.h"
#include "fiscal/model/util/zorvutil_numero.h"
#include "fiscal/model/util/zorvutil_texto.h"
#include "fiscal/model/util/zorvutil_xml.h"
