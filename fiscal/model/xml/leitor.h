#pragma once
#include <array>
#include <string>

#include "fiscal/model/xml/gerador.h"
#include "fiscal/model/xml/geradorvariant.h"

namespace zorv::fiscal {

// Text-level XML reader: cuts groups out of the text by their tags and reads typed
// leaf values out of the current group. No tree, no namespaces.
class TLeitor {
public:
    // The whole document.
    std::string Arquivo;
    // The current group; LerCampo, LerCampoCNPJCPF and LerAtributo read from it.
    std::string Grupo;
    // Slot 0 holds Arquivo, slot N the group last extracted at level N.
    std::array<std::string, 10> Niveis;

    // Loads a file into Arquivo (lines joined with CR LF); throws EZorvDFeException when
    // the file cannot be read.
    bool CarregarArquivo(const std::string& NomeArquivo);
    // Item-th group TagInicio...TagFim of level Nivel - 1 (tags included), also set as
    // Grupo and level Nivel; empty when absent. Throws std::out_of_range for Nivel outside 1-9.
    std::string ExtrairGrupo(int Nivel, const std::string& TagInicio, const std::string& TagFim = "", int Item = 1);
    // Item-th group of one tag (start and end tag named alike).
    std::string ExtrairGrupo(int Nivel, const std::string& Tag, int Item) { return ExtrairGrupo(Nivel, Tag, "", Item); }
    // Typed value of the element TAG in Grupo (absent: "" or 0); an element after
    // TagParada counts as absent. Throws zorv::EConvertError for a malformed date or time.
    Variant LerCampo(TTipoCampo Tipo, const std::string& TAG, const std::string& TagParada = "");
    // Content of "CNPJ", or of "CPF" when that is blank.
    std::string LerCampoCNPJCPF(const std::string& TagParada = "");
    // Value of the attribute in Grupo, searched after TAG when TAG is given.
    std::string LerAtributo(const std::string& Atributo, const std::string& TAG = "");
};

}  // namespace zorv::fiscal
