#pragma once
// A table in groups under one key; keys repeat, groups keep the text's order.
#include <map>
#include <vector>

#include "game/data/data_singleton.h"
#include "game/data/tab_item.h"
#include "game/data/table_load.h"

namespace escape {

template <class TManager, class TKey1, class TItem>
class CCfg1GroupMgrTemplate : public DataManagerBase<TManager>, public IConfigManager {
public:
    using Group = std::vector<TItem>;
    using Table = std::map<TKey1, Group>;

    virtual const Table& ItemTable() const { return m_ItemTable; }

    bool Init(const TextAsset* text) override {
        auto records = table_detail::ReadRecords<TItem>(text, !m_ItemTable.empty());
        if (!records) return false;
        m_ItemTable.clear();
        for (TItem& item : *records) m_ItemTable[item.GetKey1()].push_back(std::move(item));
        return true;
    }

    // The group of the key, or null (not an empty group) when there is none.
    virtual const Group* GetGroup(const TKey1& key1) const {
        auto it = m_ItemTable.find(key1);
        return it == m_ItemTable.end() ? nullptr : &it->second;
    }
    virtual const Group* operator[](const TKey1& key1) const { return GetGroup(key1); }

protected:
    CCfg1GroupMgrTemplate() = default;

    Table m_ItemTable;
};

}  // namespace escape
