#pragma once
// The event bus: handlers registered for a string tag under an owner object
// (the target), raised synchronously, the most recently added first. A target
// holds at most one handler per tag. Removals are deferred to Update(), which
// the director runs once per frame, so handlers may add, raise and remove
// (their own registration included) while a dispatch is running.
//
// Removal swaps the removed entry with the last one of its tag list, so a
// removal moves the tag's newest handler into the removed one's place and
// changes the dispatch order of those that remain.
//
// A target that is an engine object or component is watched: once it is
// destroyed its handlers are never called, and the next removal pass drops
// those it did not remove, with a warning for each (a removal is missing).
// Dropping them moves no other handler: the others keep the order they would
// have had without them. Any other target must remove itself.
#include <concepts>
#include <cstdint>
#include <deque>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "engine/core/object.h"
#include "game/core/rz_arg.h"
#include "game/core/rz_delegate.h"
#include "game/core/rz_target_life.h"

namespace escape {

using RZEventHandler = RZDelegate<void(const std::string& tag, RZArgs args)>;

// One registration.
class RZEventEntry {
public:
    std::string tag;
    const void* target = nullptr;
    RZEventHandler func;
    // The target's liveness, when the target is an engine object.
    RZTargetLife life;
    bool isDirty = false;

    void Init(std::string_view Tag, const void* Target, RZEventHandler Handler,
              const Object* Watched = nullptr);
    void Destory();
    void Execute(RZArgs args) const { func(tag, args); }
    // Not marked for removal, and its target is not gone.
    bool IsCallable() const { return !isDirty && !life.Gone(); }

private:
    friend class RZEventManager;
    bool isPruned = false;  // its target is gone; being dropped by this removal pass
    // Positions in the tag's and the target's lists, so removal needs no search.
    size_t tagIndex = 0;
    size_t targetIndex = 0;
};

class RZEventManager {
public:
    RZEventManager();
    ~RZEventManager();
    RZEventManager(const RZEventManager&) = delete;
    RZEventManager& operator=(const RZEventManager&) = delete;

    // The run's event bus.
    static RZEventManager& SP();

    void AddEvent(std::string_view tag, RZEventHandler handler, const void* target) {
        AddEntry(tag, handler, target, nullptr);
    }
    // An engine object or component as the target: watched (see above).
    template <class T>
        requires std::derived_from<T, Object>
    void AddEvent(std::string_view tag, RZEventHandler handler, const T* target) {
        AddEntry(tag, handler, target, target);
    }
    // Registers `object->Method` under `object` itself, the usual case.
    template <auto Method, class C>
    void AddEvent(std::string_view tag, C* object) {
        AddEvent(tag, RZEventHandler::Bind<Method>(object), object);
    }
    void RemoveEvent(std::string_view tag, const void* target);
    void RemoveAllEvent(const void* target);
    void ExecuteEvent(std::string_view tag, RZArgs args = {});
    void ExecuteEvent(std::string_view tag, std::initializer_list<RZArg> args) {
        ExecuteEvent(tag, RZArgs(args.begin(), args.size()));
    }
    // The removal pass (the director calls it once per frame).
    void Update();

    // Inspection, for tests and debug views.
    bool HasTarget(const void* target) const { return m_targetMaps.count(target) != 0; }
    bool HasTag(std::string_view tag) const { return m_tagMaps.find(tag) != m_tagMaps.end(); }
    // The live and marked entries of a tag, in list order (dispatch runs from the end).
    const std::vector<RZEventEntry*>* TagList(std::string_view tag) const;
    size_t PendingRemovals() const { return m_removeList.size(); }

private:
    struct StringHash {
        using is_transparent = void;
        size_t operator()(std::string_view s) const { return std::hash<std::string_view>{}(s); }
    };
    using EntryList = std::vector<RZEventEntry*>;

    void AddEntry(std::string_view tag, RZEventHandler handler, const void* target, const Object* watched);
    RZEventEntry* FindEntry(const EntryList& list, std::string_view tag) const;
    void PruneGoneTargets();
    void FreeEntry(RZEventEntry* entry);
    static void ErasePruned(EntryList& list, size_t RZEventEntry::*index);
    void MarkForRemoval(RZEventEntry* entry);
    RZEventEntry* NewEntry();
    static void SwapRemove(EntryList& list, RZEventEntry* entry, size_t RZEventEntry::*index);

    std::unordered_map<const void*, EntryList> m_targetMaps;
    std::unordered_map<std::string, EntryList, StringHash, std::equal_to<>> m_tagMaps;
    EntryList m_removeList;
    bool m_isRemoveDirty = false;
    EntryList* _runTagList = nullptr;
    EntryList* _runTargetList = nullptr;
    RZEventEntry* _runEntry = nullptr;

    // Entries are owned here, in blocks (their addresses never change), and
    // reused after their removal.
    std::deque<RZEventEntry> m_entries;
    std::vector<RZEventEntry*> m_freeEntries;
    // Entries with a watched target, and the count of destroyed objects the
    // last removal pass saw: while neither calls for it, no entry is checked.
    size_t m_watchedEntries = 0;
    uint64_t m_destroyedSeen = 0;
};

}  // namespace escape
