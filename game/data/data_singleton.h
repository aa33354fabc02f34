#pragma once
// The singleton base every manager of this folder derives from.
#include "game/core/rz_singleton.h"

namespace escape {

template <class T>
using DataManagerBase = RZSingleton<T>;

}  // namespace escape
