/*
 * Loads records into a map of maps, with the first key choosing a group and the second an item
 * within it. GetGroup does the outer lookup, GetConfig builds on it, and Has and the operators
 * forward to these two. Returned pointers lead into map nodes and stay valid until a later Init
 * clears the table.
 */
#pragma once
// A table indexed by two keys; a repeated key pair stops the load.
#include <map>

#include "game/data/data_singleton.h"
#include "game/data/tab_item.h"
#include "game/data/table_load.h"

namespace escape {

template <class TManager, class TKey1, class TKey2, class TItem>
class CCfg2KeyMgrTemplate : public DataManagerBase<TManager>, public IConfigManager {
public:
    using Group = std::map<TKey2, TItem>;
    using Table = std::map<TKey1, Group>;

    virtual const Table& ItemTable() const { return m_ItemTable; }

    bool Init(const TextAsset* text) override {
        auto records = table_detail::ReadRecords<TItem>(text, !m_ItemTable.empty());
        if (!records) return false;
        m_ItemTable.clear();
        for (size_t line = 0; line < records->size(); ++line) {
            TItem& item = (*records)[line];
            // Creates the group at the first record with this key. That record cannot be a
            // duplicate and is stored at once, so no group stays empty.
            Group& group = m_ItemTable[item.GetKey1()];
            auto key2 = item.GetKey2();
            if (group.count(key2)) {
                Log::Info(table_detail::kMultiKey2);
                Log::Warning(table_detail::ResourceName(*text) + ": [" + std::to_string(line) +
                             "]: duplicate key pair " + table_detail::KeyText(item.GetKey1()) + ", " +
                             table_detail::KeyText(key2) + "; loading stops here");
                // The earlier contents are gone by now, and the records before the repeated pair
                // stay: pairs (1,1), (1,2), (1,1) return false at index 2 with two items in the
                // table.
                return false;
            }
            group.emplace(std::move(key2), std::move(item));
        }
        return true;
    }

    // Null both when the first key has no group and when its group lacks the second key.
    virtual const TItem* GetConfig(const TKey1& key1, const TKey2& key2) const {
        const Group* group = GetGroup(key1);
        if (!group) return nullptr;
        auto it = group->find(key2);
        return it == group->end() ? nullptr : &it->second;
    }
    virtual const Group* GetGroup(const TKey1& key1) const {
        auto it = m_ItemTable.find(key1);
        return it == m_ItemTable.end() ? nullptr : &it->second;
    }
    virtual bool Has(const TKey1& key1, const TKey2& key2) const { return GetConfig(key1, key2) != nullptr; }
    virtual const Group* operator[](const TKey1& key1) const { return GetGroup(key1); }
    virtual const TItem* operator()(const TKey1& key1, const TKey2& key2) const { return GetConfig(key1, key2); }

protected:
    CCfg2KeyMgrTemplate() = default;

    Table m_ItemTable;
};

}  // namespace escape
