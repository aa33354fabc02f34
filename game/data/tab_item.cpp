/*
 * Fetches a table's text by path and passes it to the table's own Init, as null when missing.
 */
#include "game/data/tab_item.h"

#include "engine/core/run.h"

namespace escape {

bool IConfigManager::InitFromResource(std::string_view path) {
    auto text = RunContext::Current().GetResources().LoadText(path);
    return Init(text.get());
}

}  // namespace escape
