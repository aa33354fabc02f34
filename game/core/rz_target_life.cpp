/*
 * Turns the type recorded when watching began into a readable class name, falling back to the raw
 * type name if demangling fails.
 */
#include "game/core/rz_target_life.h"

#include <cxxabi.h>

#include <cstdlib>
#include <memory>

namespace escape {

std::string RZTargetLife::ClassName() const {
    if (!type_) return {};
    int status = 0;
    std::unique_ptr<char, decltype(&std::free)> readable(
        abi::__cxa_demangle(type_->name(), nullptr, nullptr, &status), &std::free);
    return status == 0 && readable ? std::string(readable.get()) : std::string(type_->name());
}

}  // namespace escape
