#pragma once
// Every text, number, date, file, encoding and XML-text routine of the fiscal units.
#include "fiscal/model/zorvutil_arquivo.h"
#include "fiscal/model/zorvutil_codificacao.h"
#include "fiscal/model/zorvutil_data.h"
#include "fiscal/model/zorvutil_numero.h"
#include "fiscal/model/zorvutil_texto.h"
#include "fiscal/model/zorvutil_xml.h"
