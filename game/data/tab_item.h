#pragma once
// Record interfaces of the configuration tables, and the manager interface.
#include <string_view>

#include "engine/core/resources.h"

namespace escape {

struct ITabItem {};

template <class TKey1>
struct ITabItemWith1Key : ITabItem {
    // GetKey1() is provided by each record type (not virtual: records are plain data).
};

template <class TKey1, class TKey2>
struct ITabItemWith2Key : ITabItemWith1Key<TKey1> {};

class IConfigManager {
public:
    virtual ~IConfigManager() = default;
    // Loads the table once from a text resource; null means the resource is missing.
    virtual bool Init(const TextAsset* text) = 0;
    // Loads the table from the run's resource store ("Configs/LevelCfg").
    bool InitFromResource(std::string_view path);
};

}  // namespace escape
