#include "game/core/rz_event_manager.h"

#include <algorithm>

#include "engine/core/log.h"
#include "engine/core/run.h"

namespace escape {

void RZEventEntry::Init(std::string_view Tag, const void* Target, RZEventHandler Handler,
                        const Object* Watched) {
    tag.assign(Tag);
    target = Target;
    func = Handler;
    if (Watched) life = RZTargetLife(Watched);
}

void RZEventEntry::Destory() {
    func.Clear();
    isDirty = false;
    isPruned = false;
    life.Reset();
}

RZEventManager::RZEventManager() = default;
RZEventManager::~RZEventManager() = default;

RZEventManager& RZEventManager::SP() { return RunContext::Current().Service<RZEventManager>(); }

// Entries of a gone target are left to the removal pass: a new object at the
// same address is another target, which they must not stand in for.
RZEventEntry* RZEventManager::FindEntry(const EntryList& list, std::string_view tag) const {
    for (auto it = list.rbegin(); it != list.rend(); ++it) {
        if ((*it)->tag == tag && !(*it)->life.Gone()) return *it;
    }
    return nullptr;
}

RZEventEntry* RZEventManager::NewEntry() {
    if (!m_freeEntries.empty()) {
        RZEventEntry* e = m_freeEntries.back();
        m_freeEntries.pop_back();
        return e;
    }
    m_entries.emplace_back();
    // Room for every entry to come back, so the removal pass never allocates.
    m_freeEntries.reserve(m_entries.size());
    return &m_entries.back();
}

void RZEventManager::AddEntry(std::string_view tag, RZEventHandler handler, const void* target,
                              const Object* watched) {
    EntryList& targetList = m_targetMaps[target];
    if (RZEventEntry* existing = FindEntry(targetList, tag)) {
        if (existing->isDirty) {
            // Brought back before the removal pass: it keeps its first handler.
            existing->isDirty = false;
            auto it = std::find(m_removeList.begin(), m_removeList.end(), existing);
            if (it != m_removeList.end()) m_removeList.erase(it);
        }
        return;
    }
    RZEventEntry* entry = NewEntry();
    entry->Init(tag, target, handler, watched);
    entry->isDirty = false;
    if (watched) ++m_watchedEntries;
    auto tagIt = m_tagMaps.find(tag);
    if (tagIt == m_tagMaps.end()) tagIt = m_tagMaps.emplace(std::string(tag), EntryList{}).first;
    entry->tagIndex = tagIt->second.size();
    tagIt->second.push_back(entry);
    entry->targetIndex = targetList.size();
    targetList.push_back(entry);
}

void RZEventManager::MarkForRemoval(RZEventEntry* entry) {
    if (entry->isDirty) return;
    entry->isDirty = true;
    m_removeList.push_back(entry);
    m_isRemoveDirty = true;
}

void RZEventManager::RemoveEvent(std::string_view tag, const void* target) {
    auto it = m_targetMaps.find(target);
    if (it == m_targetMaps.end()) return;
    if (RZEventEntry* entry = FindEntry(it->second, tag)) MarkForRemoval(entry);
}

void RZEventManager::RemoveAllEvent(const void* target) {
    auto it = m_targetMaps.find(target);
    if (it == m_targetMaps.end() || it->second.empty()) return;
    EntryList& list = it->second;
    for (size_t i = list.size(); i-- > 0;) {
        if (!list[i]->life.Gone()) MarkForRemoval(list[i]);
    }
}

void RZEventManager::ExecuteEvent(std::string_view tag, RZArgs args) {
    auto it = m_tagMaps.find(tag);
    if (it == m_tagMaps.end()) return;
    // The list may grow during the dispatch (handlers add); entries added
    // now sit beyond the start index and are not called by this dispatch.
    EntryList& list = it->second;
    for (size_t i = list.size(); i-- > 0;) {
        if (i >= list.size()) continue;  // only a removal pass run from inside a handler shrinks it
        RZEventEntry* entry = list[i];
        if (entry->IsCallable()) entry->Execute(args);
    }
}

// The last element moves into the entry's place and the last place goes.
void RZEventManager::SwapRemove(EntryList& list, RZEventEntry* entry, size_t RZEventEntry::*index) {
    size_t at = entry->*index;
    if (at >= list.size() || list[at] != entry) {
        auto it = std::find(list.begin(), list.end(), entry);
        if (it == list.end()) return;
        at = static_cast<size_t>(it - list.begin());
    }
    list[at] = list.back();
    list[at]->*index = at;
    list.pop_back();
}

namespace {
// The position of an entry a pass has taken out of a list.
constexpr size_t kUnlisted = static_cast<size_t>(-1);
}  // namespace

// Keeps the order of the rest, unlike SwapRemove.
void RZEventManager::ErasePruned(EntryList& list, size_t RZEventEntry::*index) {
    size_t kept = 0;
    for (RZEventEntry* entry : list) {
        if (entry->isPruned) {
            entry->*index = kUnlisted;
            continue;
        }
        entry->*index = kept;
        list[kept++] = entry;
    }
    list.resize(kept);
}

void RZEventManager::PruneGoneTargets() {
    if (m_watchedEntries == 0 || !RZTargetLife::AnyGoneSince(m_destroyedSeen)) return;
    // Entries marked for removal were removed while their target lived: they
    // go the usual way, without a warning.
    bool any = false;
    for (RZEventEntry& entry : m_entries) {
        if (!entry.isDirty && entry.life.Gone()) entry.isPruned = any = true;
    }
    if (!any) return;
    const auto holds = [](const EntryList& list, RZEventEntry* entry, size_t RZEventEntry::*index) {
        size_t at = entry->*index;
        if (at == kUnlisted) return false;  // gone with an earlier one of the same list
        return (at < list.size() && list[at] == entry) ||
               std::find(list.begin(), list.end(), entry) != list.end();
    };
    // One pass over each list drops all of its pruned entries.
    for (RZEventEntry& entry : m_entries) {
        if (!entry.isPruned) continue;
        auto tagIt = m_tagMaps.find(entry.tag);
        if (tagIt != m_tagMaps.end() && holds(tagIt->second, &entry, &RZEventEntry::tagIndex))
            ErasePruned(tagIt->second, &RZEventEntry::tagIndex);
        auto targetIt = m_targetMaps.find(entry.target);
        if (targetIt != m_targetMaps.end() && holds(targetIt->second, &entry, &RZEventEntry::targetIndex)) {
            ErasePruned(targetIt->second, &RZEventEntry::targetIndex);
            if (targetIt->second.empty()) m_targetMaps.erase(targetIt);
        }
        Log::Warning("event bus: dropped the handler for \"" + entry.tag + "\" of a destroyed " +
                     entry.life.ClassName() + " that never removed it");
        FreeEntry(&entry);
    }
}

void RZEventManager::FreeEntry(RZEventEntry* entry) {
    if (entry->life.Watched()) --m_watchedEntries;
    entry->Destory();
    m_freeEntries.push_back(entry);
}

void RZEventManager::Update() {
    // First, so that the removals below move live handlers as if the pruned
    // ones had never been there.
    PruneGoneTargets();
    if (!m_isRemoveDirty) return;
    for (size_t i = m_removeList.size(); i-- > 0;) {
        _runEntry = m_removeList[i];
        auto tagIt = m_tagMaps.find(_runEntry->tag);
        auto targetIt = m_targetMaps.find(_runEntry->target);
        if (tagIt == m_tagMaps.end() || targetIt == m_targetMaps.end()) continue;
        _runTagList = &tagIt->second;
        _runTargetList = &targetIt->second;
        size_t n = _runTargetList->size();
        SwapRemove(*_runTargetList, _runEntry, &RZEventEntry::targetIndex);
        SwapRemove(*_runTagList, _runEntry, &RZEventEntry::tagIndex);
        if (n == 1) m_targetMaps.erase(targetIt);
        FreeEntry(_runEntry);
    }
    m_removeList.clear();
    m_isRemoveDirty = false;
    _runTagList = nullptr;
    _runTargetList = nullptr;
    _runEntry = nullptr;
}

const std::vector<RZEventEntry*>* RZEventManager::TagList(std::string_view tag) const {
    auto it = m_tagMaps.find(tag);
    return it == m_tagMaps.end() ? nullptr : &it->second;
}

}  // namespace escape
