/*
 * Loads records from a text asset into an ordered map and answers lookups by key. Init fills the
 * map, and the lookups read it without changing it. Pointers they return lead into the map's nodes
 * and stay valid until a later Init clears the table.
 */
#pragma once
// A table indexed by one unique key; the first record with a key wins.
#include <map>

#include "game/data/data_singleton.h"
#include "game/data/tab_item.h"
#include "game/data/table_load.h"

namespace escape {

template <class TManager, class TKey, class TItem>
class CCfg1KeyMgrTemplate : public DataManagerBase<TManager>, public IConfigManager {
public:
    using Table = std::map<TKey, TItem>;

    virtual const Table& ItemTable() const { return m_ItemTable; }

    bool Init(const TextAsset* text) override {
        auto records = table_detail::ReadRecords<TItem>(text, !m_ItemTable.empty());
        // Returning before the clear leaves the earlier table in place when no records could be
        // read.
        if (!records) return false;
        m_ItemTable.clear();
        for (size_t line = 0; line < records->size(); ++line) {
            TItem& item = (*records)[line];
            // auto makes a copy even when GetKey1 returns a reference into the item, so the key
            // survives the move of the item below.
            auto key = item.GetKey1();
            if (m_ItemTable.count(key)) {
                Log::Info(table_detail::kMultiKey);
                Log::Warning(table_detail::ResourceName(*text) + ": [" + std::to_string(line) + "]: duplicate key " +
                             table_detail::KeyText(key) + "; the first record with this key is kept");
                continue;
            }
            m_ItemTable.emplace(std::move(key), std::move(item));
        }
        return true;
    }

    // Null for an unknown key; unlike the map's own operator[], neither this nor the operator
    // below inserts one.
    virtual const TItem* GetConfig(const TKey& key) const {
        auto it = m_ItemTable.find(key);
        return it == m_ItemTable.end() ? nullptr : &it->second;
    }
    virtual bool Has(const TKey& key) const { return m_ItemTable.count(key) != 0; }
    virtual const TItem* operator[](const TKey& key) const { return GetConfig(key); }

protected:
    CCfg1KeyMgrTemplate() = default;

    Table m_ItemTable;
};

}  // namespace escape
