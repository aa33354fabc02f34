#pragma once
// A table kept as a plain list, in the text's order.
#include <vector>

#include "engine/core/assert.h"
#include "game/data/data_singleton.h"
#include "game/data/tab_item.h"
#include "game/data/table_load.h"

namespace escape {

template <class TManager, class TItem>
class CCfgListMgrTemplate : public DataManagerBase<TManager>, public IConfigManager {
public:
    using Table = std::vector<TItem>;

    virtual const Table& ItemTable() const { return m_ItemTable; }

    bool Init(const TextAsset* text) override {
        auto records = table_detail::ReadRecords<TItem>(text, !m_ItemTable.empty());
        if (!records) return false;
        m_ItemTable = std::move(*records);
        return true;
    }

    // The index must lie within the list.
    virtual const TItem& operator[](size_t index) const {
        ESCAPE_ASSERT(index < m_ItemTable.size());
        return m_ItemTable[index];
    }

protected:
    CCfgListMgrTemplate() = default;

    Table m_ItemTable;
};

}  // namespace escape
