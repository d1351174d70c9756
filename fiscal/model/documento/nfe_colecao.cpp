/*
 * Builds and throws the errors of the invoice model's base classes. The base Assign always throws;
 * TPersistentOf overrides it with the real copy and raises the same error when the classes differ.
 */
#include "fiscal/model/documento/nfe_colecao.h"

#include <cxxabi.h>

#include <cstdlib>
#include <string>
#include <typeinfo>

namespace zorv::fiscal {

namespace {
std::string className(const TPersistent& o) {
    const char* mangled = typeid(o).name();
    int status = 0;
    // __cxa_demangle allocates with malloc, hence std::free as the deleter.
    std::unique_ptr<char, decltype(&std::free)> name(abi::__cxa_demangle(mangled, nullptr, nullptr, &status),
                                                     &std::free);
    std::string r = (status == 0 && name) ? name.get() : mangled;
    auto pos = r.rfind("::");
    // Template names stay whole, since their last "::" may lie inside the arguments.
    return pos == std::string::npos || r.find('<') != std::string::npos ? r : r.substr(pos + 2);
}
}  // namespace

void TPersistent::Assign(const TPersistent& Source) { detail::assignError(Source, *this); }

namespace detail {

void assignError(const TPersistent& source, const TPersistent& target) {
    throw platform::EConvertError("Não é possível atribuir um " + className(source) + " a um " + className(target));
}

void listIndexError(int index) { throw EListError("Índice da lista fora dos limites (" + std::to_string(index) + ")"); }

}  // namespace detail
}  // namespace zorv::fiscal
